#pragma once
// The profile pop-up of ordinary accounts: the user's name and the log-out.
// Its full content comes with the profile work.

#include <QFrame>

class QLabel;
class QPushButton;

class MainUiProfileFrm : public QFrame {
    Q_OBJECT
public:
    explicit MainUiProfileFrm(QWidget* parent = nullptr);

    // Refreshes the pop-up from the library's user data.
    void UpdateUserInfo();
    QString nickNameText() const;
    QPushButton* logoutButton() const { return m_pBtnLogout; }

signals:
    void profileFrmSignalGrayWindow();
    void profileFrmSignalDisableGrayWindow();
    void profileFrmSignalLogout();
    void sigFocusOutHide();

protected:
    void changeEvent(QEvent* event) override;

private:
    void onLogout();

    QLabel* m_pLabelNickName = nullptr;
    QPushButton* m_pBtnLogout = nullptr;
};
