// The whiteboard window's tools: the toolbar's buttons and the pickers'
// choices become the kit's tools, the last choice is remembered per kind of
// board and restored, the page is saved as a picture, and a member's
// drawing right switches drawing. Every reaction acts only in the window
// the signal names, and only on this window's own pickers.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "Component/WindowKind.h"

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
#include "MeetingRoom/Whiteboard/WhiteboardTools.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

using namespace WhiteboardToolChoice;


int DlgWhiteBoard::getWBToolType(int iButton) { return kitToolOfButton(iButton); }
int DlgWhiteBoard::getWBLocalToolType(int iKitTool) { return buttonOfKitTool(iKitTool); }

void DlgWhiteBoard::connectToolSlots()
{
    // The hub's signals reach each board window connected to it, so a handler has to tell its own
    // window apart. Pen and select do that through the small test below; onCleanScreen,
    // onCleanScreenV2 and onPressSave compare the window themselves.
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
    // This signal names no window, only the picker that sent it, so the sender is passed on for
    // the tools to judge.
    connect(hub, &QGlobalDataSignals::sigWBSelectPen, this, &DlgWhiteBoard::onSelectPen);
    // Goes through m_pTools, so initTools must have run before this method.
    m_pTools->connectButtons(this);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSave, this, &DlgWhiteBoard::onPressSave);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressSaveEnd, this, &DlgWhiteBoard::onPressSaveEnd);
    connect(hub, &QGlobalDataSignals::sigWBBtnPressHide, this, &DlgWhiteBoard::onPressHide);
    connect(hub, &QGlobalDataSignals::sigWBClickShareTipBar, this, &DlgWhiteBoard::onClickShareTipBar);
    connect(hub, &QGlobalDataSignals::sigRemoteShareWgtGeometry, this, &DlgWhiteBoard::onRemoteShareWgtGeometry);
    connect(hub, &QGlobalDataSignals::sigUpdateAnnonateRight, this, &DlgWhiteBoard::onUpdateAnnonateRight);
    connect(DlgShareToolBar::GetInstance(), &DlgShareToolBar::sigShareToolHadShow, this,
            &DlgWhiteBoard::onShareToolHadShow);
}

// ---- the tools both generations share ----

void DlgWhiteBoard::initTools()
{
    // The toolbar, the pickers and the clean menu are handed over as they stand here, so they have
    // to be created first.
    WhiteboardTools::Parts parts;
    parts.bar = m_pWBToolbar;
    parts.pen = m_pDlgWBPenSelect;
    parts.light = m_pDlgWBPenHightlighter;
    parts.shape = m_pDlgWBShapeSelect;
    parts.cleanMenu = m_pDlgWBCleanMenu;
    // Passed as a function rather than a value: m_bCommentType is read each time the tools ask, so
    // a later change of the flag is seen.
    parts.noteRecord = [this] { return m_bCommentType; };
    parts.hidePopups = [this] { hideWBPopup(); };
    // The port gets a test, not a result. Status 2 is the same condition that guards the direct
    // LumoWB::shared() calls in this file.
    m_pTools = std::make_unique<WhiteboardTools>(WhiteboardKitPort::second([this] { return m_iWBStatus == 2; }),
                                                 std::move(parts));
}

void DlgWhiteBoard::sendKitTool(int iKitTool, const QString& qstrCommon) { m_pTools->sendTool(iKitTool, qstrCommon); }

void DlgWhiteBoard::SetWBTool() { m_pTools->restore(); }

void DlgWhiteBoard::changeToPreWBTool() { m_pTools->backToPrevious(); }

void DlgWhiteBoard::slotWBBtnPressSelect() { m_pTools->pressSelect(); }

void DlgWhiteBoard::slotWBBtnPressPen() { m_pTools->pressPen(); }

void DlgWhiteBoard::onSelectPen(QObject* pSender, int iPenType, int iColorIdx, int iShapeType)
{
    m_pTools->selectPen(pSender, iPenType, iColorIdx, iShapeType);
}

// ---- clearing ----

void DlgWhiteBoard::slotWBBtnCleanScreen(bool bClean, bool bDelSelf) { m_pTools->clean(bClean, bDelSelf); }

void DlgWhiteBoard::onCleanScreen(QWidget* pWB, bool bClean, bool bDelSelf)
{
    if (pWB != this)
        return;
    qInfo() << "sigWBBtnCleanScreen, this:" << static_cast<const void*>(this);
    slotWBBtnCleanScreen(bClean, bDelSelf);
}

// Opens the clean menu only on the sponsor's board. The menu is placed by the clean button's
// rectangle before it is shown, so it does not appear at its former place first, and is raised
// last.
void DlgWhiteBoard::onCleanScreenV2(QWidget* pWB)
{
    if (pWB != this || !m_bSponsor)
        return;
    m_pTools->placeAboveButton(m_pDlgWBCleanMenu, m_pWBToolbar->getBtnCleanRect());
    m_pDlgWBCleanMenu->showNormal();
    WindowKind::raise(m_pDlgWBCleanMenu);
}

// ---- saving the page ----

void DlgWhiteBoard::onPressSave(QWidget* pWB)
{
    if (pWB != this)
        return;
    qInfo() << "[APP]sigWBBtnPressSave";
    const QString qstrPath = WhiteboardPageSave::prepare(m_pDlgWBPagePanel->getCurPageIdx());
    // Picks the corner of the picture. A board for comments whose user is not the sponsor uses its
    // own corner in global coordinates; other boards use the corner of the share rectangle. The
    // size is this window's in both cases: corner (100, 50) with 800 x 600 covers x 100 to 899 and
    // y 50 to 649.
    const bool bOtherLayer = m_bCommentType && !m_bSponsor;
    const QPoint topLeft =
        bOtherLayer ? mapToGlobal(QPoint(0, 0)) : ExtendScreenManager::GetInstance()->GetInShareScreenRect().topLeft();
    const QRect rcPicture(topLeft, size());
    // The picture-in-picture window floats apart from the board and is left out of the capture by
    // its window id. The list stays empty when there is no such window.
    QList<unsigned long long> excluded;
    if (QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr())
        excluded << GetCGWndIDByQWidgetPtr(pip, true, false);
    qInfo() << "[APP]sigWBBtnPressSave nsRcWB:" << rcPicture << ",qstrWBCapture:" << qstrPath;
    qInfo() << "[APP]sigWBBtnPressSave excluded windows:" << excluded;
    // Cleared before the capture, so that a failed save does not leave the path of an earlier page
    // behind.
    m_qstrLastSavedPage.clear();
    // The lambda holds references to this method's locals, so it must not be kept beyond this
    // call. With a status other than 2 it asks the kit for nothing.
    const bool bSaved = WhiteboardPageSave::capture(qstrPath, [&] {
        if (m_iWBStatus == 2)
            LumoWB::shared()->getScreenShotWithRealRect(rcPicture, qstrPath, excluded);
    });
    const WhiteboardPageSave::Outcome outcome = WhiteboardPageSave::announce(bSaved, nullptr);
    if (outcome.bSaved)
        m_qstrLastSavedPage = qstrPath;
    // Centres the toast on the available screen area, for the sponsor's comment board only. With
    // the centre at (960, 540) and a toast of 200 x 40, its corner goes to (860, 520).
    if (outcome.pToast && m_bCommentType && m_bSponsor) {
        const QRect avail = QGlobalData::GetCurAvailableRect(this);
        outcome.pToast->move(avail.center() - QPoint(outcome.pToast->width() / 2, outcome.pToast->height() / 2));
    }
    // Runs after a failed save as well: the earlier tool comes back and the popups close either
    // way.
    changeToPreWBTool();
    hideWBPopup();
}

// Counterpart of the window id call in onPressSave, with the first flag now false. The signal
// carries no window, so each connected board runs this, and the widget is fetched again because it
// may have gone since.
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
    // The tools come up with input reaching the kit, as the toolbar's own showing does.
    m_pTools->applyDrawingRight(*pVideoCtrl, iEnable, m_pDlgWBHide, [this] { showTools(); }, this);
}

// The kit receives the opposite of bEnable. True first puts kit and toolbar on the select tool,
// then passes false as the edit ability; false leaves the chosen tool alone and passes true.
void DlgWhiteBoard::SetEnableWBForAnnonate(bool bEnable)
{
    if (bEnable) {
        sendKitTool(KitTool::Select);
        m_pWBToolbar->setCurBtnTypePress(DlgWhiteBoardToolbar::BtnSelect);
        m_pWBToolbar->update();
    }
    if (m_iWBStatus == 2)
        LumoWB::shared()->setEditAbilityWithCan(!bEnable);
}

// No window is named, so each board decides for itself, and only comment boards go on. During a
// local desktop share only the sponsor's board continues. Otherwise a control value other than 2
// hides both tool windows and sets the board to ignore the mouse; value 2 shows nothing again
// here.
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
    // Reached in the local and the remote case alike. Only the value 1 turns the drawers' names
    // on; other values turn them off.
    if (m_iWBStatus == 2)
        LumoWB::shared()->updateForIsShowDrawerNicknameWithIsShow(iEditorName == 1);
}
