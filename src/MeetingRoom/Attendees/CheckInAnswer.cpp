/*
 * Copies the string "uuid" out of a parsed answer; on any failure the caller's uuid keeps the
 * value it had.
 */
#include "MeetingRoom/Attendees/CheckInAnswer.h"

#include "Common/JsonText.h"

#include <json/json.h>

namespace CheckInAnswer {

bool readUuid(const QString& json, std::string& uuid)
{
    Json::Value root;
    if (!JsonText::parseObject(json, root))
        return false;
    const Json::Value& value = root["uuid"];
    if (!value.isString())
        return false;
    uuid = value.asString();
    return true;
}

} // namespace CheckInAnswer
