/*
 * Reads memory and processor figures from text files under a proc root and turns them into
 * percentages. Memory use comes from a single reading, while processor load is the difference
 * between two readings of growing counters, the earlier one kept in m_prevSample. init() should
 * therefore run some time before the first cpuLoadAverage(), and each load call starts the
 * interval for the next. Figures that cannot be read are logged and give 0.
 */
#include "Platform/SysInfoLinux.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QList>

namespace {

// One "Key:   value kB" line of meminfo, in bytes; -1 when missing.
qint64 meminfoBytes(const QByteArray& text, const QByteArray& key)
{
    for (const QByteArray& line : text.split('\n')) {
        // The colon is part of the match, so a longer key that starts the same is not taken.
        if (!line.startsWith(key + ':'))
            continue;
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        // A line without a value yields an empty string here, which fails to convert.
        const qint64 value = parts.value(0).toLongLong(&ok);
        if (!ok || value < 0)
            return -1;
        const bool kiB = parts.value(1) == "kB";
        // For example "16000 kB" gives 16384000.
        return kiB ? value * 1024 : value;
    }
    return -1;
}

} // namespace

SysInfoLinux::SysInfoLinux(QObject* parent, const QString& procRoot) : SysInfo(parent), m_procRoot(procRoot) {}

// If this reading fails the sample is empty, and the first load call returns 0.
void SysInfoLinux::init() { m_prevSample = cpuRawData(); }

double SysInfoLinux::memoryUsed()
{
    QFile file(m_procRoot + QStringLiteral("/meminfo"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[APP]memoryUsed cannot read:" << file.fileName() << file.errorString();
        return 0.0;
    }
    const QByteArray text = file.readAll();
    const qint64 total = meminfoBytes(text, "MemTotal");
    qint64 freeMemory = meminfoBytes(text, "MemAvailable");
    if (freeMemory < 0)
        freeMemory = meminfoBytes(text, "MemFree"); // old kernels
    if (total <= 0 || freeMemory < 0) {
        qWarning().noquote() << "[APP]memoryUsed unreadable figures in:" << file.fileName();
        return 0.0;
    }
    // Stays at 0 if the free figure should exceed the total.
    const qint64 used = qMax<qint64>(0, total - freeMemory);
    const double percent = clampPercent(double(used) / double(total) * 100.0);
    qInfo() << "[APP]memoryUsed freeMemory:" << freeMemory << ",totalMemoryUsed:" << used
            << ",totalMemory:" << total << ",percent:" << percent;
    return percent;
}

QVector<qulonglong> SysInfoLinux::cpuRawData()
{
    QFile file(m_procRoot + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[APP]cpuRawData cannot read:" << file.fileName() << file.errorString();
        return {};
    }
    // First line: "cpu  user nice system idle ..."
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    if (fields.size() < 5 || fields.at(0) != "cpu") {
        qWarning().noquote() << "[APP]cpuRawData unexpected line in:" << file.fileName();
        return {};
    }
    qulonglong ticks[4] = {};
    // Fields after idle are not counted.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        ticks[i] = fields.at(i + 1).toULongLong(&ok);
        if (!ok) {
            qWarning().noquote() << "[APP]cpuRawData unreadable figure in:" << file.fileName();
            return {};
        }
    }
    const qulonglong user = ticks[0], nice = ticks[1], system = ticks[2], idle = ticks[3];
    qInfo() << "[APP]cpuRawData Ticks, totalUser:" << user << ",totalSystem:" << system << ",totalNice:" << nice
            << ",totalIdle:" << idle;
    // The order differs from the file's: system comes before nice. cpuLoadAverage relies on idle
    // being last, at index 3.
    return {user, system, nice, idle};
}

double SysInfoLinux::cpuLoadAverage()
{
    const QVector<qulonglong> first = m_prevSample;
    const QVector<qulonglong> second = cpuRawData();
    // Stored even when the reading failed, so the call after a failure returns 0 too and measuring
    // resumes with the one after that.
    m_prevSample = second;

    if (first.size() >= 4 && second.size() >= 4) {
        // Counters only grow; a smaller value (wrap, other source) counts as no change.
        auto diff = [&](int i) { return second.at(i) >= first.at(i) ? second.at(i) - first.at(i) : 0ULL; };
        // From {100, 50, 0, 850} to {130, 60, 0, 910} busy is 40 and total 100, so 40 percent.
        const qulonglong busy = diff(0) + diff(1) + diff(2);
        const qulonglong total = busy + diff(3);
        // Two readings within the same tick give a total of 0, which must not be divided by.
        const double percent = total == 0 ? 0.0 : clampPercent(double(busy) / double(total) * 100.0);
        qInfo() << "[APP]cpuLoadAverage, overall:" << busy << ",total:" << total << ",percent:" << percent;
        return percent;
    }
    qInfo() << "[APP]secondSample.size:" << second.size() << "[APP]firstSample.size:" << first.size();
    return 0.0;
}
