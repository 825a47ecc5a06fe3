#pragma once
// Password reset page of the log-in window: phone number, an SMS code with a
// 60-second countdown, the new password twice. The reset goes to the account
// service; when it reports success the log-in window returns to the start.

#include "Login/LoginFormPage.h"
#include "Login/LoginPageParts.h"

#include <QTimer>

#include <cstdint>

class KeyReceiver;
class QLabel;
class QLineEdit;
class QPushButton;
class WidgetMacTitle;

class AppFetchPasswordDlg : public LoginFormPage {
    Q_OBJECT
public:
    explicit AppFetchPasswordDlg(QWidget* parent = nullptr);

    static constexpr int kMinPasswordLength = 6;
    static constexpr int kMaxPasswordLength = 15;

    // Empty fields, countdown stopped; called by the host before it shows the page.
    void resetDefault();
    void setPhoneNumber(const QString& qstrPhone);
    QString phoneNumber() const;
    // At least two of the three kinds letters, digits and other characters,
    // and 6 to 15 characters as the hint says.
    static bool CheckPasswordValid(const QString& qstrPassword);
    const QTimer* countdownTimer() const { return m_pCountdown->timer(); }
    CodeCountdown* codeCountdown() const { return m_pCountdown; }

signals:
    void appFetchPasswordDlgManageSignal(int message, uint param = 0);

public slots:
    void on_submitButton_clicked();
    void on_authCodeButton_clicked();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void goBack() override;

    QLineEdit* m_pEditCountryCode = nullptr;
    QLineEdit* m_pPhoneEdit = nullptr;
    QLineEdit* m_pEditCode = nullptr;
    QPushButton* m_pBtnCode = nullptr;
    QLineEdit* m_pEditPassword = nullptr;
    QLineEdit* m_pEditPassword2 = nullptr;
    QPushButton* m_pBtnSubmit = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    KeyReceiver* m_pKeyReceiver = nullptr;

    CodeCountdown* m_pCountdown = nullptr;   // the code button's countdown
    QTimer* m_pSubmitLock = nullptr;  // one reset request per 1000 ms
    QTimer* m_pCodeLock = nullptr;    // the code button held until the answer
};
