#pragma once
// The chat panel of the room; the messages come with the chat feature.

#include <QWidget>

class ChatWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChatWidget(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("ChatWidget")); }

signals:
    void sigShowChat(bool bShow);
    void sendMessage_clicked(QString qstrMessage, QString qstrReceiver);
    void sigSaveChat();
};
