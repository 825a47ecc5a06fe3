#pragma once
// The identity check before an account is deleted: an SMS code sent to the
// account's phone number, verified by the library.

#include "MainUI/ProfileDialogBase.h"

#include <cstdint>

class CodeCountdown;
class QLabel;
class QLineEdit;
class QPushButton;

class MainUiProfileUnRegister : public ProfileDialogBase {
    Q_OBJECT
public:
    // Results of the dialog.
    enum Result { ClosedByTitle = 0, Cancelled = 1, Verified = 2 };

    explicit MainUiProfileUnRegister(QWidget* parent = nullptr);

    QLabel* phoneLabel() const { return m_pPhoneLabel; }
    QLineEdit* verifyCodeEdit() const { return m_pCodeEdit; }
    QPushButton* getVerifyCodeButton() const { return m_pCodeButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    QPushButton* verifyButton() const { return m_pVerifyButton; }
    QPushButton* closeButton() const { return m_pCloseButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initSlotMap();
    void onGetVerifyCode();
    void onVerify();
    void onVerified(bool bOk);
    void onMessage(int msg, uintptr_t wParam, uintptr_t lParam);
    void styleCodeEdit(const QString& text);

    QLabel* m_pPhoneLabel = nullptr;
    QLineEdit* m_pCodeEdit = nullptr;
    QPushButton* m_pCodeButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pVerifyButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    CodeCountdown* m_pCountdown = nullptr;
    bool m_bCodeAsked = false;   // a code was asked for and its sending not confirmed yet
};
