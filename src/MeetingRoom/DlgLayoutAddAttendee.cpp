#include "MeetingRoom/DlgLayoutAddAttendee.h"

DlgLayoutAddAttendee::DlgLayoutAddAttendee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgLayoutAddAttendee"));
}
