#include "MeetingRoom/ToolBarWidget.h"

ToolBarWidget::ToolBarWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbarWidget"));
}

void ToolBarWidget::setFullBottomStyle() { m_bFullBottomStyle = true; }

void ToolBarWidget::checkChat(bool bChecked) { m_bChatChecked = bChecked; }
