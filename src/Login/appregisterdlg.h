#pragma once
// Registration page of the log-in window: a mainland mobile number, an SMS
// code with a 60-second countdown on its button, the agreement consent and
// "注册", which registers by logging in with number and code.

#include "Login/LoginFormPage.h"
#include "Login/LoginPageParts.h"

#include <QTimer>

#include <cstdint>

class AppBottomBtn;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WidgetMacTitle;
class WidgetTexItem;

class AppRegisterDlg : public LoginFormPage {
    Q_OBJECT
public:
    explicit AppRegisterDlg(QWidget* parent = nullptr);

    // Empty fields, countdown stopped, agreement unchecked; before every showing.
    void resetDefault();
    const QTimer* countdownTimer() const { return m_pCountdown->timer(); }
    CodeCountdown* codeCountdown() const { return m_pCountdown; }

signals:
    void appRegisterDlgManageSignal(int message, uint param = 0);

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void getVerificationCode();
    void registerUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void goBack() override;
    void showSetupMenu();

    QLineEdit* m_pEditPhone = nullptr;
    QLineEdit* m_pEditCode = nullptr;
    QPushButton* m_pBtnCode = nullptr;
    QPushButton* m_pBtnRegister = nullptr;
    QCheckBox* m_pCheckAgree = nullptr;
    QPushButton* m_pBtnSetup = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    WidgetTexItem* m_pTexItem = nullptr;
    AppBottomBtn* m_pBottom = nullptr;

    CodeCountdown* m_pCountdown = nullptr;   // the code button's countdown
    QTimer* m_pRegisterLock = nullptr;   // one request per 1000 ms
    QTimer* m_pCodeLock = nullptr;       // the code button held until the answer
};
