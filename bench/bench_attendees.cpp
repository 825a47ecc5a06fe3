// What the attendee order and the attendee search cost the worker thread, for
// a meeting of 1,000 and of 10,000 attendees, with the program's log writer
// installed. Run by hand: bench_attendees [rounds]
//
// Aims in a release build: a full re-sort of 10,000 under 10 ms, a search
// under 2 ms.

#include "AppWindowsSetup.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "BenchLogWriter.h"
#include "ThreadAppLog.h"
#include "ThreadCallSignalSDK.h"

#include "ZelSignalHelper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using BenchLogWriter::linesOnDisk;
using BenchLogWriter::waitForWriter;

QGlobalData& hub()
{
    return QGlobalData::Instance();
}

// Common surnames and given-name characters, so that names and their pinyin
// look like those of a real meeting.
const char kSurnames[] = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程";
const char kGiven[] = "伟芳娜秀敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂英华玉萍红娥玲芬燕彬鹏辉宇浩凯健俊帆帅旭晨";

// Fills the hub's map with `count` remote tiles: a host, two administrators,
// guests with every device combination and a fifth audience.
void fillMeeting(int count, std::mt19937& rng)
{
    const QString surnames = QString::fromUtf8(kSurnames);
    const QString given = QString::fromUtf8(kGiven);
    std::uniform_int_distribution<int> pickSurname(0, surnames.size() - 1);
    std::uniform_int_distribution<int> pickGiven(0, given.size() - 1);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> fifth(0, 4);
    std::uniform_int_distribution<int64_t> joined(1700000000000LL, 1700000000000LL + 3600000);

    for (int i = 0; i < count; ++i) {
        const std::string id = "user" + std::to_string(100000 + i);
        auto* tile = new CVideoCtrl;
        tile->SetUserId(id);
        FullCustomerInfo info;
        info.customer_id = 100000 + i;
        info.device_id = id;
        info.role = i == 0 ? 1 : i < 3 ? 2 : 3;
        info.identity = fifth(rng) == 0 ? 0 : 1;
        tile->SetFullCustomerInfo(info);
        QString name = surnames.at(pickSurname(rng));
        name += given.at(pickGiven(rng));
        if (coin(rng))
            name += given.at(pickGiven(rng));
        tile->SetNickName(name);
        tile->SetOpenMic(coin(rng));
        tile->SetOpenCamera(coin(rng));
        tile->m_llJoinTime = joined(rng);
        hub().AddVideoCtrl(id, tile);
    }
}

void clearMeeting()
{
    hub().CleanAllUserVideoMap();
    QMutexLocker lock(&hub().m_mutexData);
    hub().m_mapDeletedVideoCtrl.clear();
    hub().SetAttendeeSnapshot({});
}

struct Figures {
    double medianMs = 0;
    double minMs = 0;
    double maxMs = 0;   // the first search after a re-sort builds the search's copy of the names
    double linesPerCall = 0;
};

template <typename Op>
Figures measure(int rounds, Op op)
{
    std::vector<double> ms;
    qint64 lines = 0;
    for (int r = 0; r < rounds; ++r) {
        waitForWriter();
        const qint64 before = linesOnDisk();
        QElapsedTimer timer;
        timer.start();
        op();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        waitForWriter();
        lines += linesOnDisk() - before;
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back(), double(lines) / rounds};
}

void print(const char* what, int attendees, const Figures& f)
{
    std::printf("%-28s %6d attendees: median %8.3f ms, min %8.3f ms, max %8.3f ms, %7.1f log lines per call\n", what,
                attendees, f.medianMs, f.minMs, f.maxMs, f.linesPerCall);
}

void runSize(int attendees, int rounds, std::mt19937& rng)
{
    fillMeeting(attendees, rng);
    // The worker runs the sort and the searches; the same hub functions are
    // called here directly so that only their own time is counted.
    print("re-sort", attendees, measure(rounds, [] { hub().UpdateUserVectorSort(); }));
    const QGlobalData::AttendeeSnapshot order = hub().GetAttendeeSnapshot();
    std::printf("    order %zu, microphone on %zu\n", order.vecAttendee.size(), order.vecAttendeeOpenMic.size());
    print("search \"zhang\" (pinyin)", attendees,
          measure(rounds, [] { hub().SearchAttendeeListByText(QStringLiteral("zhang")); }));
    std::printf("    found %zu\n", hub().GetAttendeeSnapshot().vecSearchAttendee.size());
    print("mic-on search \"wei\"", attendees,
          measure(rounds, [] { hub().SearchAttendeeMicOnListByText(QStringLiteral("wei")); }));
    print("search by a name character", attendees,
          measure(rounds, [] { hub().SearchAttendeeListByText(QStringLiteral("张")); }));
    // The first search after the order changed takes a new copy of the names.
    std::vector<double> firstMs;
    for (int r = 0; r < rounds; ++r) {
        hub().UpdateUserVectorSort();
        QElapsedTimer timer;
        timer.start();
        hub().SearchAttendeeListByText(QStringLiteral("zhang"));
        firstMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(firstMs.begin(), firstMs.end());
    std::printf("%-28s %6d attendees: median %8.3f ms, min %8.3f ms, max %8.3f ms\n", "search after a re-sort",
                attendees, firstMs[firstMs.size() / 2], firstMs.front(), firstMs.back());
    clearMeeting();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZELMEETING_USER_DATA_DIR", dir.path().toLocal8Bit());
    // No upload ticks on the worker while measuring.
    ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
    // The hub starts its worker through the hooks start-up installs.
    installAppWindows();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 21;

    QGlobalData::Instance();
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    CZelSignalHelper::GetInstance();
    hub().InitLocalVideoCtrl();
    hub().GetLocalVideoCtrlPtr()->SetUserId("local");
    hub().GetLocalVideoCtrlPtr()->SetNickName(QStringLiteral("本人"));

    std::mt19937 rng(20261212);
    for (int attendees : {1000, 10000})
        runSize(attendees, rounds, rng);

    ThreadAppLog::UninstallLogHandle();
    ThreadAppLog::Release();
    if (QThread* worker = hub().m_pThreadCallSignalSDK) {
        worker->quit();
        worker->wait();
    }
    return 0;
}
