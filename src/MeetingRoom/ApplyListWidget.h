#pragma once
// The list of pending applications (to speak, to open the camera) of the
// room's attendee panel; its rows come with the attendee panel.

#include "MeetingRoom/ResizeableWindowWidget.h"

#include <QWidget>

#include <string>

class ApplyListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ApplyListWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    // Pending applications.
    int getApplyCount() const { return m_iApplyCount; }
    void clearApplyList() { m_iApplyCount = 0; }
    void setResizeableWindowStyle(ResizeableWindowStyle eStyle) { m_eStyle = eStyle; }
    ResizeableWindowStyle windowStyle() const { return m_eStyle; }

signals:
    // The user id of the application agreed to or refused.
    void sigAgreeBtnClick(std::string strUserID);
    void sigRefuseBtnClick(std::string strUserID);

private:
    int m_iApplyCount = 0;
    ResizeableWindowStyle m_eStyle = ResizeableWindowStyle_Full;
};
