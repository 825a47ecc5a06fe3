#pragma once
// Memory in use and processor load of the machine, as percentages.

#include <QObject>

class SysInfo : public QObject {
    Q_OBJECT
public:
    explicit SysInfo(QObject* parent = nullptr) : QObject(parent) {}

    // Takes a first processor sample.
    virtual void init() = 0;
    // Percent of processor time spent busy since the previous sample.
    virtual double cpuLoadAverage() = 0;
    // Percent of memory in use.
    virtual double memoryUsed() = 0;

    // The implementation for this platform, made on first use.
    static SysInfo& Instance();

    // Limits a percentage to 0..100; not-a-number becomes 0.
    static double clampPercent(double percent);
};
