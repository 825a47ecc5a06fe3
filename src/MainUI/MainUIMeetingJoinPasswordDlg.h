#pragma once
// The meeting-password prompt shown when a meeting being joined asks for a
// password: digits only, an empty entry refused, the result 1 on confirm.

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class MainUIMeetingJoinPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUIMeetingJoinPasswordDlg(QWidget* parent = nullptr);
    ~MainUIMeetingJoinPasswordDlg() override;

    // The field's text as typed (not trimmed).
    QString GetPwd() const;

public slots:
    void on_pbConfirm_clicked();
    void on_pbCancel_clicked();
    void on_closeButton_clicked();

private:
    void decline();

    QFrame* m_pFrame = nullptr;
    QLineEdit* m_pEditPwd = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    QPushButton* m_pBtnConfirm = nullptr;
    QPushButton* m_pBtnClose = nullptr;
};
