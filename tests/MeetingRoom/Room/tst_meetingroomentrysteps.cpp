// The road into a meeting. The tiles of a join reach the screen module one at
// a time: the local attendee first, then guests by join time; audience
// members wait; an attendee who leaves while the tiles are added is skipped.
// The media room is entered with the audio observer set first.
#include "RoomFixture.h"

#include "CGlobal.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "MeetingRoom/Video/MeetingRoomTileFiller.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"

#include <QLabel>
#include <QSignalSpy>

using namespace ControllerTest;

namespace {
CVideoCtrl* makeTile(const std::string& id, int identity, int64_t joinTime)
{
    auto* tile = new CVideoCtrl;
    tile->SetUserId(id);
    FullCustomerInfo info;
    info.customer_id = 7000 + int(joinTime);
    info.device_id = id;
    info.role = 3;
    info.identity = identity;
    tile->SetFullCustomerInfo(info);
    tile->SetNickName(QString::fromStdString(id));
    tile->m_llJoinTime = joinTime;
    tile->m_strOpenID = "open_" + id;
    return tile;
}

QStringList addedUsers()
{
    QStringList ids;
    for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("ZELScreen_AddPerson")))
        ids << c.args.value(1).toString();
    return ids;
}
} // namespace

class TstMeetingRoomEntrySteps : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* joinRoom()
    {
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        if (!m_room.join(how))
            return nullptr;
        MeetingRoomDialog* r = m_room.room();
        // The join handling gives the local record its id.
        CVideoCtrl* local = m_room.local();
        if (local->GetUserID().empty())
            local->SetUserId("local-user");
        // The room's later joiner has a tile of its own; the fills here are the tests' tiles alone.
        QGlobalData::Instance().DeleteVideoCtrlByUserID("u20002");
        // The join's own fill is done before a test starts its own.
        if (r->GetTileFillerPtr() && !QTest::qWaitFor([r] { return !r->GetTileFillerPtr()->isRunning(); }, TestWaits::kHangMs))
            return nullptr;
        return r;
    }

    void fill(MeetingRoomDialog* r, const QList<CVideoCtrl*>& tiles)
    {
        QGlobalData& hub = QGlobalData::Instance();
        // Only the test's own guests: the records of the join go.
        hub.CleanAllUserVideoMap();
        for (CVideoCtrl* t : tiles)
            QVERIFY(hub.AddVideoCtrl(t->GetUserID(), t));
        // The module's tiles of the join go too, so the fill starts empty.
        QtVideoHelper::ExitMeeting();
        ZelSim::clearJournal();
        r->StartAddTiles();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        QVERIFY(m_room.close());
    }

    // Entering the media room without a device the user meant to use asks to
    // look at the settings; "去设置" opens them. A speaker is always meant.
    void missingDeviceAtEntryIsAsked_data()
    {
        QTest::addColumn<int>("kind");      // 0 microphone, 1 speaker, 2 camera
        QTest::addColumn<bool>("chosen");   // the join opens it
        QTest::addColumn<QString>("text");  // "" no question
        QTest::newRow("microphone chosen") << 0 << true << QStringLiteral("未检测到麦克风，请确认设备是否正常");
        QTest::newRow("microphone not chosen") << 0 << false << QString();
        QTest::newRow("speaker") << 1 << false << QStringLiteral("未检测到扬声器，请确认设备是否正常");
        QTest::newRow("camera chosen") << 2 << true << QStringLiteral("未检测到摄像头，请确认设备是否正常");
        QTest::newRow("camera not chosen") << 2 << false << QString();
    }
    void missingDeviceAtEntryIsAsked()
    {
        QFETCH(int, kind);
        QFETCH(bool, chosen);
        QFETCH(QString, text);
        const auto boxOf = [kind] {
            return kind == 0 ? QDlgMessageBox::s_pInst : kind == 1 ? QDlgMessageBox::s_pInst2 : QDlgMessageBox::s_pInst3;
        };
        for (QDlgMessageBox* open : {QDlgMessageBox::s_pInst, QDlgMessageBox::s_pInst2, QDlgMessageBox::s_pInst3})
            if (open)
                open->hide();
        freshState("demo", true);
        ZelSim::setDevices(kind, {});
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), kind == 0 && chosen,
                                           kind == 2 && chosen, nullptr),
                 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(room());
        QVERIFY(waitForRoomReady());
        // The library hears of a missing microphone whether or not it was chosen.
        bool toldNoMic = false;
        for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("CZelSignalHelper::UpdateHasMic")))
            toldNoMic = toldNoMic || !c.args.value(0).toBool();
        QCOMPARE(toldNoMic, kind == 0);
        if (text.isEmpty()) {
            QVERIFY(!boxOf() || !boxOf()->isVisible());
            return;
        }
        QTRY_VERIFY(boxOf() && boxOf()->isVisible());
        QDlgMessageBox* box = boxOf();
        QVERIFY(box->findChild<QLabel*>(QStringLiteral("labelMsg"))->text().contains(text));
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
        QWidget* settings = kind == 2 ? static_cast<QWidget*>(VideoSettingPopWindow::s_pInst)
                                      : static_cast<QWidget*>(room()->GetAudioSettingDlgPtr());
        QTRY_VERIFY(settings && settings->isVisible());
        settings->hide();
    }

    void localFirstThenGuestsByJoinTime_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<int>>("identities");
        QTest::addColumn<QList<int>>("joinTimes");
        QTest::addColumn<QStringList>("expected");   // after the local tile
        QTest::newRow("only the local attendee") << QStringList() << QList<int>() << QList<int>() << QStringList();
        QTest::newRow("guests by join time") << QStringList{"g3", "g1", "g2"} << QList<int>{1, 1, 1}
                                             << QList<int>{30, 10, 20} << QStringList{"g1", "g2", "g3"};
        QTest::newRow("audience waits") << QStringList{"a1", "g1", "a2"} << QList<int>{0, 1, 0}
                                        << QList<int>{1, 2, 3} << QStringList{"g1"};
    }
    void localFirstThenGuestsByJoinTime()
    {
        QFETCH(QStringList, ids);
        QFETCH(QList<int>, identities);
        QFETCH(QList<int>, joinTimes);
        QFETCH(QStringList, expected);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        QVERIFY(local);
        QList<CVideoCtrl*> tiles;
        for (int i = 0; i < ids.size(); ++i)
            tiles << makeTile(ids[i].toStdString(), identities[i], joinTimes[i]);
        QSignalSpy finished(&QGlobalData::Instance(), &QGlobalDataSignals::sigScreenModAddPersonFinish);
        LogCapture log;
        fill(r, tiles);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(addedUsers(), QStringList{QString::fromStdString(local->GetUserID())} + expected);
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonHeadImg", 1 + expected.size());
        ZEL_COMPARE_CALLS("ZELScreen_JoinMeetingFinish", 1);
        QVERIFY(log.contains(QStringLiteral("[APP]ZELScreen_JoinMeetingFinish")));
        // Finished after the last tile.
        QVERIFY(ZelSim::lastCall(QStringLiteral("ZELScreen_JoinMeetingFinish")).atMs
                >= ZelSim::lastCall(QStringLiteral("ZELScreen_AddPerson")).atMs);
    }

    // An attendee who leaves after the ids were taken gets no tile, and its
    // deleted record is never read.
    void attendeeLeavingMeanwhileIsSkipped()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QSignalSpy finished(&QGlobalData::Instance(), &QGlobalDataSignals::sigScreenModAddPersonFinish);
        fill(r, {makeTile("g1", 1, 1), makeTile("g2", 1, 2), makeTile("g3", 1, 3)});
        // The guests' ids are taken; no tile is in yet.
        QVERIFY(r->GetTileFillerPtr()->isRunning());
        ZEL_COMPARE_CALLS("ZELScreen_AddPerson", 0);
        QGlobalData::Instance().DeleteVideoCtrlByUserID("g2");
        QTRY_COMPARE(finished.count(), 1);
        const QStringList added = addedUsers();
        QCOMPARE(added.mid(1), (QStringList{"g1", "g3"}));
    }

    void mediaRoomEnteredAfterTheAudioObserver_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<int>("netType");
        QTest::addColumn<int>("audience");
        QTest::newRow("guest, public cloud") << 1 << 1 << 0;
        QTest::newRow("audience, private deployment") << 0 << 2 << 1;
    }
    void mediaRoomEnteredAfterTheAudioObserver()
    {
        QFETCH(int, identity);
        QFETCH(int, netType);
        QFETCH(int, audience);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        local->SetIdentity(identity);
        CGlobal& settings = CGlobal::Instance();
        const int savedNetType = settings.m_iNetType;
        settings.m_iNetType = netType;
        const QString number = QString::fromStdString(settings.m_strCurRoomID);
        r->form()->windowTitleWidget->setMeetingNum(QStringLiteral("placeholder"));
        ZelSim::clearJournal();
        r->EnterMeeting(QStringLiteral("小明"));
        settings.m_iNetType = savedNetType;
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::EnterMeeting")), 1);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetAudioFrameCallback", 1);
        const ZelSim::Call observer = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetAudioFrameCallback"));
        QCOMPARE(observer.args, (QVariantList{1u, 16000u, true}));
        QStringList order;
        for (const ZelSim::Call& c : ZelSim::journal())
            if (c.name.startsWith(QLatin1String("CZelRTCHelper::")))
                order << c.name;
        // The screen module asks for stream qualities whenever tiles show, so
        // only the order of the two matters here.
        QVERIFY(order.indexOf(QStringLiteral("CZelRTCHelper::SetAudioFrameCallback"))
                < order.indexOf(QStringLiteral("CZelRTCHelper::EnterMeeting")));
        const ZelSim::Call enter = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::EnterMeeting"));
        QCOMPARE(enter.args.value(0).toInt(), netType);
        QCOMPARE(enter.args.value(1).toString(), number);
        QCOMPARE(enter.args.value(2).toString(), QString::fromStdString(local->GetUserID()));
        QCOMPARE(enter.args.value(3).toString(), QStringLiteral("小明"));
        QCOMPARE(enter.args.value(4).toInt(), audience);
        // Outside a breakout group the title bar shows the meeting number.
        bool shown = false;
        for (QLabel* label : r->form()->windowTitleWidget->findChildren<QLabel*>())
            shown = shown || label->text().contains(number);
        QVERIFY(!number.isEmpty());
        QVERIFY(shown);
    }

    void aSecondAddForTheSameUserIsSkipped()
    {
        ZelSim::clearJournal();
        QVERIFY(QtVideoHelper::AddOnePerson("dup", "open_dup", "Dup", 1, 0, nullptr, 1));
        // The user has its tile: the call succeeds and adds no second one.
        QVERIFY(QtVideoHelper::AddOnePerson("dup", "open_dup", "Dup", 1, 0, nullptr, 1));
        ZEL_COMPARE_CALLS("ZELScreen_AddPerson", 1);
        QVERIFY(QtVideoHelper::DelOnePerson("dup"));
    }
};

ZEL_TEST_MAIN(TstMeetingRoomEntrySteps)
#include "tst_meetingroomentrysteps.moc"
