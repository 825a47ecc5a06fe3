// The answers to the room's questions in the shared message box: the box
// reports OK (0) or cancel (1) with its tag on the hub, and the room carries
// out what belongs to the tag.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/WindowIds.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"

#include <QDebug>

#include <memory>

using namespace RoomRoles;

// Frees the invitation's record when no answer will use it. The box may still point to it, so that
// pointer is cleared before the delete; data the box holds for another question stays untouched.
// pszWhy is only logged.
void MeetingRoomDialog::releasePendingInviter(const char* pszWhy)
{
    if (!m_pPendingInviter)
        return;
    qInfo() << "[APP]invitation to speak dropped:" << pszWhy;
    QDlgMessageBox* box = QDlgMessageBox::s_pInst;
    if (box && box->m_pUserData == m_pPendingInviter)
        box->m_pUserData = nullptr;
    delete static_cast<CCustomerInfo*>(m_pPendingInviter);
    m_pPendingInviter = nullptr;
}

void MeetingRoomDialog::onEndDlgMsg(int iEndType, int iMsgType)
{
    qInfo() << "[APP]onEndDlgMsg" << iEndType << iMsgType;
    qInfo() << "[APP]MeetingRoomDialog::onEndDlgMsg iEndType:" << iEndType << ",iMsgTag:" << iMsgType;
    // The box's present tag is compared here, not iMsgType: the box is shared and may have been
    // given a new question since the invitation was shown.
    QDlgMessageBox* box = QDlgMessageBox::s_pInst;
    // An invitation whose box now asks another question leaves its record behind.
    if (m_pPendingInviter && (!box || box->m_iMsgTag != MsgDlgBox_InviteSpeak))
        releasePendingInviter("the question was replaced");
    // Stands after the clean-up above, so a replaced invitation is released for other end types
    // too.
    if (iEndType != MsgBoxEnd_Accept && iEndType != MsgBoxEnd_Cancel)
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const bool bAccept = iEndType == MsgBoxEnd_Accept;
    switch (iMsgType) {
    case MsgDlgBox_NoAudioDevice:
        if (bAccept)
            onMoreAudioSetting();
        break;
    case MsgDlgBox_NoCamera:
        if (bAccept)
            onMoreVideoSetting();
        break;
    case MsgDlgBox_ApplySpeak:
        if (bAccept) {
            signal->RequestpermissionSpeech();
            roomToast(tr("已发送发言申请"), this);
        }
        break;
    // Both tags go to leaveFromPrompt whatever the answer, so cancel is handled there as well;
    // accepting only adds the log line.
    case MsgDlgBox_MeetingRoomDlg_EndMeeting:
    case MsgDlgBox_MeetingRoomDlg_HostEndMeeting:
        if (bAccept)
            qInfo() << (iMsgType == MsgDlgBox_MeetingRoomDlg_EndMeeting
                            ? "[APP]onEndDlgMsg==MsgDlgBox_MeetingRoomDlg_EndMeeting on_ExitMeeting"
                            : "[APP]onEndDlgMsg==MsgDlgBox_MeetingRoomDlg_HostEndMeeting");
        leaveFromPrompt(iEndType, iMsgType);
        break;
    case MsgDlgBox_ApplyRecord:
        if (bAccept) {
            signal->RequestpermissionRecord();
            roomToast(tr("已发送录制请求"));
        }
        break;
    case MsgDlgBox_InviteSpeak: {
        // The record is the room's until here, whatever the answer.
        std::unique_ptr<CCustomerInfo> inviter;
        // Taken over only when box and room hold the same pointer, so other data in the box is
        // never deleted. Both pointers are cleared next, which leaves the unique_ptr as sole owner
        // and rules out a second delete by releasePendingInviter.
        if (box && box->m_pUserData && box->m_pUserData == m_pPendingInviter)
            inviter.reset(static_cast<CCustomerInfo*>(box->m_pUserData));
        if (box)
            box->m_pUserData = nullptr;
        m_pPendingInviter = nullptr;
        const std::string strRequest = box ? box->m_qstrMsgData.toStdString() : std::string();
        if (bAccept) {
            slotToolbarClickMic(true, false);
            if (local)
                local->SetOpenMic(true);
            // The agreement needs the inviter's record. Without it the microphone is still opened,
            // but no answer is sent.
            if (inviter)
                signal->AgreeOpenMic(strRequest, *inviter);
            else
                qInfo() << "getUserDataPtr return null";
        } else if (inviter) {
            signal->RefuseOpenMic(strRequest, *inviter);
        }
        break;
    }
    // Declining to end the other share means leaving the meeting, since the share was the reason
    // for coming in.
    case MsgDlgBox_IsEndOtherShare:
        if (bAccept)
            requestShareCodeShare();
        else
            on_ExitMeeting(MEETING_END_LEAVE);
        break;
    case MsgDlgBox_HostOpenMic:
        // Accept passes (true, false) and cancel (false, true); the local record then gets the
        // same on or off state.
        slotToolbarClickMic(bAccept, !bAccept);
        if (local)
            local->SetOpenMic(bAccept);
        break;
    default:
        break;
    }
}
