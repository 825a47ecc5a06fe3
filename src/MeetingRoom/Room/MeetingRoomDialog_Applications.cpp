// Applications and the host's invitations: on the host's side they fill the
// application list and point at it for a moment, or ask about a group's help
// request; on the applicant's side they show the answer and carry it out.
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "Common/JsonBounds.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "Common/RtcHelper.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <memory>

using namespace RoomRoles;

namespace {

// Milliseconds for QTimer: the hand-up button's timer runs three seconds, counted from the latest
// application.
constexpr int kHandUpMs = 3000;
// Distance of the hand-up button from the bottom of the dialog in full screen. The windowed offset
// below is smaller, but the bottom contents margin is added to it.
constexpr int kHandUpAboveFullScreen = 140;
constexpr int kHandUpAbove = 120;

// The application kind of a code, or -1.
int kindOfCode(const std::string& strCode)
{
    // Kind 0 is a real kind, so callers compare the result with zero (< 0 or >= 0) and never test
    // it as a boolean.
    if (strCode == "040200")
        return 0;
    if (strCode == "040300")
        return 1;
    if (strCode == "040400")
        return 2;
    if (strCode == "040500")
        return 3;
    return -1;
}

} // namespace

// Sorts a message by its code. The four codes with a kind become an entry in the application list
// and make the hand-up button appear; the help codes only report how the local user's own help
// request or its cancelling went; the rest change nothing. A null record is ignored.
void MeetingRoomDialog::OnPrivilegeApply(stMsgContent* pRecord)
{
    if (!pRecord)
        return;
    const std::string strName = GetMeetingNicknameByMeetingUserInfo(pRecord->customer);
    const std::string strUser = userOf(pRecord->customer);
    // A reference into the record, so pRecord has to stay alive until this method returns.
    const std::string& strCode = pRecord->apply_code;
    qInfo() << "[APP]OnPrivilegeApply, strAApplyNickName:" << strName.c_str() << ",strAApplyUserID:" << strUser.c_str()
            << ",code:" << strCode.c_str();
    const int iKind = kindOfCode(strCode);
    if (iKind < 0) {
        if (strCode == "050101") {
            // The toolbar's help button is checked only when the flag reports success. On failure
            // the remembered click is cleared as well, so that a later busy answer is not compared
            // with a request that never got through.
            if (pRecord->flag) {
                ui->toolbarWidget->checkHelp(true);
            } else {
                roomToast(tr("请求帮助失败"));
                QGlobalData::Instance().ClearClickHelpInfo();
            }
        } else if (strCode == "050100") {
            if (!pRecord->flag)
                qDebug() << tr("取消帮助失败");
        } else if (strCode != "030501" && strCode != "030601" && strCode != "030701") {
            qWarning() << "[APP]OnPrivilegeApply: unknown application code, ignored:" << strCode.c_str();
        }
        return;
    }
    // The user id and the kind are the two fields OnprivilegeBroadCast fills when it updates the
    // list, so an entry without an id could not be told apart there.
    if (strUser.empty()) {
        qWarning() << "[APP]OnPrivilegeApply: an application without its applicant, ignored";
        return;
    }
    qInfo() << "[APP]OnPrivilegeApply bApplyPrivilege:" << "true";
    tagApplyInfo info;
    info.strNickName = strName;
    info.strReqID = pRecord->request_id;
    info.strUserID = strUser;
    info.iCustomerID = pRecord->customer.customer_id;
    info.iApplyType = iKind;
    m_pApplyListWidget->addApply(info);
    // The button text is refreshed after every change of the list, here and in
    // OnprivilegeBroadCast.
    setPushButtonApplyText();

    // With a height of 800 the button goes to y = 660 in full screen. In a window with a bottom
    // margin of 10 it goes to 800 - 120 - 10 = 670.
    const int iY = m_bFullScreen ? height() - kHandUpAboveFullScreen
                                 : height() - kHandUpAbove - contentsMargins().bottom();
    placeHandUp(iY, 0);
    m_pBtnHandUp->show();
    m_pBtnHandUp->raise();
    emit ui->toolbarWidget->sigShowToolbar();
    m_timerHandUp.setSingleShot(true);
    // Starting a running QTimer restarts it, so a second application two seconds after the first
    // keeps the button up for another full three seconds.
    m_timerHandUp.start(kHandUpMs);
    // The count is read after addApply, so the share bar is told the state of the list that
    // already includes this change.
    emit DlgShareTipBar::GetInstance(nullptr)->sigPrivilegeApply(m_pApplyListWidget->getApplyCount());
}

// Handles the news that goes round about an application or a help request. wParam is the address
// of a stMsgContent, which is only read during this call; the help box's callback captures its own
// handler instead of the record, because it runs later.
void MeetingRoomDialog::OnprivilegeBroadCast(uintptr_t wParam, long)
{
    const stMsgContent* const record = reinterpret_cast<const stMsgContent*>(wParam);
    if (!record)
        return;
    const std::string& strCode = record->apply_code;
    const int iKind = kindOfCode(strCode);
    if (iKind >= 0) {
        tagApplyInfo info;
        // The applicant is the target here, whereas in OnPrivilegeApply it was the customer. Only
        // the id and the kind are filled in; the other fields keep their defaults.
        info.strUserID = userOf(record->target);
        info.iApplyType = iKind;
        m_pApplyListWidget->updateApplyList(info);
        setPushButtonApplyText();
        return;
    }
    // May be null when there is no group discussion; both help branches check it before use.
    MeetingRoomGroupDiscussionIn* groups = m_pGroupDiscussionIn;
    const QString qstrLocalUser =
        QString::fromStdString(CZelAccountHelper::GetInstance()->GetMeetingUserId());
    if (strCode == "050101") {
        QString qstrGroup, qstrName, qstrApply;
        if (!groups || !groups->GetGroupInfoByJsParam(record->json, qstrGroup, qstrName, qstrApply))
            return;
        if (qstrGroup.isEmpty()) {
            qWarning() << "[APP]OnprivilegeBroadCast: a help request naming no group, ignored";
            return;
        }
        // The request is registered before the open box is looked for, so a further request from
        // the same group still counts although no second box appears.
        groups->AddGrpIDOfHelp(qstrGroup, qstrApply, QString::fromStdString(record->json_extra), qstrLocalUser);
        // One box per group: value() gives null for a group that has none, and an existing box is
        // only brought to the front.
        if (QWidget* open = m_mapHelpMsgBox.value(qstrGroup)) {
            open->show();
            open->raise();
            return;
        }
        // The handler is made for this group now and captured by copy, since the box is
        // non-blocking and the answer comes after this method has returned.
        auto answer = answerGroupHelpRequest(qstrGroup);
        DlgLumoMsgBox* box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            tr("提示"), tr("\"%1\"请求帮助，接受请求吗？").arg(qstrName),
            [answer](int iType, void* pData) {
                qInfo() << "[APP]OnprivilegeBroadCast ask help, iType:" << iType;
                answer(iType, pData);
            },
            this, true, tr("接受"), tr("稍后"));
        m_mapHelpMsgBox.insert(qstrGroup, box);
    } else if (strCode == "050100") {
        QString qstrGroup, qstrName, qstrApply;
        if (groups && groups->GetGroupInfoByJsParam(record->json, qstrGroup, qstrName, qstrApply)
            && !qstrGroup.isEmpty()) {
            groups->RemoveGrpIDOfHelp(qstrGroup, qstrApply, QString::fromStdString(record->json_extra),
                                      qstrLocalUser);
            // The box stays while the group still has a request open: if two members asked and one
            // cancels, the question remains; when the second cancels too, the box goes.
            if (!groups->IsHaveHelpInGroup(qstrGroup) && m_mapHelpMsgBox.contains(qstrGroup)) {
                // take() removes the entry together with the box, so the next request of this
                // group builds a new one. deleteLater() leaves the deletion to the event loop, in
                // case the box is still handling an event.
                if (QWidget* box = m_mapHelpMsgBox.take(qstrGroup))
                    box->deleteLater();
            }
        }
        ui->toolbarWidget->checkHelp(false);
    } else if (strCode == "050001") {
        roomToast(tr("主持人已接受请求帮助"));
        ui->toolbarWidget->checkHelp(false);
    } else if (strCode == "050000") {
        // The size is checked before parsing, so an oversized text never reaches the JSON parser.
        if (!JsonText::withinBound(JsonText::Kind::Signal, qint64(record->json.size())))
            return;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(record->json), &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning() << "[APP]OnprivilegeBroadCast: the busy answer does not parse:" << error.errorString();
            return;
        }
        const QJsonValue gid = doc.isObject() ? doc.object().value(QStringLiteral("gr_id")) : QJsonValue();
        const QString qstrGroup = gid.isString() ? gid.toString() : QString();
        // A busy answer for a group other than the remembered one is dropped, without a message
        // and without touching the help button.
        if (qstrGroup != QGlobalData::Instance().m_qstrClickHelp1)
            return;
        DlgLumoMsgBox::ShowLumoNonblockMsgBox(tr("提示"), tr("主持人正忙，请稍后再试"), nullptr, this, true,
                                              tr("知道了"), QString());
        ui->toolbarWidget->checkHelp(false);
    } else {
        qWarning() << "[APP]OnprivilegeBroadCast: unknown application code, ignored:" << strCode.c_str();
    }
}

// Asks the local user to speak when the invitation is meant for them; first is the inviter and
// second the invited. Invitations for others end at the target check.
void MeetingRoomDialog::OnInviteSpeak(const CCustomerInfo& first, CCustomerInfo second, std::string strRequestId)
{
    qInfo() << "[APP]MeetingRoomDialog::OnInviteSpeak target DevID:" << second.device_id.c_str();
    if (!CZelSignalHelper::GetInstance()->IsTargetCustomer(second))
        return;
    const QString qstrPrefix = operatorPrefix(recordOf(first));
    // One box is shared and created at first use without a Qt parent, so the dialog it belongs to
    // is set anew for each invitation.
    if (!QDlgMessageBox::s_pInst)
        QDlgMessageBox::s_pInst = new QDlgMessageBox(nullptr);
    QDlgMessageBox* box = QDlgMessageBox::s_pInst;
    box->m_pParentWgt = this;
    box->setUIStyle(true);
    // A newer invitation replaces the older one and its record.
    releasePendingInviter("a newer invitation");
    box->CustomizeDialog(qstrPrefix + tr(" 邀请您发言"), tr("同意"), tr("不同意"), MsgDlgBox_InviteSpeak, tr("提示"));
    box->m_qstrMsgData = QString::fromStdString(strRequestId);
    // The box and m_pPendingInviter point to the same heap copy, so it must be freed only once. It
    // is a copy because first is only a reference to the caller's object, while the answer comes
    // later.
    auto* inviter = new CCustomerInfo(first);
    box->m_pUserData = inviter;
    m_pPendingInviter = inviter;
}

namespace {

// Shared by the three answer handlers below, which differ only in their texts: result 0 appends
// the agreed text to the name, result 1 the refused one.
void answerToast(const CCustomerInfo& who, const std::string& strName, const char* pszTrace, int iResult,
                 const char* pszAgreed, const char* pszRefused)
{
    RtcHelper::instance()->WriteLog(pszTrace);
    QString qstrText = QString::fromStdString(strName);
    if (iResult == 0)
        qstrText += tr(pszAgreed);
    else if (iResult == 1)
        qstrText += tr(pszRefused);
    else
        qInfo() << "[APP]" << pszTrace << "unknown result:" << iResult << ", user:" << userOf(who).c_str();
    roomToast(qstrText);
}

} // namespace

void MeetingRoomDialog::OnInviteSpeakApply(const CCustomerInfo& first, int iParam)
{
    answerToast(first, GetMeetingNicknameByMeetingUserInfo(first), "MeetingRoomDialog::OnInviteSpeakApply", iParam,
                "已同意您的邀请发言", "已拒绝您的邀请发言");
}

void MeetingRoomDialog::OnOpenMicApply(const CCustomerInfo& first, int iParam)
{
    answerToast(first, GetMeetingNicknameByMeetingUserInfo(first), "MeetingRoomDialog::OnOpenMicApply", iParam,
                "已打开麦克风", "拒绝打开麦克风");
}

void MeetingRoomDialog::OnOpenOtherCameraApply(const CCustomerInfo& first, int iParam)
{
    answerToast(first, GetMeetingNicknameByMeetingUserInfo(first), "MeetingRoomDialog::OnOpenOtherCameraApply",
                iParam, "已打开摄像头", "拒绝打开摄像头");
}

// Shows the answer to the local user's camera application and, if it was granted, opens the
// camera. The role comes from the room's own record of the answering user, not from the message; a
// user without a record gets role 0, so their consent is ignored.
void MeetingRoomDialog::OnApplayOpenLocalCamera(stMsgContent* pRecord, bool bOpen)
{
    if (!pRecord)
        return;
    const CVideoCtrl* answering = recordOf(pRecord->customer);
    const int iRole = answering ? answering->GetRole() : 0;
    // Role 2 is named administrator and role 1 host; other roles leave the prefix empty, which
    // only a refusal can still show.
    QString qstrText = iRole == 2 ? tr("管理员") : iRole == 1 ? tr("主持人") : QString();
    if (bOpen) {
        // Only a host or administrator may open the local camera.
        if (iRole != 1 && iRole != 2) {
            qWarning() << "[APP]OnApplayOpenLocalCamera: agreed by a user who is neither host nor administrator,"
                       << "ignored:" << userOf(pRecord->customer).c_str();
            return;
        }
        devicePopupSweep();
        OpenCloseCamera(true);
        qstrText += tr(" 同意您的打开摄像头申请");
    } else {
        qstrText += tr(" 未同意您的打开摄像头申请");
    }
    roomToast(qstrText);
}
