#pragma once
// Sets a new log-in password once the account's verified phone number has
// received an SMS code. Stays open until the library reports the change.

#include "MainUI/ProfileDialogBase.h"

#include <cstdint>

class CodeCountdown;
class QLabel;
class QLineEdit;
class QPushButton;

class MainUiProfileModifyPasswordDlg : public ProfileDialogBase {
    Q_OBJECT
public:
    explicit MainUiProfileModifyPasswordDlg(QWidget* parent = nullptr);

    // The new password mixes at least two kinds of characters (letters,
    // digits, others). Logs which kinds occur, never the characters.
    static bool CheckPasswordValid(const QString& qstrPassword);
    // The account's number, sent with the change; shown masked.
    void SetPhoneNumber(const QString& qstrPhone);
    QString phoneNumber() const { return m_qstrPhone; }
    void setDlgTitle(const QString& qstrTitle);
    void setPhoneNumberText(const QString& qstrText);

    QLabel* phoneNumberLabel() const { return m_pPhoneLabel; }
    QLineEdit* authcodeEdit() const { return m_pCodeEdit; }
    QLineEdit* newPasswordEdit() const { return m_pNewEdit; }
    QLineEdit* reenterPasswordEdit() const { return m_pRepeatEdit; }
    QPushButton* authCodeButton() const { return m_pCodeButton; }
    QPushButton* acceptButton() const { return m_pAcceptButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    CodeCountdown* countdown() const { return m_pCountdown; }

public slots:
    void on_closeButton_clicked();
    void on_authCodeButton_clicked();
    void on_cancelButton_clicked();
    void on_acceptButton_clicked();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_pTitle = nullptr;
    QLabel* m_pPhoneLabel = nullptr;
    QLineEdit* m_pCodeEdit = nullptr;
    QPushButton* m_pCodeButton = nullptr;
    QLineEdit* m_pNewEdit = nullptr;
    QLineEdit* m_pRepeatEdit = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
    CodeCountdown* m_pCountdown = nullptr;
    QString m_qstrPhone;
    bool m_bCodeAsked = false;   // a code was asked for and its sending not confirmed yet
};
