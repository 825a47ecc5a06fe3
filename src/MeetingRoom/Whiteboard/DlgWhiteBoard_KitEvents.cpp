// The whiteboard window's reactions to the kit's reports, as the delegate
// turns them into hub signals. A signal naming a window acts only there.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "Component/WindowKind.h"

#include "LumoWBSDK.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "QGlobalData.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Connects the window to the hub and answers what the kit and the toolbar report there. Signals
// that carry a window pointer are dropped when it is another window's; the network, tool, nickname
// and dialog signals carry no such target, so each connected window reacts. Commands go to the kit
// only at m_iWBStatus 2, while the window's own state, such as m_bWBConnected and the page panel's
// numbers, is kept at other times too.
constexpr int kWBActivateMs = 100;
constexpr int kWBReleaseAfterMs = 30;

} // namespace

void DlgWhiteBoard::initWBSlot()
{
    // Qt allows the same connection twice, so without this a second call would run each reaction
    // twice per signal.
    deInitWBSlot();
    QGlobalData* hub = &QGlobalData::Instance();
    connect(hub, &QGlobalDataSignals::sigWBDialogShow, this, &DlgWhiteBoard::onDialogShow);
    connect(hub, &QGlobalDataSignals::sigWBNetworkChange, this, &DlgWhiteBoard::onNetworkChange);
    connect(hub, &QGlobalDataSignals::sigWBToolEnable, this, &DlgWhiteBoard::onToolEnable);
    connect(hub, &QGlobalDataSignals::sigUpdateLocalNickname, this, &DlgWhiteBoard::onUpdateLocalNickname);
    connect(hub, &QGlobalDataSignals::sigWBInitCompleted, this, &DlgWhiteBoard::onInitCompleted);
    connect(hub, &QGlobalDataSignals::sigWBHidePopup, this, &DlgWhiteBoard::onHidePopup);
    connect(hub, &QGlobalDataSignals::sigWBClientClick, this, &DlgWhiteBoard::onClientClick);
    connect(hub, &QGlobalDataSignals::sigWBChangePageIdx, this, &DlgWhiteBoard::onChangePageIdx);
    connect(hub, &QGlobalDataSignals::sigWBChangeToPageIdx, this, &DlgWhiteBoard::onChangeToPageIdx);
    connect(hub, &QGlobalDataSignals::sigWBToolClick, this, &DlgWhiteBoard::onToolClick);
    // The toolbar's buttons, the pickers, the small windows and placement.
    connectToolSlots();
}

void DlgWhiteBoard::deInitWBSlot()
{
    // The null signal and slot drop every connection from the hub to this window, including those
    // made elsewhere with this window as receiver or context.
    disconnect(&QGlobalData::Instance(), nullptr, this, nullptr);
    disconnect(DlgShareToolBar::GetInstance(), nullptr, this, nullptr);
}

void DlgWhiteBoard::onInitCompleted(bool bSuccess, QWidget* pWB)
{
    if (pWB != this)
        return;
    slotWBInitCompleted(bSuccess);
}

void DlgWhiteBoard::onNetworkChange(bool bConnected)
{
    qInfo() << "sigWBNetworkChange bIsConnected:" << bConnected;
    // Set before the signal below, because onPressHide reads it to refuse bringing the tools back.
    // A reconnect changes just this flag; the tools stay collapsed until they are asked for.
    m_bWBConnected = bConnected;
    if (!bConnected)
        emit QGlobalData::Instance().sigWBBtnPressHide(true, this);
}

void DlgWhiteBoard::onToolEnable(int iTool, bool bEnable)
{
    // The kit reports its own tool numbers, while the toolbar is addressed by button.
    m_pWBToolbar->setToolEnable(WhiteboardToolChoice::buttonOfKitTool(iTool), bEnable);
}

void DlgWhiteBoard::onUpdateLocalNickname()
{
    if (m_iWBStatus != 2)
        return;
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (local)
        LumoWB::shared()->updateMyselfNicknameWithNickName(local->GetNickName());
}

// While this is set, mouseMoveEvent leaves the focus alone, so moving over the board does not take
// it from the dialog.
void DlgWhiteBoard::onDialogShow(QWidget* pWidget, bool bShow) { m_pDlgOverWB = bShow ? pWidget : nullptr; }

void DlgWhiteBoard::onClientClick(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBClientClick";
    hideWBPopup();
    if (!m_bCommentType || !m_bSponsor)
        return;
    // The own share's layer lies over the share toolbar: a click there is its.
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance();
    if (!bar->isVisible())
        return;
    // The position is read once, so the hit test and the forwarded press use the same point even
    // if the mouse moves on.
    const QPoint cursor = QCursor::pos();
    const QRect barRect = bar->GetGlobalRect();
    if (!QRect(mapFromGlobal(barRect.topLeft()), barRect.size()).contains(mapFromGlobal(cursor)))
        return;
    // Mouse events carry the receiver's own coordinates: with the bar at 600,0 a cursor at 650,20
    // becomes 50,20.
    const QPoint local = bar->mapFromGlobal(cursor);
    // The event queue owns the posted event and delivers it after this handler has returned.
    QCoreApplication::postEvent(
        bar, new QMouseEvent(QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QPointer<DlgShareToolBar> target(bar);
    // The release names the left button but reports no button still held, as Qt expects of a
    // release. With the bar as context the timer lapses if the bar is destroyed.
    QTimer::singleShot(kWBReleaseAfterMs, bar, [target, local] {
        if (target)
            QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, Qt::LeftButton,
                                                                Qt::NoButton, Qt::NoModifier));
    });
}

void DlgWhiteBoard::onChangePageIdx(QWidget* pWB, int iCur, int iTotal)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBChangePageIdx, iPageIdx:" << iCur << ",iTotalPage:" << iTotal;
    // Pages count from 1: 1 of 1 passes, 0 of 3 and 4 of 3 are dropped, and the panel keeps its
    // last numbers.
    if (iCur <= 0 || iTotal <= 0 || iCur > iTotal) {
        qWarning() << "[APP]sigWBChangePageIdx out of range, dropped";
        return;
    }
    m_pDlgWBPagePanel->setPageParam(iCur, iTotal);
}

int DlgWhiteBoard::curPage() const { return m_pDlgWBPagePanel->getCurPageIdx(); }
int DlgWhiteBoard::totalPages() const { return m_pDlgWBPagePanel->pageCount(); }

void DlgWhiteBoard::onChangeToPageIdx(QWidget* pWB, int iPage)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBChangeToPageIdx, iPageIDx:" << iPage;
    // The limit is the panel's page count, which comes from the last report onChangePageIdx
    // accepted.
    if (iPage <= 0 || iPage > m_pDlgWBPagePanel->pageCount()) {
        qWarning() << "[APP]sigWBChangeToPageIdx: no page" << iPage << "of" << m_pDlgWBPagePanel->pageCount()
                   << ", dropped";
        return;
    }
    // The panel's current number is not changed here; it follows when the change is reported
    // through onChangePageIdx.
    if (m_iWBStatus == 2)
        LumoWB::shared()->changePageToPageNum(iPage);
    hideWBPopup();
    // An annotation layer shows no page panel.
    if (!m_bCommentType) {
        m_pDlgWBPagePanel->hide();
        m_pDlgWBPagePanel->showNormal();
        WindowKind::raise(m_pDlgWBPagePanel);
    }
}

void DlgWhiteBoard::onHidePopup(QWidget* pWB)
{
    if (pWB == this)
        hideWBPopup();
}

void DlgWhiteBoard::onToolClick(QWidget* pWB)
{
    if (pWB != this)
        return;
    // With this window as context, the pending activation is dropped if the window is destroyed
    // first.
    QTimer::singleShot(kWBActivateMs, this, [this] { activateWindow(); });
}
