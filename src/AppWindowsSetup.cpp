/*
 * Fills one AppWindows::Lookups table with small functions and hands it to AppWindows::install, so
 * lower layers reach windows and services without including their headers. Installing asks nothing
 * yet: each function goes to its singleton when it is called, and so follows windows that are made
 * or closed later. What goes through the application manager gives null, 0 or no action while
 * there is no manager.
 */
#include "AppWindowsSetup.h"

#include "Common/AppWindows.h"
#include "Controller/MeetingController.h"
#include "IPCThread.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "ThreadAppLog.h"
#include "ThreadCallSignalSDK.h"

#include <QThread>

namespace {

// Reads the pointer anew on each call instead of keeping it; the result can be null, so the
// callers test it first.
const NorvaneAppManager* manager()
{
    return QGlobalDataProcess::Instance().m_pAppManager;
}

} // namespace

void installAppWindows()
{
    AppWindows::Lookups lookups;
    lookups.meetingRoom = []() -> QWidget* { return MeetingController::Instance()->GetActiveMeetingDialog(); };
    // The stored pointer is passed on as a bare address: liveTopLevel looks for it among the
    // existing top-level widgets, so a window already destroyed gives null.
    lookups.mainWindow = [] { return manager() ? AppWindows::liveTopLevel(manager()->m_pMainUiDlg) : nullptr; };
    lookups.loginWindow = [] { return manager() ? AppWindows::liveTopLevel(manager()->m_pAppDlgBase) : nullptr; };
    lookups.currentWindow = []() -> QWidget* { return manager() ? manager()->m_pCurWidget : nullptr; };
    lookups.roomScreenArea = [] { return ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen(); };
    lookups.primaryScreenScale = [] { return ExtendScreenManager::GetPrimaryScreenDpi(); };
    lookups.attendeeButtonStripHeight = [] {
        MeetingRoomDialog* pRoom = MeetingController::Instance()->GetActiveMeetingDialog();
        // findChild searches the room's whole child tree, so the panel is found however deeply it
        // is nested; no room or no panel gives 0.
        AttendeeWidget* pAttendee = pRoom ? pRoom->findChild<AttendeeWidget*>() : nullptr;
        return pAttendee ? pAttendee->GetBtnFrameHeight() : 0;
    };
    lookups.startWorker = [] {
        // The thread is already running when the caller receives it, and this function keeps no
        // pointer to it.
        auto* pWorker = new ThreadCallSignalSDK();
        pWorker->start(QThread::InheritPriority);
        return pWorker;
    };
    // The manager is looked up when asked: it may be gone by then.
    lookups.checkUpdate = [] {
        if (NorvaneAppManager* pManager = QGlobalDataProcess::Instance().m_pAppManager)
            pManager->CheckUpdate();
    };
    lookups.startMeetingScope = [] {
        // The way to the start panel is tested link by link, since each may not exist yet; a gap
        // gives 0.
        if (!manager() || !manager()->m_pMainUiDlg)
            return 0;
        const MainUiMeetingWgt* home = manager()->m_pMainUiDlg->getMainUiMeetingWgtPtr();
        const MainUIMeetingStartWgt* start = home ? home->getMainUIMeetingStartWgtPtr() : nullptr;
        return start ? start->GetMeetingScope() : 0;
    };
    lookups.uninstallLogHandler = [] { ThreadAppLog::UninstallLogHandle(); };
    // The delete has to be here, where IPCThread.h is included: AppWindows.h only declares the
    // class, and deleting an incomplete type would not run its destructor properly.
    lookups.deleteIpcChannel = [](IPCThread* pChannel) { delete pChannel; };
    lookups.restoreScreensAfterShare = [] { ExtendScreenManager::GetInstance()->UnShareSwitchPrimaryAndExtendScreen(); };
    lookups.installUpdateNextTime = [] { NorvaneAppManager::s_bInstallNextTime = true; };
    lookups.isExtendedScreenStream = [](const void* pRecord) {
        ExtendScreenManager* ext = ExtendScreenManager::GetInstance();
        // The stream is compared only while dual mode is on; otherwise the answer is false at
        // once.
        return ext->GetUserDualMode() && ext->IsCurrentStream(static_cast<const CVideoCtrl*>(pRecord));
    };
    AppWindows::install(std::move(lookups));
}
