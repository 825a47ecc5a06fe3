/*
 * Declares a page whose controls are child widgets, built in the constructor and handed out
 * through plain getters. Values come in through showEvent and updateUI; choices go out through the
 * public slots, which the constructor connects to the controls. The controls are not all
 * independent: applyScreenShotRule ties the watermark switch to the screenshot ban, and
 * SetSelectRange follows a join range chosen elsewhere.
 */
#pragma once
// The settings window's "会议室" page: the personal meeting room's number
// and link, the account rights panel, and the defaults of meetings the user
// starts. Filling the page from the stored values saves nothing; each
// choice of the user is stored at once.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class ComboBoxListForMainUi;
class MessageTip;
class MainUi_Setting_MeetingRoom_RoomWgt2;

class MainUi_Setting_MeetingRoomWgt : public QWidget {
    Q_OBJECT
public:
    // The int is not used.
    MainUi_Setting_MeetingRoomWgt(QWidget* parent, int);

    // Overwrites what the controls show with the stored settings, and can be called again whenever
    // those have changed.
    void updateUI();

    QLabel* meetingIdLabel() const { return m_pMeetingId; }
    QLabel* meetingLinkLabel() const { return m_pMeetingLink; }
    QPushButton* copyLinkButton() const { return m_pCopyLink; }
    QPushButton* viewRightsButton() const { return m_pViewRights; }
    ComboBoxListForMainUi* muteModeBox() const { return m_pSilentMode; }
    ComboBoxListForMainUi* reminderBox() const { return m_pEnterTip; }
    ComboBoxListForMainUi* joinRangeBox() const { return m_pEnterRange; }
    QCheckBox* allowShareSwitch() const { return m_pShareDesktop; }
    QCheckBox* allowUnmuteSwitch() const { return m_pAllowUnmute; }
    QCheckBox* watermarkSwitch() const { return m_pWaterMark; }
    QCheckBox* forbidScreenShotSwitch() const { return m_pBanScreenShot; }
    QCheckBox* minutesSwitch() const { return m_pSaveMinutes; }
    QLabel* forbidScreenShotTipIcon() const { return m_pForbidTipIcon; }
    MessageTip* watermarkTip() const { return m_pWaterMarkTip; }
    // Null until "查看权益" was first pressed.
    MainUi_Setting_MeetingRoom_RoomWgt2* rightsPanel() const;

signals:
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    // Only moves the selection and announces nothing; an index outside the box's rows clears it.
    void SetSelectRange(int index);
    void on_comboBoxSlientMode_currentIndexChanged(int index);
    void on_comboBoxEnterMeetingTip_currentIndexChanged(int index);
    void on_alarmInOutCheckBox_clicked(bool checked);
    void on_shareDesktopCheckBox_clicked(bool checked);
    void on_checkBoxWaterMark_clicked(bool checked);
    void on_chkBanScreenShot_clicked(bool checked);
    void on_checkBoxSaveMeetingMsg_clicked(bool checked);
    void on_comboBoxEnterRange_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onViewRights();
    void onCopyLink();
    void applyScreenShotRule(bool forbid);

    QPushButton* m_pViewRights = nullptr;
    QLabel* m_pMeetingId = nullptr;
    QLabel* m_pMeetingLink = nullptr;
    QPushButton* m_pCopyLink = nullptr;
    ComboBoxListForMainUi* m_pEnterRange = nullptr;
    // Parent of the rows below the join range, so the positions of those controls are relative to
    // it and not to the page.
    QWidget* m_pRows = nullptr;
    ComboBoxListForMainUi* m_pSilentMode = nullptr;
    ComboBoxListForMainUi* m_pEnterTip = nullptr;
    QCheckBox* m_pShareDesktop = nullptr;
    QCheckBox* m_pAllowUnmute = nullptr;
    QCheckBox* m_pWaterMark = nullptr;
    QLabel* m_pBanLabel = nullptr;
    QLabel* m_pForbidTipIcon = nullptr;
    QCheckBox* m_pBanScreenShot = nullptr;
    QLabel* m_pSaveMinutesLabel = nullptr;
    QCheckBox* m_pSaveMinutes = nullptr;
    MessageTip* m_pWaterMarkTip = nullptr;
    // Made with the main window rather than this page, so it may be destroyed while the page lives
    // on; the QPointer then becomes null by itself.
    QPointer<MainUi_Setting_MeetingRoom_RoomWgt2> m_pRoomWgt2;
};
