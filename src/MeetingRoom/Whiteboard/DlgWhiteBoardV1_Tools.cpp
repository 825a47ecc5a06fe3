// The first-generation whiteboard's tools: the hub signals of its toolbar,
// pickers, page panel and kit become the kit's commands, the last choice is
// remembered with the whiteboard record and restored, the page is saved as
// a picture and a member's drawing right switches drawing. A signal naming
// a window acts only in that window; a picker's choice only in its board.
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "Component/WindowKind.h"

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
#include "MeetingRoom/Whiteboard/WhiteboardTools.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

using namespace WhiteboardToolChoice;
using Bar = DlgWhiteBoardToolbar;

namespace {

constexpr int kWBV1ActivateMs = 100;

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
    connect(hub, &QGlobalDataSignals::sigWBSelectPen, this,
            [this](QObject* pSender, int iPenType, int iColorIdx, int iShapeType) {
                if (whiteboardShared())
                    m_pTools->selectPen(pSender, iPenType, iColorIdx, iShapeType);
            });
    m_pTools->connectButtons(this);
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
    connect(hub, &QGlobalDataSignals::sigWBToolClick, this, [this](QWidget* pWB) {
        if (pWB == this)
            QTimer::singleShot(kWBV1ActivateMs, this, [this] { activateWindow(); });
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
    WindowKind::raise(m_pDlgWBPagePanel);
}

// ---- the tools both generations share ----

void DlgWhiteBoardV1::initTools()
{
    WhiteboardTools::Parts parts;
    parts.bar = m_pWBToolbar;
    parts.pen = m_pDlgWBPenSelect;
    parts.light = m_pDlgWBPenHightlighter;
    parts.shape = m_pDlgWBShapeSelect;
    // The whiteboard record, never the annotation one.
    parts.noteRecord = [] { return false; };
    parts.hidePopups = [this] { hideWBPopup(); };
    m_pTools = std::make_unique<WhiteboardTools>(WhiteboardKitPort::first([this] { return m_iWBStatus == 2; }),
                                                 std::move(parts));
}

void DlgWhiteBoardV1::SetWBTool() { m_pTools->restore(); }

void DlgWhiteBoardV1::changeToPreWBTool() { m_pTools->backToPrevious(); }

void DlgWhiteBoardV1::slotWBBtnPressSelect() { m_pTools->pressSelect(); }

void DlgWhiteBoardV1::slotWBBtnPressPen() { m_pTools->pressPen(); }

// The first generation clears every stroke: there is no choice of own ones.
void DlgWhiteBoardV1::slotWBBtnCleanScreen(bool bClean) { m_pTools->clean(bClean, false); }

void DlgWhiteBoardV1::onBtnAnnotationAudh()
{
    qInfo() << "[APP]sigWBBtnAnnotationAudh";
    DlgWhiteBoardAnnotationAuth* pDialog = m_pDlgWBAnnotationAuth;
    const QRect board = boardRect();
    pDialog->move(board.left() + (board.width() - pDialog->width()) / 2,
                  board.top() + (board.height() - pDialog->height()) / 2);
    WindowKind::openForUser(pDialog);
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
    const bool bSaved = WhiteboardPageSave::capture(qstrPath, [&] {
        if (m_iWBStatus == 2)
            LumoWBv1::shared()->getScreenShotWithRealRect(rcPicture, qstrPath);
    });
    if (WhiteboardPageSave::announce(bSaved, this).bSaved)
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
    m_pTools->applyDrawingRight(*pVideoCtrl, iEnable, m_pDlgWBHide, [this] { showTools(); }, this);
}
