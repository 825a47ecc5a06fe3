// The whiteboard window's tools in their simple form: the toolbar's buttons
// select the kit's tools (no pickers or remembered choices yet), the tools
// show at the bottom of the board or go away with input passing through,
// and a member's drawing right switches drawing.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include "Common/Toast.h"
#include "LumoWBSDK.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegate.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {

constexpr int kWBCompactWidth = 1600;
constexpr int kWBFreeLine = 4;

// The kit tool of a toolbar button (0 for none).
int kitToolOfButton(int iButton)
{
    switch (iButton) {
    case DlgWhiteBoardToolbar::BtnSelect: return 5;
    case DlgWhiteBoardToolbar::BtnPen: return 1;
    case DlgWhiteBoardToolbar::BtnHighlighter: return 11;
    case DlgWhiteBoardToolbar::BtnLaser: return 2;
    case DlgWhiteBoardToolbar::BtnText: return 4;
    case DlgWhiteBoardToolbar::BtnPhoto: return 7;
    case DlgWhiteBoardToolbar::BtnShape: return 12;
    case DlgWhiteBoardToolbar::BtnErase: return 3;
    case DlgWhiteBoardToolbar::BtnUndo: return 10;
    case DlgWhiteBoardToolbar::BtnRedo: return 15;
    case DlgWhiteBoardToolbar::BtnClean: return 9;
    default: return 0;
    }
}

} // namespace

void DlgWhiteBoard::selectKitTool(int iKitTool, int iButton)
{
    if (m_iWBStatus != 2)
        return;
    LumoWB* kit = LumoWB::shared();
    kit->changeToolWithTool(iKitTool, QStringLiteral("0"));
    if (iKitTool == 1 || iKitTool == 11)
        kit->setDiagramTypeWithKind(kWBFreeLine);
    else if (iKitTool == 12)
        kit->setDiagramTypeWithKind(m_pWBToolbar->shapeType());
    if (iButton != DlgWhiteBoardToolbar::BtnNone)
        m_pWBToolbar->setCurBtnTypePress(iButton);
    m_pWBToolbar->update();
}

void DlgWhiteBoard::onToolButton(QWidget* pWB, int iKitTool)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]DlgWhiteBoard tool button, kit tool:" << iKitTool;
    switch (iKitTool) {
    case 10:
    case 15:
        // Undo and redo act at once, then the tool in hand comes back.
        if (m_iWBStatus == 2)
            LumoWB::shared()->changeToolWithTool(iKitTool, QStringLiteral("0"));
        changeToPreWBTool();
        break;
    case 7:
        selectKitTool(7, DlgWhiteBoardToolbar::BtnNone);
        selectKitTool(5, DlgWhiteBoardToolbar::BtnSelect);
        break;
    default:
        selectKitTool(iKitTool, DlgWhiteBoardToolbar::BtnNone);
        break;
    }
    hideWBPopup();
}

void DlgWhiteBoard::slotWBBtnPressPen() { onToolButton(this, 1); }
void DlgWhiteBoard::slotWBBtnPressSelect()
{
    qInfo() << "[APP]slotWBBtnPressSelect";
    onToolButton(this, 5);
}

void DlgWhiteBoard::changeToPreWBTool()
{
    const int iButton = m_pWBToolbar->getPrePressButtonType();
    const int iKitTool = kitToolOfButton(iButton);
    qInfo() << "[APP]slotWBBtnCleanScreen iWBTooType:" << iKitTool;
    // Undo, redo and clear are acts, not tools to go back to.
    if (iKitTool == 0 || iKitTool == 9 || iKitTool == 10 || iKitTool == 15) {
        m_pWBToolbar->update();
        return;
    }
    selectKitTool(iKitTool, iButton);
}

void DlgWhiteBoard::slotWBBtnCleanScreen(bool bClean, bool bDelSelf)
{
    qInfo() << "[APP]slotWBBtnCleanScreen" << bClean << bDelSelf;
    if (bClean && m_iWBStatus == 2)
        LumoWB::shared()->changeToolWithTool(9, bDelSelf ? QStringLiteral("1") : QStringLiteral("0"));
    changeToPreWBTool();
    hideWBPopup();
}

void DlgWhiteBoard::onCleanScreen(QWidget* pWB, bool bClean, bool bDelSelf)
{
    if (pWB != this)
        return;
    qInfo() << "sigWBBtnCleanScreen, this:" << static_cast<const void*>(this);
    slotWBBtnCleanScreen(bClean, bDelSelf);
}

void DlgWhiteBoard::SetWBTool()
{
    // Without remembered choices the pen is the tool in hand.
    selectKitTool(1, DlgWhiteBoardToolbar::BtnPen);
}

void DlgWhiteBoard::SetIgnoresMouseEvens(bool bIgnore)
{
    qInfo() << "[APP]SetIgnoresMouseEvens, bIgnore:" << bIgnore << ",m_bCommentType:" << m_bCommentType;
    const bool bSponsorLayer = m_bCommentType && m_bSponsor;
    // The layers let input through to what lies under them while their
    // tools are away; the kit's view is part of the window here.
    if (m_bCommentType)
        setAttribute(Qt::WA_TransparentForMouseEvents, bIgnore);
    if (m_iWBStatus != 2)
        return;
    LumoWB* kit = LumoWB::shared();
    if (!bSponsorLayer)
        kit->setWbUserInterfaceWithIsEnable(!bIgnore);
    if (bIgnore) {
        kit->changeToolWithTool(2, QStringLiteral("0"));
        setCursor(Qt::ArrowCursor);
    }
}

void DlgWhiteBoard::resetWBToolPos()
{
    if (!m_bCommentType && width() < kWBCompactWidth && m_pWBToolbar->isLargeScreen())
        m_pWBToolbar->resizeFor720P();
    // Screen positions: the toolbar is a window of its own.
    const QPoint origin = isWindow() ? geometry().topLeft() : mapToGlobal(QPoint(0, 0));
    const int x = origin.x() + (width() - m_pWBToolbar->width()) / 2;
    const int y = origin.y() + height() - m_pWBToolbar->height() - (m_bCommentType ? 10 : 0);
    m_pWBToolbar->move(x, y);
}

void DlgWhiteBoard::onPressHide(bool bHide, QWidget* pWB)
{
    if (pWB != this && !(pWB == nullptr && m_bCommentType && !m_bSponsor)) {
        qInfo() << "sigWBBtnPressHide this!=pWB";
        return;
    }
    qInfo() << "sigWBBtnPressHide access, this:" << static_cast<const void*>(this);
    if (width() == 0 || height() == 0) {
        roomToast(tr("共享在小窗时不支持批注"));
        return;
    }
    if (!bHide && !m_bWBConnected) {
        roomToast(tr("白板连接异常，请稍后再试"));
        return;
    }
    if (bHide) {
        m_pWBToolbar->hide();
        changeToPreWBTool();
        SetIgnoresMouseEvens(true);
    } else {
        m_bPlaceToolbar = false;
        resetWBToolPos();
        m_pWBToolbar->showNormal();
        m_pWBToolbar->raise();
        SetIgnoresMouseEvens(false);
        SetWBTool();
        VirClickWB();
    }
    hideWBPopup();
}

void DlgWhiteBoard::onShareToolClickAnnonate()
{
    qInfo() << "[APP]sigShareToolClickAnnonate, m_bSponsor:" << m_bSponsor << ", m_bCommentType:" << m_bCommentType;
    if (!m_bCommentType)
        return;
    const bool bOtherShare = ShareManager::GetInstance()->IsOtherShare();
    if (bOtherShare != m_bSponsor)
        emit QGlobalData::Instance().sigWBBtnPressHide(false, this);
    QGlobalData::Instance().m_bClickAnnonate1 = false;
    QGlobalData::Instance().m_bClickAnnonate = false;
}

void DlgWhiteBoard::VirClickWB()
{
    // The kit's view takes the keys (its text tool).
    if (QWidget* view = LumoWBMacDelegate::controlView())
        if (m_pWBToolbar->isVisible() && !m_pDlgOverWB)
            view->setFocus();
}

void DlgWhiteBoard::SetEnableWB(CVideoCtrl* pVideoCtrl, int iEnable)
{
    if (!pVideoCtrl) {
        qWarning() << "[APP]SetEnableWB without the member's record, ignored";
        return;
    }
    const bool bEnable = iEnable != 0;
    const QString qstrText =
        pVideoCtrl->GetNickName() + (bEnable ? tr(" 开启白板批注权限") : tr(" 关闭白板批注权限"));
    qInfo() << "[APP]SetEnableWB, iSrcRole:" << pVideoCtrl->GetRole() << ", qstrName:" << pVideoCtrl->GetNickName()
            << iEnable;
    if (m_iWBStatus == 2) {
        LumoWB* kit = LumoWB::shared();
        if (bEnable) {
            m_pWBToolbar->showNormal();
            m_pWBToolbar->raise();
            kit->setEditAbilityWithCan(true);
            SetWBTool();
        } else {
            m_pWBToolbar->hide();
            kit->changeToolWithTool(14, QStringLiteral("0"));
            kit->setEditAbilityWithCan(false);
            setCursor(Qt::ArrowCursor);
        }
    }
    roomToast(qstrText, this);
}
