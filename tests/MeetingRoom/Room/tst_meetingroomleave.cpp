// Leaving the meeting and what the room does while it is open: every end
// path closes the room with its code, attendees come and go with notices,
// volumes mark the speakers, devices and media errors act with their
// notices, the screen module's messages act, and shares carry the
// watermark. Bad input (null records, unknown users, ids without their end,
// texts that are not UTF-8, names with markup) is logged, never a crash.
#include "RoomFixture.h"

#include "Dialog/ConfirmWidget3.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalDataSignals.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "ZelRTCReports.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>

#include <cstring>
#include <functional>
#include <memory>

using namespace ControllerTest;

namespace {

// A volume record as the library hands it over; the handler only reads it,
// and it is released as the relay does once the call is over.
using Volumes = std::unique_ptr<ZelUsersVolumeInfo, void (*)(ZelUsersVolumeInfo*)>;

Volumes volumes(const QList<QPair<QByteArray, int>>& entries, const QString& speaker = {})
{
    auto* info = new ZelUsersVolumeInfo;
    info->count = uint32_t(entries.size());
    info->entries = entries.isEmpty() ? nullptr : new ZelUserVolumeEntry[size_t(entries.size())];
    for (int i = 0; i < entries.size(); ++i) {
        const QByteArray& id = entries[i].first;
        std::memcpy(info->entries[i].userId, id.constData(), std::min(size_t(id.size()), sizeof(info->entries[i].userId)));
        info->entries[i].volume = uint32_t(entries[i].second);
    }
    info->speaker = speaker;
    return Volumes(info, &ZelReleaseUsersVolume);
}

QString lastSpeakList() { return lastArgs(QStringLiteral("ZELScreen_SetCurSpeakPerson")).value(1).toString(); }

bool nonblockBoxShows(const QString& textPart)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<DlgLumoMsgBox*>(w) && w->isVisible())
            for (QLabel* label : w->findChildren<QLabel*>())
                if (label->text().contains(textPart))
                    return true;
    return false;
}

int visibleBoxes(const QString& textPart)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<DlgLumoMsgBox*>(w) && w->isVisible())
            for (QLabel* label : w->findChildren<QLabel*>())
                if (label->text().contains(textPart)) {
                    ++n;
                    break;
                }
    return n;
}

} // namespace

class TstMeetingRoomLeave : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    qint64 m_now = 1'000'000;

    // The open room as an attendee ("demo") or as its host ("owner"), with
    // the devices the machine has then. The room enters the media room on a short timer of its own and
    // applies the join's camera choice once its tiles are on the screen
    // module: both done (Join::Ready) before the journal starts anew.
    [[nodiscard]] bool joinRoom(bool host = false, const std::function<void()>& devices = {})
    {
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        if (devices)
            how.before = [devices] {
                devices();
                return true;
            };
        return m_room.join(how.withDevices(false, false)) && room()->isVisible();
    }

    // Null when the attendee's record did not come.
    CVideoCtrl* joinAttendee(const char* userId, const char* name)
    {
        ZelSim::joinAttendee(userId, name);
        if (!ZelSim::settle())
            return nullptr;
        CVideoCtrl* tile = nullptr;
        return QTest::qWaitFor([&] { return (tile = QGlobalData::Instance().GetVideoCtrPtrByUserID(userId)) != nullptr; }, TestWaits::kHangMs)
                   ? tile
                   : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        MeetingRoomDialog::SetVolumeClock([this] { return m_now; });
    }
    void cleanupTestCase()
    {
        MeetingRoomDialog::SetVolumeClock({});
        m_run.end();
    }
    void init()
    {
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        signal->iNotMeetingRemind = 0;
        signal->iRemindReceiver = 0;
        CGlobal& settings = CGlobal::Instance();
        settings.m_iNetType = 1;
        settings.m_qstrMicName = QStringLiteral("系统默认");
        settings.m_qstrSpeakerName = QStringLiteral("系统默认");
        settings.m_iMeetingJoinMute = 0;
        settings.m_bSmartMute = false;
        MeetingRoomDialog::voiceActivation() = MeetingRoomDialog::VoiceActivation{};
    }
    void cleanup()
    {
        hideBox();
        DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
        ZelSim::setDevices(0, {{"内置麦克风", "1"}});
        ZelSim::setDevices(1, {{"内置扬声器", "1"}});
        ZelSim::setDevices(2, {{"内置摄像头", "cam-0"}});
        QVERIFY(m_room.close());
    }

    // ---- leaving ----------------------------------------------------------

    // An attendee is asked in the shared box; OK leaves with 65561 and the
    // leave request, cancel keeps the room.
    void attendeeLeavesThroughTheSharedBox_data()
    {
        QTest::addColumn<int>("endType");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("ok") << 0 << true;
        QTest::newRow("cancel") << 1 << false;
    }
    void attendeeLeavesThroughTheSharedBox()
    {
        QFETCH(int, endType);
        QFETCH(bool, leaves);
        QVERIFY(joinRoom());
        QSignalSpy exited(&QGlobalData::Instance(), &QGlobalData::sigExitMeetingRoom);
        room()->slotToolbarMeetingClose();
        QVERIFY(boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting, QStringLiteral("确认离开此次会议？")));
        emit QGlobalData::Instance().sigEndDlgMessage(endType, MsgDlgBox_MeetingRoomDlg_EndMeeting);
        if (!leaves) {
            QVERIFY(room()->isVisible());
            ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 0);
            return;
        }
        QTRY_COMPARE(exited.count(), 1);
        QCOMPARE(exited.at(0).at(0).toInt(), int(MEETING_END_LEAVE));
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::OverMeetingReq", 0);
    }

    // The host chooses between ending and leaving; ending with few
    // attendees ends at once for everybody.
    void hostEndsOrLeaves_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("overRequests");
        QTest::newRow("end") << ConfirmWidget3::kResultYes << 1;
        QTest::newRow("leave") << ConfirmWidget3::kResultReturn << 0;
    }
    void hostEndsOrLeaves()
    {
        QFETCH(int, answer);
        QFETCH(int, overRequests);
        QVERIFY(joinRoom(true));
        QSignalSpy exited(&QGlobalData::Instance(), &QGlobalData::sigExitMeetingRoom);
        room()->slotToolbarMeetingClose();
        QPointer<ConfirmWidget3> prompt = qobject_cast<ConfirmWidget3*>(g_pDlgEndMeeting);
        QVERIFY(prompt);
        QVERIFY(prompt->isVisible());
        prompt->handleCallback(answer);
        QTRY_COMPARE(exited.count(), 1);
        QCOMPARE(exited.at(0).at(0).toInt(), int(MEETING_END_LEAVE));
        ZEL_COMPARE_CALLS("CZelSignalHelper::OverMeetingReq", overRequests);
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
        QTRY_VERIFY(!prompt);
    }

    // In a breakout group without the group's host right (the right differs
    // only in case), the shared box asks.
    void groupMemberIsAskedInTheSharedBox()
    {
        QVERIFY(joinRoom());
        QVERIFY(ZelSim::setLocalGroup("g1"));
        MeetingRoomGroupDiscussionIn* group = room()->GetGroupDiscussionInPtr();
        QVERIFY(group);
        group->SetRightAuth(QStringLiteral("host"));
        room()->slotToolbarMeetingClose();
        QVERIFY(boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting, QStringLiteral("确认离开此次会议？")));
        QVERIFY(!g_pDlgEndMeeting);
    }

    // The library puts the user out: each reason ends with its code, and
    // the leave request goes out on every way out.
    void libraryEndsTheMeetingWithItsCode_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("code");
        QTest::newRow("host ended") << 100006 << int(MEETING_END_HOST_ENDED);
        QTest::newRow("removed") << 100044 << int(MEETING_END_REMOVED);
        QTest::newRow("network") << 501 << int(MEETING_END_NETWORK);
    }
    void libraryEndsTheMeetingWithItsCode()
    {
        QFETCH(int, reason);
        QFETCH(int, code);
        QVERIFY(joinRoom());
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        QSignalSpy exited(&QGlobalData::Instance(), &QGlobalData::sigExitMeetingRoom);
        ZelSim::endMeetingForLocal(reason);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(exited.count(), 1);
        QCOMPARE(exited.at(0).at(0).toInt(), code);
        QCOMPARE(shown.at(0).at(0).toInt(), code);
        ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
        hideBox();
    }

    // From full screen the window first returns to normal and the media
    // room is left half a second later.
    void leavingFromFullScreenDelaysTheMediaExit()
    {
        QVERIFY(joinRoom());
        room()->FullScreenUI(true);
        QVERIFY(room()->isFullScreenOn());
        room()->on_ExitMeeting(MEETING_END_LEAVE);
        QVERIFY(!room() || !room()->isFullScreenOn());
        ZEL_COMPARE_CALLS("CZelRTCHelper::ExitMeeting", 0);
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ExitMeeting")), 1);
        const qint64 waited = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ExitMeeting")).atMs -
                              ZelSim::lastCall(QStringLiteral("CZelSignalHelper::LeaveMeetingReq")).atMs;
        QVERIFY2(waited >= 450, qPrintable(QString::number(waited)));
    }

    // A pending breakout record goes with the room that closes meanwhile.
    void pendingGroupRecordIsFreedWithTheRoom()
    {
        QVERIFY(joinRoom());
        ZelSim::setSilent(QStringLiteral("CZelRTCHelper::ExitMeeting"));
        const LeaveHeldOpen held;
        ZelSim::exitRtcBeforeJoinGroup("grp-1", "第一组");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(room()->isExitingRtcForJoinGroup());
        QVERIFY(m_room.close());
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    // ---- attendees joining and leaving -------------------------------------

    void noticeFollowsTheReminderSetting_data()
    {
        QTest::addColumn<int>("notRemind");
        QTest::addColumn<int>("receiver");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("off for everybody") << 1 << 0 << 1 << false;
        QTest::newRow("host, both") << 0 << 0 << 1 << true;
        QTest::newRow("administrator, both") << 0 << 0 << 2 << true;
        QTest::newRow("host, host only") << 0 << 1 << 1 << true;
        QTest::newRow("administrator, host only") << 0 << 1 << 2 << false;
        QTest::newRow("host, administrators only") << 0 << 2 << 1 << false;
        QTest::newRow("administrator, administrators only") << 0 << 2 << 2 << true;
        QTest::newRow("administrator, other value") << 0 << 7 << 2 << true;
        QTest::newRow("attendee") << 0 << 0 << 3 << false;
    }
    void noticeFollowsTheReminderSetting()
    {
        QFETCH(int, notRemind);
        QFETCH(int, receiver);
        QFETCH(int, role);
        QFETCH(bool, shown);
        CZelSignalHelper::GetInstance()->iNotMeetingRemind = notRemind;
        CZelSignalHelper::GetInstance()->iRemindReceiver = receiver;
        QCOMPARE(MeetingRoomDialog::ShowsAttendeeNotice(role), shown);
    }

    // A later joiner gets a tile with a notice for the host; leaving takes
    // the tile and the share tile away with a notice.
    void joinerAppearsAndLeaverVanishes()
    {
        QVERIFY(joinRoom(true));
        QGlobalData& hub = QGlobalData::Instance();
        CVideoCtrl* tile = joinAttendee("u777", "新来的");
        QVERIFY(tile);
        QCOMPARE(tile->GetNickName(), QStringLiteral("新来的"));
        QTRY_COMPARE(toastCount(QStringLiteral("新来的 加入会议")), 1);
        QVERIFY(ZelSim::startAttendeeShare("u777", 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(hub.GetVideoCtrPtrByUserID("sharescreen_u777"));
        ZelSim::leaveAttendee("u777");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!hub.GetVideoCtrPtrByUserID("u777"));
        QVERIFY(!hub.GetVideoCtrPtrByUserID("sharescreen_u777"));
        QTRY_COMPARE(toastCount(QStringLiteral("新来的 离开会议")), 1);
        // The share stream stops under the id it was started with.
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::StartRemoteSubStreamViewEx")).value(0).toString(),
                 QStringLiteral("u777"));
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::StopRemoteSubStreamView")).value(0).toString(),
                 QStringLiteral("u777"));
        QCOMPARE(ZelSim::calls(QStringLiteral("CZelRTCHelper::StopRemoteViewEx")).value(0).args.value(0).toString(),
                 QStringLiteral("u777"));
    }

    // A name with markup is shown as its text; an attendee sees no notice;
    // a departure of nobody known changes nothing.
    void namesAreTextAndUnknownLeaversAreLogged()
    {
        QVERIFY(joinRoom(true));
        QVERIFY(joinAttendee("u778", "<b>粗</b>"));
        QTRY_VERIFY(toastTexts().join(QLatin1Char('|')).contains(QStringLiteral("&lt;b&gt;粗&lt;/b&gt; 加入会议")));
        LogCapture log;
        ZelSim::leaveAttendee("u-nobody");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(log.contains(QStringLiteral("OnLeftMTGBroadcast for a user the room does not show")));
        QVERIFY(room());
    }

    void attendeeSeesNoNotice()
    {
        QVERIFY(joinRoom());
        QVERIFY(joinAttendee("u779", "安静"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(toastCount(QStringLiteral("安静 加入会议")), 0);
    }

    // ---- volumes and voice activation ---------------------------------------

    // An id that fills its field without its end is read to the field's end
    // only (here: beyond the array's last byte otherwise); entries without an
    // id are skipped; a record without entries changes nothing.
    void volumeIdsAreReadWithinTheirField()
    {
        QVERIFY(joinRoom());
        QVERIFY(joinAttendee("u780", "说话人"));
        m_now += 5000;
        const Volumes info = volumes({{QByteArray(), 90}, {QByteArray("u780"), 30}, {QByteArray(256, 'z'), 70}});
        std::memset(&info->entries[2].volume, 0x7f, sizeof(info->entries[2].volume));
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(info.get()), 0);
        QCOMPARE(QGlobalData::Instance().GetVideoCtrPtrByUserID("u780")->m_iVolume, 30);
        QVERIFY(lastSpeakList().contains(QStringLiteral("说话人；")));
        ZelUsersVolumeInfo none;
        none.count = 3;
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(&none), 0);
        room()->OnGetUsersAudioVolum(0, 0);
        QVERIFY(room());
    }

    // Volume 9 is never listed, 10 is; the list is rebuilt at most once a second.
    void speakersAreListedFromVolumeTen()
    {
        QVERIFY(joinRoom());
        QVERIFY(joinAttendee("u781", "甲"));
        QVERIFY(joinAttendee("u782", "乙"));
        m_now += 5000;
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(volumes({{"u781", 10}, {"u782", 9}}).get()), 0);
        QCOMPARE(lastSpeakList(), QStringLiteral("甲；"));
        m_now += 400;
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(volumes({{"u781", 0}, {"u782", 60}}).get()), 0);
        QCOMPARE(lastSpeakList(), QStringLiteral("甲；"));
        m_now += 700;
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(volumes({{"u781", 0}, {"u782", 60}}).get()), 0);
        QCOMPARE(lastSpeakList(), QStringLiteral("乙；"));
    }

    // With voice activation off the module's speaker is cleared once after
    // 3001 ms, and not again until an attempt.
    void activatedSpeakerIsClearedOnce()
    {
        QVERIFY(joinRoom());
        ZelSim::clearJournal();
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(volumes({}, QStringLiteral("u10009")).get()), 0);
        ZEL_COMPARE_CALLS("ZELScreen_SetVoiceActivateByUserID", 0);
        m_now += 3001;
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(volumes({}, QStringLiteral("u10009")).get()), 0);
        ZEL_COMPARE_CALLS("ZELScreen_SetVoiceActivateByUserID", 1);
        QCOMPARE(lastArgs(QStringLiteral("ZELScreen_SetVoiceActivateByUserID")).value(1).toString(), QString());
        m_now += 5000;
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(volumes({}, QStringLiteral("u10009")).get()), 0);
        ZEL_COMPARE_CALLS("ZELScreen_SetVoiceActivateByUserID", 1);
        QCOMPARE(MeetingRoomDialog::voiceActivation().iState, 2);
    }

    // A tile chosen by hand holds until 3001 ms after the last activation.
    void manualFocusBlocksActivationUntilReleased()
    {
        QVERIFY(joinRoom());
        QVERIFY(joinAttendee("u783", "丙"));
        QVERIFY(room()->TestVoiceActivate(QStringLiteral("u783")));
        room()->slotDlgScreenSwitchFocus(nullptr);
        QVERIFY(!room()->TestVoiceActivate(QStringLiteral("u783")));
        QVERIFY(!room()->TestVoiceActivate(QStringLiteral("u-nobody")));
        m_now += 3001;
        ZelSim::clearJournal();
        room()->OnGetUsersAudioVolum(reinterpret_cast<uintptr_t>(volumes({}).get()), 0);
        ZEL_COMPARE_CALLS("ZELScreen_CancelVoiceActivate", 1);
        QVERIFY(!MeetingRoomDialog::voiceActivation().bManualFocus);
        QVERIFY(room()->TestVoiceActivate(QStringLiteral("u783")));
    }

    // A remote main-stream entry is stored per user (overwritten), its id
    // read within its field; an entry without an id is skipped.
    void statisticsAreStoredPerUser()
    {
        QVERIFY(joinRoom());
        QGlobalData& hub = QGlobalData::Instance();
        ZelCloudRTCRemoteStatistics remote;
        std::strcpy(remote.userId, "u20001");
        remote.width = 640;
        ZelCloudRTCStatistics stats;
        stats.remoteStatisticsArray = &remote;
        stats.remoteStatisticsArraySize = 1;
        room()->OnRTCStatistics(reinterpret_cast<uintptr_t>(&stats));
        remote.width = 1280;
        room()->OnRTCStatistics(reinterpret_cast<uintptr_t>(&stats));
        QCOMPARE(hub.m_stQosStatistic.mapRemoteByUser.at("u20001").width, 1280u);
        auto* unended = new ZelCloudRTCRemoteStatistics;
        std::memset(unended->userId, 'q', sizeof(unended->userId));
        unended->streamType = 0;
        stats.remoteStatisticsArray = unended;
        room()->OnRTCStatistics(reinterpret_cast<uintptr_t>(&stats));
        const std::string longId(255, 'q');
        QVERIFY(hub.m_stQosStatistic.mapRemoteByUser.count(std::string(256, 'q')) == 1 ||
                hub.m_stQosStatistic.mapRemoteByUser.count(longId) == 1);
        delete unended;
        ZelCloudRTCRemoteStatistics empty;
        stats.remoteStatisticsArray = &empty;
        const size_t before = hub.m_stQosStatistic.mapRemoteByUser.size();
        room()->OnRTCStatistics(reinterpret_cast<uintptr_t>(&stats));
        QCOMPARE(hub.m_stQosStatistic.mapRemoteByUser.size(), before);
        room()->OnRTCStatistics(0);
    }

    void networkFiguresAreKeptAndReported()
    {
        QVERIFY(joinRoom());
        stNetStats figures;
        figures.rtt = 77;
        ZelSim::postNetStats(figures);
        QVERIFY(ZelSim::settle());
        QCOMPARE(QGlobalData::Instance().m_stQosStatistic.stNet.rtt, 77);
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::UpdateAppNetStats")).value(0).toInt(), 77);
    }

    // The speaking simulation reaches the room through the dispatch, which
    // frees every record it hands over.
    void speakingSimulationMarksTheSpeaker()
    {
        QVERIFY(joinRoom());
        QVERIFY(joinAttendee("u784", "丁"));
        m_now += 5000;
        ZelSim::startSpeaking("u784", 50);
        QTRY_VERIFY(lastSpeakList().contains(QStringLiteral("丁；")));
        ZelSim::stopSpeaking();
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::pendingPayloads(), 0);
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("volumes")), 0);
    }

    // The local speaker's recognised sentences show in the caption panel
    // while the microphone is on; a sentence that grows keeps its line.
    void ownSentencesShowWhileTheMicrophoneIsOn()
    {
        QVERIFY(joinRoom());
        MeetingRoomDialog* r = room();
        r->ShowSubtitle(true, false);
        QListWidget* lines = r->GetCaptionRightPtr()->captionList();
        QVERIFY(lines->isVisible());
        ToolbarButton* mic = r->form()->toolbarWidget->button(QStringLiteral("toolButtonMic"));
        mic->click();
        QVERIFY(r->form()->toolbarWidget->GetMicStatus());
        const QString me = QGlobalData::Instance().GetLocalVideoCtrlPtr()->GetNickName();
        ZelSim::postLocalSentence(QStringLiteral("大家好"), 1);
        ZelSim::postLocalSentence(QStringLiteral("大家好，开始吧"), 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(lines->count(), 1);
        QTRY_COMPARE(r->GetCaptionRightPtr()->blockAt(0)->captionLabel()->text(), QStringLiteral("大家好，开始吧"));
        QVERIFY(r->GetCaptionRightPtr()->blockAt(0)->nameLabel()->text().startsWith(me));
        mic->click();
        QVERIFY(!r->form()->toolbarWidget->GetMicStatus());
        ZelSim::postLocalSentence(QStringLiteral("关麦以后"), 2);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::livePayloads(QStringLiteral("sentence")), 0);
        QCOMPARE(lines->count(), 1);
    }

    // ---- devices and media errors -------------------------------------------

    // A device unplugged in the meeting: the toolbar shows its no-device
    // picture (the share toolbar hears status 2) and the local record loses
    // it; plugged in again, the picture follows the device's state.
    void unpluggedDeviceShowsOnTheToolbar_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("back");
        QTest::newRow("microphone") << 0 << "toolButtonMic" << "VideoSvg/tool_button_audionone.svg"
                                    << "VideoSvg/tool_button_audioon2.svg";
        QTest::newRow("speaker") << 1 << "toolButtonSpeaker" << "mainUiSvg/NoDev_Speaker3.svg"
                                 << "VideoSvg/tool_button_speakon.svg";
        QTest::newRow("camera") << 2 << "toolButtonCamera" << "VideoSvg/tool_button_cameranone.svg"
                                << "VideoSvg/tool_button_cameraoff.svg";
    }
    void unpluggedDeviceShowsOnTheToolbar()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, none);
        QFETCH(QString, back);
        QVERIFY(joinRoom());
        ToolBarWidget* toolbar = room()->form()->toolbarWidget;
        ToolbarButton* btn = toolbar->button(button);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        if (kind == 0) {
            toolbar->button(QStringLiteral("toolButtonMic"))->click();   // the microphone on
            QTRY_VERIFY(local->IsOpenMic());
        } else if (kind == 2) {
            QVERIFY(!local->IsOpenCamera());
        }
        QVERIFY2(btn->iconPath().endsWith(back), qPrintable(btn->iconPath()));
        QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
        QSignalSpy status(&hub, kind == 0   ? &QGlobalDataSignals::sigLocalMicStatus
                                : kind == 1 ? &QGlobalDataSignals::sigLocalSpeakerStatus
                                            : &QGlobalDataSignals::sigLcoalCameraStatus);
        const std::string id = kind == 2 ? "cam-0" : "1";
        ZelSim::setDevices(kind, {});
        ZelSim::postDeviceChange(kind, id, 1);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY2(btn->iconPath().endsWith(none), qPrintable(btn->iconPath()));
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.last().at(0).toInt(), 2);
        if (kind == 0)
            QVERIFY(!local->IsHasMic());
        else if (kind == 2)
            QVERIFY(!local->IsHasCamera());

        ZelSim::setDevices(kind, {{kind == 2 ? "内置摄像头" : "内置设备", id}});
        ZelSim::postDeviceChange(kind, id, 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY2(btn->iconPath().endsWith(back), qPrintable(btn->iconPath()));
        QVERIFY(status.last().at(0).toInt() != 2);
    }

    // Devices missing when the meeting is joined show their no-device
    // pictures once the tiles are in.
    void missingDevicesAtTheJoinShowOnTheToolbar()
    {
        QVERIFY(joinRoom(false, [] {
            ZelSim::setDevices(0, {});
            ZelSim::setDevices(1, {});
            ZelSim::setDevices(2, {});
        }));
        ToolBarWidget* toolbar = room()->form()->toolbarWidget;
        QTRY_VERIFY(toolbar->button(QStringLiteral("toolButtonMic"))->iconPath().endsWith(
            QLatin1String("VideoSvg/tool_button_audionone.svg")));
        QVERIFY(toolbar->button(QStringLiteral("toolButtonSpeaker"))->iconPath().endsWith(
            QLatin1String("mainUiSvg/NoDev_Speaker3.svg")));
        QVERIFY(toolbar->button(QStringLiteral("toolButtonCamera"))->iconPath().endsWith(
            QLatin1String("VideoSvg/tool_button_cameranone.svg")));
    }

    // With the system default configured, a plugged microphone brings no
    // prompt; the toast names the new default when it changed.
    void pluggedMicrophoneUnderTheDefault()
    {
        QVERIFY(joinRoom());
        CGlobal::Instance().SetAudioRealInputID("1");
        ZelSim::setDevices(0, {{"USB 麦克风", "usb-7"}, {"内置麦克风", "1"}});
        ZelSim::postDeviceChange(0, "usb-7", 0);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(toastCount(QStringLiteral("正在使用USB 麦克风作为麦克风")), 1);
        QCOMPARE(CGlobal::Instance().GetAudioRealInputID(), std::string("usb-7"));
        QVERIFY(!nonblockBoxShows(QStringLiteral("是否切换麦克风")));
        // The closed microphone stays closed on the toolbar.
        QVERIFY(!room()->form()->toolbarWidget->isMicOn());
    }

    // The open camera unplugged with no other left closes, on the toolbar
    // too; a camera plugged in while it is open takes over, and the toolbar
    // keeps it open.
    void cameraChangesReachTheToolbar_data()
    {
        QTest::addColumn<bool>("unplugLast");
        QTest::newRow("last camera unplugged") << true;
        QTest::newRow("another camera plugged") << false;
    }
    void cameraChangesReachTheToolbar()
    {
        QFETCH(bool, unplugLast);
        QVERIFY(joinRoom());
        ZelSim::setDevices(2, {{"内置摄像头", "cam-1"}});
        ToolBarWidget* toolbar = room()->form()->toolbarWidget;
        room()->on_ClickCamera(true, false);
        QVERIFY(toolbar->isCameraOn());
        ZelSim::clearJournal();
        if (unplugLast) {
            ZelSim::setDevices(2, {});
            ZelSim::postDeviceChange(2, "cam-1", 1);
        } else {
            ZelSim::setDevices(2, {{"内置摄像头", "cam-1"}, {"USB 摄像头", "cam-2"}});
            ZelSim::postDeviceChange(2, "cam-2", 0);
        }
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(toolbar->isCameraOn(), !unplugLast);
        QCOMPARE(QGlobalData::Instance().GetLocalVideoCtrlPtr()->IsOpenCamera(), !unplugLast);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalPreviewEx")), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")), unplugLast ? 0 : 1);
    }

    // With a device configured, a new one is offered, except a phone's
    // microphone; a speaker of that name is offered; a device the library
    // cannot name, or one with markup in its name, is no trouble.
    void pluggedDeviceIsOffered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("offer");
        QTest::newRow("microphone") << 0 << "USB 麦克风" << "usb-1" << "检测到USB 麦克风接入，是否切换麦克风?";
        QTest::newRow("phone microphone") << 0 << "iPhone 麦克风" << "ip-1" << "";
        QTest::newRow("phone speaker") << 1 << "iPhone 扬声器" << "ip-2" << "检测到iPhone 扬声器接入，是否切换扬声器?";
        QTest::newRow("unnamed") << 0 << "" << "" << "";
        // The box shows its texts as plain text: the name as written.
        QTest::newRow("markup") << 0 << "<b>坏</b>" << "mk-1" << "检测到<b>坏</b>接入，是否切换麦克风?";
    }
    void pluggedDeviceIsOffered()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, offer);
        QVERIFY(joinRoom());
        CGlobal& settings = CGlobal::Instance();
        (kind == 0 ? settings.m_qstrMicName : settings.m_qstrSpeakerName) = QStringLiteral("内置设备");
        if (!name.isEmpty())
            ZelSim::setDevices(kind, {{"内置设备", "1"}, {name.toStdString(), id.toStdString()}});
        LogCapture log;
        ZelSim::postDeviceChange(kind, name.isEmpty() ? "unknown-9" : id.toStdString(), 0);
        QVERIFY(ZelSim::settle());
        if (offer.isEmpty()) {
            if (name.isEmpty())
                QTRY_VERIFY(log.contains(QStringLiteral("cannot name the device")));
            else
                QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SetAudioRealInputID")), 1);
            QVERIFY(!nonblockBoxShows(QStringLiteral("接入")));
        } else {
            QTRY_VERIFY(nonblockBoxShows(offer));
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<DlgLumoMsgBox*>(w) && w->isVisible())
                w->close();
    }

    // Error codes: their notices and state changes; unknown codes and texts
    // that are not UTF-8 are only logged.
    void mediaErrorsAct_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("toast");
        QTest::newRow("camera failed") << 3003 << QByteArray("x") << "打开摄像头失败";
        QTest::newRow("subscription failed") << 4007 << QByteArray() << "RTC订阅用户失败";
        QTest::newRow("room missing") << 2006 << QByteArray("\xff\xfe\xc3(") << "[RTCSDK]房间不存在";
        QTest::newRow("window paused") << 3017 << QByteArray() << "共享已暂停，请将共享的窗口置于最上方";
        QTest::newRow("unknown") << 9999 << QByteArray("<b>?</b>") << "";
    }
    void mediaErrorsAct()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, text);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        LogCapture log;
        ZelSim::postMediaError(code, text.isNull() ? std::nullopt : std::optional<std::string>(text.toStdString()));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(log.contains(QStringLiteral("[APP]iCode: %1 ,msg:").arg(code)));
        if (!toast.isEmpty())
            QTRY_COMPARE(toastCount(toast), 1);
        QCOMPARE(ZelSim::pendingPayloads(), 0);
    }

    // A failing call's box comes once, however often the error does.
    void repeatedCallErrorShowsOneBox()
    {
        QVERIFY(joinRoom());
        ZelSim::postMediaError(3020, std::nullopt);
        ZelSim::postMediaError(3020, std::nullopt);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(visibleBoxes(QStringLiteral("您的通话发生异常错误")), 1);
    }

    // Without a camera the failure is no toast, but the preview stops and
    // the local record has no camera any more.
    void cameraFailureWithoutACamera()
    {
        // The room applies the camera chosen off once all tiles are shown:
        // that comes first, the failure after it.
        QVERIFY(joinRoom());
        ZelSim::setDevices(2, {});
        ZelSim::postMediaError(3000, std::nullopt);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalPreviewEx")), 1);
        QCOMPARE(toastCount(QStringLiteral("打开摄像头失败，请检查摄像头")), 0);
        QVERIFY(!QGlobalData::Instance().GetLocalVideoCtrlPtr()->IsHasCamera());
        ZelSim::setDevices(2, {{"摄像头", "1"}});
    }

    // Join-mute mode 2 with smart mute: five records keep the join choice,
    // six close the microphone with the notice.
    void smartMuteFromSixRecords_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("muted");
        QTest::newRow("five") << 5 << false;
        QTest::newRow("six") << 6 << true;
    }
    void smartMuteFromSixRecords()
    {
        QFETCH(int, records);
        QFETCH(bool, muted);
        QVERIFY(joinRoom());
        QGlobalData& hub = QGlobalData::Instance();
        for (int i = int(hub.GetUserVideoMapPtr()->size()); i < records; ++i) {
            const std::string id = "pad-" + std::to_string(i);
            auto* tile = new CVideoCtrl;
            tile->SetUserId(id);
            QVERIFY(hub.AddVideoCtrl(id, tile));
        }
        CGlobal::Instance().m_iMeetingJoinMute = 2;
        CGlobal::Instance().m_bSmartMute = true;
        room()->OnRTCTestOpenLocalCamera();
        QCOMPARE(toastCount(QStringLiteral("当前会议已开启智能静音模式，您已被静音")), muted ? 1 : 0);
    }

    // ---- screen-module messages ------------------------------------------------

    // Hidden tiles mute the remote video, shown ones unmute it; the local
    // tile and deleted records change nothing.
    void hiddenAndShownTiles()
    {
        QVERIFY(joinRoom());
        CVideoCtrl* tile = joinAttendee("u785", "戊");
        QVERIFY(tile);
        ZelSim::clearJournal();
        tile->m_bVideoSubscribed = false;
        QtVideoHelper::ZELScreenMsg_Callback(17, 0, reinterpret_cast<unsigned long>(tile));
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::MuteRemoteVideoStream")),
                 (QVariantList{QStringLiteral("u785"), true}));
        QVERIFY(tile->m_bVideoSubscribed);
        QtVideoHelper::ZELScreenMsg_Callback(18, 0, reinterpret_cast<unsigned long>(tile));
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::MuteRemoteVideoStream")),
                 (QVariantList{QStringLiteral("u785"), false}));
        QtVideoHelper::ZELScreenMsg_Callback(3, 0, reinterpret_cast<unsigned long>(tile));
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::SetRemoteVideoStreamType")),
                 (QVariantList{QStringLiteral("u785"), 1}));
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        local->m_bIsSelf = true;
        QtVideoHelper::ZELScreenMsg_Callback(17, 0, reinterpret_cast<unsigned long>(local));
        ZEL_COMPARE_CALLS("CZelRTCHelper::MuteRemoteVideoStream", 2);
        ZelSim::leaveAttendee("u785");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!QGlobalData::Instance().GetVideoCtrPtrByUserID("u785"));
        const int before = ZelSim::callCount(QStringLiteral("CZelRTCHelper::MuteRemoteVideoStream"));
        QtVideoHelper::ZELScreenMsg_Callback(17, 0, reinterpret_cast<unsigned long>(tile));
        QtVideoHelper::ZELScreenMsg_Callback(18, 0, reinterpret_cast<unsigned long>(tile));
        QtVideoHelper::ZELScreenMsg_Callback(17, 0, 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::MuteRemoteVideoStream", before);
    }

    // At a meeting's end the hub deletes every tile and forgets which it
    // deleted; a message the module queued for one before then changes nothing.
    void messageForTileGoneAtMeetingEnd()
    {
        QVERIFY(joinRoom());
        CVideoCtrl* gone = joinAttendee("u786", "己");
        QVERIFY(gone);
        QGlobalData::Instance().ResetGlobalData();
        ZelSim::clearJournal();
        QtVideoHelper::ZELScreenMsg_Callback(3, 0, reinterpret_cast<unsigned long>(gone));
        QtVideoHelper::ZELScreenMsg_Callback(17, 0, reinterpret_cast<unsigned long>(gone));
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoStreamType", 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::MuteRemoteVideoStream", 0);
    }

    void layoutNoticesAndRefusals()
    {
        QVERIFY(joinRoom());
        QSignalSpy mode(&QGlobalData::Instance(), &QGlobalData::ScreenMod_NotifyCurMode);
        QtVideoHelper::ZELScreenMsg_Callback(8, 7, 0);
        QtVideoHelper::ZELScreenMsg_Callback(8, 8, 0);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(mode.at(0).at(0).toInt(), 9);
        CGlobal::Instance().SetOtherShareScreen(false);
        QtVideoHelper::ZELScreenMsg_Callback(10, 3, 0);
        QCOMPARE(toastCount(QStringLiteral("当前模式下不支持切换视图布局")), 0);
        CGlobal::Instance().SetOtherShareScreen(true);
        QtVideoHelper::ZELScreenMsg_Callback(10, 3, 0);
        CGlobal::Instance().SetOtherShareScreen(false);
        QCOMPARE(toastCount(QStringLiteral("当前模式下不支持切换视图布局")), 1);
        QtVideoHelper::ZELScreenMsg_Callback(12, 3, 0);
        QtVideoHelper::ZELScreenMsg_Callback(13, 3, 0);
        QCOMPARE(toastCount(QStringLiteral("正在锁定看TA，不允许切换布局")), 1);
        QCOMPARE(toastCount(QStringLiteral("正在全员看TA，不允许切换布局")), 1);
        QVERIFY(QtVideoHelper::ZELScreenMsg_Callback(99, 0, 0));
    }

    // ---- watermark ---------------------------------------------------------------

    void watermarkNamesTheViewer_data()
    {
        QTest::addColumn<int>("netType");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("logIn");
        QTest::addColumn<QString>("expected");   // "*" stands for the time
        QTest::newRow("private, mail") << 2 << "ab@x.cn" << "" << true << "ab 192.168.10.23 QVRT *";
        QTest::newRow("private, no at sign") << 2 << "abx.cn" << "" << true << "小明 192.168.10.23 QVRT *";
        QTest::newRow("private, starts with at") << 2 << "@x.cn" << "" << true << "小明 192.168.10.23 QVRT *";
        QTest::newRow("phone of 11") << 1 << "" << "13812345678" << true << "小明-138****5678";
        QTest::newRow("phone of 7") << 1 << "" << "1234567" << true << "小明-1234567";
        QTest::newRow("no phone") << 1 << "" << "" << true << "小明";
        QTest::newRow("not logged on") << 1 << "" << "13812345678" << false << "小明";
    }
    void watermarkNamesTheViewer()
    {
        QFETCH(int, netType);
        QFETCH(QString, mail);
        QFETCH(QString, phone);
        QFETCH(bool, logIn);
        QFETCH(QString, expected);
        closeRoom();
        const QByteArray json = QStringLiteral(R"({ "accounts": [ { "account": "w", "password": "p", "userId": "u5",
            "nickname": "W", "customerId": "95", "mail": "%1", "phone": "%2" } ], "savedAccount": "w" })")
                                    .arg(mail, phone)
                                    .toUtf8();
        QVERIFY(ZelSim::loadScenario(json));
        if (logIn) {
            CZelAccountHelper::GetInstance()->ProcessLogin(0);
            QVERIFY(ZelSim::settle());
        }
        CGlobal::Instance().m_iNetType = netType;
        const QString text = QtVideoHelper::GetShareWatermark(QStringLiteral("小明"));
        if (expected.endsWith(QLatin1Char('*'))) {
            QVERIFY2(text.startsWith(expected.chopped(1)), qPrintable(text));
            QCOMPARE(text.size(), expected.size() - 1 + 12);
        } else {
            QCOMPARE(text, expected);
        }
    }

    void watermarkOffSendsNoTextAndNameChangesWaitForAShare()
    {
        QVERIFY(joinRoom());
        QGlobalData::Instance().GetLocalVideoCtrlPtr()->SetNickName(QStringLiteral("小明"));
        QtVideoHelper::SetShareWatermark(false);
        QCOMPARE(lastArgs(QStringLiteral("ZELScreen_SetShareWatermark")).value(1).toString(), QString());
        QtVideoHelper::SetShareWatermark(true);
        QVERIFY(!lastArgs(QStringLiteral("ZELScreen_SetShareWatermark")).value(1).toString().isEmpty());
        ZelSim::clearJournal();
        CGlobal::Instance().SetOtherShareScreen(false);
        QtVideoHelper::TestUpdateShareWatermark("u10001", QStringLiteral("新名字"));
        ZEL_COMPARE_CALLS("ZELScreen_SetShareWatermark", 0);
        CGlobal::Instance().SetOtherShareScreen(true);
        CGlobal::Instance().m_bShareWatermark = true;
        QtVideoHelper::TestUpdateShareWatermark("u10001", QStringLiteral("新名字"));
        CGlobal::Instance().SetOtherShareScreen(false);
        CGlobal::Instance().m_bShareWatermark = false;
        QVERIFY(lastArgs(QStringLiteral("ZELScreen_SetShareWatermark")).value(1).toString().startsWith(QStringLiteral("新名字")));
    }
};

ZEL_TEST_MAIN(TstMeetingRoomLeave)
#include "tst_meetingroomleave.moc"
