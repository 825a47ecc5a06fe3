// The meeting assistant link: its groups, its messages and the audio feed.
#include "MeetingController.h"

#include "MeetingRoom/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

void MeetingController::OnReceiveQualityGroup(uintptr_t wParam, uintptr_t)
{
    qInfo() << "MeetingController OnReceiveQualityGroup";
    ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(wParam));
}

void MeetingController::OnReceiveTranslationGroup(uintptr_t wParam, uintptr_t)
{
    qInfo() << "MeetingController OnReceiveTranslationGroup";
    ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(wParam));
}

bool MeetingController::IsNeedConnectAudio() const
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local && local->IsOpenMic();
}

void MeetingController::StartAISummaryWait() { qInfo() << "MeetingController StartAISummaryWait"; }

void MeetingController::OnAssistantMessage(const char* type, const char*, const char*, const char*, const char*,
                                           int64_t, const char*)
{
    // Runs on a library thread: only logged.
    qInfo() << "MeetingController OnAssistantMessage" << (type ? type : "");
}
