// Sharing the screen to a large-screen terminal through the whole program:
// the main window's "屏幕共享" page enters the terminal's meeting by its code
// and the terminal shows the screen; a code typed during a meeting waits
// for that meeting's end, not for a move into a breakout group; the page's
// relay of a join leaves the meeting marked as running; an unknown code
// gets the library's notice and leaves the next meeting an ordinary one.
#include "ManagerTestSupport.h"

#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUIScreenShareWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/SelectButton.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QMyGlobalApplication.h"
#include "ShareManager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalSpy>

using namespace ControllerTest;

namespace {

const char* kScenario = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [
    { "number": "300000001", "topic": "投屏会话", "owner": "u10009", "started": true, "shareCode": "Ab12C3",
      "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 },
                     { "userId": "t1", "nickname": "会议室大屏", "terminal": true } ] },
    { "number": "300000002", "topic": "二号投屏", "owner": "u10009", "started": true, "shareCode": "Cd34E5",
      "attendees": [ { "userId": "t2", "nickname": "二号大屏", "terminal": true } ] }
  ]
})";

// The terminal of the share-code room as the service sees it.
ZelSim::Member terminal()
{
    for (const ZelSim::Member& m : ZelSim::meeting().members)
        if (m.terminal)
            return m;
    return ZelSim::Member{};
}

QStringList enteredCodes()
{
    QStringList out;
    for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode")))
        out << call.args.value(0).toString();
    return out;
}

} // namespace

class TestAppManagerShareCode : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void codeSharesTheScreenToTheTerminal();
    void codeShareShowsItsBarsAndEndsFromTheToolbar();
    void codeTypedInAMeetingWaitsForItsEnd();
    void relayedJoinKeepsTheMeetingRunning();
    void unknownCodeIsAnnounced();
    void refusedCodeLeavesTheNextMeetingAlone();
    void terminalLeavingEndsNothing();
    void captureThatCannotStartEndsTheMeeting();

private:
    MainUiDlg* mainWindow() const { return m_manager->m_pMainUiDlg; }
    MainUiMeetingWgt* home() const { return mainWindow()->getMainUiMeetingWgtPtr(); }
    MainUIScreenShareWgt* sharePage() const { return home()->getScreenShareWgt(); }
    // The main window shows the share page, as after the user's click on
    // its item.
    void openSharePage();
    void typeAndStart(const QString& qstrCode);
    // A quick meeting started from the main window's start button.
    void startMeeting();
    void waitForShareCodeRoom(const char* number = "300000001");

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    NorvaneAppManager* m_manager = nullptr;
    int m_exitWatchdogMs = 0;
    int m_lockMs = 0;
};

void TestAppManagerShareCode::initTestCase()
{
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    ProcessExit::setHook([](int) {});
    m_exitWatchdogMs = std::exchange(MeetingRoomDialog::s_iRtcExitWatchdogMs, 50);
    m_lockMs = std::exchange(MainUIScreenShareWgt::s_iControlsLockMs, 50);
    freshState("demo", false);
    QVERIFY(ZelSim::loadScenario(kScenario));
    m_manager = new NorvaneAppManager(nullptr);
    QGlobalData::Instance().m_pAppManager = m_manager;
    m_manager->norvaneInitialize();
    QVERIFY(ZelSim::settle());
}

void TestAppManagerShareCode::cleanupTestCase()
{
    ManagerTest::destroyManager(m_manager);
    MeetingRoomDialog::s_iRtcExitWatchdogMs = m_exitWatchdogMs;
    MainUIScreenShareWgt::s_iControlsLockMs = m_lockMs;
    ProcessExit::setHook({});
    m_data.reset();
}

void TestAppManagerShareCode::init()
{
    freshState("demo", false);
    QVERIFY(ZelSim::loadScenario(kScenario));
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
    QVERIFY(mainWindow()->isVisible());
    clearToasts();
    ZelSim::clearJournal();
}

void TestAppManagerShareCode::cleanup()
{
    if (MeetingRoomDialog* r = room())
        r->on_ExitMeeting(MEETING_END_LEAVE);
    QTRY_VERIFY_WITH_TIMEOUT(!room(), 60000);
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(!sharePage()->isPending());
    QTRY_VERIFY(sharePage()->startButton()->isEnabled());
    QVERIFY(!m_manager->m_bInMeeting);
}

void TestAppManagerShareCode::openSharePage()
{
    mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), TestWaits::kHangMs));
    QTest::mouseClick(home()->itemButton(1), Qt::LeftButton);
    QTest::mouseClick(home()->itemButton(4), Qt::LeftButton);
    QTRY_VERIFY(sharePage()->isVisible());
    QVERIFY(sharePage()->codeEdit()->text().isEmpty());
}

void TestAppManagerShareCode::typeAndStart(const QString& qstrCode)
{
    sharePage()->codeEdit()->setFocus();
    QTest::keyClicks(sharePage()->codeEdit(), qstrCode);
    QCOMPARE(sharePage()->codeEdit()->text(), qstrCode);
    QTest::mouseClick(sharePage()->startButton(), Qt::LeftButton);
}

void TestAppManagerShareCode::startMeeting()
{
    MainUIMeetingStartWgt* start = home()->getMainUIMeetingStartWgtPtr();
    QTest::mouseClick(home()->itemButton(2), Qt::LeftButton);
    start->nameEdit()->setText(QStringLiteral("演示用户"));
    QuickRoomInit quick;
    QTest::mouseClick(start->startButton(), Qt::LeftButton);
    QVERIFY(waitForRoomReady());
    QVERIFY(m_manager->m_bInMeeting);
    ZelSim::clearJournal();
}

void TestAppManagerShareCode::waitForShareCodeRoom(const char* number)
{
    QTRY_VERIFY_WITH_TIMEOUT(room(), 60000);
    QVERIFY(m_manager->m_bInMeeting);
    QCOMPARE(ZelSim::meeting().number, std::string(number));
    // The room asks for the screen once the media room is entered, and the
    // terminal shows it.
    QTRY_COMPARE_WITH_TIMEOUT(terminal().showsShareOf, std::string("u10001"), 60000);
    QVERIFY(QGlobalData::Instance().IsSelfShare());
}

void TestAppManagerShareCode::codeSharesTheScreenToTheTerminal()
{
    openSharePage();
    typeAndStart(QStringLiteral("Ab12C3"));
    QCOMPARE(enteredCodes(), QStringList{QStringLiteral("Ab12C3")});
    QVERIFY(!sharePage()->startButton()->isEnabled());
    waitForShareCodeRoom();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!mainWindow()->isVisible());
    // The hidden voice choice is off: the room keeps the microphone closed.
    QVERIFY(!room()->form()->toolbarWidget->isMicOn());
}

// The terminal's grant starts the capture of the main screen; the tip bar
// shows the share, a click on it brings the share toolbar, whose end button
// ends the share and with it the meeting entered for it.
void TestAppManagerShareCode::codeShareShowsItsBarsAndEndsFromTheToolbar()
{
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    // (The other terminal's room: the one just left would take this join for a late answer.)
    openSharePage();
    typeAndStart(QStringLiteral("Cd34E5"));
    waitForShareCodeRoom("300000002");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 60000);
    const QList<ZelSim::Call> starts = ZelSim::calls(QStringLiteral("CZelRTCHelper::StartDisplayShare"));
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.first().args.value(0).toInt(), 0);
    QCOMPARE(tip->shareText(), QStringLiteral("您当前正在共享"));
    QVERIFY(!bar->isVisible());

    // The room takes the share button once the entry by code is through.
    QTRY_VERIFY(!QGlobalData::Instance().m_bJoinByShareCode);
    QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->endShareText(), QStringLiteral("结束共享"));
    QSignalSpy ends(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnEndShare).center());
    DlgLumoMsgBox* ask = DlgLumoMsgBox::NonblockTip();
    QVERIFY(ask);
    QTest::mouseClick(ask->okButton(), Qt::LeftButton);
    QTRY_COMPARE(ends.count(), 1);
    QCOMPARE(ends.first().value(0).toInt(), 65566);
    QTRY_VERIFY_WITH_TIMEOUT(!room(), 60000);
    QVERIFY(!tip->isVisible());
    QVERIFY(!bar->isVisible());
    QTRY_VERIFY(terminal().showsShareOf.empty());
    ZEL_COMPARE_CALLS("CZelRTCHelper::StopDisplayShare", 1);
}

// The code of the click waits through a move into a breakout group (its
// media room is left and entered again) and goes out when the meeting ends,
// also after the field was cleared and something else typed.
void TestAppManagerShareCode::codeTypedInAMeetingWaitsForItsEnd()
{
    startMeeting();
    if (QTest::currentTestFailed())
        return;
    QPointer<MeetingRoomDialog> first = room();
    openSharePage();
    typeAndStart(QStringLiteral("Ab12C3"));
    QVERIFY(sharePage()->isPending());
    QVERIFY(enteredCodes().isEmpty());
    QTRY_VERIFY(sharePage()->startButton()->isEnabled());
    openSharePage();   // chosen again: the field is cleared
    QTest::keyClicks(sharePage()->codeEdit(), QStringLiteral("zz9"));

    ZelSim::exitRtcBeforeJoinGroup("grp-1", "第一组");
    QVERIFY(ZelSim::settle());
    QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ExitMeeting")), 1);
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(!first->isExitingRtcForJoinGroup());
    QCOMPARE(first->meetingTopic(), QStringLiteral("第一组"));
    QCoreApplication::processEvents();
    QVERIFY(enteredCodes().isEmpty());
    QVERIFY(sharePage()->isPending());
    QCOMPARE(room(), first.data());
    QVERIFY(m_manager->m_bInMeeting);

    first->on_ExitMeeting(MEETING_END_LEAVE);
    QTRY_COMPARE_WITH_TIMEOUT(enteredCodes(), QStringList{QStringLiteral("Ab12C3")}, 60000);
    QVERIFY(first.isNull() || first != room());
    QVERIFY(!sharePage()->isPending());
    waitForShareCodeRoom();
    if (QTest::currentTestFailed())
        return;
}

// A signalling reconnect reports the join again while the main window shows
// the share page: the page relays it, and the meeting still counts as
// running, so a code typed now waits for its end.
void TestAppManagerShareCode::relayedJoinKeepsTheMeetingRunning()
{
    startMeeting();
    if (QTest::currentTestFailed())
        return;
    openSharePage();
    QSignalSpy relayed(sharePage(), &MainUIScreenShareWgt::sigScreenShareJoin);
    QVERIFY(ZelSim::signallingReconnect());
    QVERIFY(ZelSim::settle());
    QTRY_COMPARE(relayed.count(), 1);
    QCOMPARE(relayed.first().at(0).toInt(), int(APP_MSG_SCREEN_SHARE_JOIN));
    QVERIFY(m_manager->m_bInMeeting);

    typeAndStart(QStringLiteral("Ab12C3"));
    QVERIFY(sharePage()->isPending());
    QVERIFY(enteredCodes().isEmpty());
    room()->on_ExitMeeting(MEETING_END_LEAVE);
    QTRY_COMPARE_WITH_TIMEOUT(enteredCodes(), QStringList{QStringLiteral("Ab12C3")}, 60000);
    waitForShareCodeRoom();
    if (QTest::currentTestFailed())
        return;
}

void TestAppManagerShareCode::unknownCodeIsAnnounced()
{
    openSharePage();
    ToastProbe::ShownToasts shown;
    typeAndStart(QStringLiteral("ZZ9999"));
    QVERIFY(ZelSim::settle());
    QTRY_COMPARE(shown.count(QStringLiteral("共享码无效")), 1);
    QVERIFY(!room());
    QVERIFY(!m_manager->m_bInMeeting);
    QTRY_VERIFY(sharePage()->startButton()->isEnabled());
    QVERIFY(mainWindow()->isVisible());
}

// A code the service refuses opens no room. The meeting started next is an
// ordinary one: it shares nothing by itself, and its share button opens the
// picker instead of saying that a share is on its way.
void TestAppManagerShareCode::refusedCodeLeavesTheNextMeetingAlone()
{
    const QString code = QStringLiteral("ZZ9999");
    openSharePage();
    typeAndStart(code);
    QVERIFY(ZelSim::settle());
    QCOMPARE(enteredCodes(), QStringList{code});
    QTRY_VERIFY(sharePage()->startButton()->isEnabled());
    QVERIFY(!room());

    startMeeting();
    if (QTest::currentTestFailed())
        return;
    MeetingRoomDialog* r = room();
    QVERIFY(!QGlobalData::Instance().IsSelfShare());
    clearToasts();
    QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
    QTRY_VERIFY(r->GetSelectShareSourcePtr() && r->GetSelectShareSourcePtr()->isVisible());
    for (const QString& text : toastTexts())
        QVERIFY2(!text.contains(QStringLiteral("共享")), qPrintable(text));
    ZEL_COMPARE_CALLS("CZelRTCHelper::StartDisplayShare", 0);
}

// The terminal leaves the meeting while it shows the screen: the room goes
// on without it. (Another terminal's room: the controller takes a join of
// the meeting it has just closed for a late answer.)
void TestAppManagerShareCode::terminalLeavingEndsNothing()
{
    openSharePage();
    typeAndStart(QStringLiteral("Cd34E5"));
    waitForShareCodeRoom("300000002");
    if (QTest::currentTestFailed())
        return;
    QPointer<MeetingRoomDialog> r = room();
    ZelSim::leaveAttendee("t2");
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(!terminal().terminal);
    QCoreApplication::processEvents();
    QCOMPARE(room(), r.data());
    QVERIFY(r->isVisible() || r->isMinimized());
    QVERIFY(m_manager->m_bInMeeting);
}

// The terminal grants the share but the capture cannot start: the room
// does not stay minimised as if it shared; the share and the meeting
// entered for it end, and the user is told why, once.
void TestAppManagerShareCode::captureThatCannotStartEndsTheMeeting()
{
    ZelSim::setResult(QStringLiteral("CZelRTCHelper::StartDisplayShare"), 1);
    QSignalSpy ends(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
    ToastProbe::ShownToasts shown;
    openSharePage();
    typeAndStart(QStringLiteral("Ab12C3"));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 60000);
    QCOMPARE(ends.first().value(0).toInt(), 65566);
    QCOMPARE(ends.first().value(1).toString(), QStringLiteral("启动共享桌面失败"));
    QTRY_VERIFY_WITH_TIMEOUT(!room(), 60000);
    QVERIFY(!QGlobalData::Instance().IsSelfShare());
    QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
    ZEL_COMPARE_CALLS("CZelRTCHelper::StartDisplayShare", 1);
    ZEL_COMPARE_CALLS("CZelSignalHelper::CloseShareScreen", 1);
    QTRY_VERIFY(terminal().showsShareOf.empty());
    QVERIFY(!m_manager->m_bInMeeting);
    QTRY_VERIFY(shown.count(QStringLiteral("启动共享桌面失败")) > 0);
    QCOMPARE(shown.count(QStringLiteral("启动共享桌面失败")), 1);
}

ZEL_PROGRAM_TEST_MAIN(TestAppManagerShareCode)
#include "tst_appmanager_sharecode.moc"
