#pragma once
// SysInfo from the kernel's /proc files.

#include "Platform/SysInfo.h"

#include <QString>
#include <QVector>

class SysInfoLinux : public SysInfo {
    Q_OBJECT
public:
    // procRoot: where "meminfo" and "stat" are read (tests point it elsewhere).
    explicit SysInfoLinux(QObject* parent = nullptr, const QString& procRoot = QStringLiteral("/proc"));

    void init() override;
    double cpuLoadAverage() override;
    double memoryUsed() override;

private:
    // user, system, nice, idle; empty when /proc/stat cannot be read.
    QVector<qulonglong> cpuRawData();

    QString m_procRoot;
    QVector<qulonglong> m_prevSample;
};
