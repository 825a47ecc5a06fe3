// The first-generation whiteboard window: its instance, the start and end of
// a kit run and the kit's first frames. Its tools are in
// DlgWhiteBoardV1_Tools.cpp, collapsing and placing in
// DlgWhiteBoardV1_Placement.cpp.
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "Component/WindowKind.h"

#include "CGlobal.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "LumoWBSDKv1.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardLoading.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegateV1.h"
#include "MeetingRoom/Whiteboard/WhiteboardAppKeys.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "MeetingRoom/Whiteboard/WhiteboardTools.h"
#include "QGlobalData.h"
#include "SDKSignal.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

namespace {

constexpr int kWBSharerStartMs = 100;
constexpr int kWBAfterStartMs = 50;

} // namespace

// s_pInst is the one window, created by GetInstance and deleted by Release. s_pTmpThis owns
// nothing: it marks the window whose failed start is waiting for an answer.
DlgWhiteBoardV1* DlgWhiteBoardV1::s_pInst = nullptr;
DlgWhiteBoardV1* DlgWhiteBoardV1::s_pTmpThis = nullptr;

// The window has no parent, so its life is ended by Release or another delete. The toolbar,
// pickers, panels and loading window are created with it as parent and go with it.
DlgWhiteBoardV1::DlgWhiteBoardV1() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("DlgWhiteBoardV1"));
    WindowKind::setUp(this, WindowKind::Kind::Layer, QString());
    // What the window manager lists it by.
    setWindowTitle(tr("白板"));
    setMouseTracking(true);
    m_pWBToolbar = new DlgWhiteBoardToolbar(this);
    // The first generation's colours in all three pickers.
    m_pDlgWBPenSelect = new DlgWhiteBoardPenSelect(this, true);
    m_pDlgWBPenHightlighter = new DlgWhiteBoardPenSelect(this, true);
    m_pDlgWBShapeSelect = new DlgWhiteBoardPenSelect(this, true);
    // The shape picker is the same class as the two pen pickers, switched to shapes by this call.
    m_pDlgWBShapeSelect->SetDlgShapeSelect(true);
    m_pDlgWBHide = new DlgWhiteBoardHide(this);
    m_pDlgWBShareTipBar = new DlgWhiteBoardShareTipBar(this);
    m_pDlgWBPagePanel = new DlgWhiteBoardPagePanel2(this);
    m_pDlgWBAnnotationAuth = new DlgWhiteBoardAnnotationAuth(this);
    m_pDlgWBLoading = new DlgWhiteBoardLoading(this);
    m_pDlgWBLoading->hide();
    initTools();
}

DlgWhiteBoardV1::~DlgWhiteBoardV1()
{
    qInfo() << "~DlgWhiteBoardV1";
    // Children going with the window still signal the hub.
    disconnect(&QGlobalData::Instance(), nullptr, this, nullptr);
    // The delegate outlives every window: it must not name this one later.
    LumoWBMacDelegateV1* delegate = LumoWBMacDelegateV1::getInstance();
    if (delegate->m_pWBDlg == this)
        delegate->m_pWBDlg = nullptr;
    // A run must not outlive its window.
    if (m_iWBStatus == 2) {
        qInfo() << "[APP]~DlgWhiteBoardV1 while its kit runs: exitWithNeedLogout";
        LumoWBv1::shared()->exitWithNeedLogout(false);
    }
    // This makes a retry box that is still open drop its answer.
    if (s_pTmpThis == this)
        s_pTmpThis = nullptr;
    // Covers a delete that did not come through Release, so the next GetInstance creates a new
    // window instead of returning a dangling pointer.
    if (s_pInst == this)
        s_pInst = nullptr;
}

DlgWhiteBoardV1* DlgWhiteBoardV1::GetInstance()
{
    if (!s_pInst)
        s_pInst = new DlgWhiteBoardV1;
    return s_pInst;
}

void DlgWhiteBoardV1::Release()
{
    qInfo() << "Release";
    DlgWhiteBoardV1* wb = s_pInst;
    if (!wb)
        return;
    // The static pointers are cleared before the delete, so code reached from the destructor
    // cannot get the half-destroyed window through them.
    if (s_pTmpThis == wb)
        s_pTmpThis = nullptr;
    s_pInst = nullptr;
    delete wb;
}

// ---- start ----------------------------------------------------------------

bool DlgWhiteBoardV1::InitWB(const QString& qstrName, bool bLocalShare, bool)
{
    qInfo() << "[APP]DlgWhiteBoardV1::InitWB begin";
    initWBSlot();
    LumoWBInfoModelv1 model;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const QString qstrRoomCode = QString::fromLatin1(signal->GetBoardRoomCode().c_str());
    // The local video control may be absent; the user id and nickname are then empty strings and
    // the start still goes on.
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const QString qstrUserID = local ? QString::fromStdString(local->GetUserID()) : QString();
    const QString qstrNickName = local ? local->GetNickName() : QString();
    qInfo() << "[APP]DlgWhiteBoardV1::InitWB, roomID:" << qstrRoomCode << ", userID:" << qstrUserID
            << ", ownerName:" << qstrName << ", isOwner:" << bLocalShare << ", showToolBar: 1, appSource: 1";

    model.setRoomId(qstrRoomCode);
    model.setUserid(qstrUserID);
    model.setServiceID(QString::fromLatin1(signal->m_strWBServiceID.c_str()));
    model.setSalt(QString::fromLatin1(signal->m_strWBSalt.c_str()));
    model.setAppKey(WhiteboardAppKeys::appKey());
    model.setAppSecret(WhiteboardAppKeys::appSecret());
    model.setIsOwner(bLocalShare ? 1 : 0);
    model.setNickName(qstrNickName);
    model.setWbOwnerName(qstrName);
    model.setShowToolBar(1);
    model.setAppSource(1);
    model.setIsEndWBUser(bLocalShare ? 1 : 0);
    model.setZoomInOutSync(1);
    model.setCommentsType(std::nullopt);
    model.setLogFilePath(CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log"));

    qInfo() << "[APP]DlgWhiteBoardV1::InitWB begin 3";
    m_pDlgWBLoading->move((width() - m_pDlgWBLoading->width()) / 2, (height() - m_pDlgWBLoading->height()) / 2);
    m_pDlgWBLoading->showNormal();
    WindowKind::raise(m_pDlgWBLoading);
    m_pDlgWBLoading->startRun();
    m_pWBToolbar->setEnabled(false);
    // Status 1 means a start is scheduled but has not run. startKit proceeds only from 1 and sets
    // 2 for a running kit; LogoutWB sets 0. Both timers below capture the model by value because
    // they fire after InitWB has returned.
    m_iWBStatus = 1;
    // The timer is the window's: a window released before it fires starts nothing.
    if (bLocalShare)
        QTimer::singleShot(kWBSharerStartMs, Qt::PreciseTimer, this, [this, model] { startKit(model); });
    else
        QTimer::singleShot(s_iViewerStartMs, Qt::CoarseTimer, this, [this, model] { startKit(model); });
    m_pWBToolbar->setLocalShare(bLocalShare);
    m_pDlgWBPagePanel->setCanChangePage(bLocalShare);
    m_pDlgWBPagePanel->setCanUpdate(false);
    m_pDlgWBShareTipBar->SetWBShareParam(qstrName, bLocalShare);
    // Placing comes last because setLocalShare has just changed the toolbar's width, to 800 for a
    // sharer or 650 for a viewer.
    resetWBToolPos();
    return true;
}

void DlgWhiteBoardV1::startKit(const LumoWBInfoModelv1& model)
{
    // A logout during the wait has set 0, and an earlier timer may already have set 2. So two
    // InitWB calls in quick succession start the kit once, with the model whose timer fires first.
    if (m_iWBStatus != 1) {
        qInfo() << "[APP]DlgWhiteBoardV1 kit start skipped, m_iWBStatus:" << m_iWBStatus;
        return;
    }
    m_iWBStatus = 2;
    LumoWBv1* kit = LumoWBv1::shared();
    if (!kit->delegate()) {
        LumoWBMacDelegateV1* delegate = LumoWBMacDelegateV1::getInstance();
        kit->setDelegate(delegate);
        delegate->m_pWBDlg = this;
    }
    // The kit gets the window's size as it is now, which may differ from the size when InitWB ran.
    kit->initWBWithConfig(model, width(), height());
}

void DlgWhiteBoardV1::slotWBInitCompleted(bool bSuccess)
{
    qInfo() << "bSuccess:" << bSuccess << ",this:" << static_cast<const void*>(this);
    if (!bSuccess) {
        // The callback captures nothing and checks this static instead. The destructor and Release
        // clear it, so an answer arriving after the window is gone is dropped. The early return
        // below leaves the loading window up and the toolbar disabled.
        s_pTmpThis = this;
        DlgLumoMsgBox::ShowDlgNonblockTip(
            tr("提示"), tr("选择取消将会直接退出会议"),
            [](int iResult, void*) {
                if (!s_pTmpThis) {
                    qInfo() << "DlgWhiteBoardv1 has destroy";
                    return;
                }
                // The second argument is true only for the retry button, whose result is 1; any
                // other result counts as cancel.
                emit QGlobalData::Instance().sigWBInitFailedRetry(false, iResult == 1);
            },
            true, tr("重试"), tr("取消"));
        return;
    }
    // A fresh board has nothing to undo or redo, so both start disabled.
    m_pWBToolbar->setToolEnable(DlgWhiteBoardToolbar::BtnUndo, false);
    m_pWBToolbar->setToolEnable(DlgWhiteBoardToolbar::BtnRedo, false);
    const QRect rcFrame(0, 0, width(), height());
    LumoWBv1* kit = LumoWBv1::shared();
    kit->setWBViewWithWbView(this, false);
    kit->updataFrameWithFrame(rcFrame);
    kit->changeToolWithTool(WhiteboardToolChoice::KitTool::Pen);
    // The window is the timer's context, so its deletion cancels both steps. A logout within these
    // 50 ms does not, which is why each step checks the status itself.
    QTimer::singleShot(kWBAfterStartMs, this, [this] {
        appearanceStep();
        followUpStep();
    });
    m_pDlgWBLoading->hide();
    m_pWBToolbar->setEnabled(true);
    qInfo() << "[APP]slotWBInitCompleted " << ",pViewParent:" << static_cast<const void*>(this)
            << ",nsRect:" << rcFrame << ", bSuccess:" << "true";
}

void DlgWhiteBoardV1::appearanceStep()
{
    // A run logged out meanwhile takes no more commands.
    if (m_iWBStatus != 2)
        return;
    LumoWBv1::shared()->setWbBgColorWithRed(239, 240, 245, 255);
    SetWBTool();
    m_pWBToolbar->update();
    // Ends the hold that InitWB put on the page panel with setCanUpdate(false).
    m_pDlgWBPagePanel->setCanUpdate(true);
}

void DlgWhiteBoardV1::followUpStep()
{
    if (m_iWBStatus != 2)
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const CCustomerInfo source = signal->GetCurrentShareSource();
    if (signal->IsTargetCustomer(source))
        return;
    // A viewer's board takes the drawing right the sharer gives now.
    const std::string strUserID = CZelAccountHelper::GetInstance()->GetMeetingUserId(source);
    // The lookup can find no video control for the sharer; the edit right is then not applied in
    // this step.
    CVideoCtrl* pVideo = QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserID);
    qInfo() << "pVideo:" << static_cast<const void*>(pVideo);
    if (pVideo)
        SetEnableWB(pVideo, signal->m_iWBEditRight);
}

// ---- end ------------------------------------------------------------------

void DlgWhiteBoardV1::LogoutWB()
{
    qInfo() << "[APP]LogoutWB, m_iWBStatus:" << m_iWBStatus;
    // Emitted before the status changes, so directly connected slots still see whether a run was
    // active or pending.
    emit QGlobalData::Instance().sigWBLogoutWB(this);
    if (m_iWBStatus == 2) {
        // The status is reset before the kit is told to exit, so a nested LogoutWB or the
        // destructor does not send the exit a second time.
        m_iWBStatus = 0;
        qInfo() << "[APP]LogoutWB exitWithNeedLogout";
        LumoWBv1::shared()->exitWithNeedLogout(false);
    } else if (m_iWBStatus == 1) {
        // Logged out before its start: the start timer must not start the kit.
        m_iWBStatus = 0;
    }
    m_pDlgWBPenSelect->hide();
    m_pDlgWBPenHightlighter->hide();
    m_pDlgWBShapeSelect->hide();
}

void DlgWhiteBoardV1::hideWBPopup()
{
    m_pDlgWBPenSelect->hide();
    m_pDlgWBPenHightlighter->hide();
    m_pDlgWBShapeSelect->hide();
    // LogoutWB hides the same three pickers but leaves the loading window alone; this method hides
    // it as well.
    m_pDlgWBLoading->hide();
}

// Cuts every connection from these three senders to this window, whichever method made it. InitWB
// calls initWBSlot again at the start of each run.
void DlgWhiteBoardV1::deInitWBSlot()
{
    disconnect(DlgShareToolBar::GetInstance(), nullptr, this, nullptr);
    disconnect(&QGlobalData::Instance(), nullptr, this, nullptr);
    disconnect(SDKSignal::Get(), nullptr, this, nullptr);
}
