#pragma once
// The end of a test's run of itself in a child process (on a display of its
// own). A child that does not end in time gets SIGABRT on its main thread
// before it is killed: under AddressSanitizer (handle_abort) it prints where
// that thread stood, which is all a hang leaves to go on.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace TestSupport {

// The sanitizer options of env, with the stack printed on an abort.
inline void printStackOnAbort(QProcessEnvironment& env)
{
    const QString key = QStringLiteral("ASAN_OPTIONS");
    if (env.contains(key))
        env.insert(key, env.value(key) + QStringLiteral(":handle_abort=1"));
}

// Waits up to limitMs for the started child: its exit code, -1 when it did
// not end in time or crashed. What it wrote goes to output.
inline int finishChild(QProcess& child, int limitMs, QByteArray* output)
{
    const bool ended = child.waitForFinished(limitMs);
    if (!ended && child.processId() > 0) {
        const auto pid = pid_t(child.processId());
        ::syscall(SYS_tgkill, pid, pid, SIGABRT);
        child.waitForFinished(60000);
    }
    if (output)
        *output = child.readAll();
    if (!ended) {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(10000);
        }
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace TestSupport
