/*
 * Reads one number from a JSON broadcast and passes on only the two values EditControl names.
 * Whatever fails on the way ends in nullopt, so a caller must leave its setting alone when no
 * value comes back.
 */
#include "MeetingRoom/Share/CommentRights.h"

#include "Common/JsonText.h"

#include <json/value.h>

#include <QDebug>

namespace CommentRights {

std::optional<int> editControlOf(const QString& json)
{
    if (json.isEmpty())
        return std::nullopt;
    Json::Value root;
    QString why;
    if (!JsonText::parseObject(JsonText::Kind::Signal, json, root, &why)) {
        qWarning() << "[APP]annotation rights are no JSON object:" << why;
        return std::nullopt;
    }
    // On a non-const value operator[] adds a null member for a missing key, so a missing key and
    // an explicit null leave by the same exit.
    const Json::Value& value = root["current_edit_control"];
    if (value.isNull())
        return std::nullopt;
    // asInt() would throw on a text or a fraction: only a whole int counts.
    if (!value.isInt()) {
        qWarning() << "[APP]annotation rights with an edit control that is no whole number";
        return std::nullopt;
    }
    const int editControl = value.asInt();
    qInfo() << "editControl=" << editControl;
    if (editControl != Nobody && editControl != Everybody)
        return std::nullopt;
    return editControl;
}

} // namespace CommentRights
