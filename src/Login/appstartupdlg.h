#pragma once
// The first page of the log-in window: logo, application name, "加入会议"
// (join without an account) and "登录/注册". On library messages the host
// switches it between the start-up layout (buttons hidden while the
// automatic log-in runs) and the anonymous-login layout (both buttons).

#include <QDialog>

class QLabel;
class QPushButton;
class WidgetMacTitle;

class AppStartupDlg : public QDialog {
    Q_OBJECT
public:
    explicit AppStartupDlg(QWidget* parent = nullptr);

    void showAsStartUp();
    void showAsAnonymousLogin();

    QPushButton* joinMeetingButton() const { return m_pJoinMeetingButton; }
    QPushButton* loginButton() const { return m_pLoginButton; }
    QLabel* logoLabel() const { return m_pLogoLabel; }
    QLabel* textLabel() const { return m_pTextLabel; }
    WidgetMacTitle* titleStrip() const { return m_pTitle; }

signals:
    void appStartupDlgManageSignal(int message, uint param = 0);

public slots:
    void on_loginButton_clicked();
    void on_joinMeetingButton_clicked();
    void on_closeButton_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();

    QLabel* m_pLogoLabel = nullptr;
    QLabel* m_pTextLabel = nullptr;
    QPushButton* m_pJoinMeetingButton = nullptr;
    QPushButton* m_pLoginButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QPushButton* m_pMinimizeButton = nullptr;
    WidgetMacTitle* m_pTitle = nullptr;
};
