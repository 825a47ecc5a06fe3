#pragma once
// First-run consent to the service agreement and the privacy policy. Agree
// accepts (exec() returns 1); do-not-agree and close reject (0). It records
// nothing itself: the caller stores the consent.

#include <QDialog>

class QPushButton;

class mainui_privacyDlg : public QDialog {
    Q_OBJECT
public:
    explicit mainui_privacyDlg(QWidget* parent = nullptr);

    QPushButton* agreeButton() const { return m_pBtnAgree; }
    QPushButton* disagreeButton() const { return m_pBtnDisagree; }

private:
    QPushButton* m_pBtnAgree = nullptr;
    QPushButton* m_pBtnDisagree = nullptr;
};
