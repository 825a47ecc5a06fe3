#pragma once
// The meeting-password prompt shown when a meeting asks for a password.

#include <QDialog>

class QLineEdit;

class MainUIMeetingJoinPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUIMeetingJoinPasswordDlg(QWidget* parent = nullptr);
    ~MainUIMeetingJoinPasswordDlg() override;

    QString GetPwd() const;

private:
    QLineEdit* m_pEditPwd = nullptr;
};
