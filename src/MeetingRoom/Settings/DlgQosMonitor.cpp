#include "MeetingRoom/Settings/DlgQosMonitor.h"

DlgQosMonitor::DlgQosMonitor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgQosMonitor"));
}
