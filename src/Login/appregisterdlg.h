#pragma once
// Registration page of the log-in window. Simple for now: its title and the
// way back to the startup page.

#include <QDialog>

class QPushButton;

class AppRegisterDlg : public QDialog {
    Q_OBJECT
public:
    explicit AppRegisterDlg(QWidget* parent = nullptr);

    // Called by the host before it shows the page.
    void resetDefault();

signals:
    void appRegisterDlgManageSignal(int message, uint param = 0);

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void closeEvent(QCloseEvent* event) override;
};
