#pragma once
// What the benchmarks ask of the log writer: how much reached the files, and
// a barrier so one round's lines do not slow the next.

#include "ThreadAppLog.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QStringList>

namespace BenchLogWriter {

// Lines in the day files of the log folder.
inline qint64 linesOnDisk()
{
    const QString folder = ThreadAppLog::LogFolder();
    qint64 count = 0;
    const QStringList names = QDir(folder).entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files);
    for (const QString& name : names) {
        QFile f(folder + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            count += f.readAll().count("\r\n");
    }
    return count;
}

// Returns once everything handed over before is in the file: the log thread
// has taken its batches; the last one may still wait for its delay.
inline void waitForWriter()
{
    QMetaObject::invokeMethod(ThreadAppLog::GetInstance(), [] {}, Qt::BlockingQueuedConnection);
    ThreadAppLog::Flush();
}

} // namespace BenchLogWriter
