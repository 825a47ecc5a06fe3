#pragma once
// The optional-upgrade dialog, also the install question after a background
// download (bFinished). For now without version details. exec(): 1 update
// now, 3 later (the install-later date is recorded), 0 closed.

#include <QDialog>

class mainui_NonForcedUpgradeDlg : public QDialog {
    Q_OBJECT
public:
    mainui_NonForcedUpgradeDlg(QWidget* parent, bool bUnused, bool bFinished);

    bool isFinishedForm() const { return m_bFinished; }

private:
    bool m_bFinished = false;
};
