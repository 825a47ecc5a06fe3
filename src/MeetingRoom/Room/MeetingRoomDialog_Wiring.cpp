// The room's connections to the application, the library's listener, the
// hub, its title bar, side panel, lists and timers, and the small reactions
// written with them.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/AppWindows.h"
#include "Common/LibraryMessages.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "Common/Toast.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Session/MeetingTitleSource.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <algorithm>
#include <iterator>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

namespace {
constexpr int kScreenSettleMs = 1000;
constexpr int kScreenNoticeMs = 1800;
constexpr int kAnnotationMoveMs = 1000;
// Index of the apply page in stackedWidgetAllAttendee; the tab line is positioned with the same
// number.
constexpr int kApplyPage = 2;

// The rectangle's centre for a window of that size, truncated.
QPoint centredIn(const QRect& r, const QSize& size)
{
    // A window of 1000 by 701 on a 1920 by 1080 rectangle starting at x 1920 goes to (2380, 189),
    // the half pixel being dropped. A window larger than the rectangle sticks out evenly on both
    // sides.
    return QPoint(int(r.x() + (r.width() - size.width()) * 0.5), int(r.y() + (r.height() - size.height()) * 0.5));
}
} // namespace

// Makes the room's lasting connections. The form, the hand-up button, the attendee and apply lists
// and m_leaving have to exist beforehand, because their pointers are used directly. A second call
// would connect everything again and make the slots run twice per signal.
void MeetingRoomDialog::InitMeetingRoomSlotMap()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MeetingRoomDialog::onApplicationStateChanged);
    // The library's messages reach the room from its completion on.
    LibraryMessages::subscribe(this, &MeetingRoomDialog::on_middleLayerPostMsg);

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::ScreenMod_NotifyCurMode, this, &MeetingRoomDialog::onScreenCurMode);
    connect(&hub, &QGlobalDataSignals::sigForbiddenScrShot, this, &MeetingRoomDialog::OnForbiddenScreenShot);

    WindowTitleWidget* title = ui->windowTitleWidget;
    title->setTitleSource(std::make_shared<MeetingTitleSource>());
    connect(title, &WindowTitleWidget::sigMeetingClose, this, &MeetingRoomDialog::slotToolbarMeetingClose);
    // Stores the normal geometry ahead of the maximise signal below, whose slot replaces it with
    // the available screen area.
    connect(title, &WindowTitleWidget::sigMeetingRoomAboutToMaximize, this, &MeetingRoomDialog::keepNormalGeometry);
    connect(title, &WindowTitleWidget::sigMeetingRoomMaximize, this, &MeetingRoomDialog::slotShowMaximized);
    // Two slots share this signal and run in the order they are connected: the room is minimised
    // first, then slotMinimizeClicked reacts.
    connect(title, &WindowTitleWidget::sigMeetingRoomMinimize, this, &MeetingRoomDialog::showMinimized);
    connect(title, &WindowTitleWidget::sigMeetingRoomMinimize, this, &MeetingRoomDialog::slotMinimizeClicked);
    connect(title, &WindowTitleWidget::sigMeetingRoomNormal, this, &MeetingRoomDialog::slotShowNormal);
    // The click handler flips m_bFullScreen, so the button is told the state afterwards. The
    // button may not exist yet, hence the test.
    connect(title, &WindowTitleWidget::sigMeetingRoomFullScreen, this, [this] {
        on_pushButtonFullScreen_clicked();
        if (m_pWidgetFullScreenButton)
            m_pWidgetFullScreenButton->setFullScreen(m_bFullScreen);
    });
    connect(title, &WindowTitleWidget::sigBtnQosMonitorClicked, this, &MeetingRoomDialog::onClickBtnQosMonitor);
    connect(ui->widgetAttendee, &ResizeableWindowWidget::pushClose, this, &MeetingRoomDialog::hideAttendee);
    connect(ui->widgetAttendee, &ResizeableWindowWidget::floatAttendee, this, &MeetingRoomDialog::floatAttendee);

    // These two are matched by name at run time. Renaming a signal or slot still compiles; the
    // connection then fails with a warning in the log and the click does nothing.
    connect(&hub, SIGNAL(sigLayoutSelectionClick()), this, SLOT(onLayoutSelectionClicked()));
    connect(&hub, SIGNAL(sigSelectPlayScreenMode(int)), this, SLOT(onSelectPlayScreenMode(int)));
    connect(m_pBtnHandUp, &QPushButton::clicked, this, &MeetingRoomDialog::btnHandUpClicked);
    connect(&m_timerHandUp, &QTimer::timeout, this, &MeetingRoomDialog::timeoutForHandUp);
    // Both lists report to the same slots, so muting and speech requests act alike whichever list
    // they come from.
    for (AttendeeWidget* list : {m_pAttendeeWidget, m_pMuteAttendeeWidget}) {
        connect(list, &AttendeeWidget::sigMuteAll, this, &MeetingRoomDialog::attendeeMuteAll);
        connect(list, &AttendeeWidget::sigCancelMuteAll, this, &MeetingRoomDialog::attendeeCancelMuteAll);
        connect(list, &AttendeeWidget::sigApplySpeech, this, &MeetingRoomDialog::attendeeApplySpeech);
    }
    connect(m_pApplyListWidget, &ApplyListWidget::sigAgreeBtnClick, this, &MeetingRoomDialog::slotApplyAgreeClick);
    connect(m_pApplyListWidget, &ApplyListWidget::sigRefuseBtnClick, this, &MeetingRoomDialog::slotApplyRefuseClick);

    connect(DlgShareTipBar::GetInstance(nullptr), &DlgShareTipBar::sigClickApplyTip, this,
            &MeetingRoomDialog::onClickApplyTip);
    // With the room as context object, the connection ends when the room is destroyed and the
    // captured pointer is not used after that.
    connect(&hub, &QGlobalDataSignals::sigShareSelectConfirm, this, [this](int iShareType, int iSelIdx) {
        qInfo() << "[APP]sigShareSelectConfirm" << iShareType << iSelIdx;
        share_slotSelectShareSourceConfirm(iShareType, iSelIdx);
    });
    connect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &MeetingRoomDialog::onEndDlgMsg);
    connect(&hub, &QGlobalDataSignals::sigScreenModAddPersonFinish, this, &MeetingRoomDialog::onScreenModAddPersonFinish);
    connect(&hub, &QGlobalDataSignals::sigDlgScreenSwitchFocus, this, &MeetingRoomDialog::slotDlgScreenSwitchFocus);
    connect(&hub, &QGlobalDataSignals::sigToastDelete, this, &MeetingRoomDialog::slotToastDelete);
    connect(&hub, &QGlobalDataSignals::sigClickAttendeeCamera, this, &MeetingRoomDialog::slotClickAttendeeCamera);
    connect(&hub, &QGlobalDataSignals::sigClickAttendeeMic, this, &MeetingRoomDialog::slotClickAttendeeMic);
    connect(&hub, &QGlobalDataSignals::sigClickAttendeeMore, this, &MeetingRoomDialog::slotClickAttendeeMore);
    connect(&hub, &QGlobalDataSignals::sigWBBtnPressExit, this, &MeetingRoomDialog::slotWBBtnPressExit);
    connect(&hub, &QGlobalDataSignals::sigWBBtnEndShare, this, &MeetingRoomDialog::slotWBBtnEndShare);
    // The reaction needs the pop-up alone, so the signal's other arguments are dropped here.
    connect(&hub, &QGlobalDataSignals::sigMeetingRoomComboxItemClick, this,
            [this](QWidget* pDlgPopup, QWidget*, QString, int) { onComboItemInPopup(pDlgPopup); });
    connect(&hub, &QGlobalDataSignals::sigRaiseMeetingRoom, this, &MeetingRoomDialog::onHubRaiseMeetingRoom);
    connect(&hub, &QGlobalDataSignals::sigExitMeeting, this, &MeetingRoomDialog::onHubExitMeeting);
    connect(ExtendScreenManager::GetInstance(), &ExtendScreenManager::sgScreenChanged, this,
            &MeetingRoomDialog::onScreenChanged);
    connect(&hub, &QGlobalDataSignals::sigWBDulScreenChange, this, &MeetingRoomDialog::onWBDulScreenChange);
    connect(m_leaving.get(), &RoomLeaving::watchdogFired, this, &MeetingRoomDialog::OnTimeOutRtcExit);
    connect(&hub, &QGlobalDataSignals::sigTrayIconHideMeetingRoom, this, &MeetingRoomDialog::onTrayShowMeetingRoom);
    connect(&hub, &QGlobalDataSignals::sigTrayIconExitMeeting, this, &MeetingRoomDialog::onTrayQuitMeeting);
}

// Closes open combo lists when the application loses focus. On return the room is raised if it
// shares a screen with the extended window, which could otherwise cover it; other states are just
// logged.
void MeetingRoomDialog::onApplicationStateChanged(Qt::ApplicationState state)
{
    qInfo() << "applicationStateChanged, state:" << QMetaEnum::fromType<Qt::ApplicationState>().valueToKey(state);
    if (state == Qt::ApplicationInactive) {
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxPopupHide();
    } else if (state == Qt::ApplicationActive) {
        if (ExtendScreenManager::GetInstance()->IsMeetingRoomAndExtendInSameScreen(this))
            raise();
    }
}

// Leads from the tip to the apply page: the attendee panel is opened first, then its page is
// chosen. setChecked emits no clicked signal, so the page and the tab line are set explicitly.
void MeetingRoomDialog::onClickApplyTip()
{
    m_pBtnHandUp->hide();
    slotToolbarAttendeeclicked(true);
    ui->pushButtonApply->setChecked(true);
    ui->stackedWidgetAllAttendee->setCurrentIndex(kApplyPage);
    reposAttendeeTabLine(kApplyPage);
}

void MeetingRoomDialog::onComboItemInPopup(QWidget* pDlgPopup)
{
    qInfo() << "[APP]sigMeetingRoomComboxItemClick";
    // The settings pop-ups stay in front once the combo list has closed.
    const QWidget* popups[] = {m_basicSettingDlg.built(), m_pAudioSettingDlg, m_pVideoSettingWnd,
                               m_groupDiscussion.built()};
    // The null test comes first because a pop-up pointer in the array may itself be null and would
    // match. Pointers are compared without being followed, so a combo list from some other window
    // is ignored.
    if (!pDlgPopup || std::find(std::begin(popups), std::end(popups), pDlgPopup) == std::end(popups))
        return;
    // Hiding and showing again maps the window anew, and raise then puts it above its siblings.
    pDlgPopup->hide();
    pDlgPopup->showNormal();
    pDlgPopup->raise();
}

// Announces the change, then moves or resizes the room if the primary screen's DPI has changed.
// The DPI is read on both sides of GetScreenQRects, so the first reading must stay ahead of that
// call, or the two would be equal and the rest would be skipped.
void MeetingRoomDialog::onScreenChanged()
{
    // Sent before the DPI test, so onWBDulScreenChange re-homes the annotation even when the DPI
    // stays the same.
    emit QGlobalDataSignals::Instance().sigWBDulScreenChange();
    ExtendScreenManager* extend = ExtendScreenManager::GetInstance();
    const double dBefore = ExtendScreenManager::GetPrimaryScreenDpi();
    extend->GetScreenQRects();
    const double dAfter = ExtendScreenManager::GetPrimaryScreenDpi();
    if (qFuzzyCompare(dBefore, dAfter))
        return;
    // With exactly two screens the room is hidden while the desktop settles and comes back centred
    // on the second one, with the main window moved there too. With any other number it is resized
    // in place.
    if (QGuiApplication::screens().size() == 2) {
        hide();
        QTimer::singleShot(kScreenSettleMs, this, [this] {
            ExtendScreenManager* manager = ExtendScreenManager::GetInstance();
            // Measured again after the wait, since the rectangles read before it may not be the
            // settled ones.
            manager->GetScreenQRects();
            const QRect r = manager->GetSecondRect();
            move(centredIn(r, size()));
            showNormal();
            if (QWidget* main = AppWindows::mainWindow())
                main->move(centredIn(r, main->size()));
        });
    } else {
        TestResizeMeetingRoom();
    }
    // Both delays start together, so with two screens the notice comes about 800 ms after the room
    // has reappeared. It is dropped if the room is destroyed first.
    QTimer::singleShot(kScreenNoticeMs, this, [] {
        DlgLumoMsgBox::ShowDlgNonblockTip(QStringLiteral("提示"),
                                          tr("主屏幕已切换，您可以重启%1获得更好的适配效果").arg(CGlobal::Instance().GetAppName()),
                                          nullptr, true, QStringLiteral("知道了"), QString());
    });
}

// Moves the annotation over another person's share to the window that now shows the content: the
// extended screen's window in a dual layout, if there is one, otherwise the room's video area.
void MeetingRoomDialog::onWBDulScreenChange()
{
    qInfo() << "sigWBDulScreenChange for GetAnnonateInstOtherSharePtr";
    QTimer::singleShot(kAnnotationMoveMs, this, [this] {
        // Looked up after the delay rather than captured before it, because the annotation may be
        // closed or created during that second.
        DlgWhiteBoard* annotation = DlgWhiteBoard::GetAnnonateInstOtherSharePtr();
        if (!annotation)
            return;
        ExtendScreenManager* extend = ExtendScreenManager::GetInstance();
        QWidget* parent = ui->widgetAttendeeVideoLayout;
        if (extend->IsDualLayout() && extend->GetExtendScreenWnd())
            parent = extend->GetExtendScreenWnd();
        qInfo() << "pWBParent:" << parent;
        annotation->SetWBParent(parent);
        // The shared content is laid out anew under the moved annotation.
        QtVideoHelper::ReposShareWgtForAnnonate();
    });
}
