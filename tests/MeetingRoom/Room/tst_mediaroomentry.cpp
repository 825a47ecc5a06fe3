// Entering the media room of a meeting: the attendee everybody looks at
// before the local user came in is the large tile at once, a speaker the
// user switched off stays off, the media room is entered on the cloud of
// the meeting's number, and the devices really in use are told at the join
// when they changed since the last meeting, and a meeting locked before the
// join shows its lock at once. The creator hosting the meeting sets its
// minutes; the number joined goes into the local history (also after a share
// code); a share's computer sound is not carried into the next meeting.
#include "RoomFixture.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "ZelMeetingMsg.h"

#include <QSignalSpy>

using namespace ControllerTest;

class TstMediaRoomEntry : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    // The demo account joins the weekly meeting; focus names the attendee in
    // focus before the join (empty: nobody).
    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* joinWeekly(const QByteArray& focus, bool locked = false)
    {
        QByteArray json = scenario("demo");
        if (!focus.isEmpty())
            json.replace(R"("topic": "产品周会",)", R"("topic": "产品周会", "focus": ")" + focus + R"(",)");
        if (locked)
            json.replace(R"("topic": "产品周会",)", R"("topic": "产品周会", "locked": true,)");
        RoomTest::Join how;
        how.scenario = json;
        how.clearJournal = false;
        return m_room.join(how) ? m_room.room() : nullptr;
    }

    static CVideoCtrl* tileOf(const std::string& id) { return QGlobalData::Instance().GetVideoCtrPtrByUserID(id); }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        QVERIFY(m_room.close());
    }

    void lateJoinerSeesTheFocus_data()
    {
        QTest::addColumn<QByteArray>("focus");
        QTest::newRow("focus on an attendee") << QByteArray("u20001");
        QTest::newRow("no focus") << QByteArray();
    }
    void lateJoinerSeesTheFocus()
    {
        QFETCH(QByteArray, focus);
        QVERIFY(joinWeekly(focus));
        CVideoCtrl* tile = tileOf("u20001");
        QVERIFY(tile);
        QCOMPARE(tile->m_bAllLook, !focus.isEmpty());
        QVERIFY(!QGlobalData::Instance().GetLocalVideoCtrlPtr()->m_bAllLook);
        QVERIFY(!tileOf("u10009")->m_bAllLook);
        // The module shows the tile large, whichever came first: the entry or the tile.
        const QList<ZelSim::Call> looks = ZelSim::calls(QStringLiteral("ZELScreen_AllLook"));
        if (focus.isEmpty()) {
            QVERIFY(looks.isEmpty());
        } else {
            QVERIFY(!looks.isEmpty());
            QCOMPARE(looks.last().args, (QVariantList{true, true, true}));
        }
    }

    void speakerSwitchedOffStaysOffOnReentry()
    {
        MeetingRoomDialog* r = joinWeekly({});
        QVERIFY(r);
        ToolbarButton* speaker = r->form()->toolbarWidget->button(QStringLiteral("toolButtonSpeaker"));
        QTest::mouseClick(speaker, Qt::LeftButton);
        QVERIFY(!r->form()->toolbarWidget->GetSpeakerStatus());
        ZelSim::clearJournal();
        // The media room is entered again (a breakout move does so).
        ZelSim::post(WM_RTC_ENTER_ROOM, 0, 0);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopLocalSpeaker", 1);
        QTest::mouseClick(speaker, Qt::LeftButton);
        QVERIFY(r->form()->toolbarWidget->GetSpeakerStatus());
        ZelSim::clearJournal();
        ZelSim::post(WM_RTC_ENTER_ROOM, 0, 0);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopLocalSpeaker", 0);
    }

    void mediaRoomOnTheCloudOfTheMeeting_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("netType");
        QTest::newRow("public meeting") << "100000001" << 1;
        QTest::newRow("meeting of an organisation's cloud") << "200000001" << 2;
    }
    void mediaRoomOnTheCloudOfTheMeeting()
    {
        QFETCH(QString, number);
        QFETCH(int, netType);
        // The public account joins its own cloud's meeting; a guest the other one.
        freshState("demo", netType == 1);
        // A value of an earlier meeting must not stay.
        CGlobal::Instance().m_iNetType = 3 - netType;
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("访客"), number, false, false, nullptr), 0);
        QVERIFY(waitForRoomReady());
        QCOMPARE(CGlobal::Instance().m_iNetType, netType);
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::EnterMeeting")).value(0).toInt(), netType);
    }

    void joinTellsTheDevicesInUseWhenTheyChanged()
    {
        CGlobal& settings = CGlobal::Instance();
        settings.m_qstrMicName = QStringLiteral("系统默认");
        settings.m_qstrSpeakerName = QStringLiteral("系统默认");
        ZelSim::setDevices(0, {{"内置麦克风", "mic-1"}});
        ZelSim::setDevices(1, {{"内置扬声器", "spk-1"}});
        settings.SetAudioRealInputID("mic-old");
        settings.SetAudioRealOutputID("spk-old");
        QVERIFY(joinWeekly({}));
        QTRY_COMPARE(toastCount(QStringLiteral("正在使用内置麦克风作为麦克风")), 1);
        QTRY_COMPARE(toastCount(QStringLiteral("正在使用内置扬声器作为扬声器")), 1);
        ZelSim::setDevices(0, {{"内置麦克风", "1"}});
        ZelSim::setDevices(1, {{"内置扬声器", "1"}});
    }

    // The creator hosting the meeting takes its minutes as the meeting was
    // set up; anybody else leaves the minutes alone.
    void creatorHostingSetsTheMinutes_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("minutes");
        QTest::addColumn<QString>("call");   // "" none
        QTest::newRow("host, minutes on") << true << true << "CZelSignalHelper::OpenMeetingMinutes";
        QTest::newRow("host, minutes off") << true << false << "CZelSignalHelper::CloseMeetingMinutes";
        QTest::newRow("attendee") << false << true << "";
    }
    void creatorHostingSetsTheMinutes()
    {
        QFETCH(bool, host);
        QFETCH(bool, minutes);
        QFETCH(QString, call);
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        how.clearJournal = false;
        how.before = [minutes] {
            CGlobal::Instance().SetCurrentEnableMeetingMinutes(minutes);
            return true;
        };
        QVERIFY(m_room.join(how));
        for (const char* name : {"CZelSignalHelper::OpenMeetingMinutes", "CZelSignalHelper::CloseMeetingMinutes"})
            QCOMPARE(ZelSim::callCount(QLatin1String(name)), call == QLatin1String(name) ? 1 : 0);
        if (!call.isEmpty())
            QCOMPARE(ZelSim::meetingSettings().minutes, minutes);
    }

    // The number joined heads the local history of joined meetings, also
    // when a share code led into the meeting; the join page lists it.
    void joinedNumberGoesIntoTheHistory_data()
    {
        QTest::addColumn<bool>("byShareCode");
        QTest::newRow("by number") << false;
        QTest::newRow("by share code") << true;
    }
    void joinedNumberGoesIntoTheHistory()
    {
        QFETCH(bool, byShareCode);
        const QString number = byShareCode ? QStringLiteral("300000001") : QStringLiteral("100000001");
        QuickRoomInit quick;
        freshState("demo", true);
        QSignalSpy added(&QGlobalData::Instance(), &QGlobalDataSignals::sigAddMeetingIdToHistory);
        if (byShareCode) {
            controller()->SetJoinByShareCode(QStringLiteral("SC1234"), false);
            QVERIFY(controller()->MyJoinByShareCode());
        } else {
            QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), number, false, false, nullptr), 0);
        }
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(room());
        QTRY_COMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).toString(), number);
        const QVariantList record{number, QStringLiteral("90001")};
        int recorded = 0;
        for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("DataManager::InsertMeetingHistoryRecord")))
            recorded += c.args == record;
        QVERIFY2(recorded >= 1, qPrintable(QString::number(recorded)));
        const std::vector<std::string> history = DataManager::GetInstance()->GetHistroyList();
        QVERIFY(!history.empty());
        QCOMPARE(QString::fromStdString(history.front()), number);
    }

    // The library posts 2211 after a join by number: the controller records
    // the number the user asked for.
    void libraryAsksToRecordTheJoin()
    {
        MsgIds ids;
        QVERIFY(joinWeekly({}));
        QVERIFY(ids.ids.contains(WM_MEETING_HISTORY_RECORD1));
        QVERIFY(ids.ids.indexOf(WM_MEETING_HISTORY_RECORD1) > ids.ids.indexOf(WM_JOINED_MEETING));
        QVERIFY(ZelSim::callCount(QStringLiteral("DataManager::InsertMeetingHistoryRecord")) >= 2);
    }

    // The computer's sound a share of the last meeting carried is not
    // carried on: the join sets the share's sound as the settings hold it,
    // off until the user turns it on again.
    void shareSoundOfTheLastMeetingIsNotCarriedOn()
    {
        RoomTest::Join how;
        how.clearJournal = false;
        how.before = [] {
            CGlobal::Instance().m_bEnableShareAudio = true;
            RtcHelper::instance()->EnableShareAudio(true);
            return true;
        };
        QVERIFY(m_room.join(how));
        QCOMPARE(CGlobal::Instance().m_bEnableShareAudio, false);
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::EnableShareAudio")), QVariantList{false});
    }

    void lockedMeetingShowsItsLock_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("picture");
        QTest::newRow("locked") << true << "meeting_lock_attendee.svg";
        QTest::newRow("open") << false << "tool_button_attendee.svg";
    }
    void lockedMeetingShowsItsLock()
    {
        QFETCH(bool, locked);
        QFETCH(QString, picture);
        MeetingRoomDialog* r = joinWeekly({}, locked);
        QVERIFY(r);
        ToolbarButton* attendees = r->form()->toolbarWidget->button(QStringLiteral("toolButtonAttendee"));
        QVERIFY(attendees);
        QTRY_VERIFY2(attendees->iconPath().endsWith(picture), qPrintable(attendees->iconPath()));
        QCOMPARE(QGlobalData::Instance().m_bMeetingLock, locked);
    }
};

ZEL_TEST_MAIN(TstMediaRoomEntry)
#include "tst_mediaroomentry.moc"
