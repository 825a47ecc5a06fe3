#include "Controller/ReportIniWriter.h"

#include "CGlobal.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <system_error>
#include <thread>

namespace ReportIniWriter {

namespace {
std::atomic<int> s_iPending{0};
}

QString versionFile() { return QStringLiteral("/user_data/sys_ver.ini"); }

namespace {
void writeTo(CGlobal* settings, const KeyValues& values)
{
    const QString file = versionFile();
    for (const auto& kv : values)
        settings->SaveSetting(file, kv.first, kv.second);
}
} // namespace

void write(const KeyValues& values) { writeTo(&CGlobal::Instance(), values); }

void writeDetached(const KeyValues& values)
{
    // The settings object is made (or found) here, on the caller's thread.
    CGlobal* settings = &CGlobal::Instance();
    ++s_iPending;
    try {
        std::thread([settings, values] {
            writeTo(settings, values);
            --s_iPending;
        }).detach();
    } catch (const std::system_error&) {
        // The values must not be lost for want of a thread.
        writeTo(settings, values);
        --s_iPending;
    }
}

int pending() { return s_iPending.load(); }

bool waitIdle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (s_iPending.load() > 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace ReportIniWriter
