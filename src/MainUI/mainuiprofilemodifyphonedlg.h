#pragma once
// Changes the account's phone number, or binds one when the account has no
// verified number yet, with an SMS code sent to the new number. The mode is
// fixed when the dialog is made. Stays open until the library reports the
// change.

#include "MainUI/ProfileDialogBase.h"

#include <cstdint>

class CodeCountdown;
class QLabel;
class QLineEdit;
class QPushButton;

class mainuiprofilemodifyphonedlg : public ProfileDialogBase {
    Q_OBJECT
public:
    explicit mainuiprofilemodifyphonedlg(QWidget* parent = nullptr);

    // True: binds a first number; false: changes the verified one.
    bool isBindMode() const { return m_bBind; }
    void setTitle(const QString& qstrTitle);
    void setPhoneNumber(const QString& qstrPhone);

    QLabel* titleLabel() const { return m_pTitle; }
    QLineEdit* phoneEdit() const { return m_pPhoneEdit; }
    QLineEdit* authcodeEdit() const { return m_pCodeEdit; }
    QPushButton* authCodeButton() const { return m_pCodeButton; }
    QPushButton* acceptButton() const { return m_pAcceptButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }

public slots:
    void on_closeButton_clicked();
    void on_authCodeButton_clicked();
    void on_cancelButton_clicked();
    void on_acceptButton_clicked();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam = 0, uintptr_t lParam = 0);

private:
    bool m_bBind = false;
    QLabel* m_pTitle = nullptr;
    QLineEdit* m_pPhoneEdit = nullptr;
    QLineEdit* m_pCodeEdit = nullptr;
    QPushButton* m_pCodeButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
    CodeCountdown* m_pCountdown = nullptr;
    bool m_bCodeAsked = false;   // a code was asked for and its sending not confirmed yet
};
