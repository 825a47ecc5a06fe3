// The toolbar's share button: whether a click starts a share, asks the host
// first, asks to take over another attendee's share or is refused. What it
// knows of the meeting it reads from the share rights the room hands it;
// applying for the right and taking a share over are the room's to do.
#include "MeetingRoom/Toolbar/ToolBarWidget.h"

#include "Common/SkinImages.h"
#include "Common/Toast.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Session/ShareRights.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {
constexpr int kPrivateDeployment = 2;

// Returns 0 while there is no local attendee. The callers test for 1 or 2 to find a host or admin,
// so 0 falls through to the plain attendee's path.
int localRole()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetRole() : 0;
}

bool localIsHostOrAdmin()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local && local->IsAdminOrHost();
}
} // namespace

// The rights are replaced as a whole. Null is a valid value and puts the button back into direct
// sharing, so the other methods test the pointer before they use it.
void ToolBarWidget::setShareRights(std::shared_ptr<const ShareRights> pRights)
{
    m_pShareRights = std::move(pRights);
}

// Without rights from a room the button shares directly.
bool ToolBarWidget::sharesDirectly() const
{
    return !m_pShareRights || m_pShareRights->sharesDirectly();
}

// m_bSharing follows the status alone, but the end caption also needs a local host or admin, or a
// share of one's own. A plain attendee who gets true during another's share therefore keeps the
// share caption while m_bSharing is true.
void ToolBarWidget::OnToolbarShareStatus(bool bIsShareStatus)
{
    qInfo() << "[APP]OnToolbarShareStatus bIsShareStatus:" << bIsShareStatus;
    m_bSharing = bIsShareStatus;
    if (bIsShareStatus && (localIsHostOrAdmin() || QGlobalData::Instance().IsSelfShare()))
        m_pBtnShare->SetButtonParam(ImagePath() + QLatin1String(SkinImages::kShareToolEndshare), tr("结束共享"));
    else
        m_pBtnShare->SetButtonParam(ImagePath() + QLatin1String(SkinImages::kToolButtonShareon2), tr("共享屏幕"));
}

void ToolBarWidget::OffShare(int)
{
    m_bSharing = false;
    // While another attendee's share is still reported, a plain attendee's button stays as it is;
    // only m_bSharing has been cleared. A host's or admin's button is reset either way.
    if (!localIsHostOrAdmin() && CGlobal::Instance().IsOtherShare())
        return;
    m_pBtnShare->SetButtonParam(ImagePath() + QLatin1String(SkinImages::kToolButtonShareon2), tr("共享屏幕"));
    m_pBtnShare->setChecked(false);
}

void ToolBarWidget::TestEndLocalShare()
{
    if (!QGlobalData::Instance().IsSelfShare())
        return;
    // The button is reset first, so receivers of the signal already find m_bSharing false.
    OnToolbarShareStatus(false);
    emit sigToolbarClickShareScreen(false, true);
}

// The answer does not come back to the caller. It arrives through the hub's signal in onEndDlgMsg,
// which recognises this box by the MsgDlgBox_ApplyShare tag, so the tag here and the test there
// must stay the same.
void ToolBarWidget::showApplyShareBox()
{
    // Exactly one connection, however often the box is shown.
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    disconnect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &ToolBarWidget::onEndDlgMsg);
    connect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &ToolBarWidget::onEndDlgMsg);
    QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
    box->m_pParentWgt = this;
    box->setUIStyle(true);
    box->CustomizeDialog(tr("当前会议不允许共享，是否申请共享? "), tr("申请"), tr("取消"), MsgDlgBox_ApplyShare,
                         tr("提示"));
}

bool ToolBarWidget::IsAllowToShare()
{
    const int iRole = localRole();
    const bool bAllowed = sharesDirectly() || iRole == 1 || iRole == 2;
    CGlobal& settings = CGlobal::Instance();
    // This test comes before any right is used: outside a private deployment a running share of
    // another attendee refuses even a host or an earlier agreement.
    if (settings.IsOtherShare() && settings.m_iNetType != kPrivateDeployment) {
        roomToast(tr("他人正在共享时您无法发起共享"));
        return false;
    }
    if (m_bAgreeShare || bAllowed)
        return true;
    showApplyShareBox();
    return false;
}

void ToolBarWidget::on_toolButtonShareScreen_clicked()
{
    QGlobalData& hub = QGlobalData::Instance();
    if (hub.m_bJoinByShareCode) {
        roomToast(tr("正在发起屏幕共享请稍候..."));
        return;
    }
    closeInviteTip();
    CGlobal& settings = CGlobal::Instance();
    const int iNetType = settings.m_iNetType;
    const int iRole = localRole();
    const bool bHostOrAdmin = iRole == 1 || iRole == 2;
    const bool bIsAllowedShare = sharesDirectly();
    qInfo() << "[APP]ToolBarWidget::on_toolButtonShareScreen_clicked iNetType:" << iNetType
            << ",bIsAllowedShare:" << bIsAllowedShare;
    const bool bOtherShare = settings.IsOtherShare();
    // A host or admin leaves here with the ending signal, before the refusal below can apply to
    // them.
    if (bOtherShare && bHostOrAdmin) {
        emit sigToolbarClickShareScreen(false, false);
        return;
    }
    // A private deployment passes this test, because there a running share can be taken over
    // further down.
    if (bOtherShare && iNetType != kPrivateDeployment) {
        roomToast(tr("他人正在共享时您无法发起共享"));
        return;
    }
    const bool bSelfShare = hub.IsSelfShare();
    const bool bInGroup = m_pShareRights && m_pShareRights->inGroupDiscussion();
    // One of the five grounds is enough. Without rights from a room bIsAllowedShare is true, so
    // the apply box is not reached in that case.
    if (!(bInGroup || bSelfShare || m_bAgreeShare || bIsAllowedShare || bHostOrAdmin)) {
        showApplyShareBox();
        return;
    }
    if (m_pShareRights && !m_pShareRights->screenCapturePermitted()) {
        emit settings.sigSecurityCannotScreenCapture();
        qInfo() << "[APP]没获取到系统录屏权限";
        return;
    }
    qInfo() << "[APP]有系统录屏权限";
    // With net type 2 the state picks one of three outcomes: one's own share is ended, another
    // running share needs a confirmed takeover, and with no share a new one starts. A plain
    // attendee with the right to share who clicks during another's share passes both tests above
    // and gets the confirmation box.
    if (iNetType == kPrivateDeployment) {
        if (bSelfShare) {
            emit sigToolbarClickShareScreen(false, false);
        } else if (m_bSharing) {
            const QString qstrName = m_pShareRights ? m_pShareRights->currentSharerName() : QString();
            // The callback holds a guarded pointer, not this, so an answer that comes after the
            // toolbar is destroyed does nothing. Any result but 1 leaves the running share alone.
            QPointer<ToolBarWidget> toolbar(this);
            DlgLumoMsgBox::ShowLumoMsgBox(
                tr("提示"), tr("发起共享后将自动结束%1的共享，确认发起共享？").arg(qstrName),
                [toolbar](int iResult, void*) {
                    if (iResult != 1 || !toolbar)
                        return;
                    emit toolbar->sigShareTakeOverConfirmed();
                },
                nullptr, true, tr("确定"), tr("取消"));
        } else {
            emit sigToolbarClickShareScreen(true, false);
        }
        return;
    }
    if (m_bSharing) {
        if (bOtherShare && !bHostOrAdmin) {
            roomToast(tr("他人正在共享时您无法发起共享"));
            m_pBtnShare->setChecked(false);
        } else {
            emit sigToolbarClickShareScreen(false, false);
        }
        return;
    }
    emit sigToolbarClickShareScreen(true, false);
}

// The hub's signal carries a tag, so ends of boxes with other tags are dropped first. Accepting
// changes no state here; it only passes the request on.
void ToolBarWidget::onEndDlgMsg(int iEndType, int iMsgTag)
{
    if (iMsgTag != MsgDlgBox_ApplyShare)
        return;
    qInfo() << "[APP]ToolBarWidget::onEndDlgMsg iEndType:" << iEndType << ",iMsgTag:" << iMsgTag;
    if (iEndType != MsgBoxEnd_Accept)
        return;
    emit sigShareApplicationRequested();
}
