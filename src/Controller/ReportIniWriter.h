#pragma once
// Writes values of the version file on short detached threads, so the
// caller never waits on the disk. The values are taken by the caller, on its
// own thread: the writer thread touches no library state but the settings
// object's file write.

#include <QList>
#include <QPair>
#include <QString>

namespace ReportIniWriter {

using KeyValues = QList<QPair<QString, QString>>;

// The version file, relative to the user-data directory.
QString versionFile();

// Writes the pairs in order on the calling thread.
void write(const KeyValues& values);
// Writes the pairs in order on a new detached thread; falls back to the
// calling thread when no thread can be started.
void writeDetached(const KeyValues& values);

// Writer threads still running.
int pending();
// Waits until no writer thread runs (at most timeoutMs); true when idle.
bool waitIdle(int timeoutMs = 5000);

} // namespace ReportIniWriter
