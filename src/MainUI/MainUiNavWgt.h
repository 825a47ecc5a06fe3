#pragma once
// The navigation bar of the main window: the profile button (checkable)
// above the meetings and settings buttons.

#include <QWidget>

class MainUiNavWgtButton;
class QPushButton;

class MainUiNavWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUiNavWgt(QWidget* parent = nullptr);

    // Meetings pressed, settings released, without a signal.
    void setSelectMeeting();
    bool isProfileChecked() const;
    // Emits nothing.
    void setProfileChecked(bool bChecked);
    // The head on the profile button follows the signed-in user.
    void updateUserHead();

    QPushButton* profileButton() const { return m_pProfileBtn; }
    MainUiNavWgtButton* meetingButton() const { return m_pMeetingBtn; }
    MainUiNavWgtButton* settingButton() const { return m_pSettingBtn; }

signals:
    // 0 the profile button, 1 meetings, 2 settings.
    void sigNavButtonClicked(int iID);
    void mySig_Min();
    void mySig_Close();

public slots:
    void on_meetingButton2_clicked(bool bChecked = false);
    void on_settingButton_clicked(bool bChecked = false);

private:
    QPushButton* m_pProfileBtn = nullptr;
    MainUiNavWgtButton* m_pMeetingBtn = nullptr;
    MainUiNavWgtButton* m_pSettingBtn = nullptr;
};
