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
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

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

inline void print(const char* what, const Figures& f)
{
    std::printf("%-44s median %7.3f ms, worst %7.3f ms\n", what, f.medianMs, f.maxMs);
}

} // namespace BenchRoom
