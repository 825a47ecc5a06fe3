// How long joining a large meeting takes, end to end: from the click on the
// join page's button to the room's first paint, the program's receivers all
// connected and the stand-in answering as the service does, the meeting
// holding 1,000 and then 10,000 attendees (a scenario room's "crowd").
// Aim in a release build: painted within 2 s at 10,000.
// Run by hand: bench_room_join [attendees ...]
// Instructions of one join: valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect='*joinToFirstPaint*' bench_room_join 20

#include "BenchApp.h"
#include "BenchCrowd.h"
#include "CGlobal.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Controller/MeetingController.h"
#include "Login/appjoinmeetingdlg.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ThreadAppLog.h"

#include "ZelAccountHelper.h"
#include "ZelSim.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The join itself, from the click to the room's first paint. Not inlined:
// callgrind's --toggle-collect='*joinToFirstPaint*' counts exactly this stretch.
Q_NEVER_INLINE int joinToFirstPaint(QPushButton* join, QEventLoop& loop, const BenchCrowd::RoomPaints& painted)
{
    join->click();
    if (painted.paintedAtMs() >= 0)
        return 0;
    return loop.exec();
}


} // namespace

int main(int argc, char* argv[])
{
    BenchRoom::BenchApp bench(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(2, QByteArray(argv[i]).toInt()));
    if (sizes.empty())
        sizes = {1000, 10000};

    QGlobalDataSignals::Instance();
    ThreadAppLog::GetInstance();
    ThreadAppLog::InstallLogHandle();
    auto* manager = new NorvaneAppManager(nullptr);
    QGlobalDataProcess::Instance().m_pAppManager = manager;
    manager->norvaneInitialize();
    ZelSim::settle(10000);
    MeetingController* controller = MeetingController::Instance();

    std::printf("%10s %18s %20s\n", "attendees", "click to paint ms", "room members listed");
    for (const int size : sizes) {
        QString error;
        if (!ZelSim::loadScenario(BenchCrowd::scenario(size), &error)) {
            std::fprintf(stderr, "scenario: %s\n", qPrintable(error));
            return 1;
        }
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        ZelSim::settle(10000);

        AppJoinMeetingDlg page;
        page.resetDefault();
        page.nameEdit()->setText(QStringLiteral("演示用户"));
        page.numberBox()->setEditText(QStringLiteral("100000001"));
        page.show();
        QCoreApplication::processEvents();

        QEventLoop loop;
        BenchCrowd::RoomPaints painted(loop);
        QTimer::singleShot(150000, &loop, [&loop] { loop.exit(1); });
        painted.start();
        if (joinToFirstPaint(page.joinButton(), loop, painted) != 0) {
            std::fprintf(stderr, "the room of %d attendees was not painted within 150 s\n", size);
            return 1;
        }
        const qint64 ms = painted.paintedAtMs();
        // What the room ends up holding, once the join's messages are through.
        ZelSim::settle(150000);
        QCoreApplication::processEvents();
        std::printf("%10d %18lld %20zu\n", size, static_cast<long long>(ms),
                    QGlobalData::Instance().GetUserVideoMap().size());

        CGlobal::m_startType = 0;
        QGlobalData::Instance().m_bExitAPP = false;
        controller->slotCloseMeetingRoom(MEETING_END_LEAVE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!BenchCrowd::waitUntil([&] { return controller->GetMeetingRoomDialogPtr() == nullptr; }, 60000)) {
            std::fprintf(stderr, "the room did not close\n");
            return 1;
        }
        ZelSim::settle(10000);
    }
    return 0;
}
