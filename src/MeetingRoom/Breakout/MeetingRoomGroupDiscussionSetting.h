#pragma once
// The host's breakout options: free choice, automatic move, free return, a
// timed end with a reminder, and the end countdown. The panel opens it over
// its grey overlay and reads it when the host starts the discussion.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;
class WidgetMacTitle;

struct DiscussionSettingInfo {
    int iAllowChoose = 0;
    int iAutoJoin = 0;
    int iFreeReturn = 0;
    int iMinutes = 0;     // 0: no timed end
    int iRemind = 0;      // 0 whenever iMinutes is 0
    int iCountdown = 0;   // seconds; 0: none
};

class MeetingRoomGroupDiscussionSetting : public QDialog {
    Q_OBJECT
public:
    explicit MeetingRoomGroupDiscussionSetting(QWidget* parent = nullptr);

    DiscussionSettingInfo GetSettingInfo() const;
    // Takes the snapshot that cancelling restores.
    DiscussionSettingInfo SaveSettingInfo();
    void UpdateSettingStatus();
    // Ticks and locks the free-choice box (the attendees choose their groups).
    void SetAllowChoose(bool bChecked);
    void UpdateAllowChoose();

    QCheckBox* checkBox(const QString& qstrObjectName) const;
    QSpinBox* groupTimeSpinBox() const { return m_pSpinBoxGroupTime; }
    QSpinBox* countdownSpinBox() const { return m_pSpinBoxCountdown; }
    QPushButton* okButton() const { return m_pPbOk; }
    QPushButton* cancelButton() const { return m_pPbCancel; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }

signals:
    void sigHideGrayWidget();

private slots:
    void state_cbxTimeOut(int iState);
    void on_cbxCloseTime_stateChanged(int iState);
    void on_cbxCountdown_stateChanged(int iState);
    void onSpinBoxGroupTimeValueChange(int iValue);
    void onSpinBoxCountdownValueChange(int iValue);
    void on_pbCancel_clicked();
    void on_pbClose_clicked();

private:
    void accept() override;
    void reject() override;
    void cancel();

    QCheckBox* m_pCbxChosen = nullptr;
    QCheckBox* m_pCbxAutoDistribute = nullptr;
    QCheckBox* m_pCbxReturn = nullptr;
    QCheckBox* m_pCbxCloseTime = nullptr;
    QCheckBox* m_pCbxTimeOut = nullptr;
    QCheckBox* m_pCbxCountdown = nullptr;
    QSpinBox* m_pSpinBoxGroupTime = nullptr;
    QSpinBox* m_pSpinBoxCountdown = nullptr;
    QPushButton* m_pPbClose = nullptr;
    QPushButton* m_pPbCancel = nullptr;
    QPushButton* m_pPbOk = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    DiscussionSettingInfo m_stSnapshot;
};
