#pragma once
// Edits the account's nickname. Accepted only with a nickname the common
// check takes; the opener sends the change.

#include "MainUI/ProfileDialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class MainUiProfileModifyNicknameDlg : public ProfileDialogBase {
    Q_OBJECT
public:
    explicit MainUiProfileModifyNicknameDlg(QWidget* parent = nullptr);

    void SetNickname(const QString& qstrNickname);
    QString GetNickname() const;

    QLineEdit* nickNameEdit() const { return m_pEdit; }
    QPushButton* acceptButton() const { return m_pAcceptButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }

public slots:
    void on_acceptButton_clicked();
    void on_cancelButton_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
};
