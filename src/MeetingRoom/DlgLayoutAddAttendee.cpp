/*
 * Keeps two figures for the layout editor: the size of the hub's user video map at the last
 * update, and the layout type last accepted.
 */
#include "MeetingRoom/DlgLayoutAddAttendee.h"

#include "QGlobalData.h"

DlgLayoutAddAttendee::DlgLayoutAddAttendee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgLayoutAddAttendee"));
}

void DlgLayoutAddAttendee::updateContact()
{
    // A snapshot: later changes to the map show only after the next call.
    m_iContacts = int(QGlobalData::Instance().GetUserVideoMap().size());
}

void DlgLayoutAddAttendee::showLayoutType(int iType)
{
    // Another type leaves the stored one as it was: 1 followed by 3 still gives 1.
    if (iType == 1)
        m_iLayoutType = iType;
}
