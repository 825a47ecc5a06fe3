/*
 * Keeps the toolbar's state in plain flags. The widget listens to its own attendee signal, so
 * emitting it also updates isAttendChecked(); docked and floating share one flag, so setting one
 * ends the other.
 */
#include "MeetingRoom/ToolBarWidget.h"

ToolBarWidget::ToolBarWidget(QWidget* parent) : QWidget(parent)
{
    connect(this, &ToolBarWidget::sigAttendeeButtonCheck, this, &ToolBarWidget::checkAttend);
    setObjectName(QStringLiteral("toolbarWidget"));
}

void ToolBarWidget::setFullBottomStyle() { m_bFullBottomStyle = true; }

void ToolBarWidget::checkChat(bool bChecked) { m_bChatChecked = bChecked; }

void ToolBarWidget::setFloatStyle() { m_bFullBottomStyle = false; }

QPoint ToolBarWidget::GetAttendeePos() const
{
    // Until the buttons exist the attendee button sits in the middle.
    return QPoint(width() / 2, 0);
}
