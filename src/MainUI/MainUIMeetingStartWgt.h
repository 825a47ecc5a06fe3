#pragma once
// The start panel of the home page: the name to show in the meeting, an
// optional numeric password, microphone and camera at start, the start
// options pop-up with the join range, and the start button. A start asked
// for while a meeting still runs is carried out once that meeting has ended.

#include "MainUI/MeetingEndWait.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class DlgMeetingRange;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class MainUIMeetingStartWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUIMeetingStartWgt(QWidget* parent = nullptr);

    void TestShowMeetingRange(bool bHide);
    void UpdateUserInfo();
    int GetMeetingScope() const;

    QLineEdit* passwordEdit() const { return m_pPassword; }
    QLineEdit* nameEdit() const { return m_pName; }
    QCheckBox* micCheck() const { return m_pMic; }
    QCheckBox* cameraCheck() const { return m_pCamera; }
    QPushButton* advanceButton() const { return m_pAdvance; }
    QPushButton* startButton() const { return m_pStart; }
    QLabel* meetingNoLabel() const { return m_pMeetingNo; }
    DlgMeetingRange* meetingRange() const { return m_pMeetingRange; }
    QTimer* enableTimer() const { return m_pTimer; }
    bool IsStartPending() const { return m_endWait.isWaiting(); }

public slots:
    void on_pbStartMeeting_clicked();
    void OnTimer();
    void slotShowMeetingRangeWgt(bool bShow);
    void on_pushButtonAdvance_clicked();
    void slotSaveMeetingRange();

signals:
    void MainuiMeetingStartSignal(int msg, uintptr_t wParam = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onNameChanged(const QString& qstrText);
    void onCanJoinMeeting();
    void onCanNotJoinMeeting();
    void onReturnMeetingExist(int nRet);
    void startNow(const QString& qstrName, const QString& qstrPwd, int iScope, bool bMic, bool bCam);
    static bool allowsSixDigits();

    QFrame* m_pFrame = nullptr;
    QLabel* m_pMeetingNo = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QLineEdit* m_pName = nullptr;
    QCheckBox* m_pMic = nullptr;
    QCheckBox* m_pCamera = nullptr;
    QPushButton* m_pAdvance = nullptr;
    QPushButton* m_pStart = nullptr;
    QRadioButton* m_pVideo = nullptr;
    QRadioButton* m_pVoice = nullptr;
    QTimer* m_pTimer = nullptr;
    DlgMeetingRange* m_pMeetingRange = nullptr;
    MeetingEndWait m_endWait;
    QString m_qstrLastName;
};
