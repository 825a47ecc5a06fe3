#pragma once
// The forced-upgrade dialog: the user can only upgrade. For now it offers
// the upgrade without version details; exec() gives 1 for upgrade, 0 closed.

#include <QDialog>

class mainui_ForocedUpgradeDlg : public QDialog {
    Q_OBJECT
public:
    explicit mainui_ForocedUpgradeDlg(QWidget* parent = nullptr);
};
