#pragma once
// The profile pop-up of ordinary accounts; for now it keeps the user's name.

#include <QFrame>

class QLabel;

class MainUiProfileFrm : public QFrame {
    Q_OBJECT
public:
    explicit MainUiProfileFrm(QWidget* parent = nullptr);

    // Refreshes the pop-up from the library's user data.
    void UpdateUserInfo();
    QString nickNameText() const;

private:
    QLabel* m_pLabelNickName = nullptr;
};
