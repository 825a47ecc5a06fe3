#pragma once
// The navigation bar of the main window: the window's close and minimise
// buttons, the user's avatar (opens the profile pop-up) and the two large
// buttons that switch between the meeting home page and the settings.

#include <QWidget>

class MainUiNavWgtButton;
class PushButtonProfile;
class QFrame;
class QPushButton;
class WidgetMacTitle;

class MainUiNavWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUiNavWgt(QWidget* parent = nullptr);

    // Meetings pressed, settings released, without a signal.
    void setSelectMeeting();
    // Settings pressed, meetings released, without a signal.
    void setSelectSetting();
    bool isProfileChecked() const;
    // Emits nothing.
    void setProfileChecked(bool bChecked);
    // Initials on the avatar, on the user's colour; the plain picture when
    // nobody is signed in.
    void updateUserHead();

    PushButtonProfile* profileButton() const { return m_pProfileBtn; }
    MainUiNavWgtButton* meetingButton() const { return m_pMeetingBtn; }
    MainUiNavWgtButton* settingButton() const { return m_pSettingBtn; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }

signals:
    // 0 the avatar, 1 meetings, 2 settings.
    void sigNavButtonClicked(int iID);
    void mySig_Min();
    void mySig_Close();

public slots:
    void on_profileButton_clicked(bool bChecked = false);
    void on_meetingButton2_clicked(bool bChecked = false);
    void on_settingButton2_clicked(bool bChecked = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onMacButton(int iBtnType, QPushButton* pBtn);

    QFrame* m_pNavFrame = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    PushButtonProfile* m_pProfileBtn = nullptr;
    MainUiNavWgtButton* m_pMeetingBtn = nullptr;
    MainUiNavWgtButton* m_pSettingBtn = nullptr;
};
