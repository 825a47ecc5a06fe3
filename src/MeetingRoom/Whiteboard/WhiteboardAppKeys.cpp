/*
 * Looks up the whiteboard key and secret on each call: one helper asks the settings file for the
 * entry and passes the issued value along as the default.
 */
#include "MeetingRoom/Whiteboard/WhiteboardAppKeys.h"

#include "ZelMeetingDLL.h"

namespace WhiteboardAppKeys {

namespace {

const char kWBKeysFile[] = "/user_data/sys_wbkit.ini";

QString wbKeySetting(const char* key, const QString& issued)
{
    QString value;
    CGlobal::Instance().GetSettingStr(value, QLatin1String(kWBKeysFile), QLatin1String(key), issued);
    // An entry that is empty or only spaces counts as none, so the issued value applies.
    value = value.trimmed();
    return value.isEmpty() ? issued : value;
}

} // namespace

QString appKey()
{
    // The issued key, put together as the service hands it out.
    const QString issued = QStringLiteral("zelwb") + QString::number(20000 + 240);
    return wbKeySetting("WhiteboardKit/AppKey", issued);
}

QString appSecret()
{
    return wbKeySetting("WhiteboardKit/AppSecret", QStringLiteral("7c463a368a04eedcfd233f8c7ca8a057"));
}

} // namespace WhiteboardAppKeys
