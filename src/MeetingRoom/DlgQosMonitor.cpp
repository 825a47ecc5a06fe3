/*
 * Sets up an empty dialog under a fixed object name, with no figures of its own.
 */
#include "MeetingRoom/DlgQosMonitor.h"

DlgQosMonitor::DlgQosMonitor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgQosMonitor"));
}
