#pragma once
// The SMS code log-in frame of the log-in window: a frameless 340 x 520 card
// holding the SMS code page and the QR code page at the same place, one of
// them visible; the corner button of each switches to the other.

#include <QDialog>

#include <cstdint>

class AppAuthCodeWgt;
class AppQRCodeWgt;
class QFrame;

class AppAuthCodeLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit AppAuthCodeLoginDlg(QWidget* parent = nullptr);
    ~AppAuthCodeLoginDlg() override;

    // SMS page reset and shown, QR page hidden.
    void resetDefault();
    void setAccountNumber(const QString& qstrAccount);
    // A log-in succeeded while this frame was visible.
    void handleLoginSuccess();

    AppAuthCodeWgt* authCodeWgt() const { return m_pAuthCodeWgt; }
    AppQRCodeWgt* qrCodeWgt() const { return m_pQRCodeWgt; }

signals:
    void appAuthCodeLoginDlgManageSignal(int message, uintptr_t param);

public slots:
    void on_switchLogin();
    void on_close();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFrame* m_pCentralFrame = nullptr;
    AppAuthCodeWgt* m_pAuthCodeWgt = nullptr;
    AppQRCodeWgt* m_pQRCodeWgt = nullptr;
};
