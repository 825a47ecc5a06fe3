// crashcatch_helper LOG_DIR LOG_NAME SIGNAL
// Installs the crash catcher writing LOG_DIR/LOG_NAME, then dies of SIGNAL
// (a real fault for SIGSEGV, raise() for the others).
#include "Platform/CrashManager.h"

#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdint>
#include <cstdio>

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
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QZelMeeting"));
    if (argc < 4) {
        std::fprintf(stderr, "usage: crashcatch_helper LOG_DIR LOG_NAME SIGNAL\n");
        return 2;
    }
    CrashManager::shared().startCrashCatchWithLogPath(QString::fromLocal8Bit(argv[1]),
                                                      QString::fromLocal8Bit(argv[2]), {});
    zelHelperCrashNow(QString::fromLatin1(argv[3]).toInt());
    return 0;
}
