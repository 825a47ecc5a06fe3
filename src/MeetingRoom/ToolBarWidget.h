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

private:
    bool m_bFullBottomStyle = false;
    bool m_bChatChecked = false;
};
