#pragma once
// The meeting room's toolbar. Its buttons and commands come with the
// toolbar itself; the room already docks it, floats it and follows the chat
// panel's state through it.

#include <QWidget>

class ToolBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarWidget(QWidget* parent = nullptr);

    // The docked look along the room's bottom edge.
    void setFullBottomStyle();
    bool isFullBottomStyle() const { return m_bFullBottomStyle; }
    // The chat button follows the chat panel.
    void checkChat(bool bChecked);
    bool isChatChecked() const { return m_bChatChecked; }
    // The floating look over the bottom of the screen.
    void setFloatStyle();
    bool isFloatStyle() const { return !m_bFullBottomStyle; }
    // The top centre of the attendee button, in the toolbar's coordinates.
    QPoint GetAttendeePos() const;
    void checkAttend(bool bChecked) { m_bAttendChecked = bChecked; }
    bool isAttendChecked() const { return m_bAttendChecked; }

signals:
    void sigAttendeeButtonCheck(bool bChecked);

private:
    bool m_bAttendChecked = false;
    bool m_bFullBottomStyle = false;
    bool m_bChatChecked = false;
};
