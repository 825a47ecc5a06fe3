#pragma once
// The run of a test that exercises only the GUI-free base library: no
// application window, no stand-in of the meeting library, never the user's
// settings, private IPC resources.

#include "Common/IpcEndpoints.h"
#include "TestRegistry.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace BaseTestSupport {

// A runtime folder of the process's own (0700, gone when the process ends),
// inherited by the processes it starts: its single-instance socket meets no
// other test's, nor a client the user runs.
inline void usePrivateRuntimeFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zelrun-XXXXXX"));
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
}

inline void prepareProcess(const char* testName)
{
    QStandardPaths::setTestModeEnabled(true);
    const int pid = int(::getpid());
    usePrivateRuntimeFolder();
    IpcEndpoints::overrideSemaphoreKeyBase(0x5A000000 + (pid % 0xFFFFF) * 2);
    IpcEndpoints::overrideSegmentSuffix(QStringLiteral("_test_%1_%2").arg(QLatin1String(testName)).arg(pid));
}

} // namespace BaseTestSupport

#define ZEL_BASE_TEST_MAIN(TestObject)                              \
    namespace {                                                    \
    int zelRunTest(int argc, char* argv[])                         \
    {                                                              \
        BaseTestSupport::prepareProcess(#TestObject);              \
        QCoreApplication app(argc, argv);                          \
        TestObject tc;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                 \
        return QTest::qExec(&tc, argc, argv);                      \
    }                                                              \
    }                                                              \
    ZEL_REGISTER_TEST(zelRunTest)
