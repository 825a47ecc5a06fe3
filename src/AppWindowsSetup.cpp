#include "AppWindowsSetup.h"

#include "Common/AppWindows.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/AttendeeWidget.h"
#include "MeetingRoom/ExtendScreenManager.h"
#include "MeetingRoom/MeetingRoomDialog.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"

namespace {

const NorvaneAppManager* manager()
{
    return QGlobalData::Instance().m_pAppManager;
}

} // namespace

void installAppWindows()
{
    AppWindows::Lookups lookups;
    lookups.meetingRoom = []() -> QWidget* { return MeetingController::Instance()->GetActiveMeetingDialog(); };
    lookups.mainWindow = [] { return manager() ? AppWindows::liveTopLevel(manager()->m_pMainUiDlg) : nullptr; };
    lookups.loginWindow = [] { return manager() ? AppWindows::liveTopLevel(manager()->m_pAppDlgBase) : nullptr; };
    lookups.currentWindow = []() -> QWidget* { return manager() ? manager()->m_pCurWidget : nullptr; };
    lookups.roomScreenArea = [] { return ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen(); };
    lookups.primaryScreenScale = [] { return ExtendScreenManager::GetPrimaryScreenDpi(); };
    lookups.attendeeButtonStripHeight = [] {
        MeetingRoomDialog* pRoom = MeetingController::Instance()->GetActiveMeetingDialog();
        AttendeeWidget* pAttendee = pRoom ? pRoom->findChild<AttendeeWidget*>() : nullptr;
        return pAttendee ? pAttendee->GetBtnFrameHeight() : 0;
    };
    AppWindows::install(std::move(lookups));
}
