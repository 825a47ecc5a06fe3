// crashcatch_helper LOG_DIR LOG_NAME SIGNAL|sleep-slot
// Installs the crash catcher writing LOG_DIR/LOG_NAME, then dies of SIGNAL
// (a real fault for SIGSEGV, raise() for the others). "sleep-slot" makes the
// SDK worker's sleep-prevention slot fault inside its library call instead.
#include "AppWindowsSetup.h"
#include "Platform/CrashManager.h"
#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"

#include "ZelSim.h"

#include <QApplication>
#include <QString>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>

void zelHelperCrashNow(int sig);

// Exported and out of line so that the frame shows up by name in the backtrace.
__attribute__((noinline)) void zelHelperCrashNow(int sig)
{
    if (sig == SIGSEGV) {
        // Not null, so the undefined-behaviour checks let the fault happen.
        volatile uintptr_t address = 0x10;
        *reinterpret_cast<volatile int*>(address) = 1;
    }
    std::raise(sig);
    asm volatile(""); // keeps raise() from being a tail jump that hides this frame
}

namespace {

int crashInSleepSlot()
{
    ZelSim::setPreventSleepHook([](bool) { zelHelperCrashNow(SIGSEGV); });
    ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
    // The hub starts its worker through the hooks start-up installs.
    installAppWindows();
    QGlobalData& hub = QGlobalData::Instance();
    emit hub.sigUnSleepMac(true);
    // The worker takes requests in order: once this has run, the slot has.
    QMetaObject::invokeMethod(hub.m_pThreadCallSignalSDK, [] {}, Qt::BlockingQueuedConnection);
    std::fprintf(stderr, "crashcatch_helper: the sleep slot did not crash\n");
    return 3;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: crashcatch_helper LOG_DIR LOG_NAME SIGNAL|sleep-slot\n");
        return 2;
    }
    const bool sleepSlot = qstrcmp(argv[3], "sleep-slot") == 0;
    // The hub draws its default images, which needs a GUI application.
    std::unique_ptr<QCoreApplication> app(sleepSlot ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("QZelMeeting"));
    CrashManager::shared().startCrashCatchWithLogPath(QString::fromLocal8Bit(argv[1]),
                                                      QString::fromLocal8Bit(argv[2]), {});
    if (sleepSlot)
        return crashInSleepSlot();
    zelHelperCrashNow(QString::fromLatin1(argv[3]).toInt());
    return 0;
}
