/*
 * Creates a frameless dialog and keeps the shared instance pointer from dangling when that dialog
 * is destroyed.
 */
#include "MeetingRoomCheckInDialog.h"

MeetingRoomCheckInDialog* MeetingRoomCheckInDialog::s_pInst = nullptr;

MeetingRoomCheckInDialog::MeetingRoomCheckInDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeetingRoomCheckInDialog"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

MeetingRoomCheckInDialog::~MeetingRoomCheckInDialog()
{
    // Destroying some other instance must leave the shared pointer alone, hence the comparison.
    if (s_pInst == this)
        s_pInst = nullptr;
}
