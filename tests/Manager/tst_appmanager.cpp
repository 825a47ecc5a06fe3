// The application manager: start-up to the main window, the meeting and back,
// message routing, window ids, invitations, chat starts and the meeting end.
#include "ManagerTestSupport.h"

#include "Component/ComboBoxListForMainUi.h"
#include "Dialog/QDlgMessageBox.h"
#include "IPCThread.h"
#include "Login/AppDlgBase.h"
#include "Login/appenterprisedlg.h"
#include "Login/appstartupdlg.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "NorvaneAppManager.h"
#include "QGlobalFunc.h"
#include "SchemeUrl.h"
#include "ZelSignalHelper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include "SpoofedDatagram.h"

using namespace ControllerTest;

namespace {

// Texts of every label of a dialog, for the modal answerer.
QString dialogText(QDialog* dialog)
{
    QStringList parts;
    // The search goes down the whole child tree and takes hidden labels too, so a match shows that
    // the dialog holds the text, not that the user sees it.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        parts << label->text();
    return parts.join(QLatin1Char('|'));
}

// Answers every modal dialog with OK and remembers their texts.
struct ModalLog {
    ModalLog()
    {
        // The answerer keeps a pointer to this object, which is why the destructor takes it away
        // again. It reads the answer anew for each dialog, so a test can change it between two
        // dialogs, as partnerLaunchBindsAndRetries does.
        ModalRunner::setAnswerer([this](QDialog* dialog) {
            texts << dialogText(dialog);
            return answer;
        });
    }
    ~ModalLog() { ModalRunner::clearAnswerer(); }
    bool shown(const QString& part) const
    {
        // Matches a part of the text in any dialog since this object was made, not only in the
        // latest one.
        for (const QString& t : texts)
            if (t.contains(part))
                return true;
        return false;
    }
    QStringList texts;
    // The result given to each dialog: 1 is QDialog::Accepted, 0 is QDialog::Rejected.
    int answer = 1;
};

} // namespace

// Drives one NorvaneAppManager through its slots, the simulated library's messages and real
// clicks, then checks windows, flags and the journal of library calls. All tests share this
// manager and the program's global settings, so a test puts back what it changes, or init and
// cleanup do it. Most tests begin with logInAndShowMain, which leaves the main window up and the
// journal empty; a test that opens a room closes it with endMeeting before it returns.
class TestAppManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startupReachesMainWindow();
    void quickMeetingOpensRoomAndReturns();
    void requestDuringAMeetingWaitsForItsEnd_data();
    void requestDuringAMeetingWaitsForItsEnd();
    void routesLibraryMessages_data();
    void routesLibraryMessages();
    void tokenExpiryDuringMeetingWaitsForTheEnd();
    void toastsByImageIdAndMeeting_data();
    void toastsByImageIdAndMeeting();
    void windowIds_data();
    void windowIds();
    void invitationWaitsForLoginAndUpgradeCheck();
    void invitationDuringMeetingIsRefused();
    void invitationWithoutNumberIsDropped();
    void spoofedInvitationJoinsNothing();
    void chatStartDataStartsOrJoins_data();
    void chatStartDataStartsOrJoins();
    void chatStartMasksLoginData();
    void partnerLaunchBindsAndRetries();
    void endNotices_data();
    void endNotices();
    void endWithoutLoginReturnsToLoginWindow();
    void accountSwitchLandsOnTheChosenPage();
    void endReportsLogsWhenConfigured();
    void feedbackButtons();

private:
    // Brings the shared manager to the state of a logged-in user with the main window up and an
    // empty journal.
    void logInAndShowMain();
    // The invitation poll is scheduled.
    bool pollsInvitation() const { return m_manager->m_pInviteTimer && m_manager->m_pInviteTimer->isActive(); }
    void waitForRoom();
    void endMeeting(int code);

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Owned by this class: initTestCase makes it, and destroyManager deletes it and sets the
    // pointer to null.
    NorvaneAppManager* m_manager = nullptr;
    // Exits asked for in the current test, counted by the hook of initTestCase; init sets it back
    // to 0.
    int m_exits = 0;
};

void TestAppManager::initTestCase()
{
    // The user data is set up before the manager and released after it, so the manager's whole
    // life falls within it.
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    // The hook counts an exit in place of ending the process: windowIds sends the id that quits
    // and must live on to check the count.
    ProcessExit::setHook([this](int) { ++m_exits; });
    freshState("demo", false);
    m_manager = new NorvaneAppManager(nullptr);
    QGlobalData::Instance().m_pAppManager = m_manager;
}

void TestAppManager::cleanupTestCase()
{
    // The manager goes first, while the exit hook and the user data are still in place for
    // whatever its end sets off.
    ManagerTest::destroyManager(m_manager);
    ProcessExit::setHook({});
    m_data.reset();
}

void TestAppManager::init()
{
    // Each test runs alone too: the windows exist once the start-up has run.
    if (!m_manager->m_pMainUiDlg && qstrcmp(QTest::currentTestFunction(), "startupReachesMainWindow") != 0) {
        // startupReachesMainWindow is left out because it checks the start-up itself and needs a
        // manager that has not run it. For other tests settle lets the automatic log-in finish, so
        // that none of its late answers falls into the test.
        m_manager->norvaneInitialize();
        QVERIFY(ZelSim::settle());
    }
    m_exits = 0;
    // These are static and outlive a test. If the upgrade flag stayed true,
    // invitationWaitsForLoginAndUpgradeCheck would find the check already done and the invitation
    // would join too early.
    NorvaneAppManager::s_bHandleUpgrade = false;
    NorvaneAppManager::s_qstrInviteMeetingID.clear();
    NorvaneAppManager::s_qstrInviteMeetingPwd.clear();
}

void TestAppManager::cleanup()
{
    // QtTest runs cleanup after a failed test too, so settings changed before the failure do not
    // reach the next one.
    ModalRunner::clearAnswerer();
    // A poll still running would join its meeting in the middle of a later test.
    if (m_manager->m_pInviteTimer)
        m_manager->m_pInviteTimer->stop();
    CGlobal::Instance().m_bFeedBackEnable = false;
    CGlobal::Instance().m_bShowToastInChat = false;
    CGlobal::Instance().SetExitMeetingAutoLogReport(false);
    // The prompt is made only when first needed, hence the null check.
    if (m_manager->m_pMeetingExperience)
        m_manager->m_pMeetingExperience->hide();
}

void TestAppManager::logInAndShowMain()
{
    if (!m_manager->m_pMainUiDlg)
        m_manager->norvaneInitialize();
    // The account is set to logged in first and the manager is told afterwards, since
    // on_dialogManage chooses what to show by the state it finds. The log-in itself is not played
    // through here.
    freshState("demo", true);
    ZelSim::settle();
    m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
    // Cleared last, so the call counts of a test hold only what the test itself caused.
    ZelSim::clearJournal();
}

void TestAppManager::waitForRoom()
{
    // The room opens from a later event, not within the click or message that asked for it. Once
    // it is there, settle lets the remaining work of the entry finish before a test counts calls.
    QTRY_VERIFY_WITH_TIMEOUT(room() != nullptr, TestWaits::kHangMs);
    QVERIFY(ZelSim::settle());
}

void TestAppManager::endMeeting(int code)
{
    // The QPointer turns null when the dialog is destroyed, which is what the wait below looks
    // for; a plain pointer would dangle. Without an open room the check leaves the helper before
    // the pointer is used.
    QPointer<MeetingRoomDialog> open = room();
    QVERIFY(open);
    open->on_ExitMeeting(code);
    QTRY_VERIFY_WITH_TIMEOUT(open.isNull(), TestWaits::kHangMs);
    QVERIFY(ZelSim::settle());
}

// The whole road of an ordinary start: the log-in window first, the automatic
// log-in of the saved account, then the main window with the user's name.
void TestAppManager::startupReachesMainWindow()
{
    // Cleared before the start-up, so the counts further down cover the whole way from the first
    // window to the main window.
    ZelSim::clearJournal();
    m_manager->norvaneInitialize();
    // No event has run since norvaneInitialize returned, so the log-in's answer is still to come
    // and the log-in window must be the one in front.
    QVERIFY(m_manager->m_pAppDlgBase->isVisible());
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    QCOMPARE(m_manager->m_pCurWidget, static_cast<QWidget*>(m_manager->m_pAppDlgBase));
    QVERIFY(m_manager->m_pAppDlgBase->startupDlg()->isVisible());
    // The automatic log-in passes 0; the expired session in routesLibraryMessages is told apart by
    // its 10.
    QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::ProcessLogin")), QVariantList{0});
    // The post-meeting prompt and form wait for a meeting's end.
    QVERIFY(!m_manager->m_pMeetingExperience && !m_manager->m_pExperienceInfo);

    QTRY_VERIFY_WITH_TIMEOUT(m_manager->m_pMainUiDlg->isVisible(), TestWaits::kHangMs);
    QVERIFY(ZelSim::settle());
    QVERIFY(!m_manager->m_pAppDlgBase->isVisible());
    QCOMPARE(m_manager->m_pCurWidget, static_cast<QWidget*>(m_manager->m_pMainUiDlg));
    // The log-in window's steps after the log-in ran once; the user
    // information it asks for answers again, so the manager asks twice.
    ZEL_COMPARE_CALLS("CZelAccountHelper::SetRefreshTokenEvents", 1);
    ZEL_COMPARE_CALLS("CZelSignalHelper::GetSysConfig2", 1);
    ZEL_COMPARE_CALLS("CZelAccountHelper::GetUserInfoV2", 1);
    ZEL_COMPARE_CALLS("CZelSignalHelper::GetSignalUserInfoByCustomerID", 2);
    MainUIMeetingStartWgt* start = m_manager->m_pMainUiDlg->getMainUiMeetingWgtPtr()->getMainUIMeetingStartWgtPtr();
    const QString room = QString::fromStdString(CZelSignalHelper::GetInstance()->GetUserRoomID());
    // An empty number would let the label check below pass without showing that a number had
    // arrived.
    QVERIFY(!room.isEmpty());
    QCOMPARE(start->meetingNoLabel()->text(), QStringLiteral("（会议号：%1）").arg(room));
}

void TestAppManager::quickMeetingOpensRoomAndReturns()
{
    logInAndShowMain();
    MainUIMeetingStartWgt* start = m_manager->m_pMainUiDlg->getMainUiMeetingWgtPtr()->getMainUIMeetingStartWgtPtr();
    // The name is typed into the field and the button is clicked, so the page's own handling of a
    // start is covered as well.
    start->nameEdit()->setText(QStringLiteral("演示用户"));
    QTest::mouseClick(start->startButton(), Qt::LeftButton);
    waitForRoom();
    ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 1);
    QVERIFY(m_manager->m_bInMeeting);
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    QVERIFY(!m_manager->m_pAppDlgBase->isVisible());

    // The user is logged in, so the end leads to the main window;
    // endWithoutLoginReturnsToLoginWindow covers the other way.
    endMeeting(MEETING_END_LEAVE);
    QVERIFY(!m_manager->m_bInMeeting);
    QVERIFY(m_manager->m_pMainUiDlg->isVisible());
    QVERIFY(!m_manager->m_pAppDlgBase->isVisible());
}

// A start or a join asked for while a meeting runs shows nothing and waits
// through a move into a breakout group (the media room is left, the meeting
// goes on); once that meeting has ended it goes out with the fields as they
// are then.
void TestAppManager::requestDuringAMeetingWaitsForItsEnd_data()
{
    QTest::addColumn<bool>("join");
    QTest::newRow("start") << false;
    QTest::newRow("join") << true;
}

void TestAppManager::requestDuringAMeetingWaitsForItsEnd()
{
    QFETCH(bool, join);
    logInAndShowMain();
    const QString call = join ? QStringLiteral("CZelSignalHelper::EnterMeetingReg")
                              : QStringLiteral("CZelSignalHelper::SponsorMeetingReg");
    // A silenced call is still counted but gets no answer, so no room opens and the request can be
    // examined after it has gone out.
    ZelSim::setSilent(call);
    MainUiMeetingWgt* home = m_manager->m_pMainUiDlg->getMainUiMeetingWgtPtr();
    MainUIMeetingStartWgt* start = home->getMainUIMeetingStartWgtPtr();
    MainUIMeetingJoinWgt* joinPage = home->getMainUIMeetingJoinWgtPtr();
    QLineEdit* name = join ? joinPage->nameEdit() : start->nameEdit();
    QPushButton* button = join ? joinPage->joinButton() : start->startButton();
    // A lambda, because the state is asked for again after each step; a stored value would go
    // stale.
    const auto pending = [&] { return join ? joinPage->isJoinPending() : start->IsStartPending(); };
    // Set by hand: the page only has to find a meeting running, and no room needs closing at the
    // end.
    m_manager->m_bInMeeting = true;
    name->setText(QStringLiteral("先名"));
    if (join)
        joinPage->numberBox()->setEditText(QStringLiteral("100000001"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(pending());
    // A waiting start leaves its button enabled. It is disabled only when the request has gone
    // out, as checked at the end.
    if (!join)
        QVERIFY(button->isEnabled());
    // Changed after the click, so the argument check at the end tells whether the name was read at
    // the click or at the sending.
    name->setText(QStringLiteral("后名"));

    emit QGlobalData::Instance().sigCanJoinMeeting();   // left for a breakout group
    QVERIFY(ZelSim::settle());
    QVERIFY(pending());
    QCOMPARE(ZelSim::callCount(call), 0);

    // The flag falls before the signal. The same signal with the flag still set, just above, had
    // to leave the request waiting.
    m_manager->m_bInMeeting = false;
    emit QGlobalData::Instance().sigCanJoinMeeting();
    QTRY_VERIFY(!pending());
    QVERIFY(ZelSim::settle());
    QCOMPARE(ZelSim::callCount(call), 1);
    if (!join)
        QVERIFY(!button->isEnabled());
    const QVariantList args = ZelSim::lastCall(call).args;
    // The join takes the meeting number first and the name second, the start takes the name first;
    // hence the two indexes.
    QCOMPARE(args.value(join ? 1 : 0).toString(), QStringLiteral("后名"));
}

// One row per message the manager handles, delivered through the listener.
void TestAppManager::routesLibraryMessages_data()
{
    QTest::addColumn<int>("msg");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("invite");
    QTest::addColumn<QString>("call");          // journal entry expected, "" none
    QTest::addColumn<QString>("toast");         // toast expected, "" none
    QTest::addColumn<QString>("modal");         // modal notice expected, "" none
    QTest::addColumn<bool>("inviteAfter");

    const QString none;
    QTest::newRow("2037 user info") << 2037 << true << false
                                    << QStringLiteral("CZelSignalHelper::GetSignalUserInfoByCustomerID") << none
                                    << none << false;
    QTest::newRow("2210 token fresh") << 2210 << true << false << QStringLiteral("CZelAccountHelper::GetUserInfoV2")
                                      << none << none << false;
    // The only row that moves the windows: the session is logged out, and the toast gives the
    // reason.
    QTest::newRow("2175 token expired") << 2175 << true << false << QStringLiteral("CZelAccountHelper::ProcessLogin")
                                        << QStringLiteral("账号信息已过期，请重新登录") << none << false;
    QTest::newRow("2193 wrong password") << 2193 << true << false << none << QStringLiteral("入会密码错误，请重试")
                                         << none << false;
    // A wrong password keeps the invitation flag, unlike a meeting that has not started, which
    // clears it in the two rows below.
    QTest::newRow("2193 wrong password, invitation")
        << 2193 << true << true << none << none << QStringLiteral("入会密码错误，请与邀请人确认") << true;
    QTest::newRow("2194 not started, invitation, no user")
        << 2194 << false << true << none << none << QStringLiteral("会议未开始，请与会议发起人确认") << false;
    // With a user logged in the invitation flag is cleared without a notice; the modal notice of
    // the row above appears only when no one is logged in.
    QTest::newRow("2194 not started, invitation, user") << 2194 << true << true << none << none << none << false;
    QTest::newRow("2194 not started, start page") << 2194 << true << false << none
                                                  << QStringLiteral("会议未开始，请与会议发起人确认") << none << false;
    QTest::newRow("2079 joined with user") << 2079 << true << false << none << none << none << false;
    QTest::newRow("2079 joined without account") << 2079 << false << false << none << none << none << false;
    QTest::newRow("2082 without record") << 2082 << true << false << none << none << none << false;
    QTest::newRow("unknown id") << 4242 << true << false << none << none << none << false;
}

void TestAppManager::routesLibraryMessages()
{
    QFETCH(int, msg);
    QFETCH(bool, loggedIn);
    QFETCH(bool, invite);
    QFETCH(QString, call);
    QFETCH(QString, toast);
    QFETCH(QString, modal);
    QFETCH(bool, inviteAfter);

    freshState("demo", loggedIn);
    // Brings up the window that fits the log-in state, since the rows share one manager and the
    // row before may have left the other window in front.
    m_manager->on_dialogManage(loggedIn ? APP_MSG_LOGIN_DONE : APP_MSG_LOGOUT, 0);
    // The home page opens on the meeting lists; the not-started toast
    // belongs to the start page.
    if (msg == 2194 && loggedIn && !invite)
        m_manager->m_pMainUiDlg->getMainUiMeetingWgtPtr()->mySlotWhichItemSelect(2);
    ZelSim::clearJournal();
    // Set after the windows have been moved and just before the message, so the handler meets
    // exactly the row's value.
    CGlobal::Instance().m_bIsInvite = invite;
    ModalLog modals;
    // Toast texts from earlier rows may still be in the list, so a row looks for one more than
    // before, not for the mere presence of the text.
    const QStringList toastsBefore = toastTexts();
    LogCapture log;

    ZelSim::post(msg, 0, 0);
    QVERIFY(ZelSim::settle());

    if (msg == 2079)
        QCOMPARE(m_manager->m_pAppDlgBase->isVisible(), false);
    QCOMPARE(log.contains(QStringLiteral("WM_DEVICE_CHANGE without device record")), msg == 2082);

    // At least once rather than exactly once, since one step can lead to a repeated call: the
    // start-up asks for the user information twice.
    if (!call.isEmpty())
        QVERIFY2(ZelSim::callCount(call) >= 1, qPrintable(call));
    if (msg == 2175) {
        // The argument 10 goes with the log-out of an expired session; the automatic log-in of the
        // start-up uses 0.
        QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::ProcessLogin")), QVariantList{10});
        ZEL_COMPARE_CALLS("CGlobal::saveLoginDatas", 1);
    }
    if (!toast.isEmpty())
        QTRY_VERIFY(toastCount(toast) > toastsBefore.count(toast));
    // A row without a modal text demands that no dialog came up at all, not just that a certain
    // text is missing.
    if (modal.isEmpty())
        QVERIFY2(modals.texts.isEmpty(), qPrintable(modals.texts.join(QLatin1Char(';'))));
    else
        QVERIFY2(modals.shown(modal), qPrintable(modals.texts.join(QLatin1Char(';'))));
    QCOMPARE(CGlobal::Instance().m_bIsInvite, inviteAfter);
    // A message never moves the windows of a logged-in user, but for the
    // expired session: it is logged out, and the library's 2027 brings back
    // the log-in window.
    if (msg == 2175) {
        QTRY_VERIFY(m_manager->m_pAppDlgBase->isVisible());
        QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    } else if (loggedIn) {
        QVERIFY(m_manager->m_pMainUiDlg->isVisible());
    }
}

void TestAppManager::tokenExpiryDuringMeetingWaitsForTheEnd()
{
    logInAndShowMain();
    m_manager->m_bInMeeting = true;
    ModalLog modals;
    ZelSim::post(2175, 0, 0);
    QVERIFY(ZelSim::settle());
    // During a meeting the expiry is only noted in this flag: no log-out call goes out and no
    // dialog interrupts the meeting.
    QVERIFY(controller()->m_bLogoutAfterMeeting);
    ZEL_COMPARE_CALLS("CZelAccountHelper::ProcessLogin", 0);
    QVERIFY(modals.texts.isEmpty());
    // No meeting end runs here to use up the flag. Left set, it would log the user out at the end
    // of a later test's meeting.
    controller()->m_bLogoutAfterMeeting = false;
    m_manager->m_bInMeeting = false;
}

void TestAppManager::toastsByImageIdAndMeeting_data()
{
    QTest::addColumn<int>("imageId");
    QTest::addColumn<bool>("inMeeting");
    QTest::addColumn<bool>("shown");
    QTest::newRow("image 0") << 0 << false << true;
    QTest::newRow("image 1") << 1 << false << true;
    QTest::newRow("image 2") << 2 << false << false;
    // Image 2 is the only one tried in both states: it is dropped outside a meeting and shown
    // inside one.
    QTest::newRow("image 2 in meeting") << 2 << true << true;
}

void TestAppManager::toastsByImageIdAndMeeting()
{
    QFETCH(int, imageId);
    QFETCH(bool, inMeeting);
    QFETCH(bool, shown);
    m_manager->m_bInMeeting = inMeeting;
    // The text differs per row, as the flag is added as 0 or 1: image 2 gives endings 20 and 21. A
    // toast left by an earlier row can therefore not satisfy the check.
    const QString text = QStringLiteral("提示文字%1%2").arg(imageId).arg(inMeeting);
    ZelSim::toast(text, 1000, imageId);
    QVERIFY(ZelSim::settle());
    QCOMPARE(toastCount(text) > 0, shown);
    m_manager->m_bInMeeting = false;
}

void TestAppManager::windowIds_data()
{
    QTest::addColumn<int>("id");
    // Runs from two ids below the known range of 65537 to 65560 to two above it, so both edges are
    // tested from either side.
    for (int id = 65535; id <= 65562; ++id)
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

// Every id but the screen-share page's relay of a join (65546) clears the
// in-meeting flag; 65537 quits, 65550 shows the main window, 65539 logs out
// to the log-in window, ids outside the range are dropped with a log line,
// the rest change nothing.
void TestAppManager::windowIds()
{
    QFETCH(int, id);
    logInAndShowMain();
    // Dimmed on purpose: the last check can then tell the reset before a log-out from ids that
    // leave the window alone.
    m_manager->m_pMainUiDlg->showGray();
    m_manager->m_bInMeeting = true;
    LogCapture log;

    m_manager->on_dialogManage(id, 1);

    const bool known = id >= 65537 && id <= 65560;
    // An unknown id clears the flag as well: 65535 is logged and dropped, yet the manager no
    // longer counts as in a meeting.
    QCOMPARE(m_manager->m_bInMeeting, id == 65546);
    QCOMPARE(m_exits, id == 65537 ? 1 : 0);
    QCOMPARE(log.contains(QStringLiteral("unknown window id")), !known);
    const bool loggedOut = id == 65539;
    QCOMPARE(m_manager->m_pMainUiDlg->isVisible(), !loggedOut);
    QCOMPARE(m_manager->m_pAppDlgBase->isVisible(), loggedOut);
    QCOMPARE(m_manager->m_pCurWidget,
             loggedOut ? static_cast<QWidget*>(m_manager->m_pAppDlgBase) : m_manager->m_pMainUiDlg);
    // Only the log-out resets the stored version of the system configuration, and does so once.
    ZEL_COMPARE_CALLS("CGlobal::SetSignalSysCfgLastVersion", loggedOut ? 1 : 0);
    // The reset before a log-out takes the dimming away.
    QCOMPARE(m_manager->m_pMainUiDlg->isGrayShown(), !loggedOut);
    // Takes the dimming off for the ids that left it on, as the next test uses the same window.
    m_manager->m_pMainUiDlg->hideGray();
}

// The invitation polls once a second until someone is logged in and the
// upgrade check is done, then joins once.
void TestAppManager::invitationWaitsForLoginAndUpgradeCheck()
{
    freshState("demo", false);
    m_manager->on_dialogManage(APP_MSG_LOGOUT, 0);
    ZelSim::clearJournal();
    NorvaneAppManager::s_qstrInviteMeetingID = QStringLiteral("100000001");
    // Asked twice in a row to show that the second request adds no second join; the count of 1
    // near the end covers both.
    m_manager->OnInvite(NorvaneAppManager::s_qstrInviteMeetingID, QString());
    m_manager->OnInvite(NorvaneAppManager::s_qstrInviteMeetingID, QString());   // a second, quick one
    QVERIFY(CGlobal::Instance().m_bIsInvite);
    QVERIFY(m_manager->m_pAppDlgBase->isVisible());
    QVERIFY(pollsInvitation());
    // The poll's slot is called directly, so the test need not wait a second for the timer.
    m_manager->slotTimerInviteJoinMeeting();   // a poll while no one is logged in
    ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
    QVERIFY(pollsInvitation());

    // With the request silenced the log-in can finish while the upgrade check stays open, which
    // leaves the check as the only thing holding the invitation back.
    ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));   // the check stays open
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    m_manager->slotTimerInviteJoinMeeting();   // a poll while the check is open
    ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
    QVERIFY(pollsInvitation());

    // A check that ends in an error counts as done too, so a failed check does not keep the
    // invitation waiting.
    emit SDKSignal::Get()->sigCheckUpdateError();   // the check ends
    QVERIFY(NorvaneAppManager::s_bHandleUpgrade);
    // From here the timer itself brings the join; no poll is called by hand any more.
    QTRY_COMPARE_WITH_TIMEOUT(ZelSim::callCount(QStringLiteral("CZelSignalHelper::EnterMeetingReg")), 1, TestWaits::kHangMs);
    const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
    QCOMPARE(args.value(0).toString(), QStringLiteral("100000001"));
    // The name is the one used for joining meetings or, where that is empty, a fixed text for a
    // computer user.
    QCOMPARE(args.value(1).toString(), QGlobalFunc::GetJoinMeetingName().isEmpty()
                                           ? QStringLiteral("电脑用户")
                                           : QGlobalFunc::GetJoinMeetingName());
    waitForRoom();
    // Joined: the poll has stopped, so nothing joins again.
    QVERIFY(!pollsInvitation());
    ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
    endMeeting(MEETING_END_LEAVE);
}

void TestAppManager::invitationDuringMeetingIsRefused()
{
    logInAndShowMain();
    m_manager->m_bInMeeting = true;
    // The upgrade check is marked as done and a user is logged in, so only the running meeting can
    // be the reason for the refusal.
    NorvaneAppManager::s_bHandleUpgrade = true;
    NorvaneAppManager::s_qstrInviteMeetingID = QStringLiteral("100000001");
    CGlobal::Instance().m_bIsInvite = false;
    m_manager->OnInvite(NorvaneAppManager::s_qstrInviteMeetingID, QString());
    QVERIFY(boxShows(0, QStringLiteral("已在会议中，不能加入其它会议或重复进会！")));
    QVERIFY(!CGlobal::Instance().m_bIsInvite);
    QVERIFY(!pollsInvitation());
    ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
    // The next text is the beginning of this one, so a box left open could be taken for the answer
    // to the partner start.
    hideBox();

    // A partner start is refused during a meeting as well, and no bind request goes out.
    m_manager->slotLCStartApp();
    QVERIFY(boxShows(0, QStringLiteral("已在会议中")));
    ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithThirdBind", 0);
    hideBox();
    m_manager->m_bInMeeting = false;
}

void TestAppManager::invitationWithoutNumberIsDropped()
{
    logInAndShowMain();
    // With a user logged in and the check done, nothing but the missing number can stop this
    // invitation.
    NorvaneAppManager::s_bHandleUpgrade = true;
    LogCapture log;
    m_manager->OnInvite(QString(), QStringLiteral("pw-secret-1"));
    QVERIFY(log.contains(QStringLiteral("without meeting number")));
    // The password of an invitation never reaches the log.
    QVERIFY(log.contains(QStringLiteral("qstrMeetingPwd:")));
    // The check above makes sure the line with the password field was written; without it this
    // loop would also pass on a log that never mentions the invitation.
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(QStringLiteral("pw-secret-1")), qPrintable(line));
    QVERIFY(!CGlobal::Instance().m_bIsInvite);
    QVERIFY(!pollsInvitation());
    ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 0);
}

// Another local user sends an invitation as a datagram that seems to come
// from 127.0.0.1 to the ports the channel once listened on: no meeting is
// joined. The own user's later instance, after it, is heard.
void TestAppManager::spoofedInvitationJoinsNothing()
{
    logInAndShowMain();
    // The check counts as done, so an invitation that gets through would join straight away and
    // not sit in the poll unnoticed.
    NorvaneAppManager::s_bHandleUpgrade = true;
    IPCThread channel;
    // Asked before CreateServer: no other instance may be listening, or the later one would talk
    // to that and not to this channel.
    QVERIFY(!channel.isServerRun());
    channel.CreateServer();
    connect(&channel, &IPCThread::sigInvite, m_manager, &NorvaneAppManager::OnInvite);
    // Sent ahead of the real invitation and with another number. Had one of them been heard, the
    // number or the count of joins below would give it away.
    for (const quint16 port : {quint16(12234), quint16(33221)})
        QVERIFY(SpoofedDatagram::send(
            port, SchemeUrl::buildLumoInvite(QStringLiteral("333333333"), QStringLiteral("x")).toUtf8()));
    IPCThread later;
    // The second instance finds the first one running and hands its invitation over to it.
    QVERIFY(later.isServerRun());
    QVERIFY(later.SendData(SchemeUrl::buildLumoInvite(QStringLiteral("100000001"), QString()).toUtf8()) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(ZelSim::callCount(QStringLiteral("CZelSignalHelper::EnterMeetingReg")) > 0,
                             TestWaits::kHangMs);
    waitForRoom();
    const QVariantList args = lastArgs(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
    // The number shows which invitation was joined, and the count of 1 shows that it was the only
    // one.
    QCOMPARE(args.value(0).toString(), QStringLiteral("100000001"));
    ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
    endMeeting(MEETING_END_LEAVE);
}

void TestAppManager::chatStartDataStartsOrJoins_data()
{
    QTest::addColumn<int>("startType");
    QTest::addColumn<QString>("call");
    QTest::newRow("start") << 1 << QStringLiteral("CZelSignalHelper::SponsorMeetingReg");
    QTest::newRow("join") << 2 << QStringLiteral("CZelSignalHelper::EnterMeetingReg");
}

// 2048 of a chat start starts or joins the chat's meeting once; a second
// 2048 while the room is open does nothing.
void TestAppManager::chatStartDataStartsOrJoins()
{
    QFETCH(int, startType);
    QFETCH(QString, call);
    logInAndShowMain();
    CGlobal& settings = CGlobal::Instance();
    settings.m_strChatRoomID = "100000001";
    settings.m_strChatRoomPwd.clear();
    LogCapture log;
    // Set after logInAndShowMain, so that the log-in above still runs as in an ordinary start.
    CGlobal::m_startType = startType;
    ZelSim::post(2048, 0, 0);
    waitForRoom();
    QCOMPARE(ZelSim::callCount(call), 1);
    // Only the join carries the chat's number and a name, here the account's nickname; the start
    // has no such argument to compare.
    if (startType == 2) {
        const QVariantList args = lastArgs(call);
        QCOMPARE(args.value(0).toString(), QStringLiteral("100000001"));
        QCOMPARE(args.value(1).toString(), QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName()));
    }
    ZelSim::post(2048, 0, 0);
    QVERIFY(ZelSim::settle());
    QCOMPARE(ZelSim::callCount(call), 1);
    // Static, so it would turn the log-ins of later tests into chat starts.
    CGlobal::m_startType = 0;
    endMeeting(MEETING_END_LEAVE);
    settings.m_strChatRoomID.clear();
}

// A chat start: both windows hidden at the end, the log-in data handed over
// and never written to the log.
void TestAppManager::chatStartMasksLoginData()
{
    freshState("demo", false);
    const std::string secret = "chat-token-7f3a9c";
    // Saved before the journal is cleared, because saving is itself a journalled call and does not
    // belong to the start-up under test.
    CGlobal::Instance().saveLoginDatas(secret);
    ZelSim::clearJournal();
    CGlobal::m_startType = 1;
    LogCapture log;
    // A second manager, since the shared one has already been through its start-up and the start
    // type matters during that.
    auto* second = new NorvaneAppManager(nullptr);
    second->norvaneInitialize();
    CGlobal::m_startType = 0;
    QVERIFY(!second->m_pMainUiDlg->isVisible());
    QVERIFY(!second->m_pAppDlgBase->isVisible());
    // The main window is the current one although it is hidden; being current does not mean being
    // visible here.
    QCOMPARE(second->m_pCurWidget, static_cast<QWidget*>(second->m_pMainUiDlg));
    ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithDatas", 1);
    QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::SetLoginWithDatasNotFreshToken")), QVariantList{true});
    // Shows that the hand-over was logged at all. Only then does the search for the secret in each
    // line mean something.
    QVERIFY(log.contains(QStringLiteral("LoginWithDatas:")));
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(QString::fromStdString(secret)), qPrintable(line));
    // Deleted before settle, so that events still queued run out here and not in the next test.
    delete second;
    QVERIFY(ZelSim::settle());
    CGlobal::Instance().saveLoginDatas(std::string());
}

// The partner log-in uses the partner identity; its failure offers a retry.
void TestAppManager::partnerLaunchBindsAndRetries()
{
    logInAndShowMain();
    freshState("demo", false);
    CGlobal& settings = CGlobal::Instance();
    m_manager->on_dialogManage(APP_MSG_LOGOUT, 0);
    // An empty platform ID does not hold the bind back: it goes out with an empty first argument,
    // as the list below expects.
    settings.m_qstrThirdPlatformID.clear();
    settings.m_qstrThirdUserID = QStringLiteral("u-1");
    settings.m_qstrCompanyCode = QStringLiteral("c-1");
    ModalLog modals;
    // Answered with OK, the retry would send a second bind at once, and the count of 1 after the
    // first failure could not hold.
    modals.answer = 0;   // cancel the retry
    m_manager->slotLCStartApp();
    QVERIFY(ZelSim::settle());
    QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::LoginWithThirdBind")),
             (QVariantList{QString(), QStringLiteral("u-1"), QStringLiteral("c-1")}));
    QVERIFY(modals.shown(QStringLiteral("绑定账号失败，请重试")));
    ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithThirdBind", 1);

    // With the retry the bind is asked again.
    settings.m_qstrThirdPlatformID = QStringLiteral("p-1");
    modals.answer = 1;
    // The same notice, now answered with OK, leads to the second bind. It carries the platform ID
    // set just above, so the settings are read anew for each try, and this time it succeeds.
    ZelSim::post(2033, 0, 0);
    QVERIFY(ZelSim::settle());
    ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithThirdBind", 2);
    QCOMPARE(lastArgs(QStringLiteral("CZelAccountHelper::LoginWithThirdBind")).value(0).toString(),
             QStringLiteral("p-1"));
    // The bind succeeded: the log-in window hands over to the main window.
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    QVERIFY(m_manager->m_pMainUiDlg->isVisible());
    QVERIFY(!m_manager->m_pAppDlgBase->isVisible());
    // These identities live in the global settings and would otherwise stay for the tests that
    // follow.
    settings.m_qstrThirdPlatformID.clear();
    settings.m_qstrThirdUserID.clear();
    settings.m_qstrCompanyCode.clear();
}

void TestAppManager::endNotices_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("box");     // text of the shared box, "" none
    QTest::addColumn<QString>("toast");   // "" none
    QTest::addColumn<QString>("modal");   // "" none
    const QString none;
    const QString text = QStringLiteral("主持人已结束会议");
    // Leaving by oneself shows nothing, even though the row passes a text; whether a notice
    // appears depends on the code first and on the text second.
    QTest::newRow("65561 left") << 65561 << text << none << none << none;
    QTest::newRow("65562 host ended") << 65562 << text << text << none << none;
    // The code would show the box, but there is no text to put in it, so no empty box may appear.
    QTest::newRow("65562 empty") << 65562 << QString() << none << none << none;
    QTest::newRow("65563 removed") << 65563 << text << text << none << none;
    // The network notice brings its own text and does not depend on the message, which is empty
    // here.
    QTest::newRow("65564 network") << 65564 << QString() << none << none << QStringLiteral("网络异常，请检查网络");
    QTest::newRow("65565 initiator") << 65565 << text << text << none << none;
    // The end of a screen share uses a passing toast, not the box that has to be confirmed.
    QTest::newRow("65566 share code") << 65566 << QStringLiteral("投屏已结束") << none << QStringLiteral("投屏已结束")
                                      << none;
    QTest::newRow("65566 empty") << 65566 << QString() << none << none << none;
    QTest::newRow("65567 already ended") << 65567 << text << text << none << none;
    // Lies beyond the range of end codes: no notice, but the return to the main window is the
    // same.
    QTest::newRow("outside") << 70000 << text << none << none << none;
}

// The end of a meeting of a logged-in user: the notice of its code, the main
// window back, the defaults reloaded and the feedback window on top.
void TestAppManager::endNotices()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, box);
    QFETCH(QString, toast);
    QFETCH(QString, modal);
    logInAndShowMain();
    // Puts the manager into a meeting without opening a room; the main window hides as in a real
    // one.
    m_manager->OnMeetingStarted();
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    // Lets the feedback prompt appear at the end; cleanup turns it off again.
    CGlobal::Instance().m_bFeedBackEnable = true;
    // Several rows share one text, so a box left from the row before would pass for this row's
    // notice.
    hideBox();
    ModalLog modals;
    const int toastsBefore = toast.isEmpty() ? 0 : toastCount(toast);

    // Sent as the signal rather than by calling the slot, so the connection to the manager is
    // covered too.
    emit QGlobalData::Instance().sigShowMainWidget(code, message);

    if (box.isEmpty()) {
        QVERIFY(!boxShows(0));
    } else {
        QVERIFY(boxShows(0, box));
        auto* ok = QDlgMessageBox::s_pInst->findChild<QPushButton*>(QStringLiteral("pushButtonOK"));
        QVERIFY(ok);
        // The box is shared by many notices, so its button caption is checked as well: this one
        // only has something to acknowledge.
        QCOMPARE(ok->text(), QStringLiteral("我知道了"));
    }
    if (!toast.isEmpty())
        QTRY_VERIFY(toastCount(toast) > toastsBefore);
    if (modal.isEmpty())
        QVERIFY(modals.texts.isEmpty());
    else
        QVERIFY(modals.shown(modal));
    QVERIFY(!m_manager->m_pMainUiDlg->isGrayShown());
    QVERIFY(m_manager->m_pMainUiDlg->isVisible());
    QVERIFY(!m_manager->m_pAppDlgBase->isVisible());
    QVERIFY(m_manager->m_pMeetingExperience->isVisible());
    ZEL_COMPARE_CALLS("CGlobal::LoadLocalMeetingMute", 1);
    ZEL_COMPARE_CALLS("CGlobal::LoadLocalMeetingShareDesktop", 1);
    // With the automatic log report off the upload address is reset at the end;
    // endReportsLogsWhenConfigured shows the opposite.
    ZEL_COMPARE_CALLS("CZelLogReportHelper::ResetUploadLogURL", 1);
    hideBox();
}

void TestAppManager::endWithoutLoginReturnsToLoginWindow()
{
    logInAndShowMain();
    freshState("demo", false);
    m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);   // as after a join without account
    m_manager->OnMeetingStarted();
    QVERIFY(m_manager->m_bInMeeting);
    // The same code shows a box when it has a text; the empty one keeps this test to the windows.
    m_manager->slotEndMeeting(MEETING_END_HOST_ENDED, QString());
    QVERIFY(!m_manager->m_bInMeeting);
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    QVERIFY(m_manager->m_pAppDlgBase->isVisible());
    QCOMPARE(m_manager->m_pCurWidget, static_cast<QWidget*>(m_manager->m_pAppDlgBase));
    QVERIFY(m_manager->m_pMeetingExperience->isHidden());   // feedback is off
}

// Accepting the switch to an enterprise account from the main window logs
// out; the library's log-out message then brings the log-in window forward
// on the page the switch chose, not on the start page.
void TestAppManager::accountSwitchLandsOnTheChosenPage()
{
    logInAndShowMain();
    // The call returns 1 while the question is still open: the switch is decided in the box, not
    // by the return value.
    QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("200000001"), true, true, nullptr), 1);
    QDlgMessageBox* box = QDlgMessageBox::s_pInst;
    QVERIFY(box && box->isVisible());
    // The box is one shared instance, so the tag tells that it is this question and not an older
    // notice.
    QCOMPARE(box->m_iMsgTag, int(MsgDlgBox_SwitchNetAccount));
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    QVERIFY(ZelSim::settle());
    // The click only starts the log-out; the log-in window follows from the library's message,
    // which arrives through the event loop.
    QTRY_VERIFY(m_manager->m_pAppDlgBase->isVisible());
    QVERIFY(ZelSim::settle());
    QVERIFY(!CZelAccountHelper::GetInstance()->IsUserLogon());
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    AppDlgBase* logIn = m_manager->m_pAppDlgBase;
    QVERIFY(logIn->isVisible());
    QVERIFY(logIn->enterpriseDlg()->isVisible());
    QVERIFY(!logIn->startupDlg()->isVisible());
    // Changing the account goes through a log-out, not through the end of the program.
    QCOMPARE(m_exits, 0);
}

void TestAppManager::endReportsLogsWhenConfigured()
{
    logInAndShowMain();
    CGlobal::Instance().SetExitMeetingAutoLogReport(true);
    // Gives the report a meeting to belong to; it is cleared at the end of the test.
    CGlobal::Instance().m_strRoomID = "100000001";
    QSignalSpy upload(&QGlobalData::Instance(), &QGlobalData::sigThreadUploadLog);
    // The slot is called directly without a meeting before it, as only the reporting at the end
    // matters here.
    m_manager->slotEndMeeting(MEETING_END_LEAVE, QString());
    ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 1);
    ZEL_COMPARE_CALLS("CZelLogReportHelper::ReportMeetingLog", 1);
    // With the report on the address is not reset: it has just been fetched and goes out with the
    // upload signal.
    ZEL_COMPARE_CALLS("CZelLogReportHelper::ResetUploadLogURL", 0);
    QCOMPARE(upload.count(), 1);
    QVERIFY(!upload.first().value(0).toString().isEmpty());
    QCOMPARE(upload.first().value(1).toBool(), false);
    CGlobal::Instance().m_strRoomID.clear();
}

void TestAppManager::feedbackButtons()
{
    logInAndShowMain();
    ZelSim::clearJournal();
    // Uses the accessor, since m_pMeetingExperience may still be null when this test runs alone;
    // afterwards the member can be used directly.
    m_manager->meetingExperience()->show();
    QTest::mouseClick(m_manager->m_pMeetingExperience->goodButton(), Qt::LeftButton);
    ZEL_COMPARE_CALLS("CZelLogReportHelper::ReportGood", 1);
    QVERIFY(m_manager->m_pMeetingExperience->isHidden());
    // Good feedback closes the prompt and asks nothing further: the form for details has not even
    // been made yet.
    QVERIFY(!m_manager->m_pExperienceInfo);

    m_manager->m_pMeetingExperience->show();
    QTest::mouseClick(m_manager->m_pMeetingExperience->badButton(), Qt::LeftButton);
    // Still 1 from the first click: the bad button opens the form and does not report anything as
    // good.
    ZEL_COMPARE_CALLS("CZelLogReportHelper::ReportGood", 1);
    QVERIFY(m_manager->m_pMeetingExperience->isHidden());
    QVERIFY(m_manager->m_pExperienceInfo->isVisible());
    // Hidden by hand, because cleanup puts away only the prompt and not this form.
    m_manager->m_pExperienceInfo->hide();
}

ZEL_TEST_MAIN(TestAppManager)
#include "tst_appmanager.moc"
