#pragma once
// Enterprise (private-cloud) account log-in page of the log-in window.
// Simple for now: its title, the way back and what the host calls.

#include <QDialog>

class QPushButton;

class AppEnterpriseDlg : public QDialog {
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
    void on_backButton_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_bLoading = false;
};
