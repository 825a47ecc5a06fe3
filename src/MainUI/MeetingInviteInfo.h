#pragma once
// The record behind QGlobalData::sigShareMeetingInviteInfo: owned by the
// sender and alive only during the emission.

#include <QDateTime>
#include <QString>

struct MeetingInviteInfo {
    QString invitation;
    QString link;
    QString number;
    QString password;
    QString subject;
    QDateTime start;
    QDateTime end;
    QString recurrence;
};
