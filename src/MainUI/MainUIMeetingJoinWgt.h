#pragma once
// The "加入会议" sub-page of the home page: meeting number (with the joined
// history), display name, microphone and camera choices and the join button.

#include "MainUI/MeetingEndWait.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class ComboBoxListForMainUi;
class LoadingWgt;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class MainUIMeetingJoinWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUIMeetingJoinWgt(QWidget* parent = nullptr);
    ~MainUIMeetingJoinWgt() override;

    // Called each time the home page switches to this sub-page.
    void InitControl();
    void displayLoading(bool bShow);
    // Store the choices in the join-choice INI file, in the order made.
    void SaveJoinMicSet(bool bOpen);
    void SaveJoinCamSet(bool bOpen);

    static QString ChoiceFilePath();

    ComboBoxListForMainUi* numberBox() const { return m_pCbxNumber; }
    QLineEdit* nameEdit() const { return m_pEditName; }
    QCheckBox* micCheck() const { return m_pCkxMic; }
    QCheckBox* camCheck() const { return m_pCkxCam; }
    QPushButton* joinButton() const { return m_pBtnJoin; }
    LoadingWgt* spinner() const { return m_pLoading; }
    bool isJoinPending() const { return m_endWait.isWaiting(); }

signals:
    void MainuiMeetingJoinSignal(int message, uintptr_t wParam = 0);
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void on_middleLayerPostMsg(int msg, uintptr_t wParam = 0, uintptr_t lParam = 0);
    void on_pbJoinMeeting_clicked();
    void on_cbxMeetingNumber_currentTextChanged(const QString& arg1);
    void onEndDlgMsg(int iEndType, int iMsgTag);
    void slotTimeroutLoading();
    void slotJoinMeetingSuccess();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillHistory(int iLimit);
    void InitHistroyList();
    void onNameChanged(const QString& qstrText);
    void onCanJoinMeeting();
    void joinWithTheFields();
    void onCanNotJoinMeeting();
    void showTip(const QString& qstrText);
    // Puts the first joined number back in place of the clearing entry.
    void restoreNumberAfterClearQuestion();
    static void saveChoice(const QString& qstrKey, bool bOpen);

    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    ComboBoxListForMainUi* m_pCbxNumber = nullptr;
    QLineEdit* m_pEditName = nullptr;
    QCheckBox* m_pCkxMic = nullptr;
    QCheckBox* m_pCkxCam = nullptr;
    QPushButton* m_pBtnJoin = nullptr;
    LoadingWgt* m_pLoading = nullptr;
    QTimer* m_pLoadingTimer = nullptr;
    QTimer* m_pJoinWaitTimer = nullptr;
    MeetingEndWait m_endWait;
    // The clearing question is on the shared box and not answered yet.
    bool m_bClearAsked = false;
    QString m_qstrAcceptedName;
};
