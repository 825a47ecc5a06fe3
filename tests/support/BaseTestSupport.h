#pragma once
// The run of a test that exercises only the GUI-free base library: no
// application window, no stand-in of the meeting library, never the user's
// settings, private IPC resources.

#include "Common/IpcEndpoints.h"
#include "TestRegistry.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>
#include <QUdpSocket>
#include <QtTest>

#include <unistd.h>

namespace BaseTestSupport {

// A UDP port no socket holds now, picked by the kernel. Test processes of
// other runs on the same machine bind with shared addresses, so a port
// derived from the process id could be taken silently by a second binder.
inline quint16 privateUdpPort()
{
    QUdpSocket probe;
    if (probe.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress))
        return probe.localPort();
    return quint16(20000 + ::getpid() % 20000);
}

inline void prepareProcess(const char* testName)
{
    QStandardPaths::setTestModeEnabled(true);
    const int pid = int(::getpid());
    IpcEndpoints::overrideUdpPort(privateUdpPort());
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
