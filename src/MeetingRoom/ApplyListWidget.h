#pragma once
// The list of pending applications (to speak, to open the camera) of the
// room's attendee panel; its rows come with the attendee panel.

#include <QWidget>

#include <string>

class ApplyListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ApplyListWidget(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    // The user id of the application agreed to or refused.
    void sigAgreeBtnClick(std::string strUserID);
    void sigRefuseBtnClick(std::string strUserID);
};
