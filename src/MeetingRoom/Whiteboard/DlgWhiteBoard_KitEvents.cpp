// The whiteboard window's reactions to the kit's reports, as the delegate
// turns them into hub signals. A signal naming a window acts only there.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include "LumoWBSDK.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "QGlobalData.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kWBActivateMs = 100;
constexpr int kWBReleaseAfterMs = 30;

// The toolbar button of a kit tool (0 for none).
int buttonOfKitTool(int iTool)
{
    switch (iTool) {
    case 1: return DlgWhiteBoardToolbar::BtnPen;
    case 2: return DlgWhiteBoardToolbar::BtnLaser;
    case 3: return DlgWhiteBoardToolbar::BtnErase;
    case 4: return DlgWhiteBoardToolbar::BtnText;
    case 5: return DlgWhiteBoardToolbar::BtnSelect;
    case 6: return DlgWhiteBoardToolbar::BtnPen;
    case 7: return DlgWhiteBoardToolbar::BtnPhoto;
    case 9: return DlgWhiteBoardToolbar::BtnClean;
    case 10: return DlgWhiteBoardToolbar::BtnUndo;
    case 11: return DlgWhiteBoardToolbar::BtnHighlighter;
    case 12: return DlgWhiteBoardToolbar::BtnShape;
    case 15: return DlgWhiteBoardToolbar::BtnRedo;
    default: return DlgWhiteBoardToolbar::BtnNone;
    }
}

} // namespace

void DlgWhiteBoard::initWBSlot()
{
    deInitWBSlot();
    QGlobalData* hub = &QGlobalData::Instance();
    connect(hub, &QGlobalDataSignals::sigWBDialogShow, this, &DlgWhiteBoard::onDialogShow);
    connect(hub, &QGlobalDataSignals::sigWBNetworkChange, this, &DlgWhiteBoard::onNetworkChange);
    connect(hub, &QGlobalDataSignals::sigWBToolEnable, this, &DlgWhiteBoard::onToolEnable);
    connect(hub, &QGlobalDataSignals::sigUpdateLocalNickname, this, &DlgWhiteBoard::onUpdateLocalNickname);
    connect(hub, &QGlobalDataSignals::sigWBInitCompleted, this, &DlgWhiteBoard::onInitCompleted);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPen, this, [this](QWidget* pWB) { onToolButton(pWB, 1); });
    connect(hub, &QGlobalDataSignals::sigWBHidePopup, this, &DlgWhiteBoard::onHidePopup);
    connect(hub, &QGlobalDataSignals::sigWBBtnCleanScreen, this, &DlgWhiteBoard::onCleanScreen);
    connect(hub, &QGlobalDataSignals::sigWBBtnCleanScreenV2, this, [this](QWidget* pWB) {
        // The sharer clears every stroke.
        if (pWB == this && m_bSponsor)
            onCleanScreen(this, true, false);
    });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSelect, this, [this](QWidget* pWB) { onToolButton(pWB, 5); });
    connect(hub, &QGlobalDataSignals::sigWBClientClick, this, &DlgWhiteBoard::onClientClick);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPenHightlighter, this,
            [this](QWidget* pWB) { onToolButton(pWB, 11); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPenLaser, this, [this](QWidget* pWB) { onToolButton(pWB, 2); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressShape, this, [this](QWidget* pWB) { onToolButton(pWB, 12); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressErase, this, [this](QWidget* pWB) { onToolButton(pWB, 3); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressUndo, this, [this](QWidget* pWB) { onToolButton(pWB, 10); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressRedo, this, [this](QWidget* pWB) { onToolButton(pWB, 15); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressHide, this, &DlgWhiteBoard::onPressHide);
    connect(hub, &QGlobalDataSignals::sigWBChangePageIdx, this, &DlgWhiteBoard::onChangePageIdx);
    connect(hub, &QGlobalDataSignals::sigWBChangeToPageIdx, this, &DlgWhiteBoard::onChangeToPageIdx);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressText, this, [this](QWidget* pWB) { onToolButton(pWB, 4); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPhoto, this, [this](QWidget* pWB) { onToolButton(pWB, 7); });
    connect(hub, &QGlobalDataSignals::sigWBToolClick, this, &DlgWhiteBoard::onToolClick);
}

void DlgWhiteBoard::deInitWBSlot()
{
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
    m_bWBConnected = bConnected;
    if (!bConnected)
        emit QGlobalData::Instance().sigWBBtnPressHide(true, this);
}

void DlgWhiteBoard::onToolEnable(int iTool, bool bEnable)
{
    m_pWBToolbar->setToolEnable(buttonOfKitTool(iTool), bEnable);
}

void DlgWhiteBoard::onUpdateLocalNickname()
{
    if (m_iWBStatus != 2)
        return;
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (local)
        LumoWB::shared()->updateMyselfNicknameWithNickName(local->GetNickName());
}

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
    const QPoint cursor = QCursor::pos();
    const QRect barRect = bar->GetGlobalRect();
    if (!QRect(mapFromGlobal(barRect.topLeft()), barRect.size()).contains(mapFromGlobal(cursor)))
        return;
    const QPoint local = bar->mapFromGlobal(cursor);
    QCoreApplication::postEvent(
        bar, new QMouseEvent(QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QPointer<DlgShareToolBar> target(bar);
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
    if (iCur <= 0 || iTotal <= 0 || iCur > iTotal) {
        qWarning() << "[APP]sigWBChangePageIdx out of range, dropped";
        return;
    }
    m_iCurPage = iCur;
    m_iTotalPage = iTotal;
}

void DlgWhiteBoard::onChangeToPageIdx(QWidget* pWB, int iPage)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBChangeToPageIdx, iPageIDx:" << iPage;
    if (iPage <= 0) {
        qWarning() << "[APP]sigWBChangeToPageIdx: no page" << iPage << ", dropped";
        return;
    }
    if (m_iWBStatus == 2)
        LumoWB::shared()->changePageToPageNum(iPage);
    hideWBPopup();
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
    QTimer::singleShot(kWBActivateMs, this, [this] { activateWindow(); });
}
