// What one paint of the painted attendee list costs with 10,000 attendees in
// the meeting: the list copies the hub's order under its lock and paints the
// rows in view. Run by hand in a release build: bench_attendee_list [rounds]
//
// Aim: under 5 ms per paint.

#include "AppWindowsSetup.h"
#include "BenchLogWriter.h"
#include "BenchRoom.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"
#include "ThreadCallSignalSDK.h"

#include "ZelSignalHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using BenchLogWriter::waitForWriter;
using BenchRoom::measure;
using BenchRoom::print;

QGlobalData& hub()
{
    return QGlobalData::Instance();
}

const char kSurnames[] = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程";
const char kGiven[] = "伟芳娜秀敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂英华玉萍红娥玲芬燕彬鹏辉宇浩凯健俊帆帅旭晨";

// A host, two administrators, guests with every device combination, a fifth
// audience, a few very long names and an avatar picture on every third.
void fillMeeting(int count, std::mt19937& rng)
{
    // Decoded first, since each of these characters takes three bytes in UTF-8 but one QChar here,
    // so at() below picks a whole character.
    const QString surnames = QString::fromUtf8(kSurnames);
    const QString given = QString::fromUtf8(kGiven);
    std::uniform_int_distribution<int> pickSurname(0, surnames.size() - 1);
    std::uniform_int_distribution<int> pickGiven(0, given.size() - 1);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> fifth(0, 4);
    QImage head(32, 32, QImage::Format_ARGB32);
    head.fill(QColor(200, 120, 60));
    for (int i = 0; i < count; ++i) {
        const std::string id = "user" + std::to_string(100000 + i);
        auto* tile = new CVideoCtrl;
        tile->SetUserId(id);
        FullCustomerInfo info;
        info.customer_id = 100000 + i;
        info.device_id = id;
        // Tile 0 gets role 1, tiles 1 and 2 get role 2, and tiles from 3 on get role 3.
        info.role = i == 0 ? 1 : i < 3 ? 2 : 3;
        info.identity = fifth(rng) == 0 ? 0 : 1;
        tile->SetFullCustomerInfo(info);
        QString name = surnames.at(pickSurname(rng));
        name += given.at(pickGiven(rng));
        // Tiles 0, 50, 100 and so on, 200 of 10,000: the two characters are repeated to a name of
        // 80.
        if (i % 50 == 0)
            name = name.repeated(40);
        tile->SetNickName(name);
        tile->SetOpenMic(coin(rng));
        tile->SetOpenCamera(coin(rng));
        if (i % 3 == 0)
            tile->SetHeadImgSmall(head);
        tile->m_llJoinTime = 1700000000000LL + i;
        hub().AddVideoCtrl(id, tile);
    }
}


} // namespace

int main(int argc, char* argv[])
{
    // Declared before the application, so the folder is removed after it. prepareProcess must come
    // between the two, because Qt reads QT_QPA_PLATFORM while QApplication is constructed.
    QTemporaryDir dir;
    BenchRoom::prepareProcess(dir);
    QApplication app(argc, argv);
    // Read after QApplication has taken Qt's own options out of argv, so argv[1] is the round
    // count even behind a -platform option. With the default of 101 the median is the middle
    // sample, ms[50].
    const int rounds = BenchRoom::rounds(argc, argv, 101);
    BenchRoom::startServices();
    hub().InitLocalVideoCtrl();
    CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();
    local->SetUserId("local");
    local->SetNickName(QStringLiteral("本人"));
    local->SetRole(1);

    const int attendees = 10000;
    // A fixed seed repeats the same names and device states on each run with the same standard
    // library.
    std::mt19937 rng(20261214);
    fillMeeting(attendees, rng);
    hub().UpdateUserVectorSort();
    std::printf("attendees %d, order %zu\n", attendees, hub().GetAttendeeSnapshot().vecAttendee.size());

    // A panel in its usual place: 319 px wide, about thirteen rows high.
    AttendeeMyWidget all;
    all.resize(319, 640);
    all.slotUpdateAttendeeWidget();
    AttendeeMyWidget micOn;
    micOn.setAttendeeOpenMicList();
    micOn.resize(319, 640);
    micOn.slotUpdateAttendeeWidget();
    QImage target(all.size(), QImage::Format_ARGB32_Premultiplied);
    // render() paints synchronously into the image and needs no shown window, so a round times the
    // paint and no wait in the event loop.
    const auto paint = [&target](AttendeeMyWidget& list) { list.render(&target); };
    waitForWriter();

    print("paint, top of the list", measure(rounds, [&] { paint(all); }));
    all.setCurStartPosY(all.allItemHeight() / 2 + 17);
    print("paint, middle (offset not row-aligned)", measure(rounds, [&] { paint(all); }));
    // Kept outside the lambda and raised before each paint: 7 px in the first round, 707 px in the
    // 101st.
    int step = 0;
    print("paint while scrolling 7 px a step", measure(rounds, [&] {
              all.setCurStartPosY(step += 7);
              paint(all);
          }));
    print("paint, microphone-on page", measure(rounds, [&] { paint(micOn); }));
    hub().SearchAttendeeListByText(QStringLiteral("王"));
    all.slotUpdateAttendeeWidget();
    // The scrolling rounds left the offset far down, while the search result is read from its top.
    all.setCurStartPosY(0);
    print("paint, search result", measure(rounds, [&] { paint(all); }));
    std::printf("rows painted last: %zu\n", all.paintedRows().size());

    ThreadAppLog::UninstallLogHandle();
    ThreadAppLog::Release();
    // quit() only asks the thread's event loop to end; wait() blocks until the thread has
    // finished, so it no longer runs while app and dir are destroyed.
    if (QThread* worker = hub().m_pThreadCallSignalSDK) {
        worker->quit();
        worker->wait();
    }
    return 0;
}
