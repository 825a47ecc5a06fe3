// The toolbar's wiring: its clicks reach the room's commands, and the device
// pickers open next to the arrow that asked for them, in the docked toolbar
// and in the share toolbar alike.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/Toast.h"
#include "Component/MenuCloser.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Session/ShareRights.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QTimer>

namespace {
constexpr int kCloseDelayMs = 200;
constexpr int kRefreshDelayMs = 300;

// Docked toolbar: refresh the rows, show the picker and put it over the arrow.
template <typename Pop>
void openFromToolbar(MeetingRoomDialog* room, Pop* pop, ToolbarButton* arrowButton, int ixPos, bool bShow)
{
    if (!bShow) {
        pop->hide();
        return;
    }
    WindowKind::setOpener(pop, room);
    // Its arrow opens and closes it; a press on the rest of the button
    // closes it as any press outside it.
    MenuCloser::instance()->setToggle(pop, arrowButton, arrowButton ? arrowButton->arrowZone() : QRect());
    pop->UpdateList();
    pop->showNormal();
    pop->raise();
    pop->setFocus(Qt::OtherFocusReason);
    pop->setGeometry(room->GetPopMenuPos(ixPos, pop->width(), pop->height()));
}

// Share toolbar: below it when the tip bar is in the upper half of the
// screen, above it otherwise; the size stays.
template <typename Pop>
void openFromShareToolbar(MeetingRoomDialog* room, Pop* pop, int ixPos, bool bShow)
{
    const bool bUpper = DlgShareTipBar::GetInstance(nullptr)->IsUpperScreen();
    if (!bShow) {
        pop->hide();
        return;
    }
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    // It belongs to the bar: the room is minimised while the user shares.
    WindowKind::setOpener(pop, bar);
    // The bar opens and closes it by a click, on the release: a press on
    // the bar leaves it to the bar, as the bar's other pop-ups are.
    MenuCloser::instance()->setToggle(pop, bar);
    pop->UpdateList();
    pop->showNormal();
    pop->raise();
    pop->setFocus(Qt::OtherFocusReason);
    const int w = pop->width();
    const int h = pop->height();
    const int y = bUpper ? bar->geometry().bottom() + 2 : bar->y() - h - 2;
    pop->setGeometry(ixPos - w / 2, y, w, h);
    QPointer<Pop> guard(pop);
    QTimer::singleShot(kRefreshDelayMs, room, [guard] {
        if (guard)
            guard->UpdateList();
    });
}
} // namespace

QRect MeetingRoomDialog::GetPopMenuPos(int ixPos, int w, int h) const
{
    ToolBarWidget* toolbar = ui->toolbarWidget;
    const QPoint tb = toolbar->parentWidget() ? toolbar->parentWidget()->mapToGlobal(toolbar->pos()) : toolbar->pos();
    const int contentX = ui->widgetMeetingRoom->mapToGlobal(QPoint(0, 0)).x();
    const int left = qMax(contentX, tb.x() + ixPos - w / 2 + 24);
    const int bottom = tb.y() - 5;
    return QRect(left, bottom - h + 1, w, h);
}

void MeetingRoomDialog::InitToolbarSlotMap()
{
    ToolBarWidget* toolbar = ui->toolbarWidget;
    DlgShareToolBar* shareBar = DlgShareToolBar::GetInstance(nullptr);
    connect(toolbar, &ToolBarWidget::sigMoreMenuClicked, this, &MeetingRoomDialog::slotToolBarMoreClicked);
    connect(toolbar, &ToolBarWidget::sigInviteClicked, this, &MeetingRoomDialog::slotToolbarInviteClicked);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToolbarClickHelp, this,
            &MeetingRoomDialog::slotToolbarHelpClicked);
    connect(toolbar, &ToolBarWidget::sigAttendeeBtnClicked, this, &MeetingRoomDialog::slotToolbarAttendeeclicked);
    connect(toolbar, &ToolBarWidget::sigChatClicked, this, &MeetingRoomDialog::slotToolbarChatClicked);
    connect(toolbar, &ToolBarWidget::sigExitMeetingClicked, this, &MeetingRoomDialog::slotToolbarMeetingClose);
    connect(toolbar, &ToolBarWidget::sigSpeakerClicked, this, &MeetingRoomDialog::requestLocalSpeaker);
    connect(toolbar, &ToolBarWidget::sigGrouDiscussClicked, this, &MeetingRoomDialog::onMoreGroupDiscussion);
    connect(toolbar, &ToolBarWidget::sigToolSpeakerMoreClicked, this, [this, toolbar](int ixPos, bool bShow) {
        openFromToolbar(this, m_pPopMenuSpeakList, toolbar->button(QStringLiteral("toolButtonSpeaker")), ixPos, bShow);
    });
    connect(shareBar, &DlgShareToolBar::sigToolSpeakerMoreClicked, this,
            [this](int ixPos, bool bShow) { openFromShareToolbar(this, m_pPopMenuSpeakList, ixPos, bShow); });
    // The toolbar's microphone asks to speak when self-unmuting is not allowed.
    connect(toolbar, &ToolBarWidget::sigToolbarMicClicked, this, &MeetingRoomDialog::requestLocalMic);
    connect(toolbar, &ToolBarWidget::sigToolMicMoreClicked, this, [this, toolbar](int ixPos, bool bShow) {
        openFromToolbar(this, m_pPopMenuMicList, toolbar->button(QStringLiteral("toolButtonMic")), ixPos, bShow);
    });
    connect(shareBar, &DlgShareToolBar::sigToolMicMoreClicked, this,
            [this](int ixPos, bool bShow) { openFromShareToolbar(this, m_pPopMenuMicList, ixPos, bShow); });
    connect(toolbar, &ToolBarWidget::cameraClicked, this, &MeetingRoomDialog::requestLocalCamera);
    connect(toolbar, &ToolBarWidget::sigToolCameraMoreClicked, this, [this, toolbar](int ixPos, bool bShow) {
        openFromToolbar(this, m_pPopMenuCameraList, toolbar->button(QStringLiteral("toolButtonCamera")), ixPos, bShow);
    });
    connect(shareBar, &DlgShareToolBar::sigToolCameraMoreClicked, this,
            [this](int ixPos, bool bShow) { openFromShareToolbar(this, m_pPopMenuCameraList, ixPos, bShow); });
    connect(m_pPopMenuMicList, &PopMenuMicList::sigCloseDialog, this, [this] {
        QTimer::singleShot(kCloseDelayMs, this, [this] {
            if (m_pPopMenuMicList)
                m_pPopMenuMicList->hide();
            ui->toolbarWidget->SetBtnMicArrowDown();
            DlgShareToolBar::GetInstance(nullptr)->SetShowMicMenu(false);
        });
    });
    connect(m_pPopMenuSpeakList, &PopMenuSpeakList::sigCloseDialog, this, [this] {
        QTimer::singleShot(kCloseDelayMs, this, [this] {
            if (m_pPopMenuSpeakList)
                m_pPopMenuSpeakList->hide();
            ui->toolbarWidget->SetBtnSpeakArrowDown();
            DlgShareToolBar::GetInstance(nullptr)->SetShowSpeakMenu(false);
        });
    });
    connect(m_pPopMenuCameraList, &PopMenuCameraList::sigCloseDialog, this, [this] {
        QTimer::singleShot(kCloseDelayMs, this, [this] {
            if (m_pPopMenuCameraList)
                m_pPopMenuCameraList->hide();
            ui->toolbarWidget->SetBtnCameraArrowDown();
            DlgShareToolBar::GetInstance(nullptr)->SetShowCameraMenu(false);
        });
    });
    connect(toolbar, &ToolBarWidget::sigToolbarClickShareScreen, this,
            &MeetingRoomDialog::share_slotToolbarClickShareScreen);
    toolbar->setShareRights(std::make_shared<ShareRights>());
    connect(toolbar, &ToolBarWidget::sigShareApplicationRequested, this, [] {
        const int iRet = CZelSignalHelper::GetInstance()->RequestpermissionShare();
        roomToast(iRet != 0 ? tr("请求共享接口失败") : tr("已发送共享申请"));
    });
    connect(toolbar, &ToolBarWidget::sigShareTakeOverConfirmed, this, [this] {
        MeetingRoomShareManager::GetInstance()->SetKickOtherShare(true);
        share_slotToolbarClickShareScreen(true, false);
    });
    connect(toolbar, &ToolBarWidget::showToolTip, this, &MeetingRoomDialog::showToolTip);
    connect(toolbar, &ToolBarWidget::hideToolTip, this, &MeetingRoomDialog::hideToolTip);
    connect(toolbar, &ToolBarWidget::hideAllPopMenus, this, &MeetingRoomDialog::slotHideAllPopMenus);
    connect(toolbar, &ToolBarWidget::sigDoubleScreenModeClicked, this, &MeetingRoomDialog::slotDoubleScreenModeClicked);
    // A toolbar that hid itself while idle comes back on pointer movement over the room.
    toolbar->setReshowArea(this);
}
