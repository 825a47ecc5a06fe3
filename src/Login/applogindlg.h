#pragma once
// The account log-in frame of the log-in window: the account page and the
// QR code page on top of each other, one of them visible. The account page
// is simple for now: its title, the account field, the way back, the switch
// to the QR page and the bottom switch bar.

#include <QDialog>
#include <QWidget>

#include <cstdint>

class AppBottomBtn;
class AppQRCodeWgt;
class QLineEdit;
class QPushButton;
class WidgetMacTitle;

class AppLoginWgt : public QWidget {
    Q_OBJECT
public:
    explicit AppLoginWgt(QWidget* parent = nullptr);

    void resetDefault();
    void setAccountNumber(const QString& qstrAccount);
    // The account text; the host takes it as phone number for the password reset.
    QString getPhoneNumber() const;
    void displayLoading(bool bShow);
    void handleLoginSuccess();
    bool isLoading() const { return m_bLoading; }

signals:
    void loginWgtSignalMinimize();
    void loginWgtSignalClose(int done);
    void loginWgtSignalSwitchToQrCode();
    void loginWgtSignalForgetPassword();

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void on_backButton_clicked();
    void on_switchLoginButton_mac_clicked();
    void on_forgetPasswordButton_clicked();

private:
    QLineEdit* m_pAccountEdit = nullptr;
    AppBottomBtn* m_pBottom = nullptr;
    bool m_bLoading = false;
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

private:
    void switchToQrCode();
    void switchToLogin();

    AppLoginWgt* m_pLoginWgt = nullptr;
    AppQRCodeWgt* m_pQRCodeWgt = nullptr;
};
