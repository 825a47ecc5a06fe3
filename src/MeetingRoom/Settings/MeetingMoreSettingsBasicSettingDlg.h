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

    // Roles: re-read from the library after a host changed them: attendees
    // may unmute themselves (checked for 1), the join-mute choice (quiet-mode
    // index 2 selects item 1, 1 item 0, else item 2), the join and leave notices.
    void refreshRemoveAudioMute();
    void refreshQuietMode();
    void refreshMeetTips();
    bool removeAudioMuteChecked() const { return m_bRemoveAudioMute; }
    int quietModeItem() const { return m_iQuietModeItem; }
    int meetTipsRefreshes() const { return m_iMeetTipsRefreshes; }

    // Meeting state: re-reads the meeting's password from the library; the
    // password box is checked and shows it when one is set.
    void refreshPassWord();
    bool passwordChecked() const { return m_bPasswordChecked; }
    QString passwordText() const { return m_qstrPassword; }

private:
    bool m_bPasswordChecked = false;
    QString m_qstrPassword;
    bool m_bRemoveAudioMute = true;
    int m_iQuietModeItem = 2;
    int m_iMeetTipsRefreshes = 0;
    int m_iRole = 0;
    int m_iJoinRangeRefreshes = 0;
    int m_iConfigLoads = 0;
    int m_iShareModeRefreshes = 0;
};
