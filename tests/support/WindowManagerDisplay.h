#pragma once
// An X server of the test's own (Xvfb) with a window manager that keeps a
// panel at the bottom of the screen (IceWM and its task bar): for the tests
// of what a desktop does to the program's windows. A test program cannot
// change its own display once it runs, so it runs its checks in a child
// process of itself on that display (runChild), under the xcb platform.
//
// The parent's test skips (QSKIP) only when the X server cannot start; a
// window manager that does not come up is a failure.

#include "ChildRun.h"
#include "HelperLogs.h"
#include "TestRegistry.h"
#include "X11Session.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace WindowManagerDisplay {

// Set in the child's environment: the function runs its checks there.
inline constexpr char kChildVariable[] = "ZEL_WINDOW_MANAGER_CHILD";

// Whether this process is the child that runChild started.
inline bool isChild() { return !qEnvironmentVariableIsEmpty(kChildVariable); }

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session()
    {
        m_wm.stop();
        X11Test::stopProcess(m_server);
    }

    // Starts the X server; false (why() tells) when it cannot start.
    bool startServer(const QSize& screen = QSize(1280, 800))
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return fail(QStringLiteral("Xvfb is not installed"));
        // The server writes its display number to standard output once it
        // accepts connections.
        m_logs.errorsTo(m_server, "Xvfb");
        m_server.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"),
                                QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_server.waitForStarted(30000))
            return fail(QStringLiteral("Xvfb did not start: ") + m_server.errorString());
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!out.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(500);
            out += m_server.readAllStandardOutput();
        }
        const QString number = QString::fromLatin1(out).trimmed();
        if (number.isEmpty() || !QRegularExpression(QStringLiteral("^\\d+$")).match(number).hasMatch())
            return fail(QStringLiteral("Xvfb gave no display: ") + m_logs.tail("Xvfb"));
        m_display = QLatin1Char(':') + number;
        return true;
    }

    // Starts the window manager and waits until it manages the screen and
    // its panel takes its place (the work area is smaller than the screen).
    bool startWindowManager()
    {
        QString why;
        return m_wm.start(X11Test::WindowManager::IceWM, displayEnvironment(), &why) || fail(why);
    }

    QString display() const { return m_display; }
    QString why() const { return m_why; }

    // Runs this test program's test function on the display under the xcb
    // platform and waits for it; its exit code, -1 when it did not end in
    // time or crashed. Its output goes to output.
    int runChild(const QString& function, QString* output) const
    {
        QProcess child;
        QProcessEnvironment env = displayEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The X keyboard library hands bounded strings to strndup that end
        // after their bound: not a fault of the program's.
        QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        asan.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan);
        env.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
        TestSupport::printStackOnAbort(env);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // A program of several tests runs the one its first argument names.
        QStringList args;
        if (!TestRegistry::current().empty())
            args << QString::fromStdString(TestRegistry::current());
        args << function;
        child.start(QCoreApplication::applicationFilePath(), args);
        QByteArray said;
        const int code = TestSupport::finishChild(child, 240000, &said);
        if (output)
            *output = QString::fromLocal8Bit(said)
                      + (child.exitStatus() == QProcess::CrashExit ? QStringLiteral("\n(the child was ended by a signal)")
                                                                   : QStringLiteral("\n(the child's exit code: %1)").arg(code));
        return code;
    }

private:
    bool fail(const QString& why)
    {
        m_why = why;
        return false;
    }

    QProcessEnvironment displayEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    QProcess m_server;
    X11Test::WindowManagerProcess m_wm;
    TestSupport::HelperLogs m_logs;
    QString m_display;
    QString m_why;
};

// The current test function's row run in a child on desktop, where the
// row must pass. The child's whole output goes to the log when it fails,
// its failures to the message, which is cut short.
inline void runRowInChild(const Session& desktop, const char* testClass)
{
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    QString output;
    const int code = desktop.runChild(row.isEmpty() ? function : function + QLatin1Char(':') + row, &output);
    if (code != 0)
        qWarning().noquote() << output;
    QVERIFY2(code == 0, qPrintable(TestSupport::failuresIn(output.toLocal8Bit())));
    QVERIFY2(output.contains(QStringLiteral("PASS   : %1::%2(%3)").arg(QLatin1String(testClass), function, row)),
             qPrintable(TestSupport::failuresIn(output.toLocal8Bit())));
}

} // namespace WindowManagerDisplay
