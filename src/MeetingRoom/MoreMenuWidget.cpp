/*
 * Builds the menu widget under an object name style sheets can select.
 */
#include "MeetingRoom/MoreMenuWidget.h"

MoreMenuWidget::MoreMenuWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MoreMenuWidget"));
}
