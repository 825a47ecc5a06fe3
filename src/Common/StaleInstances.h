#pragma once
// Earlier instances of the program that hold the single-instance port without
// answering: processes of the own user whose executable has exactly the
// program's name. Found through /proc, never by matching command lines.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace StaleInstances {

// The program's executable name.
QString executableName();

// Pids of processes of this user whose executable is named exeName (also
// when the file was replaced on disk since), the own pid left out.
QList<qint64> find(const QString& exeName, qint64 ownPid, const QString& procRoot = QStringLiteral("/proc"));

// Kills each pid with SIGKILL after checking once more that it still is such
// a process. Returns how many were killed.
int killAll(const QList<qint64>& pids, const QString& exeName, qint64 ownPid,
            const QString& procRoot = QStringLiteral("/proc"));

// The real uid in the text of a /proc/<pid>/status file: the first field of
// its "Uid:" line, plain decimal digits as the kernel writes them. Nothing when there is no such line.
std::optional<uint> uidFromStatus(const QByteArray& status);

// The executable's file name from the target of a /proc/<pid>/exe link, the
// kernel's " (deleted)" mark taken off; empty when it names no file.
QString exeNameFromLink(const QByteArray& target);

// Tests: the kill is handed to the hook instead; an empty hook restores it.
using KillHook = std::function<void(qint64 pid)>;
void setKillHook(KillHook hook);

} // namespace StaleInstances
