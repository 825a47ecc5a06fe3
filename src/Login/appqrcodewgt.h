#pragma once
// The QR code log-in page. Each time it becomes visible it asks the account
// service for a sign-in address and its short form, draws the QR code of the
// answer into "<user data>/qrcode/qrcode.bmp", shows it and starts the
// library's polling for the scan; hiding the page stops the polling. The
// log-in itself completes in the library and reaches the log-in window.
//
// Embedded hidden in the SMS and the account log-in frames; several
// instances exist, and only the visible one reacts to library messages. The
// short address reaches it from the log-in window, never straight from the
// library.

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QPushButton;
class WidgetMacTitle;

class AppQRCodeWgt : public QWidget {
    Q_OBJECT
public:
    explicit AppQRCodeWgt(QWidget* parent = nullptr);
    ~AppQRCodeWgt() override;

    // A log-in succeeded while this page was visible: public cloud session.
    void handleLoginSuccess();

    // The answer to this page's short-address request, handed over by the
    // log-in window that owns the library's copy; empty when none could be
    // had. Ignored while the page is hidden.
    void showShortUrl(const QString& qstrShortUrl);

    void refreshQRCode(const std::string& strUrl);
    void refreshLongQRCode(const std::string& strUrl);

    bool isPolling() const { return m_bPolling; }
    const QTimer* spinnerTimer() const { return &m_spinner; }
    int spinnerStep() const { return m_iSpinnerStep; }

signals:
    void qrCodeWgtSignalMinimize();
    void qrCodeWgtSignalClose(int done);
    void qrCodeWgtSignalSwitchToLogin();

public slots:
    void on_switchLoginButton_mac_clicked();
    void on_refreshButton_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    // One spinner tick.
    void timerEvent();

protected:
    using QWidget::timerEvent;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    // Asks for a new address and turns the spinner; bClearPicture also drops
    // the picture shown so far.
    void startCycle(bool bClearPicture);
    void showCode(const std::string& strUrl);
    void showNoAddress(int msg);
    void stopSpinner();

    QLabel* m_pTitle = nullptr;
    QLabel* m_pQrCodeImage = nullptr;
    QLabel* m_pQrCodeImageBackground = nullptr;
    QLabel* m_pRefreshLabel = nullptr;
    QPushButton* m_pRefreshButton = nullptr;
    QLabel* m_pQrCodeLabel = nullptr;
    QPushButton* m_pBtnSwitchLogin = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;

    bool m_bPolling = false;
    QTimer m_spinner;
    int m_iSpinnerStep = 0;
};
