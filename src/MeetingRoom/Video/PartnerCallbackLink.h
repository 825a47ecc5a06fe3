#pragma once
// The partner platform's "meeting created" callback: a link in its own scheme
// ("kestrove://meeting/meetingCreateCallBack?meetingId=…&meetingPwd=…&sign=…") opened
// once the room has its tiles, when the meeting was started through the
// partner's launch scheme.
//
// The sign is a setting ("partnerCallbackSign" in
// "<user data>/user_data/sys_security.ini") so that a deployment can replace
// it; without the setting it is the value the partner has always been sent.

#include <QString>
#include <QUrl>

namespace PartnerCallbackLink {

extern const char kDefaultSign[];

QString sign();
QUrl build(const QString& qstrMeetingId, const QString& qstrMeetingPwd);
// The link for the log: the password and the sign masked.
QString forLog(const QUrl& url);

} // namespace PartnerCallbackLink
