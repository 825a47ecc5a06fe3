// Meeting-level messages handed on to the meeting-room window, the password
// request, the full meeting and the meeting clock. Each handler owns the
// record it receives and releases it.
#include "MeetingController.h"

#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {

void logAndRelease(const char* handler, uintptr_t wParam)
{
    qInfo() << "MeetingController" << handler;
    ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(wParam));
}

} // namespace

void MeetingController::OnSignalNeedpwd(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSignalNeedpwd", wParam);
}

void MeetingController::OnSignalRightInsufficient(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSignalRightInsufficient", wParam);
}

void MeetingController::OnSyncMeetingTime(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSyncMeetingTime", wParam);
}

void MeetingController::OnModifyOtherNickname(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnModifyOtherNickname", wParam);
}

void MeetingController::OnModifyMeetingTheme(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnModifyMeetingTheme", wParam);
}

void MeetingController::OnSetHost(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSetHost", wParam);
}

void MeetingController::OnSetCustomerGroupRiht(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSetCustomerGroupRiht", wParam);
}

void MeetingController::OnSyncDiscussGroupSetting(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSyncDiscussGroupSetting", wParam);
}

void MeetingController::OnSyncDiscussGroupMember(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSyncDiscussGroupMember", wParam);
}

void MeetingController::OnSyncAskHelpList(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnSyncAskHelpList", wParam);
}

void MeetingController::OnStartDiscuss(uintptr_t wParam, uintptr_t)
{
    logAndRelease("OnStartDiscuss", wParam);
}
