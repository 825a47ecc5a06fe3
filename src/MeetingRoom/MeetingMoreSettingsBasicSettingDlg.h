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
    int joinRangeRefreshes() const { return m_iJoinRangeRefreshes; }

private:
    int m_iRole = 0;
    int m_iJoinRangeRefreshes = 0;
};
