#pragma once
// The chat panel of the room; the messages come with the chat feature.

#include <QWidget>

class ChatWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChatWidget(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("ChatWidget")); }

    // Empties the panel (a breakout group's chat starts anew).
    void clearMessage() { ++m_iClears; }
    int clearCount() const { return m_iClears; }

signals:
    void sigShowChat(bool bShow);
    void sendMessage_clicked(QString qstrMessage, QString qstrReceiver);
    void sigSaveChat();

private:
    int m_iClears = 0;
};
