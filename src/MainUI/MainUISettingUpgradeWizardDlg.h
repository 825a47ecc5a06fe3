#pragma once
// The installation wizard: before an optional update is installed it asks
// whether the running program may be closed to install now. exec(): 1 install
// now, 0 later or closed.

#include <QDialog>

class QPushButton;

class MainUISettingUpgradeWizardDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUISettingUpgradeWizardDlg(QWidget* parent = nullptr);

public slots:
    void on_pbInstall_clicked();
    void on_pbFuture_clicked();
    void on_pbClose_clicked();
    void on_closeButton_mac_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
};
