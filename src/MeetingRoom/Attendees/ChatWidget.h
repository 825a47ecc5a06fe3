#pragma once
// The in-meeting chat panel: sends a text to everybody or to one attendee
// (ChatFormat), shows sent and received messages as bubbles, keeps a plain
// log of them that the user may save under "chat/" of the store directory,
// and tells the share tip bar about messages that arrive while it is hidden.
// Docked in the room's side panel or shown in its pop-up. Main thread only.

#include "MeetingRoom/Attendees/ChatBacklog.h"
#include "MeetingRoom/Attendees/ChatBubble.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CVideoCtrl;
class ChatMessageList;
class ChatRecipientModel;
class ComboBoxForChatUserList;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Toast;

class ChatWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChatWidget(QWidget* parent = nullptr);
    ~ChatWidget() override;

    // A received chat text (Base64 of the message JSON) from and to meeting
    // user ids. False when nothing was shown (not a chat text, or empty).
    bool SetReceivedMessage(const QString& msg, const QString& from, const QString& to, bool bUnused = false);
    // A broadcast to all breakout groups: the Base64 of the text, with the
    // sender's and the recipients' display names. An own one is not counted
    // as unread. False when nothing was shown.
    bool SetDiscussAllMessage(const QString& msg, const QString& from, const QString& to, int kind,
                              bool bOwn = false);
    // Removes every bubble, log line and message not yet shown (moving
    // between the meeting and a breakout group).
    void clearMessage();
    // Docked (false) or pop-up (true) style.
    void toPopup(bool bPopup);
    bool isPopup() const { return m_bPopup; }

    // Recipient picker: "所有人" first, then every other attendee of the hub
    // by user id; only entries that changed are touched, and the selection
    // follows the user id.
    void UpdateCustomersList();
    // Rebuilds the entries and selects the attendee as private recipient;
    // without an entry for it nothing is selected and nothing can be sent.
    void setPrivatePerson(CVideoCtrl* pVideoCtrl);
    void ComboboxRaiseToTop(QWidget* pTop);

    // What the user sees and works with.
    QString selectedUserId() const { return m_strSelectedUserID; }
    const std::deque<ChatBubble::Row>& bubbles() const;
    // Messages kept (in the log) whose bubbles are still to come, in order.
    size_t messagesWaiting() const { return m_backlog.waiting(); }
    QStringList messageLog() const { return m_listMessageLog; }
    ComboBoxForChatUserList* picker() const { return m_pComboBoxName; }
    QPlainTextEdit* input() const { return m_pPlainTextEdit; }
    QPushButton* sendButton() const { return m_pPushButtonSend; }
    QPushButton* saveButton() const { return m_pPushButtonSave; }
    ChatMessageList* messageList() const { return m_pWidgetMsgList; }
    QLabel* sendToLabel() const { return m_pLabelSendTo; }
    Toast* saveToast() const;   // the save confirmation while it shows

signals:
    void sigShowChat(bool bShow);
    // After a message was sent: the sender's meeting user id and the text.
    void sendMessage_clicked(QString from, QString msg);
    void sigSaveChat();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setupForm();
    void setupPicker();
    void on_pushButtonSend_clicked();
    void on_pushButtonSave_clicked();
    void on_comboBoxName_currentIndexChanged(int index);
    void on_textEdit_textChanged();
    void GetAndSendMsg();
    void OutputMsg(const QString& from, const QString& to, const QString& msg, int kind, int direction, bool self);
    void addMessage(const QString& from, const QString& to, int kind, const QString& msg, bool own, bool self);
    void showBubble(const ChatBacklog::Message& message);
    QString GetNickNameByMeetingUserID(const QString& id) const;
    void SaveMessage();
    void ReposWgt();
    void setBottomStyle(bool bPopup);
    void tellTipBarOfUnread();

    QFrame* m_pFrameChat = nullptr;
    ChatMessageList* m_pWidgetMsgList = nullptr;
    QFrame* m_pFrameBottom = nullptr;
    QLabel* m_pLabelSendTo = nullptr;
    QPlainTextEdit* m_pPlainTextEdit = nullptr;
    ComboBoxForChatUserList* m_pComboBoxName = nullptr;
    QPushButton* m_pPushButtonSave = nullptr;
    QPushButton* m_pPushButtonSend = nullptr;

    QStringList m_listMessageLog;   // two entries per message: heading line, then the text
    ChatBacklog m_backlog;          // messages in the log whose bubbles are still to come
    QString m_strSelectedUserID;
    bool m_bPopup = false;
    QPointer<Toast> m_pSaveToast;
    // The picker's rows: "所有人", then the listed attendees in user-id order.
    ChatRecipientModel* m_pRecipients = nullptr;
    // The hub's tile changes the entries follow up to; none before the
    // first whole reading.
    bool m_bListedKnown = false;
    uint64_t m_iListedSerial = 0;
    // The entry of one key brought in line with the hub's map: 1 when the
    // picker changed, else 0.
    int relistOne(const std::string& key);
};
