#pragma once
// The start page of the home page: the user's name, a quick meeting and a
// join by meeting number.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class MainUIMeetingStartWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUIMeetingStartWgt(QWidget* parent = nullptr);

    // Refreshes the user data shown from the library.
    void UpdateUserInfo();
    // The logged-in nickname, "电脑用户" when the account has none.
    static QString JoinName();
    // The scope a start from this panel passes on (0: everyone may join).
    int GetMeetingScope() const { return m_iMeetingScope; }

    QPushButton* quickMeetingButton() const { return m_pBtnQuick; }
    QPushButton* joinMeetingButton() const { return m_pBtnJoin; }
    QLineEdit* meetingNumberEdit() const { return m_pEditNumber; }
    QString userNameText() const;

private:
    void onQuickMeeting();
    void onJoinMeeting();

    QLabel* m_pLabelName = nullptr;
    QLineEdit* m_pEditNumber = nullptr;
    QPushButton* m_pBtnQuick = nullptr;
    QPushButton* m_pBtnJoin = nullptr;
    int m_iMeetingScope = 0;
};
