// The breakout rights and data the meeting controller forwards to the room:
// the local user's rights, kept by the room and handed to both breakout
// dialogs, and the settings, members, help list and start for the panel.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/LogMask.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {

// Masks the JSON before it reaches the log, so each handler below can log its payload first. The
// output is unquoted, which keeps the quotes inside the JSON unescaped.
void logPayload(const char* pszWhat, const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::" + QString::fromLatin1(pszWhat)
                      << LogMask::maskText(QString::fromStdString(json));
}

} // namespace

void MeetingRoomDialog::OnSetCustomerGroupRiht(const std::string& json)
{
    logPayload("OnSetCustomerGroupRiht", json);
    const RoomRoleState::GroupRightsChange change = m_roles->applyGroupRights(json);
    // A payload that does not parse changes neither dialog nor the flag in CGlobal.
    if (!change.bParsed)
        return;
    if (change.bMaxGroups) {
        // built() can be null here, and nothing is lost then: the build function in
        // setUpLazyWindows reads maxGroups() itself when the dialog is made.
        if (MeetingRoomGroupDiscussion* groups = m_groupDiscussion.built())
            groups->SetMaxGroup(m_roles->maxGroups());
        if (m_pGroupDiscussionIn) {
            m_pGroupDiscussionIn->SetCustomerGroupRight(customerGroupRight());
            // Asked only after the new rights were handed over. A viewer loses both breakout
            // windows, even if they are open.
            if (m_pGroupDiscussionIn->GetRightAuth() == QLatin1String("VIEWER")) {
                if (MeetingRoomGroupDiscussion* groups = m_groupDiscussion.built())
                    groups->hide();
                m_pGroupDiscussionIn->hide();
            }
        }
    }
    // Runs for every payload that parsed, with or without a group limit. The flag is the inverse
    // of the room's: discussion running gives false.
    CGlobal::Instance().SetDiscussNotRunning(!m_roles->isDiscussRunning());
}

void MeetingRoomDialog::OnSyncDiscussGroupSetting(const std::string& json)
{
    logPayload("OnSyncDiscussGroupSetting", json);
    // The panel takes the JSON as it came. Once DeInitChildDlg has cleared the pointer, a late
    // payload is only logged.
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->SetDiscussGroupSetting(json);
}

void MeetingRoomDialog::OnSyncDiscussGroupMember(const std::string& json)
{
    logPayload("OnSyncDiscussGroupMember", json);
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->SyncDiscussGroupMember(json);
}

void MeetingRoomDialog::OnSyncAskHelpList(const std::string& json)
{
    logPayload("OnSyncAskHelpList", json);
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->OnSyncAskHelpList(json);
}

void MeetingRoomDialog::OnStartDiscuss(const std::string& json)
{
    logPayload("OnStartDiscuss", json);
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->OnStartDiscuss(json);
}
