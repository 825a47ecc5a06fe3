/*
 * Gives the panel its object name and a see-through background.
 */
#include "MeetingRoom/Caption_Right_Wgt.h"

Caption_Right_Wgt::Caption_Right_Wgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Caption_Right_Wgt"));
    setAttribute(Qt::WA_TranslucentBackground);
}
