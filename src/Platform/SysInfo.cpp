/*
 * Provides the Linux implementation as one shared instance and limits percentages to their valid
 * range.
 */
#include "Platform/SysInfo.h"

#include "Platform/SysInfoLinux.h"

#include <cmath>

SysInfo& SysInfo::Instance()
{
    static SysInfoLinux s_info(nullptr);
    return s_info;
}

double SysInfo::clampPercent(double percent)
{
    // NaN compares false with both limits below and would pass through.
    if (std::isnan(percent))
        return 0.0;
    if (percent > 100.0)
        return 100.0;
    if (percent < 0.0)
        return 0.0;
    return percent;
}
