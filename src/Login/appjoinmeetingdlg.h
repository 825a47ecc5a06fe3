#pragma once
// Join-meeting page of the log-in window for users without an account.
// Simple for now: its title, the number field and the way back.

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

class AppJoinMeetingDlg : public QDialog {
    Q_OBJECT
public:
    explicit AppJoinMeetingDlg(QWidget* parent = nullptr);

    // Called by the host before it shows the page; keeps the number.
    void resetDefault();
    // Empties the number field; the host calls it on every page switch.
    void clearCombobox();
    QString meetingNumberText() const;

signals:
    void appJoinMeetingDlgManageSignal(int message, uintptr_t wParam = 0);

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* m_pNumberEdit = nullptr;
};
