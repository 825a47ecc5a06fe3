#pragma once
// Enterprise (private-cloud) account log-in page of the log-in window: the
// prefix of the organisation's mailbox and its password, logged in as a
// private-cloud log-in. Talks to the host through the hub's sigAppUIMsg.

#include "Login/LoginFormPage.h"

class AppBottomBtn;
class KeyReceiver;
class LoadingWgt;
class PasswordCharGuard;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WidgetMacTitle;
class WidgetTexItem;

class AppEnterpriseDlg : public LoginFormPage {
    Q_OBJECT
public:
    explicit AppEnterpriseDlg(QWidget* parent = nullptr);

    // Entry flags, set by the host when it opens the page.
    bool m_bPriAccountEntry = false;    // APP_MSG_LOGIN_PRI_ACCOUNT
    bool m_bSecondKindEntry = false;    // APP_MSG_LOGIN_SECOND_KIND_ACCOUNT
    bool m_bFromSmsPage = false;        // APP_MSG_ENTERPRISE_FROM_SMS

    void displayLoading(bool bShow);
    void handleLoginSuccess();
    bool isLoading() const { return m_bLoading; }

public slots:
    void on_loginButton_clicked();
    void on_passwordShowButton_clicked(bool bCheck);
    void on_accountCancelButton_clicked();
    void on_closeButton_clicked();
    void on_minimizeButton_clicked();
    void on_backButton_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void slotLoginSuccess();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void goBack() override;

private:
    void buildForm();

    QLineEdit* m_pAccountEdit = nullptr;
    QLineEdit* m_pPasswordEdit = nullptr;
    QPushButton* m_pBtnShowPassword = nullptr;
    QPushButton* m_pBtnLogin = nullptr;
    QCheckBox* m_pCheckAgree = nullptr;

    WidgetMacTitle* m_pMacTitle = nullptr;
    LoadingWgt* m_pLoading = nullptr;
    KeyReceiver* m_pKeyReceiver = nullptr;
    WidgetTexItem* m_pTexItem = nullptr;
    AppBottomBtn* m_pBottom = nullptr;
    PasswordCharGuard* m_pPasswordGuard = nullptr;
    bool m_bLoading = false;
};
