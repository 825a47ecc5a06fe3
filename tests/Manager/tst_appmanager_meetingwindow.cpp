// The meeting as the user meets it through the whole program: the focus
// going to another program and back, the status-bar menu during a meeting,
// and ending a screen share from the share tip, and a microphone or camera
// the media library closed after a failure.
#include "ManagerTestSupport.h"

#include "Component/WidgetMacTitle.h"
#include "Dialog/ConfirmWidget3.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "Common/ModalRunner.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QMyGlobalApplication.h"
#include "ShareManager.h"
#include "SharePickerDriver.h"
#include "StatusBarIcon.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>

using namespace ControllerTest;

namespace {

// What stands open over the own share when another attendee takes it over.
enum class OpenAtTakeOver { Nothing, ShareToolbar, EndQuestion };

// What the program gets when the user clicks another program and then the
// window again: the application's deactivation and activation, delivered
// through the program's own application object, as the platform does.
void focusToAnotherProgramAndBack(QWidget* pWindow)
{
    QApplication::setActiveWindow(nullptr);
    QEvent off(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &off);
    QApplication::setActiveWindow(pWindow);
    QEvent on(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &on);
}

// A box of the library's media failures shows the text.
bool noticeShown(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible() && box->messageText() == text)
                return true;
    return false;
}

} // namespace

class TestAppManagerMeetingWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void anotherProgramAndBackKeepsTheMeeting();
    void trayOpenBringsTheMeetingToTheFront();
    void trayQuitLeavesTheMeetingThenEnds();
    void shareTipEndsTheScreenShare();
    void meetingEndedWhileSharingTakesTheShareWindows();
    void mediaFailureTurnsTheDeviceOff_data();
    void mediaFailureTurnsTheDeviceOff();
    void sharePickerOpensAfterTheOwnShareWasTakenOver_data();
    void sharePickerOpensAfterTheOwnShareWasTakenOver();

private:
    // A quick meeting started from the main window's start button.
    void startMeeting();
    // The next quick meeting from the main window, with nothing reset before.
    void startNextMeeting();
    MainUIMeetingStartWgt* startPage() const;
    QAction* trayEntry(int iIndex, const QString& qstrText);

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    NorvaneAppManager* m_manager = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;
    int m_exits = 0;
};

void TestAppManagerMeetingWindow::initTestCase()
{
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    ProcessExit::setHook([this](int) { ++m_exits; });
    freshState("demo", false);
    m_manager = new NorvaneAppManager(nullptr);
    QGlobalData::Instance().m_pAppManager = m_manager;
    m_manager->norvaneInitialize();
    QVERIFY(ZelSim::settle());
    QVERIFY(g_pObserver);
    // The menu the status-bar icon carries, aimed at the program's observer.
    m_trayMenu.reset(StatusBarIcon::CreateMenu(g_pObserver));
}

void TestAppManagerMeetingWindow::cleanupTestCase()
{
    m_trayMenu.reset();
    ManagerTest::destroyManager(m_manager);
    ProcessExit::setHook({});
    m_data.reset();
}

void TestAppManagerMeetingWindow::init() { m_exits = 0; }

void TestAppManagerMeetingWindow::cleanup()
{
    if (DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip())
        tip->hide();
    // Left as the user leaves, so the main window may start the next one.
    if (MeetingRoomDialog* r = room())
        r->on_ExitMeeting(MEETING_END_LEAVE);
    QTRY_VERIFY(!room());
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(startPage()->startButton()->isEnabled());
}

MainUIMeetingStartWgt* TestAppManagerMeetingWindow::startPage() const
{
    return m_manager->m_pMainUiDlg->getMainUiMeetingWgtPtr()->getMainUIMeetingStartWgtPtr();
}

void TestAppManagerMeetingWindow::startMeeting()
{
    freshState("demo", true);
    m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
    QVERIFY(m_manager->m_pMainUiDlg->isVisible());
    MainUIMeetingStartWgt* start = startPage();
    start->nameEdit()->setText(QStringLiteral("演示用户"));
    QuickRoomInit quick;
    QTest::mouseClick(start->startButton(), Qt::LeftButton);
    QVERIFY(waitForRoomReady());
    QVERIFY(m_manager->m_bInMeeting);
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    ZelSim::clearJournal();
}

void TestAppManagerMeetingWindow::startNextMeeting()
{
    QTRY_VERIFY(m_manager->m_pMainUiDlg->isVisible());
    MainUIMeetingStartWgt* start = startPage();
    QTRY_VERIFY(start->startButton()->isEnabled());
    ZelSim::clearJournal();
    QuickRoomInit quick;
    QTest::mouseClick(start->startButton(), Qt::LeftButton);
    QVERIFY(waitForRoomReady());
    QVERIFY(m_manager->m_bInMeeting);
    ZelSim::clearJournal();
}

QAction* TestAppManagerMeetingWindow::trayEntry(int iIndex, const QString& qstrText)
{
    QAction* action = m_trayMenu->actions().value(iIndex);
    return action && action->text() == qstrText ? action : nullptr;
}

// Clicking another program and then the room again activates the program
// twice over; the meeting goes on and no other window comes up.
void TestAppManagerMeetingWindow::anotherProgramAndBackKeepsTheMeeting()
{
    startMeeting();
    QPointer<MeetingRoomDialog> open = room();
    for (int i = 0; i < 2; ++i)
        focusToAnotherProgramAndBack(open);
    QVERIFY(ZelSim::settle());
    QCOMPARE(room(), open.data());
    QVERIFY(open->isVisible());
    QVERIFY(m_manager->m_bInMeeting);
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 0);
    ZEL_COMPARE_CALLS("CZelRTCHelper::ExitMeeting", 0);
}

// "打开主界面" during a meeting: the minimised room comes back in front; the
// main window stays hidden and nobody leaves.
void TestAppManagerMeetingWindow::trayOpenBringsTheMeetingToTheFront()
{
    startMeeting();
    QPointer<MeetingRoomDialog> open = room();
    QTest::mouseClick(open->GetMeetingRoomTitlePtr()->macTitle()->minButton(), Qt::LeftButton);
    QTRY_VERIFY(open->isMinimized());
    QAction* openMain = trayEntry(0, QStringLiteral("打开主界面"));
    QVERIFY(openMain);

    openMain->trigger();

    QVERIFY(!open->isMinimized());
    QVERIFY(open->isVisible());
    QVERIFY(ZelSim::settle());
    QCOMPARE(room(), open.data());
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
    ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 0);
    QCOMPARE(m_exits, 0);
}

// "退出" during a meeting: the meeting is left first, then the program ends;
// the main window does not come up in between.
void TestAppManagerMeetingWindow::trayQuitLeavesTheMeetingThenEnds()
{
    startMeeting();
    QPointer<MeetingRoomDialog> open = room();
    QAction* quit = trayEntry(1, QStringLiteral("退出"));
    QVERIFY(quit);

    quit->trigger();

    ZEL_COMPARE_CALLS("CZelSignalHelper::LeaveMeetingReq", 1);
    QCOMPARE(m_exits, 0);   // not before the meeting is left
    QTRY_VERIFY(!room());
    QTRY_COMPARE(m_exits, 1);
    ZEL_COMPARE_CALLS("CZelRTCHelper::ExitMeeting", 1);
    QVERIFY(!m_manager->m_bInMeeting);
    QVERIFY(!m_manager->m_pMainUiDlg->isVisible());
}

// A screen share shows the tip at the top of the screen; its end button
// asks, and once confirmed the share ends and the room is back as before.
void TestAppManagerMeetingWindow::shareTipEndsTheScreenShare()
{
    startMeeting();
    MeetingRoomDialog* r = room();
    ToolBarWidget* toolbar = r->form()->toolbarWidget;
    ToolbarButton* shareButton = toolbar->button(QStringLiteral("toolButtonShareScreen"));
    QTest::mouseClick(shareButton, Qt::LeftButton);
    DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
    QTRY_VERIFY(picker->isVisible());
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);   // the first screen is chosen
    QVERIFY(ZelSim::settle());
    ZEL_COMPARE_CALLS("CZelRTCHelper::StartDisplayShare", 1);
    QVERIFY(QGlobalData::Instance().IsSelfShare());

    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    QTRY_VERIFY(tip->isVisible());
    QCOMPARE(tip->shareText(), QStringLiteral("您当前正在共享"));
    QVERIFY(r->isMinimized());
    QVERIFY(r->GetShareDesktopFramePtr()->isVisible());
    // Clicks go through the frame to what is shared, also where a window
    // manager would wrap a window of its own around it.
    const Qt::WindowFlags frameFlags = r->GetShareDesktopFramePtr()->windowHandle()->flags();
    QVERIFY(frameFlags.testFlag(Qt::WindowTransparentForInput));
    QVERIFY(frameFlags.testFlag(Qt::X11BypassWindowManagerHint));
    // Only its corner brackets are window, so nothing covers what is shared.
    ShareDesktopScreenFrame* frame = r->GetShareDesktopFramePtr();
    QVERIFY(frame->mask().contains(QPoint(1, 1)));
    QVERIFY(!frame->mask().contains(QPoint(1, frame->height() / 2)));
    QVERIFY(!frame->mask().contains(frame->rect().center()));
    QCOMPARE(shareButton->buttonText(), QStringLiteral("结束共享"));
    QVERIFY(shareButton->hasIcon());

    // Another program and back to the tip: the share goes on, the room
    // stays out of its way.
    focusToAnotherProgramAndBack(tip);
    QVERIFY(r->isMinimized());
    QVERIFY(tip->isVisible());
    QVERIFY(QGlobalData::Instance().IsSelfShare());

    // A click on the tip brings the share toolbar; its end button asks first.
    QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->endShareText(), QStringLiteral("结束共享"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnEndShare).center());
    DlgLumoMsgBox* ask = DlgLumoMsgBox::NonblockTip();
    QVERIFY(ask);
    QCOMPARE(ask->messageText(), QStringLiteral("确认结束共享？"));
    QVERIFY(QGlobalData::Instance().IsSelfShare());   // nothing ends before the answer
    QTest::mouseClick(ask->okButton(), Qt::LeftButton);
    QVERIFY(ZelSim::settle());

    ZEL_COMPARE_CALLS("CZelRTCHelper::StopDisplayShare", 1);
    QVERIFY(!QGlobalData::Instance().IsSelfShare());
    QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), 0);
    QVERIFY(!tip->isVisible());
    QVERIFY(!bar->isVisible());
    QVERIFY(!r->GetShareDesktopFramePtr()->isVisible());
    QVERIFY(!r->isMinimized());
    QVERIFY(r->isVisible());
    QVERIFY(toolbar->isVisible());
    QCOMPARE(shareButton->buttonText(), QStringLiteral("共享屏幕"));
    QCOMPARE(room(), r);
}

// The host ends the meeting while the user shares the screen: the share's
// tip and toolbar go with the room, none is left over the main window.
void TestAppManagerMeetingWindow::meetingEndedWhileSharingTakesTheShareWindows()
{
    startMeeting();
    MeetingRoomDialog* r = room();
    QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
    DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
    QTRY_VERIFY(picker->isVisible());
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QVERIFY(ZelSim::settle());
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    QTRY_VERIFY(tip->isVisible());
    QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    QTRY_VERIFY(bar->isVisible());

    ModalRunner::setAnswerer([](QDialog*) { return int(QDialog::Accepted); });
    ZelSim::endMeetingForLocal(100006);
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(!room());
    ModalRunner::clearAnswerer();
    QTRY_VERIFY(!m_manager->m_bInMeeting);
    QVERIFY(!QGlobalData::Instance().IsSelfShare());
    QVERIFY(!tip->isVisible());
    QVERIFY(!bar->isVisible());
}

// The media library closed the microphone or camera after a failure: the
// toolbar, the share toolbar and the local record show it closed, the box
// says so, and the next press opens it again.
void TestAppManagerMeetingWindow::mediaFailureTurnsTheDeviceOff_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("notice");
    QTest::newRow("microphone") << 3020 << "toolButtonMic" << "您的通话发生异常错误，已自动关闭，请重新开启";
    QTest::newRow("camera") << 3021 << "toolButtonCamera" << "您的视频发生异常错误，已自动关闭，请重新开启";
}

void TestAppManagerMeetingWindow::mediaFailureTurnsTheDeviceOff()
{
    QFETCH(int, code);
    QFETCH(QString, button);
    QFETCH(QString, notice);
    startMeeting();
    MeetingRoomDialog* r = room();
    ToolBarWidget* toolbar = r->form()->toolbarWidget;
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const bool bMic = code == 3020;
    const auto shownOpen = [&] { return bMic ? toolbar->GetMicStatus() : toolbar->GetCameraStatus(); };
    const auto recordOpen = [&] { return bMic ? local->IsOpenMic() : local->IsOpenCamera(); };
    const auto barState = [&] { return bMic ? bar->micState() : bar->cameraState(); };
    QTRY_VERIFY(shownOpen());
    QVERIFY(recordOpen());
    QCOMPARE(barState(), 1);

    ZelSim::postMediaError(code, std::nullopt);
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(!shownOpen());
    QVERIFY(!recordOpen());
    QCOMPARE(barState(), 0);
    QTRY_VERIFY(noticeShown(notice));

    ZelSim::clearJournal();
    QTest::mouseClick(toolbar->button(button), Qt::LeftButton);
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(shownOpen());
    QVERIFY(recordOpen());
    QCOMPARE(barState(), 1);
    QCOMPARE(ZelSim::callCount(QLatin1String(bMic ? "CZelRTCHelper::StartLocalAudio" : "CZelRTCHelper::StartLocalPreviewEx")),
             1);
    DlgLumoMsgBox::ReleaseAllSinglePopupMsgBox();
}

// The host's own share, chosen in the picker, is taken over by another
// attendee's screen share, with nothing or the share toolbar or its end
// question open; the host ends or leaves the meeting and starts the next one
// from the main window, nothing reset in between: its share button opens the
// picker and says nothing of another's share.
void TestAppManagerMeetingWindow::sharePickerOpensAfterTheOwnShareWasTakenOver_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("open");
    QTest::addColumn<bool>("endsTheMeeting");
    using Kind = SharePickerDriver::Kind;
    QTest::newRow("display, ended") << int(Kind::Display) << int(OpenAtTakeOver::Nothing) << true;
    QTest::newRow("display, left") << int(Kind::Display) << int(OpenAtTakeOver::Nothing) << false;
    QTest::newRow("display, share toolbar shown") << int(Kind::Display) << int(OpenAtTakeOver::ShareToolbar) << true;
    QTest::newRow("display, end question open") << int(Kind::Display) << int(OpenAtTakeOver::EndQuestion) << true;
}

void TestAppManagerMeetingWindow::sharePickerOpensAfterTheOwnShareWasTakenOver()
{
    QFETCH(int, kind);
    QFETCH(int, open);
    QFETCH(bool, endsTheMeeting);
    startMeeting();
    MeetingRoomDialog* r = room();
    ZelSim::joinAttendee("u20001", "李四");
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(QGlobalData::Instance().GetVideoCtrPtrByUserID("u20001"));
    QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
    DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
    QTRY_VERIFY(picker->isVisible());
    QVERIFY(SharePickerDriver::choose(picker, SharePickerDriver::Kind(kind)));
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(QGlobalData::Instance().IsSelfShare());
    if (open != int(OpenAtTakeOver::Nothing)) {
        // The tip brings the share toolbar; its end button asks.
        DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
        QTRY_VERIFY(tip->isVisible());
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
        DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
        QTRY_VERIFY(bar->isVisible());
        if (open == int(OpenAtTakeOver::EndQuestion)) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnEndShare).center());
            QVERIFY(DlgLumoMsgBox::NonblockTip() && DlgLumoMsgBox::NonblockTip()->isVisible());
        }
    }
    QVERIFY(ZelSim::startAttendeeShare("u20001", 1));
    QVERIFY(ZelSim::settle());
    QTRY_VERIFY(!QGlobalData::Instance().IsSelfShare() && ShareManager::GetInstance()->IsOtherShare());

    // The host's prompt: end the meeting, or only leave it.
    QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonExitMeeting")), Qt::LeftButton);
    QTRY_VERIFY(g_pDlgEndMeeting && g_pDlgEndMeeting->isVisible());
    auto* answer = g_pDlgEndMeeting->findChild<QAbstractButton*>(
        endsTheMeeting ? QStringLiteral("pushButtonYes") : QStringLiteral("toolButtonReturn"));
    QVERIFY(answer);
    QTest::mouseClick(answer, Qt::LeftButton);
    QTRY_VERIFY(!room());
    QVERIFY(ZelSim::settle());

    // The meeting left running is offered back at the next start: a new one.
    ModalRunner::setAnswerer([](QDialog*) { return ConfirmWidget3::kResultYes; });
    const auto answered = qScopeGuard([] { ModalRunner::clearAnswerer(); });
    startNextMeeting();
    r = room();
    QVERIFY(!ShareManager::GetInstance()->IsOtherShare());
    clearToasts();
    QTest::mouseClick(r->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen")), Qt::LeftButton);
    QTRY_VERIFY(r->GetSelectShareSourcePtr()->isVisible());
    for (const QString& text : toastTexts())
        QVERIFY2(!text.contains(QStringLiteral("共享")), qPrintable(text));
}

ZEL_PROGRAM_TEST_MAIN(TestAppManagerMeetingWindow)
#include "tst_appmanager_meetingwindow.moc"
