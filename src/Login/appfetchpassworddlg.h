#pragma once
// Password reset page of the log-in window. Simple for now: its title, the
// phone field the host pre-fills, and the way back to the account page.

#include <QDialog>

class QLineEdit;
class QPushButton;

class AppFetchPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit AppFetchPasswordDlg(QWidget* parent = nullptr);

    // Empties the phone field; called by the host before it shows the page.
    void resetDefault();
    void setPhoneNumber(const QString& qstrPhone);
    QString phoneNumber() const;

signals:
    void appFetchPasswordDlgManageSignal(int message, uint param = 0);

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* m_pPhoneEdit = nullptr;
};
