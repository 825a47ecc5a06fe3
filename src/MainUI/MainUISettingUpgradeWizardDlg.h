#pragma once
// The installation wizard; exec() gives 1 for install now, 0 for later or closed.

#include <QDialog>

class MainUISettingUpgradeWizardDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUISettingUpgradeWizardDlg(QWidget* parent = nullptr);
};
