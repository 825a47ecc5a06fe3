#pragma once
// Meeting settings of the room, by the local role; the pages come with the in-meeting settings.

#include <QDialog>

class MeetingMoreSettingsBasicSettingDlg : public QDialog {
    Q_OBJECT
public:
    MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent = nullptr);
    int role() const { return m_iRole; }
    // The meeting's join range changed; the page comes with the settings.
    void refreshJoinMeetRange();
    // Re-reads whether attendees may share (the settings page comes later).
    void refreshShareMode();
    int shareModeRefreshes() const { return m_iShareModeRefreshes; }
    int joinRangeRefreshes() const { return m_iJoinRangeRefreshes; }
    // Shows the host-only page for roles up to 2.
    void setRole(int iRole) { m_iRole = iRole; }
    // Reloads the switches from the settings.
    void setConfigInfo();
    int configLoads() const { return m_iConfigLoads; }

private:
    int m_iRole = 0;
    int m_iJoinRangeRefreshes = 0;
    int m_iConfigLoads = 0;
    int m_iShareModeRefreshes = 0;
};
