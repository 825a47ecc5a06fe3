#pragma once
// The main of a test that exercises only the GUI-free base library: no
// application window, no stand-in of the meeting library, never the user's
// settings, private IPC resources.

#include "Common/IpcEndpoints.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include <unistd.h>

namespace BaseTestSupport {

inline void prepareProcess(const char* testName)
{
    QStandardPaths::setTestModeEnabled(true);
    const int pid = int(::getpid());
    IpcEndpoints::overrideUdpPort(quint16(20000 + pid % 20000));
    IpcEndpoints::overrideSemaphoreKeyBase(0x5A000000 + (pid % 0xFFFFF) * 2);
    IpcEndpoints::overrideSegmentSuffix(QStringLiteral("_test_%1_%2").arg(QLatin1String(testName)).arg(pid));
}

} // namespace BaseTestSupport

#define ZEL_BASE_TEST_MAIN(TestObject)                              \
    int main(int argc, char* argv[])                               \
    {                                                              \
        BaseTestSupport::prepareProcess(#TestObject);              \
        QCoreApplication app(argc, argv);                          \
        TestObject tc;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                 \
        return QTest::qExec(&tc, argc, argv);                      \
    }
