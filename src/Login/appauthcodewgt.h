#pragma once
// The SMS code log-in page: mobile number (country code fixed at 86), a
// six-digit code sent by SMS with a 60-second countdown on its button, the
// log-in button, the agreement consent, a back link to the startup page and
// the bottom switch bar. Part of AppAuthCodeLoginDlg, which switches between
// this page and the QR page.

#include "Login/LoginPageParts.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>

class AppBottomBtn;
class KeyReceiver;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WidgetMacTitle;
class WidgetTexItem;

class AppAuthCodeWgt : public QWidget {
    Q_OBJECT
public:
    explicit AppAuthCodeWgt(QWidget* parent = nullptr);
    ~AppAuthCodeWgt() override;

    // Empty fields, countdown stopped, the last used account in the phone
    // field. The agreement box keeps the user's choice.
    void resetDefault();
    void setAccountNumber(const QString& qstrAccount);
    QString getPhoneNumber() const;
    void handleLoginSuccess();

    const QTimer* countdownTimer() const { return m_pCountdown->timer(); }
    CodeCountdown* codeCountdown() const { return m_pCountdown; }
    AppBottomBtn* bottomBar() const { return m_pBottomBtn; }

signals:
    void authCodeWgtSignalMinimize();
    void authCodeWgtSignalClose(int done);
    void authCodeWgtSignalSwitchToQrCode();

public slots:
    void on_loginButton_clicked();
    void on_authCodeButton_clicked();
    void on_switchLoginButton_mac_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void placeHeader();
    void goBack();
    void showNotice(const QString& qstrText);

    QLabel* m_pAuthCodeLabel = nullptr;
    QPushButton* m_pBtnBack = nullptr;
    QLabel* m_pLabelBack = nullptr;
    QLabel* m_pLabelAddTag = nullptr;
    QLineEdit* m_pEditCountryCode = nullptr;
    QFrame* m_pLineAfterCountryCode = nullptr;
    QLineEdit* m_pEditPhone = nullptr;
    QFrame* m_pLineAfterPhone = nullptr;
    QLineEdit* m_pEditAuthCode = nullptr;
    QPushButton* m_pBtnAuthCode = nullptr;
    QFrame* m_pLineAfterAuthCode = nullptr;
    QPushButton* m_pBtnLogin = nullptr;
    QCheckBox* m_pCheckAgree = nullptr;
    QPushButton* m_pBtnSwitchLogin = nullptr;
    QFrame* m_pLineAfterRegist = nullptr;

    WidgetMacTitle* m_pMacTitle = nullptr;
    WidgetTexItem* m_pTexItem = nullptr;
    AppBottomBtn* m_pBottomBtn = nullptr;
    KeyReceiver* m_pKeyReceiver = nullptr;

    CodeCountdown* m_pCountdown = nullptr;   // the code button's countdown
    QTimer* m_pLoginLock = nullptr;   // keeps the log-in button off for 1000 ms
    QTimer* m_pCodeLock = nullptr;    // keeps the code button off for 1000 ms after a request
};
