#pragma once
// Meeting settings of the room, by the local role; the pages come with the in-meeting settings.

#include <QDialog>

class MeetingMoreSettingsBasicSettingDlg : public QDialog {
    Q_OBJECT
public:
    MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent = nullptr);
    int role() const { return m_iRole; }
    void setRole(int iRole) { m_iRole = iRole; }

private:
    int m_iRole = 0;
};
