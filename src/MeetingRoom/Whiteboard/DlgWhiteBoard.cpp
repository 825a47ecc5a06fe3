// The whiteboard window: its instances, the start and end of a kit run and
// the kit's first frames. The reactions to the kit's reports are in
// DlgWhiteBoard_KitEvents.cpp, the tools in DlgWhiteBoard_Tools.cpp.
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"

#include "Component/WindowKind.h"
#include "Component/SeeThroughWindow.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "LumoWBSDK.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardLoading.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolCleanMenu.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegate.h"
#include "MeetingRoom/Whiteboard/WhiteboardAppKeys.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "MeetingRoom/Whiteboard/WhiteboardTools.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPainter>
#include <QSemaphore>
#include <QTimer>

namespace {

constexpr int kWBPermitWaitMs = 100;
constexpr int kWBViewerStartMs = 30;
// Both this timer and the follow-up timer are started in slotWBInitCompleted, so the appearance
// step is due 10 ms before the follow-up step.
constexpr int kWBAppearanceMs = 30;
constexpr int kWBFollowUpMs = 40;
constexpr int kWBDeviceType = 51;
constexpr int kWBPrivateDeployment = 2;

const char* wbBoolText(bool b) { return b ? "true" : "false"; }

// The hub's note that the user pressed annotate before the layer was ready:
// the viewer tip bar's and the retry prompt's, and for the own share the
// share toolbar's.
bool clickedAnnotate(bool bSponsor)
{
    // For a viewer only m_bClickAnnonate1 counts; a click noted by the share toolbar must not open
    // the tools over somebody else's share.
    const QGlobalData& hub = QGlobalData::Instance();
    return hub.m_bClickAnnonate1 || (bSponsor && hub.m_bClickAnnonate);
}

} // namespace

// One slot for each kind of window: the board, the annotation of the own share and the annotation
// of another's share. The constructor fills the slot and the destructor empties it.
DlgWhiteBoard* DlgWhiteBoard::s_pInst = nullptr;
DlgWhiteBoard* DlgWhiteBoard::s_pInstAnnonateLocalShare = nullptr;
DlgWhiteBoard* DlgWhiteBoard::s_pInstAnnonateOtherShare = nullptr;
// The window whose kit start failed last, kept for the answer to the message box. It is cleared
// when that window goes, so that a late answer finds null instead of a deleted window.
DlgWhiteBoard* DlgWhiteBoard::s_pTmpThis = nullptr;
QSemaphore* DlgWhiteBoard::s_pSem = nullptr;

// The single permit is shared by all whiteboard windows, so at most one of them has a kit run at a
// time. Further calls keep the existing semaphore and the state of its permit.
void DlgWhiteBoard::InitWBSem()
{
    if (!s_pSem)
        s_pSem = new QSemaphore(1);
}

// The two flags select the kind of window, its flags and its slot. A slot that is already taken is
// left alone, so a second window of the same kind does not replace the first.
DlgWhiteBoard::DlgWhiteBoard(QWidget* parent, bool bCommentType, bool bSponsor)
    : QDialog(parent), m_bCommentType(bCommentType), m_bSponsor(bSponsor)
{
    qInfo() << "DlgWhiteBoard, m_bSponsor:" << wbBoolText(bSponsor) << ", m_bCommentType:" << wbBoolText(bCommentType);
    setObjectName(bCommentType ? QStringLiteral("DlgWhiteBoardAnnotation") : QStringLiteral("DlgWhiteBoard"));
    if (!bCommentType) {
        WindowKind::setUp(this, WindowKind::Kind::Layer, QString());
        if (!s_pInst)
            s_pInst = this;
    } else if (bSponsor) {
        WindowKind::setUp(this, WindowKind::Kind::Layer, QString(), Qt::WindowStaysOnTopHint);
        if (!s_pInstAnnonateLocalShare)
            s_pInstAnnonateLocalShare = this;
        m_pSeeThrough = new SeeThroughWindow(this);
    } else {
        setWindowFlags(Qt::FramelessWindowHint);
        // The annotation layer over another's share starts out letting the mouse through to what
        // lies below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!s_pInstAnnonateOtherShare)
            s_pInstAnnonateOtherShare = this;
    }
    // What the window manager lists it by.
    setWindowTitle(bCommentType ? tr("批注") : tr("白板"));
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    m_pWBToolbar = new DlgWhiteBoardToolbar(this);
    m_pDlgWBPenSelect = new DlgWhiteBoardPenSelect(this, false);
    m_pDlgWBCleanMenu = new DlgWhiteBoardToolCleanMenu(this);
    m_pDlgWBPenHightlighter = new DlgWhiteBoardPenSelect(this, false);
    m_pDlgWBShapeSelect = new DlgWhiteBoardPenSelect(this, false);
    m_pDlgWBShapeSelect->SetDlgShapeSelect(true);
    m_pDlgWBHide = new DlgWhiteBoardHide(this);
    m_pDlgWBShareTipBar = new DlgWhiteBoardShareTipBar(this);
    m_pDlgWBPagePanel = new DlgWhiteBoardPagePanel2(this);
    // Created without a parent because InitWB decides, run by run, whether it floats or lies
    // inside this window. The destructor therefore deletes it explicitly.
    m_pDlgWBLoading = new DlgWhiteBoardLoading(nullptr);
    m_pDlgWBLoading->hide();
    initTools();
    initAnnotationRights();
}

// Ends whatever stage the run is in: with status 1 the permit is handed back here, with status 2
// the kit is told to exit. After that, every static pointer that still names this window is
// cleared.
DlgWhiteBoard::~DlgWhiteBoard()
{
    qInfo() << "~DlgWhiteBoard";
    // Children going with the window (a box over it) still signal the hub.
    disconnect(&QGlobalData::Instance(), nullptr, this, nullptr);
    // A run must not outlive its window: the permit comes back either way.
    if (m_iWBStatus == 1) {
        giveBackUnstartedPermit();
    } else if (m_iWBStatus == 2) {
        qInfo() << "[APP]~DlgWhiteBoard while its kit runs: exitWithNeedLogout";
        LumoWBMacDelegate::forgetControlView();
        LumoWB::shared()->exitWithNeedLogout(true);
    }
    m_iWBStatus = 0;
    delete m_pDlgWBLoading;
    if (s_pTmpThis == this)
        s_pTmpThis = nullptr;
    if (s_pInst == this)
        s_pInst = nullptr;
    if (s_pInstAnnonateLocalShare == this)
        s_pInstAnnonateLocalShare = nullptr;
    if (s_pInstAnnonateOtherShare == this)
        s_pInstAnnonateOtherShare = nullptr;
}

// The result of new is not used here: the constructor puts the window into s_pInst itself. The two
// annotation getters work the same way.
DlgWhiteBoard* DlgWhiteBoard::GetInstance()
{
    if (!s_pInst)
        new DlgWhiteBoard(nullptr, false, false);
    return s_pInst;
}

DlgWhiteBoard* DlgWhiteBoard::GetAnnonateInstLocalShare()
{
    if (!s_pInstAnnonateLocalShare)
        new DlgWhiteBoard(nullptr, true, true);
    return s_pInstAnnonateLocalShare;
}

DlgWhiteBoard* DlgWhiteBoard::GetAnnonateInstOtherShare()
{
    if (!s_pInstAnnonateOtherShare)
        new DlgWhiteBoard(nullptr, true, false);
    return s_pInstAnnonateOtherShare;
}

// The slot is emptied before the delete, so code that runs during the destruction already sees no
// window there. An empty slot is logged and otherwise ignored.
void DlgWhiteBoard::releaseSlot(DlgWhiteBoard*& slot, const char* what)
{
    qInfo() << what;
    DlgWhiteBoard* wb = slot;
    if (!wb)
        return;
    if (s_pTmpThis == wb)
        s_pTmpThis = nullptr;
    slot = nullptr;
    delete wb;
}

void DlgWhiteBoard::Release() { releaseSlot(s_pInst, "Release"); }
void DlgWhiteBoard::ReleaseAnnonateInstLocalShare()
{
    releaseSlot(s_pInstAnnonateLocalShare, "ReleaseAnnonateInstLocalShare");
}
void DlgWhiteBoard::ReleaseAnnonateInstOtherShare()
{
    releaseSlot(s_pInstAnnonateOtherShare, "ReleaseAnnonateInstOtherShare");
}

bool DlgWhiteBoard::IsAnnonateOtherShareWBVisable()
{
    return s_pInstAnnonateOtherShare && s_pInstAnnonateOtherShare->isVisible();
}

// ---- start ----------------------------------------------------------------

bool DlgWhiteBoard::InitWB(const QString& qstrName, bool bSponsor, bool bComment, bool)
{
    qInfo() << "[APP]DlgWhiteBoard::InitWB V2 begin, bSponsor:" << wbBoolText(bSponsor)
            << ", bComment:" << wbBoolText(bComment) << ", this:" << static_cast<const void*>(this);
    InitWBSem();
    // Waits up to 100 ms for an earlier run to give its permit back. On failure nothing of this
    // window has changed yet, and the caller gets false. From here on the run owns the permit.
    if (!s_pSem->tryAcquire(1, kWBPermitWaitMs)) {
        qInfo() << "false == s_pSem->tryAcquire";
        return false;
    }
    initWBSlot();
    // InitWB runs again for each new run on the same window; the unique connection keeps one
    // toolbar click from being handled several times.
    connect(DlgShareToolBar::GetInstance(), &DlgShareToolBar::sigShareToolClickAnnonate, this,
            &DlgWhiteBoard::onShareToolClickAnnonate, Qt::UniqueConnection);
    m_bCommentType = bComment;
    m_bSponsor = bSponsor;

    LumoWB::shared();
    LumoWBInfoModel model;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const std::string strRoomCode = bComment ? signal->GetCommentRoomCode() : signal->GetBoardRoomCode();
    // Without a local record the run still goes on, with an empty user id, nickname and customer
    // id.
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const QString qstrUserID = local ? QString::fromStdString(local->GetUserID()) : QString();
    const QString qstrNickName = local ? local->GetNickName() : QString();
    const QString qstrCustomerID = local ? QString::number(local->GetCustomerInfo()->customer_id) : QString();
    CGlobal& settings = CGlobal::Instance();
    // The sharer is the board's owner under the own nickname; for a viewer the owner's name is the
    // one passed in.
    const QString qstrOwnerName = bSponsor ? qstrNickName : qstrName;
    const int iEnv = settings.m_iEnvironment;

    model.setRoomId(QString::fromLatin1(strRoomCode.c_str()));
    model.setUserid(qstrUserID);
    model.setServiceID(QString::fromLatin1(signal->m_strWBServiceID.c_str()));
    model.setSalt(QString::fromLatin1(signal->m_strWBSalt.c_str()));
    model.setAppKey(WhiteboardAppKeys::appKey());
    model.setAppSecret(WhiteboardAppKeys::appSecret());
    model.setIsOwner(bSponsor ? 1 : 0);
    model.setNickName(qstrNickName);
    model.setWbOwnerName(qstrOwnerName);
    model.setShowToolBar(1);
    model.setAppSource(1);
    model.setIsEndWBUser(bSponsor ? 1 : 0);
    model.setZoomInOutSync(1);
    model.setCommentsType(std::nullopt);
    model.setLogFilePath(settings.GetUserDataPath() + QStringLiteral("/log"));
    model.setAccEnv(settings.m_iNetType == kWBPrivateDeployment);
    model.setCustomerId(qstrCustomerID);
    // Environments 0 to 3 are passed on as they are; a value outside that range, such as 7 or -1,
    // becomes 1.
    model.setAppEnv(iEnv >= 0 && iEnv <= 3 ? iEnv : 1);
    model.setArrAllowDel(bSponsor ? QStringList() : QStringList{qstrUserID});
    model.setImSDKUse(bComment ? 0 : (signal->IsLumoIM() ? 0 : 1));
    model.setShowDrawerName(bComment ? QGlobalData::Instance().m_iEditorName : 1);
    model.setDeviceId(QString::fromStdString(CZelAccountHelper::GetInstance()->DeviceId()));
    model.setDeviceType(kWBDeviceType);
    model.setCommentsType(bComment ? 1 : 0);

    if (bComment) {
        // The own share's spinner floats as a window of its own.
        m_pDlgWBLoading->setParent(bSponsor ? nullptr : this, m_pDlgWBLoading->windowFlags());
        emit QGlobalData::Instance().sigWBBtnPressHide(true, this);
        m_pDlgWBHide->hide();
        m_pDlgWBPagePanel->hide();
        m_pWBToolbar->setAnnonate(true);
        // The subtitles over the own share stand above its tools.
        if (bSponsor)
            DlgShareTipBar::GetInstance(nullptr)->KeepSubtitleAbove(m_pWBToolbar);
    } else {
        m_pDlgWBLoading->setParent(this, m_pDlgWBLoading->windowFlags());
        emit QGlobalData::Instance().sigWBBtnPressHide(!bSponsor, this);
        m_pWBToolbar->setAnnonate(false);
        if (!bSponsor)
            m_pDlgWBHide->hide();
    }
    // A whiteboard always shows the spinner. An annotation layer also starts without a click by
    // the user, and then it loads unseen.
    if (!bComment || clickedAnnotate(bSponsor)) {
        // A floating spinner is placed in screen coordinates, one inside this window in the
        // window's own. With the window at (100, 50) sized 800 x 600 and a spinner of 200 x 100,
        // that gives (400, 300) floating and (300, 250) inside.
        const QPoint origin = m_pDlgWBLoading->isWindow() ? geometry().topLeft() : QPoint(0, 0);
        m_pDlgWBLoading->move(origin.x() + (width() - m_pDlgWBLoading->width()) / 2,
                              origin.y() + (height() - m_pDlgWBLoading->height()) / 2);
        m_pDlgWBLoading->show();
        WindowKind::raise(m_pDlgWBLoading);
        m_pDlgWBLoading->startRun();
    }
    qInfo() << "[APP]DlgWhiteBoard::InitWB begin 3";
    // Stays disabled until slotWBInitCompleted reports success, so no tool reaches a kit that is
    // not ready.
    m_pWBToolbar->setEnabled(false);
    // The status is 0 without a run, 1 while the start timer is pending and 2 once the kit has
    // been started. LogoutWB and the destructor choose by it how the permit comes back.
    m_iWBStatus = 1;
    // Even with 0 ms the kit starts from the event loop, after the rest of this function has set
    // up the tools. The model is captured by value because the local one is gone by then, and the
    // timer is dropped if the window is deleted first.
    QTimer::singleShot(bSponsor ? 0 : kWBViewerStartMs, this, [this, model] { startKit(model); });
    m_bPlaceHideBtn = true;
    m_bPlaceToolbar = true;
    m_pWBToolbar->setLocalShare(bSponsor);
    m_pDlgWBPagePanel->setCanChangePage(bSponsor);
    // Page updates stay off until appearanceStep turns them on again.
    m_pDlgWBPagePanel->setCanUpdate(false);
    m_pDlgWBShareTipBar->SetWBShareParam(qstrOwnerName, bSponsor);
    resetWBToolPos();
    return true;
}

void DlgWhiteBoard::startKit(const LumoWBInfoModel& model)
{
    // A run logged out before its timer fired starts nothing.
    if (m_iWBStatus != 1) {
        qInfo() << "[APP]DlgWhiteBoard kit start skipped, m_iWBStatus:" << m_iWBStatus;
        return;
    }
    // Set before the kit is called, so that anything reached from inside the start already sees a
    // running kit and a logout goes through the kit's exit.
    m_iWBStatus = 2;
    LumoWB* kit = LumoWB::shared();
    if (!kit->delegate()) {
        LumoWBMacDelegate* delegate = LumoWBMacDelegate::getInstance();
        kit->setDelegate(delegate);
        delegate->m_pWBDlg = this;
    }
    kit->initWBWithConfig(model, width(), height());
}

void DlgWhiteBoard::slotWBInitCompleted(bool bSuccess)
{
    qInfo() << "slotWBInitCompleted V2 this:" << static_cast<const void*>(this) << bSuccess;
    if (!bSuccess) {
        // The box does not block, so the window may be deleted before the user answers. The
        // callback captures nothing and reads this pointer instead.
        s_pTmpThis = this;
        DlgLumoMsgBox::ShowDlgNonblockTip(
            tr("提示"), tr("选择取消将会直接退出会议"),
            [](int iResult, void*) {
                DlgWhiteBoard* failed = s_pTmpThis;
                if (!failed) {
                    qInfo() << "DlgWhiteBoard has destroy";
                    return;
                }
                const bool bRetry = iResult == 1;
                // A visible toolbar means the user was annotating. The click is noted again, so
                // that the next run shows the spinner and followUpStep brings the tools back.
                if (bRetry && failed->m_pWBToolbar->isVisible())
                    QGlobalData::Instance().m_bClickAnnonate1 = true;
                emit QGlobalData::Instance().sigWBInitFailedRetry(failed->m_bCommentType, bRetry);
            },
            true, tr("重试"), tr("取消"));
        return;
    }
    m_pWBToolbar->setToolEnable(DlgWhiteBoardToolbar::BtnUndo, false);
    m_pWBToolbar->setToolEnable(DlgWhiteBoardToolbar::BtnRedo, false);
    if (m_bCommentType)
        QtVideoHelper::ReposShareWgtForAnnonate();
    // The kit's view is attached to this window and given its full size; resizeWB keeps the two
    // equal afterwards.
    m_rcWB = QRect(0, 0, width(), height());
    LumoWB* kit = LumoWB::shared();
    kit->setWBViewWithWbView(this, false);
    kit->updataFrameWithFrame(m_rcWB);
    QTimer::singleShot(kWBAppearanceMs, this, &DlgWhiteBoard::appearanceStep);
    m_pDlgWBLoading->hide();
    m_pWBToolbar->setEnabled(true);
    qInfo() << "[APP]slotWBInitCompletedV2" << static_cast<const void*>(this) << m_rcWB
            << "m_bCommentType:" << wbBoolText(m_bCommentType);
    QTimer::singleShot(kWBFollowUpMs, this, &DlgWhiteBoard::followUpStep);
}

// Status 2 is checked again because the run may have been logged out during the 30 ms since the
// timer was started.
void DlgWhiteBoard::appearanceStep()
{
    if (m_iWBStatus != 2)
        return;
    // The alpha is 0 for annotations, so the share stays visible beneath the drawing, and 1 for
    // the board, which gets an opaque light grey.
    const QColor colour = QColor::fromRgbF(239.0 / 255, 240.0 / 255, 245.0 / 255, m_bCommentType ? 0.0 : 1.0);
    LumoWB* kit = LumoWB::shared();
    kit->setWbBgColorWithWbColor(colour, colour);
    // An annotation layer without visible tools gets the laser tool and a plain arrow cursor. In
    // the other cases the tool chosen in the toolbar is applied.
    if (m_bCommentType && !m_pWBToolbar->isVisible()) {
        kit->changeToolWithTool(WhiteboardToolChoice::KitTool::Laser, QStringLiteral("0"));
        setCursor(Qt::ArrowCursor);
    } else {
        SetWBTool();
    }
    m_pWBToolbar->update();
    m_pDlgWBPagePanel->setCanUpdate(true);
}

void DlgWhiteBoard::followUpStep()
{
    if (m_iWBStatus != 2)
        return;
    LumoWB* kit = LumoWB::shared();
    if (m_bCommentType) {
        kit->setEditAbilityWithCan(true);
        if (m_bSponsor)
            kit->changePageToPageNum(1);
        // The noted click is used up here: the tools are shown and the note is cleared, so that a
        // later run does not open them by itself.
        if (clickedAnnotate(m_bSponsor)) {
            qInfo() << "complete clickAnnonate";
            emit QGlobalData::Instance().sigWBBtnPressHide(false, this);
            QGlobalData::Instance().ClearClickedAnnotate();
        }
    } else if (!m_bSponsor) {
        // The tools go away first, so that the right applied below decides
        // what stays: the tools for a granted right, nothing for none.
        emit QGlobalData::Instance().sigWBBtnPressHide(true, this);
    }
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const CCustomerInfo source = signal->GetCurrentShareSource();
    if (!signal->IsTargetCustomer(source)) {
        const std::string strUserID = CZelAccountHelper::GetInstance()->GetMeetingUserId(source);
        CVideoCtrl* pVideo = QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserID);
        qInfo() << "pVideo:" << static_cast<const void*>(pVideo);
        // A viewer's board takes the drawing right the sharer gives now.
        if (!m_bCommentType && pVideo)
            SetEnableWB(pVideo, signal->m_iWBEditRight);
    }
    VirClickWB();
}

// ---- end ------------------------------------------------------------------

void DlgWhiteBoard::giveBackUnstartedPermit()
{
    // The kit never started, so no destruction report will give the permit
    // back: it goes back now, and those waiting hear of it as of a destruction.
    qInfo() << "[APP]DlgWhiteBoard run ended before its kit started: the permit goes back";
    // The check keeps the semaphore at one permit; a second release would let two windows run the
    // kit together.
    if (s_pSem && s_pSem->available() < 1)
        s_pSem->release();
    QGlobalData* hub = &QGlobalData::Instance();
    // Queued, because the callers are the destructor and LogoutWB: receivers that start a new run
    // at once do so after the old one is completely finished. The hub is the context object, so
    // the call does not depend on this window, and the signal carries null for it.
    QMetaObject::invokeMethod(hub, [hub] { emit hub->sigWBDestroy(nullptr); }, Qt::QueuedConnection);
}

// Ends the run but keeps the window for another InitWB. With status 2 the permit is not released
// here; it returns with the kit's destruction report. With status 0 there is no run to end and
// just the window is reset.
void DlgWhiteBoard::LogoutWB()
{
    qInfo() << "[APP]LogoutWB, m_iWBStatus:" << m_iWBStatus;
    LumoWBMacDelegate::forgetControlView();
    emit QGlobalData::Instance().sigWBLogoutWB(this);
    if (m_iWBStatus == 2) {
        qInfo() << "[APP]LogoutWB exitWithNeedLogout";
        LumoWB::shared()->exitWithNeedLogout(true);
    } else if (m_iWBStatus == 1) {
        giveBackUnstartedPermit();
    }
    // Start, appearance and follow-up timers still pending check this status and do nothing once
    // it is 0.
    m_iWBStatus = 0;
    hideWBPopup();
    qInfo() << "LogoutWB end : " << static_cast<const void*>(this);
    SetIgnoresMouseEvens(false);
    // Detached from the room, so that deleting the former parent does not delete this window too.
    // Changing the parent also hides it.
    setParent(nullptr, windowFlags());
}

// ---- window ---------------------------------------------------------------

void DlgWhiteBoard::SetWBParent(QWidget* pParent)
{
    // The current flags are passed along because setParent without them would reset the window
    // type. Qt hides a widget whose parent changes, hence the showNormal below; with a null parent
    // the window stays hidden.
    setParent(pParent, windowFlags());
    if (!pParent)
        return;
    setGeometry(0, 0, pParent->width(), pParent->height());
    showNormal();
    WindowKind::raise(this);
    m_bPlaceHideBtn = true;
    m_bPlaceToolbar = true;
    emit QGlobalData::Instance().sigWBBtnPressHide(m_pWBToolbar->isVisible(), this);
}

void DlgWhiteBoard::resizeWB()
{
    // Before the kit runs there is no view to resize; slotWBInitCompleted takes the window's size
    // at that time.
    if (m_iWBStatus != 2)
        return;
    m_rcWB = QRect(0, 0, width(), height());
    LumoWB::shared()->updataFrameWithFrame(m_rcWB);
}

void DlgWhiteBoard::hideWBPopup()
{
    m_pDlgWBPenSelect->hide();
    m_pDlgWBPenHightlighter->hide();
    m_pDlgWBShapeSelect->hide();
    m_pDlgWBLoading->hide();
    m_pDlgWBCleanMenu->hide();
}

void DlgWhiteBoard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    // The annotation colour has alpha 0, so the fill leaves the translucent window clear; the
    // board is filled white.
    p.fillRect(rect(), m_bCommentType ? QColor(0xFF, 0, 0, 0) : QColor("#FFFFFF"));
}

void DlgWhiteBoard::resizeEvent(QResizeEvent* event)
{
    // The tools are placed for the new size first, then the kit's view follows and the mask is
    // renewed last.
    QDialog::resizeEvent(event);
    resetWBToolPos();
    resizeWB();
    maskWidget();
}
