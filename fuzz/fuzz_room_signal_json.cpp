// The JSON texts of the meeting library's room signals and messages:
// annotation rights, check-in, the meeting timer, the meeting clock, and the
// group meeting and main room answers the room logs. Input: a byte choosing
// the text's kind, then the text (any bytes).
#include "FuzzSupport.h"

#include "Common/JsonText.h"
#include "Common/LogMask.h"
#include "Controller/RoomSignalJson.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"

#include <json/reader.h>
#include <json/value.h>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

namespace {

// What a member gives when it should be a whole int: the int, the default
// when it is no number, else 0.
int expectedInt(const Json::Value& obj, const char* key, int def)
{
    const Json::Value& v = obj[key];
    if (!v.isNumeric())
        return def;
    return v.isInt() ? v.asInt() : 0;
}

// The whole number of ms a number member stands for, when there is one.
bool wholeMs(const Json::Value& v, bool rounded, int64_t& out)
{
    if (v.isInt64()) {
        out = v.asInt64();
        return true;
    }
    const double d = v.asDouble();
    if (!(std::isfinite(d) && std::fabs(d) < 9.2e18))
        return false;
    out = int64_t(rounded ? std::round(d) : std::trunc(d));
    return true;
}

void checkAnnotateRight(const QString& text, const Json::Value& obj, bool isObject)
{
    RoomSignalJson::AnnotateRight right;
    FUZZ_CHECK(RoomSignalJson::readAnnotateRight(text, right) == isObject);
    if (!isObject)
        return;
    FUZZ_CHECK(right.editControl == expectedInt(obj, "current_edit_control", 2));
    FUZZ_CHECK(right.editorName == expectedInt(obj, "editor_name", 1));
    FUZZ_CHECK(right.boardEdit == expectedInt(obj, "en_board_edit", 1));
}

void checkSignIn(const QString& text, const Json::Value& obj, bool isObject)
{
    RoomSignalJson::SignIn in;
    FUZZ_CHECK(RoomSignalJson::readSignIn(text, in) == isObject);
    if (!isObject)
        return;
    FUZZ_CHECK(bool(in.creator) == obj["creator_uuid"].isString());
    FUZZ_CHECK(bool(in.code) == obj["sign_code"].isString());
    FUZZ_CHECK(bool(in.shortUrl) == obj["sign_short_url"].isString());
    if (in.code)
        FUZZ_CHECK(*in.code == obj["sign_code"].asString());
    const Json::Value& start = obj["sign_start_time"];
    // A start time is taken only as the whole number it is.
    int64_t ms = 0;
    FUZZ_CHECK(bool(in.startTime) == (start.isNumeric() && wholeMs(start, true, ms)));
    if (in.startTime)
        FUZZ_CHECK(*in.startTime == ms);
    const Json::Value& status = obj["status"];
    FUZZ_CHECK(bool(in.signedIn) == status.isNumeric());
    if (in.signedIn)
        FUZZ_CHECK(*in.signedIn == (expectedInt(obj, "status", 0) != 0));
}

void checkTimeStart(const QString& text, const Json::Value& obj, bool isObject)
{
    RoomSignalJson::TimeStart start;
    FUZZ_CHECK(RoomSignalJson::readTimeStart(text, start) == isObject);
    if (!isObject)
        return;
    FUZZ_CHECK(start.timingStart == obj.isMember("timing_start"));
    FUZZ_CHECK(bool(start.countdown) == obj["real_countdown"].isNumeric());
    if (start.countdown)
        FUZZ_CHECK(*start.countdown == expectedInt(obj, "real_countdown", 0));
}

void checkElapsed(const std::string& text, const Json::Value& obj, bool isObject)
{
    int64_t elapsed = -12345;
    const bool read = RoomSignalJson::readMeetingElapsed(text, elapsed);
    if (!isObject) {
        FUZZ_CHECK(!read && elapsed == -12345);
        return;
    }
    auto ms = [&obj](const char* key, int64_t& out) {
        out = 0;
        const Json::Value& v = obj[key];
        return !v.isNumeric() || wholeMs(v, false, out);
    };
    int64_t now = 0;
    int64_t created = 0;
    int64_t diff = 0;
    if (!ms("current_time", now) || !ms("meeting_create_time", created) || __builtin_sub_overflow(now, created, &diff)) {
        // Times no clock gives: nothing is taken from them.
        FUZZ_CHECK(!read && elapsed == -12345);
        return;
    }
    FUZZ_CHECK(read && elapsed == diff);
}

// Plain JSON, as the library writes it: no comments, nothing jsoncpp lets
// pass beyond the standard.
bool plainJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    } catch (const std::exception&) {
        return false;   // beyond jsoncpp's depth limit
    }
}

// The room logs the group answers: the values of secret members never show.
void checkGroupLog(const QString& text, const Json::Value& obj, bool isObject, bool master)
{
    MeetingRoomGroupDiscussionIn group;
    FuzzSupport::startCapture();
    if (master)
        group.OnGetMasterPlaceInfo(text);
    else
        group.OnGetGroupMeetingInfo(text);
    const QString log = FuzzSupport::stopCapture();
    if (!isObject || !plainJson(text.toStdString()))
        return;
    for (const std::string& key : obj.getMemberNames()) {
        const Json::Value& v = obj[key];
        if (!v.isString() || !LogMask::isSecretKey(QString::fromStdString(key)))
            continue;
        const QString value = QString::fromStdString(v.asString());
        if (!FuzzSupport::traceableSecret(value, QStringLiteral("[APP]MeetingRoomGroupDiscussionIn::OnGetGroupMeetingInfo "
                                                                "OnGetMasterPlaceInfo")) ||
            text.count(value) != 1)
            continue;
        FUZZ_CHECK(!log.contains(value));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t kind = in.byte();
    const QByteArray bytes = in.rest();
    // The signals carry a QString made of the library's UTF-8; the meeting
    // clock comes as the bytes themselves.
    const QString text = QString::fromUtf8(bytes);
    const std::string raw = bytes.toStdString();
    Json::Value obj;
    const bool isObject = (kind % 6 == 3) ? JsonText::parseObject(JsonText::Kind::Signal, raw, obj) : JsonText::parseObject(JsonText::Kind::Signal, text, obj);
    switch (kind % 6) {
    case 0: checkAnnotateRight(text, obj, isObject); break;
    case 1: checkSignIn(text, obj, isObject); break;
    case 2: checkTimeStart(text, obj, isObject); break;
    case 3: checkElapsed(raw, obj, isObject); break;
    case 4: checkGroupLog(text, obj, isObject, false); break;
    default: checkGroupLog(text, obj, isObject, true); break;
    }
    return 0;
}
