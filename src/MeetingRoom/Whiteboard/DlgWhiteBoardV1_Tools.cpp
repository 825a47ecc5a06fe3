// The first-generation whiteboard's tools: the hub signals of its toolbar,
// pickers, page panel and kit become the kit's commands, the last choice is
// remembered with the whiteboard record and restored, the page is saved as
// a picture and a member's drawing right switches drawing. A signal naming
// a window acts only in that window; a picker's choice only in its board.
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"

#include "Common/Toast.h"
#include "LumoWBSDKv1.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/WhiteboardPageSave.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

using namespace WhiteboardToolChoice;
using Bar = DlgWhiteBoardToolbar;

namespace {

constexpr bool kWBRecord = false;   // the whiteboard record, never the annotation one
constexpr int kWBPickerGap = 8;
constexpr int kWBActivateMs = 100;
constexpr int kToolPen = 1;
constexpr int kToolLaser = 2;
constexpr int kToolEraser = 3;
constexpr int kToolText = 4;
constexpr int kToolSelect = 5;
constexpr int kToolPhoto = 7;
constexpr int kToolClear = 9;
constexpr int kToolUndo = 10;
constexpr int kToolHighlighter = 11;
constexpr int kToolShape = 12;
constexpr int kToolNone = 14;

// Pickers and the clear confirmation act while a whiteboard is shown, the
// user's own or another member's.
bool whiteboardShared()
{
    const ShareManager* shares = ShareManager::GetInstance();
    return shares->IsShareWhiteboard() || shares->IsOtherShareBoard();
}

} // namespace

int DlgWhiteBoardV1::getWBToolType(int iButton) { return kitToolOfButtonV1(iButton); }
int DlgWhiteBoardV1::getWBLocalToolType(int iKitTool) { return buttonOfKitToolV1(iKitTool); }

void DlgWhiteBoardV1::initWBSlot()
{
    deInitWBSlot();
    QGlobalData* hub = &QGlobalData::Instance();
    // Reactions to signals that name a window run only for this one.
    auto mine = [this](void (DlgWhiteBoardV1::*fn)()) {
        return [this, fn](QWidget* pWB) {
            if (pWB == this)
                (this->*fn)();
        };
    };
    connect(hub, &QGlobalDataSignals::sigWBNetworkChange, this, &DlgWhiteBoardV1::onNetworkChange);
    connect(hub, &QGlobalDataSignals::sigWBToolEnable, this, &DlgWhiteBoardV1::onToolEnable);
    connect(hub, &QGlobalDataSignals::sigWBInitCompleted, this, [this](bool bSuccess, QWidget* pWB) {
        if (pWB == this)
            slotWBInitCompleted(bSuccess);
    });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPen, this, mine(&DlgWhiteBoardV1::slotWBBtnPressPen));
    connect(hub, &QGlobalDataSignals::sigWBHidePopup, this, mine(&DlgWhiteBoardV1::hideWBPopup));
    connect(hub, &QGlobalDataSignals::sigWBBtnCleanScreen, this, [this](QWidget* pWB, bool bClean, bool) {
        if (pWB == this && whiteboardShared())
            slotWBBtnCleanScreen(bClean);
    });
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSelect, this, mine(&DlgWhiteBoardV1::slotWBBtnPressSelect));
    connect(hub, &QGlobalDataSignals::sigWBClientClick, this, [this](QWidget* pWB) {
        if (pWB != this)
            return;
        qInfo() << "[APP]sigWBClientClick";
        hideWBPopup();
    });
    connect(hub, &QGlobalDataSignals::sigWBSelectPen, this, &DlgWhiteBoardV1::onSelectPen);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPenHightlighter, this, mine(&DlgWhiteBoardV1::onPressHighlighter));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPenLaser, this, mine(&DlgWhiteBoardV1::onPressLaser));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressShape, this, mine(&DlgWhiteBoardV1::onPressShape));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressErase, this, mine(&DlgWhiteBoardV1::onPressErase));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressUndo, this, mine(&DlgWhiteBoardV1::onPressUndo));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSave, this, mine(&DlgWhiteBoardV1::onPressSave));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressHide, this, [this](bool bHide, QWidget* pWB) {
        if (pWB == this)
            onPressHide(bHide);
    });
    connect(hub, &QGlobalDataSignals::sigWBClickShareTipBar, this, [this](QWidget* pWB, bool bShowToolbar) {
        if (pWB == this)
            onClickShareTipBar(bShowToolbar);
    });
    connect(hub, &QGlobalDataSignals::sigWBChangePageIdx, this, [this](QWidget* pWB, int iCur, int iTotal) {
        if (pWB == this)
            onChangePageIdx(iCur, iTotal);
    });
    connect(hub, &QGlobalDataSignals::sigWBChangeToPageIdx, this, [this](QWidget* pWB, int iPage) {
        if (pWB == this)
            onChangeToPageIdx(iPage);
    });
    connect(hub, &QGlobalDataSignals::sigWBBtnAnnotationAudh, this, mine(&DlgWhiteBoardV1::onBtnAnnotationAudh));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressText, this, mine(&DlgWhiteBoardV1::onPressText));
    connect(hub, &QGlobalDataSignals::sigWBBtnPressPhoto, this, mine(&DlgWhiteBoardV1::onPressPhoto));
    connect(hub, &QGlobalDataSignals::sigWBToolClick, this, [this](QWidget* pWB) {
        if (pWB == this)
            QTimer::singleShot(kWBActivateMs, this, [this] { activateWindow(); });
    });
}

// ---- the kit's reports ----

void DlgWhiteBoardV1::onNetworkChange(bool bConnected)
{
    qInfo() << "sigWBNetworkChange bIsConnected:" << bConnected;
    m_bWBConnected = bConnected;
    if (!bConnected)
        emit QGlobalData::Instance().sigWBBtnPressHide(true, this);
}

void DlgWhiteBoardV1::onToolEnable(int iTool, bool bEnable)
{
    m_pWBToolbar->setToolEnable(getWBLocalToolType(iTool), bEnable);
}

void DlgWhiteBoardV1::onChangePageIdx(int iCur, int iTotal)
{
    qInfo() << "[APP]sigWBChangePageIdx, iPageIdx:" << iCur << ",iTotalPage:" << iTotal;
    m_pDlgWBPagePanel->setPageParam(iCur, iTotal);
}

void DlgWhiteBoardV1::onChangeToPageIdx(int iPage)
{
    qInfo() << "[APP]sigWBChangeToPageIdx, iPageIDx:" << iPage;
    if (iPage <= 0 || iPage > m_pDlgWBPagePanel->pageCount()) {
        qWarning() << "[APP]sigWBChangeToPageIdx: no page" << iPage << "of" << m_pDlgWBPagePanel->pageCount()
                   << ", dropped";
        return;
    }
    if (m_iWBStatus == 2)
        LumoWBv1::shared()->changePageToPageNum(iPage);
    hideWBPopup();
    m_pDlgWBPagePanel->hide();
    m_pDlgWBPagePanel->showNormal();
    m_pDlgWBPagePanel->raise();
}

// ---- the kit's tools ----

void DlgWhiteBoardV1::sendKitTool(int iKitTool)
{
    if (m_iWBStatus == 2)
        LumoWBv1::shared()->changeToolWithTool(iKitTool);
}

void DlgWhiteBoardV1::sendPen(const DlgWhiteBoardPenSelect* pPicker, int iKitTool)
{
    if (m_iWBStatus != 2)
        return;
    LumoWBv1* kit = LumoWBv1::shared();
    kit->setDiagramTypeWithKind(iKitTool == kToolShape ? pPicker->GetShapeType() : kFreeLine);
    kit->setColorAndLineWidthWithIndexColor(pPicker->GetPenColorIdx(), pPicker->GetPenType(), iKitTool);
}

void DlgWhiteBoardV1::SetWBTool()
{
    const Choice c = remembered(kWBRecord);
    qInfo() << "SetWBTool iWBtoolType:" << c.iButton << ", iPenWIdx:" << c.iPenWidth << ", iPenColorIdx:" << c.iPenColor
            << ", iLightWIdx:" << c.iLightWidth << ", iLightColorIdx:" << c.iLightColor << ", iShapeIdx:" << c.iShape
            << ",iShapeWIdx:" << c.iShapeWidth << ", iShapeColorIdx:" << c.iShapeColor;
    m_pWBToolbar->setCurBtnTypePress(c.iButton);
    m_pDlgWBPenSelect->SetPenTypeAndColor(c.iPenColor, c.iPenWidth);
    m_pDlgWBPenHightlighter->SetPenTypeAndColor(c.iLightColor, c.iLightWidth);
    m_pDlgWBShapeSelect->SetPenTypeAndColor(c.iShapeColor, c.iShapeWidth);
    m_pDlgWBShapeSelect->SetShapeType(c.iShape);
    m_pWBToolbar->setShapeType(c.iShape);
    const int iKitTool = getWBToolType(c.iButton);
    sendKitTool(iKitTool);
    if (iKitTool == kToolShape)
        sendPen(m_pDlgWBShapeSelect, kToolShape);
    else if (iKitTool == kToolHighlighter)
        sendPen(m_pDlgWBPenHightlighter, kToolHighlighter);
    else if (iKitTool == kToolPen)
        sendPen(m_pDlgWBPenSelect, kToolPen);
    m_pWBToolbar->update();
}

void DlgWhiteBoardV1::changeToPreWBTool()
{
    const int iKitTool = getWBToolType(m_pWBToolbar->getPrePressButtonType());
    // Clear and undo act once: going back to them would act again.
    if (iKitTool == kToolClear || iKitTool == kToolUndo) {
        qInfo() << "[APP]changeToPreWBTool: the previous button acted once, no tool to go back to";
        m_pWBToolbar->update();
        return;
    }
    sendKitTool(iKitTool);
    switch (iKitTool) {
    case kToolPen:
        sendPen(m_pDlgWBPenSelect, kToolPen);
        break;
    case kToolHighlighter:
        sendPen(m_pDlgWBPenHightlighter, kToolHighlighter);
        break;
    case kToolShape:
        sendPen(m_pDlgWBShapeSelect, kToolShape);
        break;
    default:
        break;
    }
    const int iButton = getWBLocalToolType(iKitTool);
    if (iButton != Bar::BtnNone)
        m_pWBToolbar->setCurBtnTypePress(iButton);
    m_pWBToolbar->update();
}

// ---- pickers ----

void DlgWhiteBoardV1::openPicker(DlgWhiteBoardPenSelect* pPicker, const QRect& rcButton)
{
    for (DlgWhiteBoardPenSelect* other : {m_pDlgWBPenSelect, m_pDlgWBPenHightlighter, m_pDlgWBShapeSelect})
        if (other != pPicker)
            other->hide();
    const QRect bar = m_pWBToolbar->geometry();
    pPicker->move(bar.left() + rcButton.left() + rcButton.width() / 2 - pPicker->width() / 2,
                  bar.top() - pPicker->height() - kWBPickerGap);
    pPicker->hide();
    pPicker->showNormal();
    pPicker->raise();
}

void DlgWhiteBoardV1::onSelectPen(QObject* pSender, int iPenType, int iColorIdx, int iShapeType)
{
    // Another board's pickers are none of this board's business.
    const int iKitTool = pSender == m_pDlgWBPenSelect         ? kToolPen
                         : pSender == m_pDlgWBPenHightlighter ? kToolHighlighter
                         : pSender == m_pDlgWBShapeSelect     ? kToolShape
                                                              : 0;
    if (iKitTool == 0 || !whiteboardShared())
        return;
    qInfo() << "[APP]sigWBSelectPen iPenType:" << iPenType << ",iColorIdx:" << iColorIdx << ", kit tool:" << iKitTool;
    if (!rememberPickerChoice(kWBRecord, iKitTool, iPenType, iColorIdx, iShapeType))
        return;
    sendKitTool(iKitTool);
    sendPen(static_cast<DlgWhiteBoardPenSelect*>(pSender), iKitTool);
    if (iKitTool == kToolShape)
        m_pWBToolbar->setShapeType(iShapeType);
}

// ---- toolbar buttons ----

void DlgWhiteBoardV1::slotWBBtnPressSelect()
{
    qInfo() << "[APP]slotWBBtnPressSelect";
    sendKitTool(kToolSelect);
    hideWBPopup();
}

void DlgWhiteBoardV1::slotWBBtnPressPen()
{
    qInfo() << "[APP]slotWBBtnPressPen";
    if (!m_pDlgWBPenSelect)
        return;
    openPicker(m_pDlgWBPenSelect, m_pWBToolbar->getBtnPenRect());
    sendKitTool(kToolPen);
    sendPen(m_pDlgWBPenSelect, kToolPen);
}

void DlgWhiteBoardV1::onPressHighlighter()
{
    qInfo() << "[APP]sigWBBtnPressPenHightlighter";
    openPicker(m_pDlgWBPenHightlighter, m_pWBToolbar->getBtnPenHighlighterRect());
    sendKitTool(kToolHighlighter);
    sendPen(m_pDlgWBPenHightlighter, kToolHighlighter);
    rememberTool(kWBRecord, Bar::BtnHighlighter);
    rememberLight(kWBRecord, m_pDlgWBPenHightlighter->GetPenType(), m_pDlgWBPenHightlighter->GetPenColorIdx());
}

void DlgWhiteBoardV1::onPressLaser()
{
    qInfo() << "[APP]sigWBBtnPressPenLaser";
    sendKitTool(kToolLaser);
    hideWBPopup();
    rememberTool(kWBRecord, Bar::BtnLaser);
}

void DlgWhiteBoardV1::onPressShape()
{
    qInfo() << "[APP]sigWBBtnPressShape";
    openPicker(m_pDlgWBShapeSelect, m_pWBToolbar->getBtnShapeRect());
    sendKitTool(kToolShape);
    sendPen(m_pDlgWBShapeSelect, kToolShape);
    rememberTool(kWBRecord, Bar::BtnShape);
    rememberShape(kWBRecord, m_pDlgWBShapeSelect->GetShapeType(), m_pDlgWBShapeSelect->GetPenType(),
                  m_pDlgWBShapeSelect->GetPenColorIdx());
}

void DlgWhiteBoardV1::onPressErase()
{
    qInfo() << "[APP]sigWBBtnPressErase";
    sendKitTool(kToolEraser);
    hideWBPopup();
}

void DlgWhiteBoardV1::onPressUndo()
{
    qInfo() << "[APP]sigWBBtnPressUndo";
    sendKitTool(kToolUndo);
    changeToPreWBTool();
    hideWBPopup();
}

void DlgWhiteBoardV1::onPressText()
{
    qInfo() << "[APP]sigWBBtnPressText";
    sendKitTool(kToolText);
    hideWBPopup();
}

void DlgWhiteBoardV1::onPressPhoto()
{
    qInfo() << "[APP]sigWBBtnPressPhoto";
    sendKitTool(kToolPhoto);
    sendKitTool(kToolSelect);
    m_pWBToolbar->setCurBtnTypePress(Bar::BtnSelect);
    m_pWBToolbar->update();
    hideWBPopup();
}

void DlgWhiteBoardV1::slotWBBtnCleanScreen(bool bClean)
{
    qInfo() << "[APP]slotWBBtnCleanScreen";
    qInfo() << "[APP]slotWBBtnCleanScreen iWBTooType:" << getWBToolType(m_pWBToolbar->getPrePressButtonType());
    // The first generation clears every stroke: there is no choice of own ones.
    if (bClean)
        sendKitTool(kToolClear);
    changeToPreWBTool();
    hideWBPopup();
}

void DlgWhiteBoardV1::onBtnAnnotationAudh()
{
    qInfo() << "[APP]sigWBBtnAnnotationAudh";
    DlgWhiteBoardAnnotationAuth* pDialog = m_pDlgWBAnnotationAuth;
    const QRect board = boardRect();
    pDialog->move(board.left() + (board.width() - pDialog->width()) / 2,
                  board.top() + (board.height() - pDialog->height()) / 2);
    pDialog->showNormal();
    pDialog->raise();
    // The rights button is no drawing tool: the hand goes back to the last one.
    changeToPreWBTool();
    hideWBPopup();
}

// ---- saving the page ----

void DlgWhiteBoardV1::onPressSave()
{
    qInfo() << "[APP]sigWBBtnPressSave";
    const QString qstrPath = WhiteboardPageSave::prepare(m_pDlgWBPagePanel->getCurPageIdx());
    // The window's own place on the screen, wherever it sits.
    const QRect rcPicture = boardRect();
    qInfo() << "[APP]sigWBBtnPressSave nsRcWB:" << rcPicture << ",qstrWBCapture:" << qstrPath;
    m_qstrLastSavedPage.clear();
    if (m_iWBStatus == 2)
        LumoWBv1::shared()->getScreenShotWithRealRect(rcPicture, qstrPath);
    if (WhiteboardPageSave::announce(qstrPath, this).bSaved)
        m_qstrLastSavedPage = qstrPath;
    changeToPreWBTool();
    hideWBPopup();
}

// ---- drawing rights ----

void DlgWhiteBoardV1::SetEnableWB(CVideoCtrl* pVideoCtrl, int iEnable)
{
    if (!pVideoCtrl) {
        qWarning() << "[APP]SetEnableWB without the member's record, ignored";
        return;
    }
    const QString qstrText = drawingRightNotice(*pVideoCtrl, iEnable);
    if (iEnable != 0) {
        m_pWBToolbar->showNormal();
        m_pWBToolbar->raise();
        if (m_iWBStatus == 2)
            LumoWBv1::shared()->setEditAbilityWithCan(true);
        SetWBTool();
    } else {
        m_pWBToolbar->hide();
        m_pDlgWBHide->hide();
        sendKitTool(kToolNone);
        if (m_iWBStatus == 2)
            LumoWBv1::shared()->setEditAbilityWithCan(false);
        setCursor(Qt::ArrowCursor);
    }
    roomToast(qstrText, this);
}
