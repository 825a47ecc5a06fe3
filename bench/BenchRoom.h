#pragma once
// What the meeting-room benchmarks share: the process they run in (a private
// user-data folder, no upload ticks, the hub's services started) and the
// median and worst of a number of rounds.

#include "AppWindowsSetup.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"
#include "ThreadCallSignalSDK.h"
#include "ZelSignalHelper.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace BenchRoom {

// Before the QApplication: the user data goes to dir, the hub's worker starts
// through the hooks start-up installs, and no upload tick runs while measuring.
inline void prepareProcess(const QTemporaryDir& dir)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELMEETING_USER_DATA_DIR", dir.path().toLocal8Bit());
    ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
    installAppWindows();
}

// After the QApplication: the hub, the log writer and the signalling helper.
inline void startServices()
{
    QGlobalData::Instance();
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    CZelSignalHelper::GetInstance();
}

// The rounds asked on the command line, else the default.
inline int rounds(int argc, char* argv[], int byDefault)
{
    return argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : byDefault;
}

struct Figures {
    double medianMs = 0;
    double maxMs = 0;
};

template <typename Op>
Figures measure(int rounds, Op op)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        op();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// The process's resident memory, from /proc; 0 where there is none.
inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Hands freed heap pages back, so the next resident figure counts what is held.
inline void releaseFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

inline void print(const char* what, const Figures& f)
{
    std::printf("%-44s median %7.3f ms, worst %7.3f ms\n", what, f.medianMs, f.maxMs);
}

} // namespace BenchRoom
