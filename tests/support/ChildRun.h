#pragma once
// The end of a test's run of itself in a child process (on a display of its
// own). A child that does not end in time gets SIGABRT on its main thread
// before it is killed: under AddressSanitizer (handle_abort) it prints where
// that thread stood, which is all a hang leaves to go on.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

// What a child's run reported wrong: its lines of failures and where they
// were found, sanitizer findings and its totals. Its whole output is too
// long for a failure's message, and past the log's limit of warnings.
inline QString failuresIn(const QByteArray& output)
{
    QStringList lines;
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("FAIL!") || line.trimmed().startsWith("Loc:") || line.startsWith("Totals:") ||
            line.contains("ERROR: AddressSanitizer") || line.contains("runtime error:"))
            lines << QString::fromLocal8Bit(line);
    return lines.isEmpty() ? QStringLiteral("the child reported nothing (crashed or hung?)")
                           : lines.join(QLatin1Char('\n'));
}

} // namespace TestSupport
