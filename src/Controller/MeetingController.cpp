#include "MeetingController.h"

#include "Common/LibraryMessages.h"
#include "Controller/MeetingControllerUi.h"
#include "MeetingRoom/MeetingRoomDialog.h"
#include "MeetingRoom/MeetingRoomCheckInDialog.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelLogReportHelper.h"

#include <QDebug>
#include <QTimer>

namespace {

// What the room would have freed: before the room is made and after it
// closed, nobody else does.
void releaseRoomMsgWithoutRoom(int msg, uintptr_t wParam, uintptr_t lParam)
{
    if (MeetingRoomDialog::PayloadOf(msg) == MeetingRoomDialog::MsgPayload::NotRoomMsg)
        return;
    qInfo() << "[APP]MeetingController: room message" << msg << "without a room, released";
    MeetingRoomDialog::ReleaseMsgPayload(msg, wParam, lParam);
}

} // namespace

MeetingController* MeetingController::Instance()
{
    static MeetingController* s_inst = new MeetingController;
    return s_inst;
}

MeetingController::MeetingController()
{
    // Messages posted from the library's threads reach it on the main thread,
    // before the room: it subscribes first.
    LibraryMessages::subscribe(this, &MeetingController::on_middleLayerPostMsg);
    InitSDKSlotMap();
    EnsureCheckInDialog();
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigExitMeetingRoom, this, [this](int iExitCode) {
        qInfo() << "sigExitMeetingRoom, iExitCode:" << iExitCode;
        slotCloseMeetingRoom(iExitCode);
    });
    CZelAccountHelper::GetInstance()->setCallback(this);
}

MeetingController::~MeetingController() = default;

void MeetingController::ReportAppStartEvent()
{
    qInfo() << "[APP]ReportAppStartEvent";
    QTimer::singleShot(1000, this, [] { CZelLogReportHelper::GetInstance()->ReportStartApp(); });
}

void MeetingController::EnsureCheckInDialog()
{
    if (!MeetingRoomCheckInDialog::s_pInst)
        MeetingRoomCheckInDialog::s_pInst = new MeetingRoomCheckInDialog(nullptr);
}

void MeetingController::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam)
{
    switch (msg) {
    case WM_SIGNAL_NEED_PWD:
        OnSignalNeedpwd(wParam, lParam);
        break;
    case WM_JOINED_MEETING_BROADCAST: {
        auto* record = reinterpret_cast<stMsgContent*>(wParam);
        if (!record) {
            qWarning() << "[APP]WM_JOINED_MEETING_BROADCAST without a record, ignored";
            break;
        }
        const FullCustomerInfo info = record->full_customer;
        const std::string meetingId = record->meeting_id;
        ZelReleaseMsgContent(record);
        DelayToJoinMeeting(info, 0, meetingId);
        break;
    }
    case WM_MODIFY_OTHER_NICKNAME:
        OnModifyOtherNickname(wParam, lParam);
        break;
    case WM_SET_HOST:
        OnSetHost(wParam, lParam);
        break;
    case WM_ONLY_INTERNAL_MEMBER_ALLOWED:
        OnOnlyInternalMemberAllowed();
        break;
    case WM_ORGANIZATION_CHANGED:
        OnOrganizationChanged();
        break;
    case WM_KICKOUT_OR_OVER:
        OnKickoutOrOver(wParam);
        break;
    case WM_JOINED_MEETING:
        OnJoinedMeetingMsg(wParam);
        break;
    case WM_RTC_EXIT_ROOM:
        emit QGlobalDataSignals::Instance().sigCanJoinMeeting();
        break;
    case WM_SIGNAL_NORIGHT_TO_SETALL:
        OnNoRightToSetAll();
        break;
    case WM_OWNER_MEETING_EXIST:
        OnOwnerMeetingExistMsg(wParam, lParam);
        break;
    case WM_MODIFY_MEETING_THEME:
        OnModifyMeetingTheme(wParam, lParam);
        break;
    case WM_SPEECH_RECOGNITION_CLOSE:
        if (m_pMeetingRoomDialog && !CGlobalSubtitleData::bOpenLocalSubtitle)
            m_pMeetingRoomDialog->OnCloseSpeechRecognition();
        break;
    case WM_SPEECH_RECOGNITION_OPEN:
        QTimer::singleShot(2000, Qt::CoarseTimer, this, [this] {
            if (m_pMeetingRoomDialog)
                m_pMeetingRoomDialog->OnOpenSpeechRecognition();
        });
        break;
    case WM_SIGNAL_RIGHT_INSUFFICIENT:
        OnMeetingFull(wParam, lParam);
        break;
    case WM_MEETING_NOT_START:
    case WM_MEETING_HISTORY_RECORD1:
    case WM_MEETING_HISTORY_RECORD2:
        OnAddMeetingHistory();
        break;
    case WM_RECORD_SAVED:
        OnRecordSaved();
        break;
    case IM_CONNECT_SUCCESS:
        OnAssistantConnected();
        break;
    case IM_CONNECT_FAIL:
        qInfo() << "质量IM群组连接失败 IM_CONNECT_FAIL ";
        break;
    case WM_SIGNAL_TOKEN_INVALID:
        OnTokenInvalid();
        break;
    case WM_SET_CUSTOMER_GROUP_RIGHT:
        OnSetCustomerGroupRiht(wParam, lParam);
        break;
    case WM_SYNC_DISCUSS_GROUP_SETTING:
        OnSyncDiscussGroupSetting(wParam, lParam);
        break;
    case WM_SYNC_DISCUSS_GROUP_MEMBER:
        OnSyncDiscussGroupMember(wParam, lParam);
        break;
    case WM_SYNC_ASK_HELP_LIST:
        OnSyncAskHelpList(wParam, lParam);
        break;
    case WM_START_DISCUSS:
        OnStartDiscuss(wParam, lParam);
        break;
    case WM_DISCUSS_ALL_CHAT:
        OnDiscussAllChat(wParam);
        break;
    case WM_ASSIST_QUALITY_GROUP:
        OnReceiveQualityGroup(wParam, lParam);
        break;
    case WM_ASSIST_TRANSLATION_GROUP:
        OnReceiveTranslationGroup(wParam, lParam);
        break;
    case WM_ASSIST_ROOM:
        OnAssistantRoom(wParam);
        break;
    case WM_ASSIST_ROOM_DROPPED:
        OnAssistantRoomDropped();
        break;
    case WM_SYNC_MEETING_TIME:
        OnSyncMeetingTime(wParam, lParam);
        break;
    case WM_MEETING_AUTO_END:
        OnMeetingAutoEnd(wParam);
        break;
    default:
        // Every receiver sees every message; ids of the library's range
        // belong to other receivers. Anything outside it is not the library's.
        if (msg < ControllerUi::kFirstLibraryMsg || msg > ControllerUi::kLastLibraryMsg)
            qWarning() << "[APP]MeetingController: unknown message id" << msg << "ignored";
        else if (!m_pMeetingRoomDialog)
            releaseRoomMsgWithoutRoom(msg, wParam, lParam);
        break;
    }
}
