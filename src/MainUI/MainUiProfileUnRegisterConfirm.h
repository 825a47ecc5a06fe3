#pragma once
// The last step before an account is deleted: the conditions of deletion,
// the user's agreement and a final confirmation; then the library is asked
// to delete the account with the confirmation code it handed out.

#include "MainUI/ProfileDialogBase.h"

class QCheckBox;
class QPushButton;
class QTextEdit;

class MainUiProfileUnRegisterConfirm : public ProfileDialogBase {
    Q_OBJECT
public:
    // Results of the page.
    enum Result { Closed = 0, DeletionRequested = 1 };

    explicit MainUiProfileUnRegisterConfirm(QWidget* parent = nullptr);

    void SetConfirmCode(const QString& qstrCode) { m_qstrConfirmCode = qstrCode; }

    QTextEdit* conditionsText() const { return m_pConditions; }
    QCheckBox* agreeCheckBox() const { return m_pAgree; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    QPushButton* unRegisterButton() const { return m_pUnRegisterButton; }
    QPushButton* closeButton() const { return m_pCloseButton; }

private:
    void onUnRegister();
    void onConfirmAnswer(int iEndType);

    QTextEdit* m_pConditions = nullptr;
    QCheckBox* m_pAgree = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pUnRegisterButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QString m_qstrConfirmCode;
};
