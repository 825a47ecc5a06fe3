#include "Controller/RoomSignalJson.h"

#include "Common/JsonText.h"

#include <json/value.h>

#include <QDebug>

#include <cmath>

namespace RoomSignalJson {
namespace {

// A number member read as an int: an integral number that fits, else 0.
int wholeNumber(const Json::Value& v)
{
    return v.isInt() ? v.asInt() : 0;
}

// A number member as a whole number of ms, when it stands for one: a double
// beyond the 64-bit range (or not finite) gives none, rather than whatever
// its conversion happens to give. Fractions go the way round() says, or
// towards zero.
bool wholeMs(const Json::Value& v, bool rounded, int64_t& out)
{
    if (v.isInt64()) {
        out = v.asInt64();
        return true;
    }
    const double d = v.asDouble();
    if (!std::isfinite(d) || d <= -9.2e18 || d >= 9.2e18)
        return false;
    out = rounded ? static_cast<int64_t>(std::llround(d)) : static_cast<int64_t>(d);
    return true;
}

} // namespace

bool readAnnotateRight(const QString& json, AnnotateRight& out)
{
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Signal, json, root))
        return false;
    const Json::Value& obj = root;
    auto intOf = [&obj](const char* key, int def) {
        const Json::Value& v = obj[key];
        return v.isNumeric() ? wholeNumber(v) : def;
    };
    out.editControl = intOf("current_edit_control", 2);
    out.editorName = intOf("editor_name", 1);
    out.boardEdit = intOf("en_board_edit", 1);
    return true;
}

bool readSignIn(const QString& json, SignIn& out)
{
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Signal, json, root))
        return false;
    const Json::Value& obj = root;
    const Json::Value& creator = obj["creator_uuid"];
    if (creator.isString())
        out.creator = creator.asString();
    const Json::Value& shortUrl = obj["sign_short_url"];
    if (shortUrl.isString())
        out.shortUrl = QString::fromStdString(shortUrl.asString());
    const Json::Value& code = obj["sign_code"];
    if (code.isString())
        out.code = code.asString();
    const Json::Value& startTime = obj["sign_start_time"];
    if (startTime.isNumeric()) {
        int64_t ms = 0;
        if (wholeMs(startTime, true, ms))
            out.startTime = ms;
        else
            qWarning() << "[APP]sign_start_time out of range, ignored";
    }
    const Json::Value& status = obj["status"];
    if (status.isNumeric())
        out.signedIn = wholeNumber(status) != 0;
    return true;
}

bool readTimeStart(const QString& json, TimeStart& out)
{
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Signal, json, root))
        return false;
    const Json::Value& obj = root;
    out.timingStart = obj.isMember("timing_start");
    const Json::Value& countdown = obj["real_countdown"];
    if (countdown.isNumeric())
        out.countdown = wholeNumber(countdown);
    return true;
}

bool readMeetingElapsed(const std::string& json, int64_t& elapsed)
{
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Signal, json, root))
        return false;
    const Json::Value& obj = root;
    // A time missing counts as 0; a time out of range, or a difference out of
    // range, leaves the clock as it was.
    auto number = [&obj](const char* key, int64_t& ms) {
        ms = 0;
        const Json::Value& v = obj[key];
        return !v.isNumeric() || wholeMs(v, false, ms);
    };
    int64_t now = 0;
    int64_t created = 0;
    int64_t diff = 0;
    if (!number("current_time", now) || !number("meeting_create_time", created) ||
        __builtin_sub_overflow(now, created, &diff)) {
        qWarning() << "[APP]meeting clock times out of range, ignored";
        return false;
    }
    elapsed = diff;
    return true;
}

} // namespace RoomSignalJson
