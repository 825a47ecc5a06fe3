// The whiteboard window's tools: the toolbar's buttons and the pickers'
// choices become the kit's tools, the last choice is remembered per kind of
// board and restored, the page is saved as a picture, and a member's
// drawing right switches drawing. Every reaction acts only in the window
// the signal names, and only on this window's own pickers.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include "Common/Toast.h"
#include "LumoWBSDK.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolCleanMenu.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/WhiteboardPageSave.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

using namespace WhiteboardToolChoice;

namespace {

constexpr int kWBPickerGap = 8;
constexpr int kToolSelect = 5;
constexpr int kToolPen = 1;
constexpr int kToolLaser = 2;
constexpr int kToolEraser = 3;
constexpr int kToolText = 4;
constexpr int kToolPhoto = 7;
constexpr int kToolClear = 9;
constexpr int kToolUndo = 10;
constexpr int kToolHighlighter = 11;
constexpr int kToolShape = 12;
constexpr int kToolNone = 14;
constexpr int kToolRedo = 15;

} // namespace

int DlgWhiteBoard::getWBToolType(int iButton) { return kitToolOfButton(iButton); }
int DlgWhiteBoard::getWBLocalToolType(int iKitTool) { return buttonOfKitTool(iKitTool); }

void DlgWhiteBoard::connectToolSlots()
{
    QGlobalData* hub = &QGlobalData::Instance();
    auto mine = [this](QWidget* pWB) { return pWB == this; };
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPen, this, [this, mine](QWidget* pWB) {
        if (mine(pWB))
            slotWBBtnPressPen();
    });
    connect(hub, &QGlobalDataSignals::sigWBBtnCleanScreen, this, &DlgWhiteBoard::onCleanScreen);
    connect(hub, &QGlobalDataSignals::sigWBBtnCleanScreenV2, this, &DlgWhiteBoard::onCleanScreenV2);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSelect, this, [this, mine](QWidget* pWB) {
        if (mine(pWB))
            slotWBBtnPressSelect();
    });
    connect(hub, &QGlobalDataSignals::sigWBSelectPen, this, &DlgWhiteBoard::onSelectPen);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPenHightlighter, this, &DlgWhiteBoard::onPressHighlighter);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPenLaser, this, &DlgWhiteBoard::onPressLaser);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressShape, this, &DlgWhiteBoard::onPressShape);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressErase, this, &DlgWhiteBoard::onPressErase);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressUndo, this,
            [this](QWidget* pWB) { onPressUndoRedo(pWB, kToolUndo); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressRedo, this,
            [this](QWidget* pWB) { onPressUndoRedo(pWB, kToolRedo); });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSave, this, &DlgWhiteBoard::onPressSave);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSaveEnd, this, &DlgWhiteBoard::onPressSaveEnd);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressHide, this, &DlgWhiteBoard::onPressHide);
    connect(hub, &QGlobalDataSignals::sigWBClickShareTipBar, this, &DlgWhiteBoard::onClickShareTipBar);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressText, this, &DlgWhiteBoard::onPressText);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPhoto, this, &DlgWhiteBoard::onPressPhoto);
    connect(hub, &QGlobalDataSignals::sigRemoteShareWgtGeometry, this, &DlgWhiteBoard::onRemoteShareWgtGeometry);
    connect(hub, &QGlobalDataSignals::sigUpdateAnnonateRight, this, &DlgWhiteBoard::onUpdateAnnonateRight);
    connect(DlgShareToolBar::GetInstance(), &DlgShareToolBar::sigShareToolHadShow, this,
            &DlgWhiteBoard::onShareToolHadShow);
}

// ---- the kit's tools ----

void DlgWhiteBoard::sendKitTool(int iKitTool, const QString& qstrCommon)
{
    if (m_iWBStatus != 2)
        return;
    LumoWB::shared()->changeToolWithTool(iKitTool, qstrCommon);
}

void DlgWhiteBoard::sendPen(const DlgWhiteBoardPenSelect* pPicker, int iKitTool)
{
    if (m_iWBStatus != 2)
        return;
    LumoWB* kit = LumoWB::shared();
    kit->setDiagramTypeWithKind(iKitTool == kToolShape ? pPicker->GetShapeType() : kFreeLine);
    kit->setColorAndLineWidthWithIndexColor(pPicker->GetPenColorIdx(), pPicker->GetPenType(), iKitTool);
}

void DlgWhiteBoard::SetWBTool()
{
    const Choice c = remembered(m_bCommentType);
    qInfo() << "SetWBTool iWBtoolType:" << c.iButton << c.iPenWidth << c.iPenColor << c.iLightWidth << c.iLightColor
            << c.iShape << c.iShapeWidth << c.iShapeColor << ", m_bCommentType:" << m_bCommentType;
    m_pWBToolbar->setCurBtnTypePress(c.iButton);
    const int iKitTool = kitToolOfButton(c.iButton);
    m_pDlgWBPenSelect->SetPenTypeAndColor(c.iPenColor, c.iPenWidth);
    m_pDlgWBPenHightlighter->SetPenTypeAndColor(c.iLightColor, c.iLightWidth);
    m_pDlgWBShapeSelect->SetPenTypeAndColor(c.iShapeColor, c.iShapeWidth);
    m_pDlgWBShapeSelect->SetShapeType(c.iShape);
    m_pWBToolbar->setShapeType(c.iShape);
    sendKitTool(iKitTool);
    if (iKitTool == kToolShape) {
        sendPen(m_pDlgWBShapeSelect, kToolShape);
    } else if (iKitTool == kToolHighlighter) {
        qInfo() << "xxxxxx iLightColorIdx:" << c.iLightColor << ", iLightType:" << c.iLightWidth;
        sendPen(m_pDlgWBPenHightlighter, kToolHighlighter);
    } else if (iKitTool == kToolPen) {
        sendPen(m_pDlgWBPenSelect, kToolPen);
    }
    m_pWBToolbar->update();
}

void DlgWhiteBoard::changeToPreWBTool()
{
    const int iKitTool = kitToolOfButton(m_pWBToolbar->getPrePressButtonType());
    qInfo() << "[APP]slotWBBtnCleanScreen iWBTooType:" << iKitTool;
    // Clear, undo and redo act once: going back to them would act again.
    if (iKitTool == kToolClear || iKitTool == kToolUndo || iKitTool == kToolRedo) {
        qInfo() << "[APP]changeToPreWBTool: the previous button acted once, no tool to go back to";
        m_pWBToolbar->update();
        return;
    }
    sendKitTool(iKitTool);
    switch (iKitTool) {
    case kToolPen:
        sendPen(m_pDlgWBPenSelect, kToolPen);
        m_pWBToolbar->setCurBtnTypePress(DlgWhiteBoardToolbar::BtnPen);
        break;
    case kToolHighlighter:
        sendKitTool(kToolHighlighter);
        sendPen(m_pDlgWBPenHightlighter, kToolHighlighter);
        m_pWBToolbar->setCurBtnTypePress(DlgWhiteBoardToolbar::BtnHighlighter);
        break;
    case kToolShape:
        sendKitTool(kToolShape);
        sendPen(m_pDlgWBShapeSelect, kToolShape);
        m_pWBToolbar->setCurBtnTypePress(DlgWhiteBoardToolbar::BtnShape);
        break;
    case kToolLaser:
    case kToolEraser:
    case kToolText:
    case kToolSelect:
    case kToolPhoto:
        m_pWBToolbar->setCurBtnTypePress(buttonOfKitTool(iKitTool));
        break;
    default:
        break;
    }
    m_pWBToolbar->update();
}

// ---- pop-ups ----

void DlgWhiteBoard::placeAboveButton(QWidget* pPopup, const QRect& rcButton)
{
    const QRect bar = m_pWBToolbar->geometry();
    pPopup->move(bar.left() + rcButton.left() + rcButton.width() / 2 - pPopup->width() / 2,
                 bar.top() - pPopup->height() - kWBPickerGap);
}

void DlgWhiteBoard::openPicker(DlgWhiteBoardPenSelect* pPicker, const QRect& rcButton)
{
    for (DlgWhiteBoardPenSelect* other : {m_pDlgWBPenSelect, m_pDlgWBPenHightlighter, m_pDlgWBShapeSelect})
        if (other != pPicker)
            other->hide();
    m_pDlgWBCleanMenu->hide();
    placeAboveButton(pPicker, rcButton);
    pPicker->hide();
    pPicker->showNormal();
    pPicker->raise();
}

// ---- toolbar buttons ----

void DlgWhiteBoard::slotWBBtnPressSelect()
{
    qInfo() << "[APP]slotWBBtnPressSelect";
    sendKitTool(kToolSelect);
    hideWBPopup();
}

void DlgWhiteBoard::slotWBBtnPressPen()
{
    qInfo() << "[APP]slotWBBtnPressPen";
    if (!m_pDlgWBPenSelect)
        return;
    openPicker(m_pDlgWBPenSelect, m_pWBToolbar->getBtnPenRect());
    sendKitTool(kToolPen);
    sendPen(m_pDlgWBPenSelect, kToolPen);
}

void DlgWhiteBoard::onPressHighlighter(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressPenHightlighter";
    openPicker(m_pDlgWBPenHightlighter, m_pWBToolbar->getBtnPenHighlighterRect());
    sendKitTool(kToolHighlighter);
    sendPen(m_pDlgWBPenHightlighter, kToolHighlighter);
    rememberTool(m_bCommentType, DlgWhiteBoardToolbar::BtnHighlighter);
    rememberLight(m_bCommentType, m_pDlgWBPenHightlighter->GetPenType(), m_pDlgWBPenHightlighter->GetPenColorIdx());
}

void DlgWhiteBoard::onPressLaser(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressPenLaser";
    sendKitTool(kToolLaser);
    rememberTool(m_bCommentType, DlgWhiteBoardToolbar::BtnLaser);
    hideWBPopup();
}

void DlgWhiteBoard::onPressShape(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressShap:" << m_pDlgWBShapeSelect->GetShapeType();
    openPicker(m_pDlgWBShapeSelect, m_pWBToolbar->getBtnShapeRect());
    sendKitTool(kToolShape);
    sendPen(m_pDlgWBShapeSelect, kToolShape);
    rememberTool(m_bCommentType, DlgWhiteBoardToolbar::BtnShape);
    rememberShape(m_bCommentType, m_pDlgWBShapeSelect->GetShapeType(), m_pDlgWBShapeSelect->GetPenType(),
                  m_pDlgWBShapeSelect->GetPenColorIdx());
}

void DlgWhiteBoard::onPressErase(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressErase";
    sendKitTool(kToolEraser);
    hideWBPopup();
}

void DlgWhiteBoard::onPressUndoRedo(QWidget* pWB, int iKitTool)
{
    if (pWB != this)
        return;
    qInfo() << (iKitTool == kToolUndo ? "[APP]sigWBBtnPressUndo" : "[APP]sigWBBtnPressRedo");
    sendKitTool(iKitTool);
    changeToPreWBTool();
    hideWBPopup();
}

void DlgWhiteBoard::onPressText(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressText";
    sendKitTool(kToolText);
    hideWBPopup();
}

void DlgWhiteBoard::onPressPhoto(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressPhoto";
    sendKitTool(kToolPhoto);
    sendKitTool(kToolSelect);
    m_pWBToolbar->setCurBtnTypePress(DlgWhiteBoardToolbar::BtnSelect);
    m_pWBToolbar->update();
    hideWBPopup();
}

void DlgWhiteBoard::onSelectPen(QObject* pSender, int iPenType, int iColorIdx, int iShapeType)
{
    // Another board's pickers are none of this board's business.
    const int iKitTool = pSender == m_pDlgWBPenSelect         ? kToolPen
                         : pSender == m_pDlgWBPenHightlighter ? kToolHighlighter
                         : pSender == m_pDlgWBShapeSelect     ? kToolShape
                                                              : 0;
    if (iKitTool == 0)
        return;
    qInfo() << "[APP]sigWBSelectPen iPenType:" << iPenType << ",iColorIdx:" << iColorIdx << ", kit tool:" << iKitTool;
    if (!rememberPickerChoice(m_bCommentType, iKitTool, iPenType, iColorIdx, iShapeType))
        return;
    sendKitTool(iKitTool);
    sendPen(static_cast<DlgWhiteBoardPenSelect*>(pSender), iKitTool);
    if (iKitTool == kToolShape)
        m_pWBToolbar->setShapeType(iShapeType);
}

// ---- clearing ----

void DlgWhiteBoard::slotWBBtnCleanScreen(bool bClean, bool bDelSelf)
{
    qInfo() << "[APP]slotWBBtnCleanScreen" << kitToolOfButton(m_pWBToolbar->getPrePressButtonType());
    if (bClean)
        sendKitTool(kToolClear, bDelSelf ? QStringLiteral("1") : QStringLiteral("0"));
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

void DlgWhiteBoard::onCleanScreenV2(QWidget* pWB)
{
    if (pWB != this || !m_bSponsor)
        return;
    placeAboveButton(m_pDlgWBCleanMenu, m_pWBToolbar->getBtnCleanRect());
    m_pDlgWBCleanMenu->showNormal();
    m_pDlgWBCleanMenu->raise();
}

// ---- saving the page ----

void DlgWhiteBoard::onPressSave(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressSave";
    const QString qstrPath = WhiteboardPageSave::prepare(m_pDlgWBPagePanel->getCurPageIdx());
    const bool bOtherLayer = m_bCommentType && !m_bSponsor;
    const QPoint topLeft =
        bOtherLayer ? mapToGlobal(QPoint(0, 0)) : ExtendScreenManager::GetInstance()->GetInShareScreenRect().topLeft();
    const QRect rcPicture(topLeft, size());
    QList<unsigned long long> excluded;
    if (QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr())
        excluded << GetCGWndIDByQWidgetPtr(pip, true, false);
    qInfo() << "[APP]sigWBBtnPressSave nsRcWB:" << rcPicture << ",qstrWBCapture:" << qstrPath;
    qInfo() << "[APP]sigWBBtnPressSave excluded windows:" << excluded;
    m_qstrLastSavedPage.clear();
    if (m_iWBStatus == 2)
        LumoWB::shared()->getScreenShotWithRealRect(rcPicture, qstrPath, excluded);

    const WhiteboardPageSave::Outcome outcome = WhiteboardPageSave::announce(qstrPath, nullptr);
    if (outcome.bSaved)
        m_qstrLastSavedPage = qstrPath;
    if (outcome.pToast && m_bCommentType && m_bSponsor) {
        const QRect avail = QGlobalData::GetCurAvailableRect(this);
        outcome.pToast->move(avail.center() - QPoint(outcome.pToast->width() / 2, outcome.pToast->height() / 2));
    }
    changeToPreWBTool();
    hideWBPopup();
}

void DlgWhiteBoard::onPressSaveEnd()
{
    if (QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr())
        GetCGWndIDByQWidgetPtr(pip, false, false);
}

// ---- drawing rights ----

void DlgWhiteBoard::SetEnableWB(CVideoCtrl* pVideoCtrl, int iEnable)
{
    if (!pVideoCtrl) {
        qWarning() << "[APP]SetEnableWB without the member's record, ignored";
        return;
    }
    const bool bEnable = iEnable != 0;
    const QString qstrText = drawingRightNotice(*pVideoCtrl, iEnable);
    if (bEnable) {
        if (m_iWBStatus == 2)
            LumoWB::shared()->setEditAbilityWithCan(true);
        // The tools come up with input reaching the kit, as the toolbar's own showing does.
        showTools();
    } else {
        m_pWBToolbar->hide();
        m_pDlgWBHide->hide();
        sendKitTool(kToolNone);
        if (m_iWBStatus == 2)
            LumoWB::shared()->setEditAbilityWithCan(false);
        setCursor(Qt::ArrowCursor);
    }
    roomToast(qstrText, this);
}

void DlgWhiteBoard::SetEnableWBForAnnonate(bool bEnable)
{
    if (bEnable) {
        sendKitTool(kToolSelect);
        m_pWBToolbar->setCurBtnTypePress(DlgWhiteBoardToolbar::BtnSelect);
        m_pWBToolbar->update();
    }
    if (m_iWBStatus == 2)
        LumoWB::shared()->setEditAbilityWithCan(!bEnable);
}

void DlgWhiteBoard::onUpdateAnnonateRight(int iEditControl, int iEditorName, int iEnBoardEdit)
{
    qInfo() << "WB sigUpdateAnnonateRight, iEditControl:" << iEditControl << ",iEditorName:" << iEditorName
            << ", this:" << static_cast<const void*>(this) << iEnBoardEdit;
    if (!m_bCommentType)
        return;
    if (ShareManager::GetInstance()->IsShareSameToDesktop()) {
        qInfo() << "local share, this:" << static_cast<const void*>(this);
        if (!m_bSponsor)
            return;
    } else if (iEditControl != 2) {
        m_pDlgWBHide->hide();
        m_pWBToolbar->hide();
        SetIgnoresMouseEvens(true);
    }
    if (m_iWBStatus == 2)
        LumoWB::shared()->updateForIsShowDrawerNicknameWithIsShow(iEditorName == 1);
}
