#pragma once
// The profile card of ordinary accounts, shown beside the navigation bar:
// nickname and company, the entries that change the phone number and the
// password, delete the account, and the log-out. It also carries the
// account-wide reactions to the library's log-out and nickname messages,
// whether it is shown or not, and runs the editors and the deregistration.

#include <QString>
#include <QWidget>

#include <cstdint>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;

class MainUiProfileFrm : public QWidget {
    Q_OBJECT
public:
    explicit MainUiProfileFrm(QWidget* parent = nullptr);

    // Nickname, company and the phone entry's text from the library's user data.
    void UpdateUserInfo();

    QPushButton* nicknameButton() const { return m_pNicknameButton; }
    QLabel* nicknameLabel() const { return m_pNicknameLabel; }
    QPushButton* modifyPhoneNumberButton() const { return m_pModifyPhoneButton; }
    QPushButton* modifyPasswordButton() const { return m_pModifyPasswordButton; }
    QPushButton* unregisterButton() const { return m_pUnregisterButton; }
    QPushButton* logoutButton() const { return m_pLogoutButton; }
    // True while the deregistration's dialogs run.
    bool isDeregistering() const { return m_bDeregistering; }

signals:
    void profileFrmSignalGrayWindow();
    void profileFrmSignalDisableGrayWindow();
    void profileFrmSignalLogout();
    void sigFocusOutHide();

public slots:
    void on_nicknameButton_clicked();
    void on_modifyPhoneNumberButton_clicked();
    void on_modifyPasswordButton_clicked();
    void on_logoutButton_clicked();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    // The library allows the deletion and hands over the confirmation code.
    void onAccountAllocDelete(const QString& qstrCode);
    void runDeregistration(const QString& qstrPhone);
    // Runs an editor or deregistration dialog modally under the gray overlay;
    // false when the card went away meanwhile.
    bool runModal(QDialog* dialog, int* pResult);
    // Where the deregistration dialogs are centred: the main window's frame.
    QRect hostGeometry() const;
    QString elidedFor(const QWidget* target, const QString& text) const;

    QFrame* m_pCentralFrame = nullptr;
    QPushButton* m_pNicknameButton = nullptr;
    QLabel* m_pNicknameLabel = nullptr;
    QFrame* m_pLineAfterName = nullptr;
    QPushButton* m_pModifyPhoneButton = nullptr;
    QPushButton* m_pModifyPasswordButton = nullptr;
    QPushButton* m_pUnregisterButton = nullptr;
    QFrame* m_pLineAfterPassword = nullptr;
    QPushButton* m_pLogoutButton = nullptr;

    QString m_qstrAccountDelConfirmCode;
    bool m_bDeregistering = false;
};
