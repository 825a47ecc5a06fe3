// What one meeting leaves behind for the next: each row leaves a meeting
// in some state, as the user leaves it (the leave button and its prompt),
// joins another and looks at what that meeting shows or asks of the library.
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "CGlobal.h"
#include "Component/MeetingRoomCombox.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "ShareManager.h"
#include "ZelMeetingMsg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace ControllerTest;

namespace {

// The state the first meeting is left in.
enum class Left {
    AnotherAttendeesScreenShare,
    AnotherAttendeesWhiteboard,
    EverybodyJoinsMuted,
    BreakoutDiscussionRunning,
    AssistantConnected,
    SubtitleLanguagesChosen,
    SubtitlesOnAndASummary,
    OwnShareEndedByAnotherShare,
};

constexpr char kFirst[] = "100000001";
constexpr char kSecond[] = "400000001";
constexpr char kSharer[] = "u20001";

QByteArray translationGroups()
{
    return QByteArrayLiteral(R"({"business_tag":"bt","guid":"g-1","user_id":"u10001",)"
                             R"("groups":{"zh":"zh-1","en":"en-1","summary":"sum-1"}})");
}

// The more menu's row, opened from the toolbar as the user does; null when
// the menu does not offer it.
ToolbarMoreButton* moreRow(const char* name)
{
    ToolBarMoreWidget* menu = room()->GetToolBarMorePtr();
    menu->hide();
    room()->GetToolbarWidget()->button(QStringLiteral("toolButtonMore"))->click();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 60000))
        return nullptr;
    ToolbarMoreButton* row = menu->item(name);
    return row && !row->isHidden() ? row : nullptr;
}

// OK in the shown prompt that asks the question.
bool confirm(const QString& question)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w); box && box->isVisible())
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().contains(question)) {
                    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK")), Qt::LeftButton);
                    return true;
                }
    return false;
}

// Subtitles switched on from the more menu as the user does.
// Null when they are on, else the step that failed.
const char* turnSubtitlesOn()
{
    ToolbarMoreButton* row = moreRow("toolButton_openV2Subtitle");
    if (!row)
        return "the more menu's subtitle row";
    row->click();
    if (!QTest::qWaitFor([] { return confirm(QStringLiteral("确定开启字幕？")); }, 60000))
        return "the question 确定开启字幕？";
    if (!ZelSim::settle() || !QTest::qWaitFor([] { return CGlobalSubtitleData::bOpenV2Subtitle; }, 60000))
        return "subtitles on";
    // What the switch asks of the service next is answered before the test
    // goes on.
    return ZelSim::settle() ? nullptr : "the service after subtitles came on";
}

// The ids of the assistant groups joined since the journal was cleared, by kind.
QList<int> joinedGroupKinds()
{
    QList<int> kinds;
    for (const ZelSim::Call& c : ZelSim::calls("CZelAssistantHelper::join"))
        kinds << c.args.value(1).toInt();
    return kinds;
}

} // namespace

Q_DECLARE_METATYPE(Left)

class TstNextMeeting : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The leave button, then OK in its prompt; true once the room is gone.
    static bool leaveAsTheUserDoes(MeetingRoomDialog* r)
    {
        QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonExitMeeting")), Qt::LeftButton);
        const auto hostAsked = [] { return g_pDlgEndMeeting && g_pDlgEndMeeting->isVisible(); };
        if (!QTest::qWaitFor([&] { return hostAsked() || boxShows(MsgDlgBox_MeetingRoomDlg_EndMeeting); }, 60000))
            return false;
        if (hostAsked()) {
            // The host is asked whether to end the meeting or only leave it: leave.
            auto* leave = g_pDlgEndMeeting->findChild<QAbstractButton*>(QStringLiteral("toolButtonReturn"));
            if (!leave)
                return false;
            QTest::mouseClick(leave, Qt::LeftButton);
            return QTest::qWaitFor([] { return room() == nullptr; }, 60000) && ZelSim::settle();
        }
        QTest::mouseClick(QDlgMessageBox::s_pInst->okButton(), Qt::LeftButton);
        return QTest::qWaitFor([] { return room() == nullptr; }, 60000) && ZelSim::settle();
    }

    // The first meeting, left in the state of the row: empty when done,
    // else the step that failed.
    QString leaveInState(Left state)
    {
        const bool asHost = state == Left::SubtitlesOnAndASummary || state == Left::OwnShareEndedByAnotherShare;
        RoomTest::Join first = asHost ? RoomTest::Join::asHost() : RoomTest::Join();
        if (state != Left::SubtitlesOnAndASummary)
            first.number = kFirst;
        if (!m_room.join(first))
            return QStringLiteral("the first join");
        MeetingRoomDialog* r = m_room.room();
        switch (state) {
        case Left::AnotherAttendeesScreenShare:
            if (!ZelSim::startAttendeeShare(kSharer, 1) || !ZelSim::settle()
                || !QTest::qWaitFor([] { return ShareManager::GetInstance()->IsOtherShare(); }, TestWaits::kHangMs))
                return QStringLiteral("another attendee's share");
            break;
        case Left::AnotherAttendeesWhiteboard:
            if (!ZelSim::startAttendeeShare(kSharer, 3) || !ZelSim::settle()
                || !QTest::qWaitFor([] { return ShareManager::GetInstance()->IsOtherShareBoard(); }, TestWaits::kHangMs))
                return QStringLiteral("another attendee's whiteboard");
            break;
        case Left::EverybodyJoinsMuted:
            if (!ZelSim::changeSettingBy("", ZelSim::HostSetting::MuteMode, 1) || !ZelSim::settle()
                || !QTest::qWaitFor([] { return CGlobal::Instance().m_iMeetingJoinMute == 1; }, TestWaits::kHangMs))
                return QStringLiteral("the mute setting");
            break;
        case Left::BreakoutDiscussionRunning:
            if (!ZelSim::postBreakout(WM_SET_CUSTOMER_GROUP_RIGHT, R"({"auth":"VIEWER","discuss_status":2,"max_grs":5})")
                || !ZelSim::settle() || !QTest::qWaitFor([] { return !CGlobal::Instance().IsDiscussNotRunning(); }, TestWaits::kHangMs))
                return QStringLiteral("the breakout discussion");
            break;
        case Left::AssistantConnected:
            ZelSim::postText(WM_ASSIST_TRANSLATION_GROUP, translationGroups().toStdString());
            if (!ZelSim::settle()
                || !QTest::qWaitFor([] { return CZelAssistantHelper::GetInstance()->IsConnected(); }, TestWaits::kHangMs))
                return QStringLiteral("the assistant");
            break;
        case Left::SubtitleLanguagesChosen:
            // English spoken and shown, as the subtitle choices of this meeting.
            CGlobal::Instance().m_iSubtitleSpokenIndex = 2;
            CGlobal::Instance().m_iSubtitleDisplayIndex = 2;
            break;
        case Left::OwnShareEndedByAnotherShare: {
            // The host's own screen share, started from the toolbar and ended
            // by another attendee's new one, which says so.
            QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
            if (!QTest::qWaitFor([r] { return r->GetSelectShareSourcePtr()->isVisible(); }, 60000)
                || !SharePickerDriver::choose(r->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Display)
                || !ZelSim::settle() || !QTest::qWaitFor([] { return QGlobalData::Instance().IsSelfShare(); }, 60000))
                return QStringLiteral("the own share");
            ToastProbe::ShownToasts shown;
            const auto told = [&shown] {
                for (const QString& text : shown.texts())
                    if (text.endsWith(QStringLiteral(" 发起新的共享，您的共享已被结束")))
                        return true;
                return false;
            };
            if (!ZelSim::startAttendeeShare(kSharer, 1) || !ZelSim::settle()
                || !QTest::qWaitFor([] { return !QGlobalData::Instance().IsSelfShare()
                                                && ShareManager::GetInstance()->IsOtherShare(); }, 60000))
                return QStringLiteral("the other attendee's new share");
            if (!QTest::qWaitFor(told, 60000))
                return QStringLiteral("the toast saying the own share was ended");
            break;
        }
        case Left::SubtitlesOnAndASummary: {
            const auto summaryAsks = [] { return ZelSim::calls("CZelSignalHelper::UpdateGetAISummary").size(); };
            const auto asked = summaryAsks();
            ZelSim::postText(WM_ASSIST_TRANSLATION_GROUP, translationGroups().toStdString());
            if (!ZelSim::settle())
                return QStringLiteral("the translation groups");
            if (const char* step = turnSubtitlesOn())
                return QString::fromUtf8(step);
            // The client asks for the meeting's summary once it is in the
            // summary group, and each ask starts a new round: the service's
            // summary comes after that ask, as it does for the user.
            if (!QTest::qWaitFor([&] { return summaryAsks() > asked; }, 60000) || !ZelSim::settle())
                return QStringLiteral("the summary ask");
            // A summary the service sends in this meeting.
            ZelSim::startSummaryRound();
            ZelSim::summaryPiece("会议讨论了发布计划。");
            ZelSim::summaryEnd(0);
            if (!ZelSim::settle() || !QTest::qWaitFor([] { return !CGlobalSubtitleData::mapAISummaryInfo.empty(); }, 60000))
                return QStringLiteral("the summary");
            break;
        }
        }
        return leaveAsTheUserDoes(r) ? QString() : QStringLiteral("the leave");
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        hideBox();
        if (DlgSelectShareSource* picker = room() ? room()->GetSelectShareSourcePtr() : nullptr)
            picker->hide();
        QVERIFY(m_room.close());
    }

    void nextMeetingStartsAfresh_data()
    {
        QTest::addColumn<Left>("state");
        QTest::newRow("another attendee's screen share") << Left::AnotherAttendeesScreenShare;
        QTest::newRow("another attendee's whiteboard") << Left::AnotherAttendeesWhiteboard;
        QTest::newRow("everybody joins muted") << Left::EverybodyJoinsMuted;
        QTest::newRow("a breakout discussion runs") << Left::BreakoutDiscussionRunning;
        QTest::newRow("the assistant connected") << Left::AssistantConnected;
        QTest::newRow("subtitle languages chosen") << Left::SubtitleLanguagesChosen;
        QTest::newRow("subtitles on and a summary") << Left::SubtitlesOnAndASummary;
        QTest::newRow("own share ended by another's") << Left::OwnShareEndedByAnotherShare;
    }
    void nextMeetingStartsAfresh()
    {
        QFETCH(Left, state);
        const QString failed = leaveInState(state);
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("the first meeting: ") + failed));

        const bool asHost = state == Left::SubtitlesOnAndASummary || state == Left::OwnShareEndedByAnotherShare;
        RoomTest::Join second = asHost ? RoomTest::Join::asHost() : RoomTest::Join();
        second.number = kSecond;
        second.mic = true;
        QVERIFY(m_room.join(second));
        MeetingRoomDialog* r = m_room.room();
        ToolBarWidget* toolbar = r->form()->toolbarWidget;
        switch (state) {
        case Left::AnotherAttendeesScreenShare:
        case Left::AnotherAttendeesWhiteboard:
        case Left::OwnShareEndedByAnotherShare: {
            QVERIFY(!ShareManager::GetInstance()->IsOtherShare());
            QVERIFY(!ShareManager::GetInstance()->IsOtherShareBoard());
            QVERIFY(!DlgShareTipBar::GetInstance(nullptr)->isVisible());
            // The share button opens the picker; it ends no share.
            clearToasts();
            QTest::mouseClick(toolbar->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
            QTRY_VERIFY(r->GetSelectShareSourcePtr()->isVisible());
            QVERIFY(toastTexts().isEmpty());
            ZEL_COMPARE_CALLS("CZelSignalHelper::CloseCurrentRemoteShare", 0);
            break;
        }
        case Left::EverybodyJoinsMuted:
            QVERIFY(toolbar->GetMicStatus());
            QVERIFY(m_room.local()->IsOpenMic());
            QCOMPARE(toastCount(QStringLiteral("当前会议室已设置为加入后自动静音")), 0);
            break;
        case Left::BreakoutDiscussionRunning:
            QVERIFY(CGlobal::Instance().IsDiscussNotRunning());
            break;
        case Left::AssistantConnected:
            QVERIFY(!CZelAssistantHelper::GetInstance()->IsConnected());
            ZelSim::postText(WM_ASSIST_TRANSLATION_GROUP, translationGroups().toStdString());
            QVERIFY(ZelSim::settle());
            QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelAssistantHelper::Connect")), 1);
            break;
        case Left::SubtitleLanguagesChosen: {
            MeetingMoreSettingsSubtitleSettingDlg* dialog = r->GetSubtitleSettingDlgPtr();
            QVERIFY(dialog);
            for (QComboBox* box : {static_cast<QComboBox*>(dialog->form().cbxCurrentLanguage),
                                   static_cast<QComboBox*>(dialog->form().cbxDisplayLanguage)})
                QCOMPARE(box->currentText(), QStringLiteral("系统语言"));
            break;
        }
        case Left::SubtitlesOnAndASummary: {
            // No summary of the last meeting, no subtitle group joined by itself.
            QVERIFY(CGlobalSubtitleData::mapAISummaryInfo.empty());
            QVERIFY(CGlobalSubtitleData::qstrAISummary.isEmpty());
            QVERIFY(!CGlobalSubtitleData::bOpenAISummary);
            ZelSim::postText(WM_ASSIST_TRANSLATION_GROUP, translationGroups().toStdString());
            QVERIFY(ZelSim::settle());
            QTRY_VERIFY(CZelAssistantHelper::GetInstance()->IsConnected());
            QVERIFY(ZelSim::settle());
            QVERIFY2(!joinedGroupKinds().contains(IM_GROUP_ZH) && !joinedGroupKinds().contains(IM_GROUP_EN),
                     qPrintable(QStringLiteral("%1 joins").arg(joinedGroupKinds().size())));
            // The menu offers to turn them on, and one click (and the prompt) does.
            ToolbarMoreButton* row = moreRow("toolButton_openV2Subtitle");
            QVERIFY(row);
            QCOMPARE(row->buttonText(), QStringLiteral("开启字幕"));
            r->GetToolBarMorePtr()->hide();
            const char* failed = turnSubtitlesOn();
            QVERIFY2(!failed, failed);
            ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateSetTranslateStatus", 1);
            break;
        }
        }
    }

    // Another member shares (a screen or a window that ends the user's own
    // share, or a whiteboard) when the user leaves; the user joins the next
    // meeting, where nobody shares, as the program does: nothing reset in
    // between, the program's own delays of the leave and the room's opening,
    // and the share button pressed as soon as the room shows. It opens the
    // picker: the other share ended with its meeting.
    void sharePickerOpensAfterAnotherMembersShare_data()
    {
        QTest::addColumn<int>("own");     // the user's own share first, -1 none
        QTest::addColumn<int>("other");   // 1 screen (2121), 2 window (2122), 3 whiteboard (2117)
        const int display = int(SharePickerDriver::Kind::Display);
        QTest::newRow("own display, other's screen") << display << 1;
        QTest::newRow("own window, other's screen") << int(SharePickerDriver::Kind::Window) << 1;
        QTest::newRow("own whiteboard, other's screen") << int(SharePickerDriver::Kind::Whiteboard) << 1;
        QTest::newRow("own display, other's window") << display << 2;
        QTest::newRow("other's whiteboard") << -1 << 3;
    }
    void sharePickerOpensAfterAnotherMembersShare()
    {
        QFETCH(int, own);
        QFETCH(int, other);
        QScopedValueRollback<int> exitWatchdog(MeetingRoomDialog::s_iRtcExitWatchdogMs, 2000);
        QScopedValueRollback<int> roomInit(MeetingController::s_iRoomInitMs, 2000);
        RoomTest::Join first = RoomTest::Join::asHost();
        first.number = kFirst;
        QVERIFY(m_room.join(first));
        MeetingRoomDialog* r = m_room.room();
        if (own >= 0) {
            QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
            QTRY_VERIFY(r->GetSelectShareSourcePtr()->isVisible());
            QVERIFY(SharePickerDriver::choose(r->GetSelectShareSourcePtr(), SharePickerDriver::Kind(own)));
            QVERIFY(ZelSim::settle());
            QTRY_VERIFY(QGlobalData::Instance().IsSelfShare());
        }
        QVERIFY(ZelSim::startAttendeeShare(kSharer, other));
        QVERIFY(ZelSim::settle());
        if (other == 3)
            QTRY_VERIFY(CGlobal::Instance().IsOtherShareBoard());
        else
            QTRY_VERIFY(!QGlobalData::Instance().IsSelfShare() && CGlobal::Instance().IsOtherShareScreen());
        QVERIFY(leaveAsTheUserDoes(r));

        QVERIFY(m_room.joinNext(RoomTest::Join::asHost().settledOnly()));
        r = m_room.room();
        QVERIFY(!CGlobal::Instance().IsOtherShare());
        QVERIFY(!ShareManager::GetInstance()->IsOtherShare());
        clearToasts();
        ZelSim::clearJournal();
        QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
        QTRY_VERIFY(r->GetSelectShareSourcePtr()->isVisible());
        QVERIFY2(toastTexts().isEmpty(), qPrintable(toastTexts().join(QLatin1Char('|'))));
        ZEL_COMPARE_CALLS("CZelSignalHelper::CloseCurrentRemoteShare", 0);
    }

    // The end of the meeting takes the assistant's link down and forgets
    // the meeting's groups.
    void leavingDisconnectsTheAssistant()
    {
        QVERIFY(m_room.join());
        ZelSim::postText(WM_ASSIST_TRANSLATION_GROUP, translationGroups().toStdString());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(CZelAssistantHelper::GetInstance()->IsConnected());
        ZelSim::clearJournal();
        QVERIFY(leaveAsTheUserDoes(m_room.room()));
        ZEL_COMPARE_CALLS("CZelAssistantHelper::Disconnect", 1);
        ZEL_COMPARE_CALLS("CZelAssistantHelper::ResetWhenExitMeeting", 1);
        CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
        QVERIFY(assistant->m_strZhGroupId.empty());
        QVERIFY(assistant->m_strSummaryGroupId.empty());
    }
};

ZEL_TEST_MAIN(TstNextMeeting)
#include "tst_nextmeeting.moc"
