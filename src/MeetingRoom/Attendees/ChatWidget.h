#pragma once
// The chat panel of the room; the messages come with the chat feature.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

class CVideoCtrl;

class ChatWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChatWidget(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("ChatWidget")); }

    // Empties the panel (a breakout group's chat starts anew).
    void clearMessage()
    {
        ++m_iClears;
        m_lines.clear();
    }
    int clearCount() const { return m_iClears; }
    // Rebuilds the recipient list from the attendees by user id.
    void UpdateCustomersList(const std::map<std::string, CVideoCtrl*>& mapUsers) { m_iRecipients = int(mapUsers.size()); }
    int recipientCount() const { return m_iRecipients; }
    // Whether the panel is a separate pop-up window.
    void toPopup(bool bPopup) { m_bPopup = bPopup; }
    bool isPopup() const { return m_bPopup; }
    // Keeps the recipient combo box above the given window.
    void ComboboxRaiseToTop(QWidget* pTop) { m_pComboTop = pTop; }
    QWidget* comboTop() const { return m_pComboTop; }

    // Roles: preselects the attendee (user id) as private-chat recipient.
    void setPrivatePerson(CVideoCtrl* pVideoCtrl);
    QString privatePerson() const { return m_qstrPrivatePerson; }

    // Meeting state: a received chat line (sender and receiver user ids; to
    // everybody or privately) and a line to all breakout groups.
    struct Line {
        QString qstrMessage;
        QString qstrSender;
        QString qstrReceiver;
        int iKind = 0;
        bool bAllGroups = false;
    };
    void SetReceivedMessage(QString& qstrMessage, QString& qstrSender, QString& qstrReceiver, bool bToAll);
    void SetDiscussAllMessage(const QString& qstrMessage, QString& qstrSender, QString& qstrReceiver, int iKind);
    const QList<Line>& lines() const { return m_lines; }

signals:
    void sigShowChat(bool bShow);
    void sendMessage_clicked(QString qstrMessage, QString qstrReceiver);
    void sigSaveChat();

private:
    int m_iClears = 0;
    int m_iRecipients = 0;
    bool m_bPopup = false;
    QPointer<QWidget> m_pComboTop;
    QString m_qstrPrivatePerson;
    QList<Line> m_lines;   // Meeting state: the lines shown, oldest first
};
