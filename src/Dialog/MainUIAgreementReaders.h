#pragma once
// Readers of the privacy policy and the service agreement, with optional
// agree buttons (accept / reject). Nothing opens them yet.

#include "Dialog/FramelessAgreementDialog.h"

class QPushButton;
class QTextEdit;
class QWidget;

// The form both readers share.
struct AgreementReaderForm {
    QTextEdit* content = nullptr;
    QWidget* agreeButtons = nullptr;
    QPushButton* agree = nullptr;
    QPushButton* notAgree = nullptr;
    QPushButton* close = nullptr;
};

class MainUIPrivacyPolicyDlg : public FramelessAgreementDialog {
    Q_OBJECT
public:
    MainUIPrivacyPolicyDlg(QWidget* parent, bool bShowAgreeButtons);
    // The privacy policy in the interface language ("English" or other).
    static QString documentFor(const QString& language);

public slots:
    void on_pbAgree_clicked();
    void on_pbNotAgree_clicked();
    void on_pbClose_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

private:
    AgreementReaderForm m_form;
};

class MainUIServiceAgreementDlg : public FramelessAgreementDialog {
    Q_OBJECT
public:
    MainUIServiceAgreementDlg(QWidget* parent, bool bShowAgreeButtons);

public slots:
    void on_pbAgree_clicked();
    void on_pbNotAgree_clicked();
    void on_pbClose_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

private:
    AgreementReaderForm m_form;
};
