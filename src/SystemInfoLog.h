#pragma once
// The block of system information written to the log at start-up.

#include <QString>

// Process, kernel and Qt system figures, one log line each; stores the
// machine model into CGlobal::s_qstrHWMode.
void globalLogSystemInformation();
// One "GPU model:" line per display controller.
void globalDisplayGraphicsInfo();

namespace SystemInfo {
// Sources of the figures, readable on Linux; empty when unavailable.
QString machineModel();
QString cpuBrand();
quint32 cpuFrequencyHz();
QStringList displayControllers();
} // namespace SystemInfo
