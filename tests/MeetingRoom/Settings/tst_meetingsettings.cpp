// The meeting settings of a joined room, opened from the more menu: the
// host tab for hosts and administrators only, the user's choices reaching
// the meeting, another host's changes showing without being sent back, the
// password rules, the subtitle tab, and bad values from the meeting.
#include "RoomFixture.h"
#include "../Share/ScreensFixture.h"
#include "ShowProbe.h"

#include "CGlobal.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/WidgetMacTitle.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Subtitles/MainUiSubtitleFontExample.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>

using namespace ControllerTest;
using ToastProbe::ShownToasts;

namespace {

// The room joined decides the local user's role, so a test picks its role by picking one of these
// two numbers; see join().
const char kOwnRoom[] = "500000001";     // the "owner" account hosts; 赵管理 (u10009) administers
const char kOtherRoom[] = "500000002";   // 钱主持 (u10008) hosts, the local user attends

// Builds the server's data for one run. Both rooms are in it, whichever account is saved. The own
// room starts with selfCamera false, which the camera tests take as their starting point, and
// neither room has a password.
QByteArray settingsScenario(const char* savedAccount)
{
    QByteArray json = R"({
  "accounts": [
    { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户", "customerId": "90001" },
    { "account": "owner", "password": "p3", "userId": "u10002", "nickname": "王主持", "customerId": "90002" }
  ],
  "savedAccount": "SAVED",
  "rooms": [
    { "number": "500000001", "topic": "设置的会", "owner": "u10002", "started": true, "selfCamera": false,
      "hostSettings": { "remindReceiver": 1 },
      "attendees": [ { "userId": "u10009", "nickname": "赵管理", "role": 2 },
                     { "userId": "u20001", "nickname": "李四" } ] },
    { "number": "500000002", "topic": "别人的会", "owner": "u10008", "started": true,
      "attendees": [ { "userId": "u10008", "nickname": "钱主持", "role": 1 } ] }
  ]
})";
    // The replacement is case-sensitive: it fills in the value SAVED and leaves the key
    // savedAccount alone.
    json.replace("SAVED", savedAccount);
    return json;
}

// Asks the room at each call instead of keeping a pointer, since every test joins and closes a
// room of its own. It dereferences room(), so a room must be joined.
MeetingMoreSettingsBasicSettingDlg* dlg() { return room()->GetBasicSettingDlgPtr(); }
const MeetingMoreSettingsBasicSettingDlg::Form& ui() { return dlg()->form(); }

// Opened as the user does: the toolbar's more button, then the menu's row.
bool openSettings()
{
    ToolBarMoreWidget* menu = room()->GetToolBarMorePtr();
    // Hidden first, so that the wait below can only be ended by this click and not by a menu still
    // open from an earlier call.
    menu->hide();
    ToolbarButton* more = room()->GetToolbarWidget()->button(QStringLiteral("toolButtonMore"));
    if (!more)
        return false;
    more->click();
    // The minute is an upper bound, not a delay: the wait returns as soon as the menu is visible.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 60000))
        return false;
    ToolbarMoreButton* row = menu->item("toolButtonMeetingSetting");
    // A row that is hidden for this user counts as a failure to open, so the test does not click
    // what a user could not reach.
    if (!row || row->isHidden())
        return false;
    row->click();
    return QTest::qWaitFor([] { return dlg()->isVisible(); }, 60000);
}

void clickTab(QPushButton* tab) { QTest::mouseClick(tab, Qt::LeftButton); }

// Moves the combo to the item with the keys, as a user does: Home and End
// reach the first and last item at once, the arrows step (each step is a
// choice of its own).
void chooseWithKeys(QComboBox* combo, int index)
{
    combo->setFocus();
    if (index == 0) {
        QTest::keyClick(combo, Qt::Key_Home);
        return;
    }
    if (index == combo->count() - 1) {
        QTest::keyClick(combo, Qt::Key_End);
        return;
    }
    // The sign gives the direction: from index 2 to 1 it is -1, one press of Up. The number is
    // taken before the loop because currentIndex() moves with each press. If the item is already
    // current, no key is sent.
    const int steps = index - combo->currentIndex();
    for (int i = 0; i < qAbs(steps); ++i)
        QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

void clickSwitch(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton); }

// Takes the full journal name, such as "CZelSignalHelper::OpenMuteMeeting". The count runs from
// the last ZelSim::clearJournal(), so tests that look at a single action clear it just before.
int calls(const char* name) { return ZelSim::callCount(QString::fromLatin1(name)); }

// Every request the host tab may send: none may follow a refresh.
const char* const kRequests[] = {
    "CZelSignalHelper::SetMeetingAllJoinRange", "CZelSignalHelper::SetMeetingOrganizationJoinRange",
    "CZelSignalHelper::OpenMuteMeeting",        "CZelSignalHelper::Open6ParicipantsMuteMeeting",
    "CZelSignalHelper::CloseMuteMeeting",       "CZelSignalHelper::setTipsMeeting",
    "CZelSignalHelper::OpenScnShareMeeting",    "CZelSignalHelper::CloseScnShareMeeting",
    "CZelSignalHelper::OpenAudioMuteMeeting",   "CZelSignalHelper::CloseAudioMuteMeeting",
    "CZelSignalHelper::OpenAllowOpenCamera",    "CZelSignalHelper::DeletePasswordMeeting",
    "CZelSignalHelper::ModifyPasswordMeeting",  "CZelSignalHelper::OpenShareWatermark",
    "CZelSignalHelper::OpenForbidScreenShot"};

// Adds up the calls of all the names in kRequests. A request that is added to the host tab has to
// be added to that list too, or the tests expecting a sum of 0 will not notice it being sent.
int requestsSent()
{
    int n = 0;
    for (const char* name : kRequests)
        n += calls(name);
    return n;
}

} // namespace

using Action = std::function<void()>;
using Check = std::function<bool()>;
// Lets the data tables carry functions: QTest keeps the cells by metatype, for addColumn as well
// as QFETCH. The macro specializes a Qt template, so it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Check)

class TstMeetingSettings : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // Holds the room of the running test: join() fills it and cleanup() closes it, so no test
    // inherits the room of the one before.
    RoomTest::RoomFixture m_room;

    // Joins as the "owner" account in its own room, or as "demo" in the other host's room. The
    // number and the saved account have to change together, as the account's user id decides who
    // owns the room.
    [[nodiscard]] bool join(bool host)
    {
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        how.number = host ? kOwnRoom : kOtherRoom;
        how.scenario = settingsScenario(host ? "owner" : "demo");
        if (!m_room.join(how))
            return false;
        // A join that succeeds with the wrong role fails here, at the start, rather than later as
        // a puzzling missing tab: 1 is expected for the host and 3 for the attendee.
        return m_room.local()->GetRole() == (host ? 1 : 3);
    }

    // Opens the dialog and goes on to the host tab. Meant for tests that joined as host; attendees
    // have this tab hidden and use openSettings() alone.
    [[nodiscard]] bool openHostTab()
    {
        if (!openSettings())
            return false;
        clickTab(ui().pushButtonAdvanceSetting);
        // Both are checked: the index says which page is chosen, isVisible() that the user can
        // really see it.
        return ui().stackedWidget->currentIndex() == MeetingMoreSettingsBasicSettingDlg::TabHost
               && ui().page_2->isVisible();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void init()
    {
        // The subtitle data and the password limit are globals that outlive a room, so what one
        // test stored would reach the next. The empty limit means passwords of exactly 4 digits,
        // unless a test sets another.
        CGlobalSubtitleData::Reset();
        CGlobal::Instance().SetSignalSysCfgPwdLimit(QString());
    }
    void cleanup()
    {
        // A test whose join failed may have no room, and dlg() would then dereference null.
        if (room())
            dlg()->hide();
        clearToasts();
        QVERIFY(m_room.close());
    }

    // ---- roles ----

    void hostTabOnlyForHostsAndAdministrators()
    {
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        QVERIFY(ui().pushButtonAdvanceSetting->isVisible());
        // With all three tabs shown the subtitle tab stands at x 230. Without the host tab it
        // moves 105 to the left, to 125, and fills the gap.
        QCOMPARE(ui().pushButtonV2Subtitle->x(), 230);

        // The room hands over role 0 while it has no local record yet.
        dlg()->setRole(0);
        // The role is taken away while the host page is open. Hiding the tab button is not enough:
        // the dialog must also go back to the general page, check its button and move the
        // underline there, or the host's controls would stay in view.
        QVERIFY(ui().pushButtonAdvanceSetting->isHidden());
        QCOMPARE(ui().stackedWidget->currentIndex(), int(MeetingMoreSettingsBasicSettingDlg::TabGeneral));
        QVERIFY(ui().pushButtonBasicSetting->isChecked());
        QCOMPARE(ui().line->pos(), QPoint(37, 49));
        QCOMPARE(ui().pushButtonV2Subtitle->x(), 125);
        // The way back: a role that arrives later restores the tab and the spacing without the
        // dialog being reopened.
        dlg()->setRole(1);
        QCOMPARE(ui().pushButtonV2Subtitle->x(), 230);
        QVERIFY(ui().pushButtonAdvanceSetting->isVisible());
    }

    void attendeesGetNoHostTab()
    {
        QVERIFY(join(false));
        QVERIFY(openSettings());
        QVERIFY(ui().pushButtonAdvanceSetting->isHidden());
        clickTab(ui().pushButtonV2Subtitle);
        QCOMPARE(ui().stackedWidget->currentIndex(), int(MeetingMoreSettingsBasicSettingDlg::TabSubtitle));
        // The underline follows the tab's shifted place: 37 under the first tab plus the 105
        // between two tabs gives 142.
        QCOMPARE(ui().line->pos(), QPoint(142, 49));
        // Made administrator by the host: the tab comes while the dialog is open.
        QVERIFY(ZelSim::hostActsOnLocal(2068));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(ui().pushButtonAdvanceSetting->isVisible());
        // Showing the tab fills its controls from the meeting, and that must not be taken for
        // choices of the user.
        QVERIFY(requestsSent() == 0);
    }

    // ---- the general tab's rows ----

    // Opened for the first time, the dialog is laid out for the screens
    // there are when it shows: with one the dual-screen row is hidden and
    // the rows below sit in its place; with two the row shows above them.
    void firstShownLaidOutForTheScreens_data()
    {
        QTest::addColumn<bool>("twoScreens");
        QTest::addColumn<QList<int>>("rowsY");   // lblPip, checkBoxPip, lblHDVideo, lblHDVideoInfo, checkBoxHDVideo
        QTest::newRow("one screen") << false << QList<int>{63, 63, 99, 119, 107};
        // The rows do not all move by the same amount: lblPip goes down by 57, from 63 to 120, and
        // the other four by 55, for example lblHDVideo from 99 to 154.
        QTest::newRow("two screens") << true << QList<int>{120, 118, 154, 174, 162};
    }
    void firstShownLaidOutForTheScreens()
    {
        QFETCH(bool, twoScreens);
        QFETCH(QList<int>, rowsY);
        QVERIFY(join(true));
        ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
        if (twoScreens) {
            // The second screen has to be there before the dialog is built, because the test is
            // about the layout at the very first show.
            QVERIFY(ScreensTest::displaysChange([] { ZelSim::addScreen(QRect(1920, 0, 1600, 900), QRect(1920, 0, 1600, 860)); }));
            QVERIFY(screens->IsHasDulScreen());
        } else {
            QVERIFY(!screens->IsHasDulScreen());
        }
        // Guards the premise of the test. This is also why ui() is not used above: it goes through
        // the room's getter for the dialog, and the first show would no longer be a first one.
        QVERIFY(!room()->builtBasicSettings());

        // What the dialog looked like at the moment it was first shown, copied because the widgets
        // may change before the test looks at them.
        struct Seen {
            bool shown = false;
            bool dualRowShown = false;
            QList<int> rowsY;
        } first;
        const auto rows = [](const MeetingMoreSettingsBasicSettingDlg::Form& f) {
            return QList<int>{f.lblPip->y(), f.checkBoxPip->y(), f.lblHDVideo->y(), f.lblHDVideoInfo->y(),
                              f.checkBoxHDVideo->y()};
        };
        const auto dualRowShown = [](const MeetingMoreSettingsBasicSettingDlg::Form& f) {
            return !f.lblDoubleScreen->isHidden() && !f.lblDoubleScreenInfo->isHidden() && !f.checkBoxDoubleScreen->isHidden();
        };
        // Looks at the dialog while it is being shown. A check after openSettings() alone would
        // miss a dialog that appears with the wrong layout and corrects itself a moment later.
        // Other objects are passed over, and so are later shows of the dialog.
        ShowProbe probe([&](QObject* shown) {
            auto* settings = qobject_cast<MeetingMoreSettingsBasicSettingDlg*>(shown);
            if (!settings || first.shown)
                return;
            first = {true, dualRowShown(settings->form()), rows(settings->form())};
        });
        QVERIFY(openSettings());
        QVERIFY(first.shown);
        QCOMPARE(first.dualRowShown, twoScreens);
        QCOMPARE(first.rowsY, rowsY);
        // And so it stays: nothing moves once shown.
        QVERIFY(QTest::qWaitForWindowExposed(dlg(), TestWaits::kHangMs));
        // Lets queued work run, so that a late layout change would have happened before the
        // positions are compared again.
        QVERIFY(ZelSim::settle());
        QCOMPARE(dualRowShown(ui()), twoScreens);
        QCOMPARE(rows(ui()), rowsY);

        if (twoScreens) {
            // The screen goes while the dialog is hidden, and the rows must move back without
            // waiting for the next show.
            dlg()->hide();
            QVERIFY(ScreensTest::displaysChange([] { ZelSim::removeAddedScreens(); }));
            // The extra parentheses keep the commas of the list from splitting the macro's
            // arguments.
            QCOMPARE(rows(ui()), (QList<int>{63, 63, 99, 119, 107}));
        }
    }

    // ---- the user's choices ----

    // Building and opening the dialog tells the meeting nothing: the camera
    // rule stays the meeting's until the user changes it.
    void openingSendsNothing()
    {
        QVERIFY(join(true));
        // The premise: the rule is off in the meeting, so a dialog that sent its own default of
        // "on" would be seen to change it.
        QVERIFY(!ZelSim::meetingSettings().selfCamera);
        QVERIFY(openHostTab());
        QVERIFY(ZelSim::settle());
        QCOMPARE(requestsSent(), 0);
        QVERIFY(!ZelSim::meetingSettings().selfCamera);
        QVERIFY(!ui().ckxAllowOpenCamera->isChecked());

        // Built for a host (the room passes the role it joined with).
        {
            // Built directly with the host's role, without the room's getter, so that the
            // constructor itself is tested. The block destroys it before the switch is clicked,
            // which leaves the room's dialog as the one that answers.
            MeetingMoreSettingsBasicSettingDlg built(1);
            QVERIFY(ZelSim::settle());
            QCOMPARE(requestsSent(), 0);
            QVERIFY(!built.form().ckxAllowOpenCamera->isChecked());
        }
        QVERIFY(!ZelSim::meetingSettings().selfCamera);

        // The counterpart: one click does send, exactly once and with true. Without it, a switch
        // connected to nothing would pass the checks above.
        clickSwitch(ui().ckxAllowOpenCamera);
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls("CZelSignalHelper::OpenAllowOpenCamera"), 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::OpenAllowOpenCamera")).args, QVariantList{true});
        QVERIFY(ZelSim::meetingSettings().selfCamera);
    }

    void choicesReachTheMeeting_data()
    {
        QTest::addColumn<Action>("act");
        QTest::addColumn<QString>("call");
        QTest::addColumn<Check>("inMeeting");
        QTest::newRow("organisation only")
            << Action([] { chooseWithKeys(ui().cbxEnterRange, 1); }) << "SetMeetingOrganizationJoinRange"
            << Check([] { return ZelSim::meetingSettings().scope == 1; });
        // The combo's order differs from the meeting's numbers: index 0 is mode 1, index 1 is mode
        // 2 and index 2, where the combo starts, is mode 0.
        QTest::newRow("mute on entry") << Action([] { chooseWithKeys(ui().cbxQuietMode, 0); }) << "OpenMuteMeeting"
                                       << Check([] { return ZelSim::meetingSettings().muteMode == 1; });
        QTest::newRow("mute above six")
            << Action([] { chooseWithKeys(ui().cbxQuietMode, 1); }) << "Open6ParicipantsMuteMeeting"
            << Check([] { return ZelSim::meetingSettings().muteMode == 2; });
        // The target has to be reached with a single key, as each arrow step would be a choice of
        // its own and the test expects one request.
        QTest::newRow("no notices") << Action([] { chooseWithKeys(ui().cbxIOMeetingTips, 3); }) << "setTipsMeeting"
                                    << Check([] { return ZelSim::meetingSettings().notRemind; });
        QTest::newRow("no sharing") << Action([] { clickSwitch(ui().ckxShareDesktop); }) << "CloseScnShareMeeting"
                                    << Check([] { return !ZelSim::meetingSettings().shareDirectly; });
        QTest::newRow("no self-unmute") << Action([] { clickSwitch(ui().ckxAllowUnmute); }) << "CloseAudioMuteMeeting"
                                        << Check([] { return !ZelSim::meetingSettings().selfUnmute; });
    }
    void choicesReachTheMeeting()
    {
        QFETCH(Action, act);
        QFETCH(QString, call);
        QFETCH(Check, inMeeting);
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        // Joining and opening are finished here, so the counts below belong to the one action.
        ZelSim::clearJournal();
        act();
        QVERIFY(ZelSim::settle());
        // The named request went out once; together with the sum of 1 at the end, this also rules
        // out any other request from the list.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::" + call), 1);
        QVERIFY(inMeeting());
        // The meeting's answer comes back through the room: nothing more is sent.
        QCOMPARE(requestsSent(), 1);
    }

    // The meeting answers 0 for a request sent: only another answer is a
    // failure the user hears of.
    void selfUnmuteSwitchReadsTheMeetingsAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("failed");
        QTest::newRow("sent") << 0 << false;
        QTest::newRow("refused") << 30005 << true;
    }
    void selfUnmuteSwitchReadsTheMeetingsAnswer()
    {
        QFETCH(int, answer);
        QFETCH(bool, failed);
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        QVERIFY(ui().ckxAllowUnmute->isChecked());
        // Sets what the simulated call returns. It has to be in place before the click, since the
        // switch reads the answer at once.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::CloseAudioMuteMeeting"), answer);
        ShownToasts shown;
        clickSwitch(ui().ckxAllowUnmute);
        QVERIFY(ZelSim::settle());
        // Put back before the first comparison: QCOMPARE leaves the function when it fails, and
        // the refusal would otherwise stay set.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::CloseAudioMuteMeeting"), 0);
        QCOMPARE(calls("CZelSignalHelper::CloseAudioMuteMeeting"), 1);
        QCOMPARE(shown.count(QStringLiteral("关闭允许参会者自己解除静音失败")), failed ? 1 : 0);
        // The expected value is the same as failed: a refused request leaves self-unmuting allowed
        // (true), one that was sent turns it off (false).
        QCOMPARE(ZelSim::meetingSettings().selfUnmute, failed);
    }

    void refusedMuteModeShowsThePreviousMode()
    {
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        // The combo must start on index 2, so that a return to "the previous mode" can be told
        // from a fall back to the first item.
        QCOMPARE(ui().cbxQuietMode->currentIndex(), 2);
        QVERIFY(ZelSim::setCanChangeMuteMode(false));
        ShownToasts shown;
        chooseWithKeys(ui().cbxQuietMode, 1);
        QCOMPARE(shown.count(QStringLiteral("当前会议暂不允许修改静音模式")), 1);
        // The key had already moved the combo to index 1, so showing 2 again means that the dialog
        // undid the user's choice.
        QCOMPARE(ui().cbxQuietMode->currentIndex(), 2);
        // The next choice asks the meeting again.
        QVERIFY(ZelSim::setCanChangeMuteMode(true));
        // Home goes straight from index 2 to 0 without passing index 1, so a single request is
        // expected. It also shows that the refusal did not leave the combo blocked.
        chooseWithKeys(ui().cbxQuietMode, 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls("CZelSignalHelper::OpenMuteMeeting"), 1);
    }

    // ---- another host ----

    void anotherHostsChangeShowsAndIsNotSentBack_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<Check>("shows");
        using S = ZelSim::HostSetting;
        // The setting travels as an int and is cast back to HostSetting in the test. Mute values
        // map to other indexes (2 shows as index 1, 0 as index 2), while join range and notices
        // use the value as the index.
        QTest::newRow("mute above six") << int(S::MuteMode) << 2
                                        << Check([] { return ui().cbxQuietMode->currentIndex() == 1; });
        // Index 2 is also where the combo starts, so what this row adds is that the refresh sends
        // nothing.
        QTest::newRow("no mute") << int(S::MuteMode) << 0 << Check([] { return ui().cbxQuietMode->currentIndex() == 2; });
        QTest::newRow("organisation only") << int(S::JoinRange) << 1
                                           << Check([] { return ui().cbxEnterRange->currentIndex() == 1; });
        QTest::newRow("notices to administrators") << int(S::Notices) << 2
                                                   << Check([] { return ui().cbxIOMeetingTips->currentIndex() == 2; });
        QTest::newRow("no notices") << int(S::Notices) << 3
                                    << Check([] { return ui().cbxIOMeetingTips->currentIndex() == 3; });
        QTest::newRow("no sharing") << int(S::Share) << 0 << Check([] { return !ui().ckxShareDesktop->isChecked(); });
        QTest::newRow("no self-unmute") << int(S::SelfUnmute) << 0
                                        << Check([] { return !ui().ckxAllowUnmute->isChecked(); });
        QTest::newRow("cameras allowed") << int(S::Camera) << 1
                                         << Check([] { return ui().ckxAllowOpenCamera->isChecked(); });
    }
    void anotherHostsChangeShowsAndIsNotSentBack()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        QFETCH(Check, shows);
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        ZelSim::clearJournal();
        QVERIFY(ZelSim::changeSettingBy("u10009", ZelSim::HostSetting(setting), value));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(shows());
        // Settles once more after the controls have changed. A request sent by mistake would
        // follow from that change, so counting earlier could miss it.
        QVERIFY(ZelSim::settle());
        QCOMPARE(requestsSent(), 0);
    }

    void anotherHostsPasswordShowsAndIsNotSentBack()
    {
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        ZelSim::clearJournal();
        QVERIFY(ZelSim::changePasswordBy("u10009", "5566"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(ui().ckxNeedPasswod->isChecked());
        QCOMPARE(ui().lePassword->text(), QStringLiteral("5566"));
        QVERIFY(ui().lePassword->isVisible());
        // Starts listening just before the removal. The notice of a cancelled password belongs to
        // the user who turned it off here, so another host's removal must not show it.
        ShownToasts shown;
        QVERIFY(ZelSim::removePasswordBy("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!ui().ckxNeedPasswod->isChecked());
        QVERIFY(!ui().lePassword->isVisible());
        QVERIFY(ZelSim::settle());
        QCOMPARE(requestsSent(), 0);
        QCOMPARE(shown.count(QStringLiteral("已取消入会密码")), 0);
    }

    // ---- password ----

    void passwordLengthsByLimit_data()
    {
        // The column field is the text left after the validator has dropped letters and cut to the
        // limit; saved says whether that text may be sent. With "12ab34" the field holds "1234",
        // which is long enough.
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("saved");
        QTest::newRow("4-6: four") << "2" << "1234" << "1234" << true;
        QTest::newRow("4-6: six") << "2" << "123456" << "123456" << true;
        QTest::newRow("4-6: three") << "2" << "123" << "123" << false;
        QTest::newRow("4-6: letters dropped") << "2" << "12ab34" << "1234" << true;
        QTest::newRow("4: four") << "" << "1234" << "1234" << true;
        QTest::newRow("4: six typed, four kept") << "1" << "123456" << "1234" << true;
        QTest::newRow("4: three") << "" << "123" << "123" << false;
    }
    void passwordLengthsByLimit()
    {
        QFETCH(QString, limit);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(bool, saved);
        // Set after init() has cleared it and before the dialog is opened, so the placeholder, the
        // suggestion and the validator all go by this limit.
        CGlobal::Instance().SetSignalSysCfgPwdLimit(limit);
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        QCOMPARE(ui().lePassword->placeholderText(),
                 limit == "2" ? QStringLiteral("请设置4~6位数字密码") : QStringLiteral("请设置4位数字密码"));
        clickSwitch(ui().ckxNeedPasswod);
        QVERIFY(ui().lePassword->isVisible());
        QCOMPARE(ui().lePassword->text().size(), limit == "2" ? 6 : 4);   // a suggestion, not sent
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls("CZelSignalHelper::ModifyPasswordMeeting"), 0);
        // The suggestion fills the field to its limit, so it has to be removed first; otherwise
        // the typed digits would find no room.
        ui().lePassword->selectAll();
        QTest::keyClick(ui().lePassword, Qt::Key_Backspace);
        QTest::keyClicks(ui().lePassword, typed);
        QCOMPARE(ui().lePassword->text(), field);
        QCOMPARE(ui().pbModify->isEnabled(), saved);
        // Clicked in the refused rows too: a disabled button ignores the mouse, and the count of 0
        // below confirms that nothing gets out.
        QTest::mouseClick(ui().pbModify, Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls("CZelSignalHelper::ModifyPasswordMeeting"), saved ? 1 : 0);
        // The scenario's room has no password, so after a refused text the meeting's is still
        // empty, suggestion or not.
        QCOMPARE(ZelSim::meeting().password, saved ? field.toStdString() : std::string());
    }

    void pastedPasswordKeepsItsDigits()
    {
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        clickSwitch(ui().ckxNeedPasswod);
        QLineEdit* edit = ui().lePassword;
        // Blanks, the hyphen and the line break are dropped and the full-width 7 and 8 become
        // ASCII, which leaves "7890": four digits, just what the empty limit set by init() asks
        // for.
        QApplication::clipboard()->setText(QStringLiteral(" ７８-90 \n"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("7890"));
        QVERIFY(ui().pbModify->isEnabled());
    }

    void refusedPasswordChangeIsNotStored()
    {
        QVERIFY(join(true));
        // A known stored password, so that an overwrite by the refused change would show. This
        // call is in the journal as well and accounts for the 1 expected further down.
        CGlobal::Instance().SaveLocalStartPwd(QStringLiteral("1111"));
        QVERIFY(openHostTab());
        clickSwitch(ui().ckxNeedPasswod);
        ui().lePassword->selectAll();
        // No Backspace is needed here: the first digit typed replaces the selected suggestion.
        QTest::keyClicks(ui().lePassword, QStringLiteral("2222"));
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ModifyPasswordMeeting"), 10021);
        ShownToasts shown;
        QTest::mouseClick(ui().pbModify, Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(shown.count(QStringLiteral("修改会议密码失败，请检查网络")), 1);
        QCOMPARE(CGlobal::Instance().GetLocalStartPwd(), QStringLiteral("1111"));
        QCOMPARE(calls("CGlobal::SaveLocalStartPwd"), 1);   // the test's own

        // The same text is sent again without retyping, so the refusal must also have left the
        // field and the button usable. Now both the local copy and the meeting take the new
        // password.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::ModifyPasswordMeeting"), 0);
        QTest::mouseClick(ui().pbModify, Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(CGlobal::Instance().GetLocalStartPwd(), QStringLiteral("2222"));
        QCOMPARE(ZelSim::meeting().password, std::string("2222"));
    }

    void turningThePasswordOffRemovesIt()
    {
        QVERIFY(join(true));
        // The password comes from another host before the dialog is opened, so the switch must
        // already be on when the tab shows.
        QVERIFY(ZelSim::changePasswordBy("u10009", "4321"));
        QVERIFY(ZelSim::settle());
        QVERIFY(openHostTab());
        QTRY_VERIFY(ui().ckxNeedPasswod->isChecked());
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::DeletePasswordMeeting"), 5);
        ShownToasts shown;
        // The removal is refused. The switch stays off, but the field keeps "4321", because the
        // meeting still has that password.
        clickSwitch(ui().ckxNeedPasswod);
        QCOMPARE(shown.count(QStringLiteral("关闭会议密码失败")), 1);
        QCOMPARE(ui().lePassword->text(), QStringLiteral("4321"));
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::DeletePasswordMeeting"), 0);
        clickSwitch(ui().ckxNeedPasswod);   // on again: a suggestion only
        // The third click turns the switch off again, and this time the removal is accepted. The
        // notice is counted over all three clicks, so 1 also means that the refused attempt did
        // not announce a cancelled password.
        clickSwitch(ui().ckxNeedPasswod);
        QVERIFY(ZelSim::settle());
        QCOMPARE(shown.count(QStringLiteral("已取消入会密码")), 1);
        QVERIFY(ZelSim::meeting().password.empty());
        QVERIFY(!ui().lePassword->isVisible());
    }

    // ---- screenshot ban ----

    void screenshotBanLocksTheWatermark()
    {
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        // The watermark must be off beforehand, or the request for it and the checked box below
        // would prove nothing.
        QVERIFY(!ui().checkBoxShareWatermark->isChecked());
        // One click sends two requests: the ban brings the watermark with it, then locks its box
        // so that the user cannot turn it off while the ban lasts.
        clickSwitch(ui().checkBoxForbidScreenShot);
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls("CZelSignalHelper::OpenShareWatermark"), 1);
        QCOMPARE(calls("CZelSignalHelper::OpenForbidScreenShot"), 1);
        // The flag is set when the meeting's answer has come back, hence a wait and not a plain
        // check.
        QTRY_VERIFY(CGlobal::Instance().GetForbidScreenShot());
        QVERIFY(ui().checkBoxShareWatermark->isChecked());
        QVERIFY(!ui().checkBoxShareWatermark->isEnabled());
        clickSwitch(ui().checkBoxForbidScreenShot);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(ui().checkBoxShareWatermark->isEnabled());
        // Lifting the ban unlocks the box but does not restore its former state: the watermark
        // stays on until the user turns it off.
        QVERIFY(ui().checkBoxShareWatermark->isChecked());
    }

    // An attendee's dialog shows a host's ban with the watermark locked on,
    // but never asks the meeting for the watermark: only a host or an
    // administrator may.
    void anAttendeeSeesTheBanWithoutAskingForTheWatermark()
    {
        QVERIFY(join(false));
        QVERIFY(openSettings());
        QVERIFY(!ui().checkBoxShareWatermark->isChecked());
        ZelSim::clearJournal();
        QVERIFY(ZelSim::changeSettingBy("u10009", ZelSim::HostSetting::ScreenshotBan, 1));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(CGlobal::Instance().GetForbidScreenShot());
        QTRY_VERIFY(ui().checkBoxForbidScreenShot->isChecked());
        // The box follows the ban in the display alone. For a host the same state comes with a
        // request, so the dialog has to tell the two roles apart.
        QVERIFY(ui().checkBoxShareWatermark->isChecked());
        QVERIFY(!ui().checkBoxShareWatermark->isEnabled());
        // Gives a wrongly sent request time to reach the journal before the counts of 0 are taken.
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls("CZelSignalHelper::OpenShareWatermark"), 0);
        QCOMPARE(calls("CZelSignalHelper::OpenForbidScreenShot"), 0);
    }

    void rejoinRefreshesTheScreenshotBan()
    {
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        QVERIFY(!ui().checkBoxForbidScreenShot->isChecked());
        // The meeting's ban as the rejoin finds it, with no message of its own.
        CGlobal::Instance().m_bForbidScreenShot = true;
        CGlobal::Instance().m_bShareWatermark = true;
        // The flags above were written directly, without a signal, so the reconnect is what has to
        // make the open dialog read them again.
        QVERIFY(ZelSim::signallingReconnect());
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(ui().checkBoxForbidScreenShot->isChecked());
        QVERIFY(!ui().checkBoxShareWatermark->isEnabled());
    }

    // ---- subtitles ----

    void refusedExtendedScreenChoiceIsPutBack()
    {
        QVERIFY(join(false));
        QVERIFY(openSettings());
        clickTab(ui().pushButtonV2Subtitle);
        ShownToasts shown;
        // The test has one screen, so the extended one cannot be chosen. The dialog must tell the
        // user, put the combo back to index 0 and leave the stored choice at 0, as a later opening
        // shows what is stored.
        chooseWithKeys(ui().combox_showScreen, 1);
        QCOMPARE(shown.count(QStringLiteral("未检测到扩展屏设备")), 1);
        QCOMPARE(ui().combox_showScreen->currentIndex(), 0);
        QCOMPARE(CGlobalSubtitleData::iShowScreenType, 0);
    }

    // The dialog's font sample wears the meeting's look: the subtitles'
    // translucent box over the video, not the settings page's darker one.
    void subtitleSampleWearsTheMeetingsLook()
    {
        QVERIFY(join(false));
        QVERIFY(openSettings());
        clickTab(ui().pushButtonV2Subtitle);
        MainUiSubtitleFontExample* sample = ui().widgetFontExample;
        QTRY_VERIFY(sample->isVisible());
        // A point of the box away from the lines and its edge.
        const QPoint inside(8, sample->height() - 8);
        const QColor meeting = sample->grab().toImage().pixelColor(inside);
        // 0xB3 is 179 of 255, about 70 percent opaque, over black. The sample on its own, built
        // below, has 128, about half, so the two looks can be told apart by alpha.
        QCOMPARE(meeting.alpha(), 0xB3);
        QCOMPARE(meeting.red(), 0);
        MainUiSubtitleFontExample page;
        // The same size as the dialog's sample, so that the point lies in the same part of the box
        // in both pictures. grab() renders the widget without showing it.
        page.resize(sample->size());
        QCOMPARE(page.grab().toImage().pixelColor(inside).alpha(), 128);
        dlg()->hide();
    }

    void subtitleChoicesSavedOncePerOpening()
    {
        QVERIFY(join(false));
        QVERIFY(openSettings());
        // Opened and closed with nothing changed, the dialog must not write the configuration.
        dlg()->hide();
        QCOMPARE(calls("CGlobalSubtitleData::SaveSubtitleConfig"), 0);

        QVERIFY(openSettings());
        clickTab(ui().pushButtonV2Subtitle);
        chooseWithKeys(ui().combox_fontSize, 2);
        // The global holds the font size itself, not the index: index 2 stands for 16. Choices
        // take effect at once, while the saving waits until the dialog closes.
        QCOMPARE(CGlobalSubtitleData::iFontSizeType, 16);
        clickSwitch(ui().checkbox_showDulLang);
        QVERIFY(CGlobalSubtitleData::bOpenDulLanguage);
        // Closed with the title bar's button this time, as a user does; the other openings end
        // with hide(). The two changes together make one save.
        QTest::mouseClick(dlg()->titleStrip()->closeButton(), Qt::LeftButton);
        QVERIFY(!dlg()->isVisible());
        QCOMPARE(calls("CGlobalSubtitleData::SaveSubtitleConfig"), 1);
        // Shown again, the tab shows what is stored and saves nothing unchanged.
        QVERIFY(openSettings());
        QCOMPARE(ui().combox_fontSize->currentIndex(), 2);
        QVERIFY(ui().checkbox_showDulLang->isChecked());
        dlg()->hide();
        // Still 1: filling the controls from the stored values must not count as a change, or
        // every opening would end in a save.
        QCOMPARE(calls("CGlobalSubtitleData::SaveSubtitleConfig"), 1);
    }

    // The subtitle dialog's switch reaches the worker's handlers, once, and
    // switches the live subtitles on and off.
    void subtitleSwitchReachesTheWorker()
    {
        QVERIFY(join(false));
        MeetingMoreSettingsSubtitleSettingDlg* subtitles = room()->GetSubtitleSettingDlgPtr();
        subtitles->show();   // the room shows it for a logged-in user
        QCheckBox* box = subtitles->form().ckxSwitcher;
        QVERIFY(!box->isChecked());
        QVERIFY(!ZelSim::subtitlesOn());
        // Cleared after the dialog is shown, so that the counts of 1, 2 and 3 below follow the
        // clicks alone.
        ZelSim::clearJournal();
        ShownToasts shown;
        clickSwitch(box);   // on: the languages go to the worker, the subtitles come on
        // Waited for, because the worker handles the click later and not inside it. The message
        // map is cleared on every switch, on or off, so its count shows how often the handlers
        // ran: a second connection would make it 2 here.
        QTRY_COMPARE(calls("CZelSignalHelper::ClearCustomerMessageMap"), 1);
        QTRY_VERIFY(ZelSim::subtitlesOn());
        QVERIFY(CGlobalSubtitleData::bOpenV2Subtitle);
        QVERIFY(CGlobal::Instance().m_bShowLiveSubtitle);
        QTRY_VERIFY(shown.texts().contains(QStringLiteral("当前字幕仅自己可见")));
        // Argument 1 is the on/off value. value() gives an invalid QVariant if the argument is
        // missing, so the comparison fails instead of the program.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("ZELScreen_OpenSubtitle")).args.value(1), QVariant(true));
        clickSwitch(box);   // off
        QTRY_VERIFY(!ZelSim::subtitlesOn());
        // One call for on and one for off; the argument checked next tells that the latest was the
        // off.
        QTRY_COMPARE(calls("ZELScreen_OpenSubtitle"), 2);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("ZELScreen_OpenSubtitle")).args.value(1), QVariant(false));
        QVERIFY(!CGlobal::Instance().m_bShowLiveSubtitle);
        QVERIFY(!CGlobalSubtitleData::bOpenV2Subtitle);
        QCOMPARE(calls("CZelSignalHelper::CloseLocalSubtitle"), 1);
        QCOMPARE(calls("CZelSignalHelper::ClearCustomerMessageMap"), 2);
        // Leaving the media room turns the switch off without a word to the worker.
        clickSwitch(box);
        QTRY_COMPARE(calls("CZelSignalHelper::ClearCustomerMessageMap"), 3);
        QTRY_VERIFY(ZelSim::subtitlesOn());
        subtitles->CloseSubtileSwitch();
        QVERIFY(!box->isChecked());
        subtitles->hide();
        // The next test starts with the subtitles off.
        emit QGlobalDataSignals::Instance().sigSubtitleOpenSubtitle(false);
        // The signal is handled later as well. Without this wait the next test could begin while
        // the subtitles are still on.
        QTRY_VERIFY(!ZelSim::subtitlesOn());
    }

    // ---- bad input ----

    void badMeetingValuesAndUnknownOperators()
    {
        QVERIFY(join(true));
        QVERIFY(openHostTab());
        ZelSim::clearJournal();
        using S = ZelSim::HostSetting;
        // 7 and 9 match no item of their combos. Both must stay on the item they show, index 0 and
        // index 2, rather than go blank or choose something by default.
        QVERIFY(ZelSim::changeSettingBy("u10009", S::JoinRange, 7));
        QVERIFY(ZelSim::changeSettingBy("u10009", S::MuteMode, 9));
        QVERIFY(ZelSim::changeSettingBy("u10009", S::Notices, 1));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ui().cbxIOMeetingTips->currentIndex(), 1);
        QCOMPARE(ui().cbxEnterRange->currentIndex(), 0);
        QCOMPARE(ui().cbxQuietMode->currentIndex(), 2);
        QVERIFY(ZelSim::changeSettingBy("u10009", S::Notices, 12));
        QVERIFY(ZelSim::settle());
        // Waits for the value itself to arrive. The combo is expected not to move, so checking it
        // earlier would pass even if the message had not been handled yet.
        QTRY_COMPARE(CZelSignalHelper::GetInstance()->iRemindReceiver, 12);
        QCOMPARE(ui().cbxIOMeetingTips->currentIndex(), 1);
        // Operators the room has no record of: the meeting changes, nothing breaks.
        QVERIFY(ZelSim::changeSettingBy("nobody", S::SelfUnmute, 0));
        QVERIFY(ZelSim::changeSettingBy("nobody", S::Camera, 1));
        QVERIFY(ZelSim::changePasswordBy("nobody", "9999"));
        QVERIFY(ZelSim::settle());
        // Reaching this line with the dialog still open is the check for the unknown operators:
        // looking up their names finds no record, and the refresh must cope with that.
        QVERIFY(dlg()->isVisible());
        // Covers all the changes since the journal was cleared, the bad values included: the
        // dialog must not answer a value it cannot show by sending its own.
        QCOMPARE(requestsSent(), 0);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMeetingSettings)
#include "tst_meetingsettings.moc"
