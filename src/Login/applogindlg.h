#pragma once
// The account log-in frame of the log-in window: the account and password
// page and the QR code page on top of each other, one of them visible. The
// account page offers the accounts saved on this computer within the last
// three days, newest first, and fills in a remembered password.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QWidget>

#include <cstdint>

class AppBottomBtn;
class AppQRCodeWgt;
class KeyReceiver;
class LoadingWgt;
class PasswordCharGuard;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class WidgetMacTitle;
class WidgetTexItem;

class AppLoginWgt : public QWidget {
    Q_OBJECT
public:
    explicit AppLoginWgt(QWidget* parent = nullptr);

    // Refills the saved accounts and the last account.
    void resetDefault();
    void setAccountNumber(const QString& qstrAccount);
    // The account text; the host takes it as phone number for the password reset.
    QString getPhoneNumber() const;
    void displayLoading(bool bShow);
    void handleLoginSuccess();
    bool isLoading() const { return m_bLoading; }
    QLineEdit* accountEdit() const { return m_pAccountEdit; }
    QLineEdit* passwordEdit() const { return m_pPasswordEdit; }
    QCheckBox* keepPasswordCheck() const { return m_pKeepLogin; }
    QCheckBox* agreeCheck() const { return m_pCheckAgree; }
    QPushButton* loginButton() const { return m_pBtnLogin; }
    QPushButton* backButton() const { return m_pBtnBack; }
    AppBottomBtn* bottomBar() const { return m_pBottom; }
    // Saved (account, password) pairs offered, newest first.
    const QList<QPair<QString, QString>>& history() const { return m_history; }

signals:
    void loginWgtSignalMinimize();
    void loginWgtSignalClose(int done);
    void loginWgtSignalSwitchToQrCode();
    void loginWgtSignalForgetPassword();

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void on_backButton_clicked();
    void on_loginButton_clicked();
    void on_switchLoginButton_mac_clicked();
    void on_forgetPasswordButton_clicked();
    void on_showPassword_clicked(bool checked);
    void on_historyAccount_selected(const QString& qstrText);
    void on_accountText_changed(const QString& qstrText);
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void slotLoginSuccess();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void onTooManyAttempts();

    QLabel* m_pTitle = nullptr;
    QPushButton* m_pBtnBack = nullptr;
    QLabel* m_pLabelBack = nullptr;
    QComboBox* m_pAccountCombo = nullptr;
    QLineEdit* m_pAccountEdit = nullptr;
    QFrame* m_pLineAfterAccount = nullptr;
    QLineEdit* m_pPasswordEdit = nullptr;
    QPushButton* m_pBtnShowPassword = nullptr;
    QFrame* m_pLineAfterPassword = nullptr;
    QCheckBox* m_pKeepLogin = nullptr;
    QPushButton* m_pBtnForget = nullptr;
    QPushButton* m_pBtnLogin = nullptr;
    QCheckBox* m_pCheckAgree = nullptr;
    QPushButton* m_pBtnQr = nullptr;

    QList<QPair<QString, QString>> m_history;
    KeyReceiver* m_pKeyReceiver = nullptr;
    bool m_bTyping = false;
    WidgetMacTitle* m_pMacTitle = nullptr;
    LoadingWgt* m_pLoading = nullptr;
    int m_iAccountEditWidth = 242;
    WidgetTexItem* m_pTexItem = nullptr;
    AppBottomBtn* m_pBottom = nullptr;
    PasswordCharGuard* m_pPasswordGuard = nullptr;
    QTimer* m_pLoginLock = nullptr;
    bool m_bLoading = false;
    // This page asked for a log-in that has had no final answer yet. The
    // library ends a refused request (2032) before it says that there were
    // too many attempts, so the loading state alone cannot tell.
    bool m_bAsked = false;
};

class AppLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit AppLoginDlg(QWidget* parent = nullptr);

    // Account page reset and shown, QR page hidden.
    void resetDefault();
    void setAccountNumber(const QString& qstrAccount);
    // Handed to whichever of the two pages is visible.
    void handleLoginSuccess();

    AppLoginWgt* loginWgt() const { return m_pLoginWgt; }
    AppQRCodeWgt* qrCodeWgt() const { return m_pQRCodeWgt; }

signals:
    void appLoginDlgManageSignal(int message, uintptr_t wParam = 0);

public slots:
    void on_close();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void switchToQrCode();
    void switchToLogin();

    AppLoginWgt* m_pLoginWgt = nullptr;
    AppQRCodeWgt* m_pQRCodeWgt = nullptr;
};
