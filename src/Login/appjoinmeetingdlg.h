#pragma once
// Join-meeting page of the log-in window for users without an account: the
// meeting number (typed or picked from the history of joined numbers), the
// name to join with and the microphone and camera choices, handed to the
// meeting controller. The page stays locked while the join runs, at most
// 3500 ms.

#include "Login/LoginFormPage.h"

#include <cstdint>

class ComboBoxListForMainUi;
class LoadingWgt;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class WidgetMacTitle;

class AppJoinMeetingDlg : public LoginFormPage {
    Q_OBJECT
public:
    explicit AppJoinMeetingDlg(QWidget* parent = nullptr);

    // Refills the name and the two choices as a showing does; keeps the number.
    void resetDefault();
    // Empties the number field; the host calls it on every page switch.
    void clearCombobox();
    QString meetingNumberText() const;
    void displayLoading(bool bShow);
    bool isLoading() const { return m_bLoading; }
    ComboBoxListForMainUi* numberBox() const { return m_pCombo; }
    QLineEdit* nameEdit() const { return m_pEditName; }
    QPushButton* joinButton() const { return m_pBtnJoin; }

signals:
    void appJoinMeetingDlgManageSignal(int message, uintptr_t wParam = 0);

public slots:
    void joinMeeting();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void on_middleLayerPostMsg(int msg, uintptr_t wParam = 0, uintptr_t lParam = 0);
    void OnJoinedMeeting();
    void slotTimeroutLoading();
    void slotJoinMeetingSuccess();
    void on_comboBox_currentTextChanged(const QString& qstrText);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void InitHistroyList();
    void addJoinedNumber(const QString& qstrNumber);
    void refillChoices();
    void onNameChanged(const QString& qstrText);
    void goBack() override;
    void showNotice(const QString& qstrText);

    QFrame* m_pFrameNumber = nullptr;
    ComboBoxListForMainUi* m_pCombo = nullptr;
    QFrame* m_pFrameName = nullptr;
    QLineEdit* m_pEditName = nullptr;
    QCheckBox* m_pCheckMic = nullptr;
    QCheckBox* m_pCheckCamera = nullptr;
    QPushButton* m_pBtnJoin = nullptr;

    WidgetMacTitle* m_pMacTitle = nullptr;
    LoadingWgt* m_pLoading = nullptr;
    QTimer* m_pLoadingTimer = nullptr;
    QString m_qstrLastName;
    bool m_bLoading = false;
};
