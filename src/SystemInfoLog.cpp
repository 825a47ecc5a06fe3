/*
 * Collects figures about the process, the kernel, the hardware and Qt's view of the system, and
 * logs them line by line. The hardware figures come from text files under /proc and /sys, read
 * through two small helpers that return an empty string on failure, which lets the SystemInfo
 * functions fall back to a second source. The two global functions do the logging; the first also
 * stores the machine model for the rest of the program.
 */
#include "SystemInfoLog.h"

#include "CGlobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QUuid>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

// A file that is missing, unreadable or blank gives the same empty result, so callers test isEmpty
// alone.
QString readTrimmed(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

// The first line starting with the key wins, so on a machine with several processors the value is
// that of the first one listed. For "model name : X" the result is "X".
QString cpuInfoField(const QByteArray& key)
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key)) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                return QString::fromLocal8Bit(line.mid(colon + 1).trimmed());
        }
    }
    return {};
}

// Text entries with no value are left out, as the kernel block does.
void logText(const char* label, const QString& value)
{
    if (!value.isEmpty())
        qInfo().noquote() << QStringLiteral("\t%1%2").arg(QLatin1String(label), value);
}

} // namespace

namespace SystemInfo {

QString machineModel()
{
    QString model = readTrimmed(QStringLiteral("/sys/class/dmi/id/product_name"));
    // The device tree is the fallback for boards without DMI data. Its strings end in a NUL, which
    // trimmed() does not take off, hence the remove.
    if (model.isEmpty())
        model = readTrimmed(QStringLiteral("/sys/firmware/devicetree/base/model")).remove(QChar(0));
    return model;
}

QString cpuBrand()
{
    // The "Hardware" field is asked for only when there is no "model name", as on many ARM
    // kernels.
    QString brand = cpuInfoField("model name");
    if (brand.isEmpty())
        brand = cpuInfoField("Hardware");
    return brand;
}

quint32 cpuFrequencyHz()
{
    bool ok = false;
    // The file holds kilohertz. An empty text fails to convert, which leads to the /proc/cpuinfo
    // fallback below.
    const qulonglong khz =
        readTrimmed(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).toULongLong(&ok);
    // The product is capped before it is narrowed, or it would wrap: 3600000 kHz gives 3600000000,
    // but 4700000 kHz would be 4700000000 and is reported as 4294967295.
    if (ok && khz)
        return quint32(qMin<qulonglong>(khz * 1000, 0xFFFFFFFFu));
    // Here the field is in megahertz, so 2400.000 becomes 2400000000, under the same cap. If this
    // fails too, the result is 0.
    const double mhz = cpuInfoField("cpu MHz").toDouble(&ok);
    return ok ? quint32(qMin(mhz * 1e6, 4294967295.0)) : 0;
}

// PCI devices of the display class (0x03xxxx), as vendor:device and driver.
QStringList displayControllers()
{
    QStringList out;
    const QDir pci(QStringLiteral("/sys/bus/pci/devices"));
    for (const QString& dev : pci.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = pci.filePath(dev);
        // The class file holds text such as "0x030000", so comparing the first four characters
        // picks the base class and accepts every subclass.
        if (!readTrimmed(base + QStringLiteral("/class")).startsWith(QLatin1String("0x03")))
            continue;
        QString id, driver;
        for (const QString& line : readTrimmed(base + QStringLiteral("/uevent")).split(QLatin1Char('\n'))) {
            // Both prefixes are 7 characters long, hence mid(7). "PCI_ID=8086:9A49" with
            // "DRIVER=i915" gives "8086:9A49 i915"; a device with no driver bound gives the id
            // alone.
            if (line.startsWith(QLatin1String("PCI_ID=")))
                id = line.mid(7);
            else if (line.startsWith(QLatin1String("DRIVER=")))
                driver = line.mid(7);
        }
        out << (driver.isEmpty() ? id : id + QLatin1Char(' ') + driver);
    }
    return out;
}

} // namespace SystemInfo

void globalLogSystemInformation()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    qInfo().noquote() << "NSProcessInfo:";
    qInfo().noquote() << QStringLiteral("\tProcess Name: %1").arg(readTrimmed(QStringLiteral("/proc/self/comm")));
    qInfo().noquote() << QStringLiteral("\tPID: %1").arg(QCoreApplication::applicationPid());
    // A random identifier made anew on each call and stored nowhere, so it exists only in this log
    // line.
    qInfo().noquote() << QStringLiteral("\tProcess GUID: %1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    qInfo().noquote() << QStringLiteral("\tOS Version: %1").arg(QSysInfo::prettyProductName());
    qInfo().noquote() << QStringLiteral("\tTotal Processors: %1").arg(sysconf(_SC_NPROCESSORS_CONF));
    qInfo().noquote() << QStringLiteral("\tActive Processors: %1").arg(sysconf(_SC_NPROCESSORS_ONLN));
    // Both factors are widened before multiplying, so the product does not overflow where long has
    // 32 bits: 4194304 pages of 4096 bytes are 17179869184.
    qInfo().noquote() << QStringLiteral("\tTotal RAM bytes:%1").arg(qint64(pages) * qint64(pageSize));

    // Zeroed first, so if uname fails the fields are empty strings and logText leaves their lines
    // out.
    utsname u{};
    uname(&u);
    qInfo().noquote() << "sysctl:";
    logText("kern.ostype: ", QString::fromLocal8Bit(u.sysname));
    logText("kern.osrelease: ", QString::fromLocal8Bit(u.release));
    logText("kern.osversion: ", QString::fromLocal8Bit(u.version));
    const QString model = SystemInfo::machineModel();
    // An unknown model leaves the value already in s_qstrHWMode untouched.
    if (!model.isEmpty())
        CGlobal::s_qstrHWMode = model;
    logText("hw.model: ", model);
    CGlobal::Instance().GetSystemName(true);
    logText("machdep.cpu.brand_string: ", SystemInfo::cpuBrand());
    qInfo().noquote() << QStringLiteral("\thw.cpufrequency: %1").arg(SystemInfo::cpuFrequencyHz());

    qInfo().noquote() << "QSysInfo:";
    const QList<QPair<const char*, QString>> qt = {
        {"bootUniqueId:", QString::fromLatin1(QSysInfo::bootUniqueId())},
        {"buildAbi:", QSysInfo::buildAbi()},
        {"buildCpuArchitecture:", QSysInfo::buildCpuArchitecture()},
        {"currentCpuArchitecture:", QSysInfo::currentCpuArchitecture()},
        {"kernelType:", QSysInfo::kernelType()},
        {"kernelVersion:", QSysInfo::kernelVersion()},
        {"machineHostName:", QSysInfo::machineHostName()},
        {"machineUniqueId:", QString::fromLatin1(QSysInfo::machineUniqueId())},
        {"prettyProductName:", QSysInfo::prettyProductName()},
        {"productType:", QSysInfo::productType()},
        {"productVersion:", QSysInfo::productVersion()},
    };
    // Unlike logText, this loop also prints entries whose value is empty. Passing both texts to
    // one arg call keeps a "%2" inside a value from being replaced.
    for (const auto& entry : qt)
        qInfo().noquote() << QStringLiteral("\t %1%2").arg(QLatin1String(entry.first), entry.second);
}

// Writes nothing when no display controller is found.
void globalDisplayGraphicsInfo()
{
    for (const QString& gpu : SystemInfo::displayControllers())
        qInfo().noquote() << QStringLiteral("GPU model:%1").arg(gpu);
}
