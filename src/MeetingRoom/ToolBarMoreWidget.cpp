/*
 * Stores the role and sets the widget's object name.
 */
#include "MeetingRoom/ToolBarMoreWidget.h"

ToolBarMoreWidget::ToolBarMoreWidget(int iRole, QWidget* parent) : QWidget(parent), m_iRole(iRole)
{
    setObjectName(QStringLiteral("ToolBarMoreWidget"));
}
