/*
 * Reads check-in JSON tolerantly: a text that is no object fails as a whole, while a wrong value
 * inside one costs only its own field or entry. Both public readers parse first and then walk the
 * keys that are present, and both fill attendees through the same helper, so a row follows the
 * same rules either way. The small typed readers give a neutral value and name the bad key in
 * notes, which may be null. The log masking stands apart and works on the raw text without parsing
 * it.
 */
#include "MeetingRoom/Attendees/CheckInText.h"

#include "Common/JsonText.h"
#include "Common/LogMask.h"
#include "Common/OutsideText.h"

#include <json/value.h>

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace CheckInText {
namespace {

// 0001-01-01 and 9999-12-31 in ms since the epoch (UTC); local time stays
// within a day of them.
constexpr int64_t kEarliestMs = -62135596800000LL + 86400000LL;
constexpr int64_t kLatestMs = 253402300799999LL - 86400000LL;

void note(QStringList* notes, const char* key, const char* what)
{
    if (notes)
        *notes << QStringLiteral("%1 %2").arg(QLatin1String(key), QLatin1String(what));
}

QString textOf(const Json::Value& v, const char* key, QStringList* notes)
{
    if (v.isString())
        return QString::fromStdString(v.asString());
    note(notes, key, "is no text");
    return {};
}

int intOf(const Json::Value& v, const char* key, QStringList* notes)
{
    // The value must also fit an int: 3000000000 is noted and reads as 0.
    if (v.isInt())
        return v.asInt();
    note(notes, key, "is no whole number");
    return 0;
}

// A number of ms rounded to whole ms, when it lies in the years 1 to 9999.
std::optional<int64_t> msOf(const Json::Value& v, const char* key, QStringList* notes)
{
    if (!v.isNumeric()) {
        note(notes, key, "is no number");
        return std::nullopt;
    }
    const double d = v.asDouble();
    // Checked while still a double, because llround has no defined result for a value beyond the
    // 64-bit range.
    if (!std::isfinite(d) || d < double(kEarliestMs) || d > double(kLatestMs)) {
        note(notes, key, "is out of range");
        return std::nullopt;
    }
    // Fractions go to the nearest ms, halves away from zero: 1500.5 becomes 1501.
    return v.isInt64() ? v.asInt64() : static_cast<int64_t>(std::llround(d));
}

// Walks the keys of the object rather than asking for each one, so an absent key never overwrites
// a field. Unknown keys are passed over without a note, and so is "type" when readType is false.
void readAttendeeObject(const Json::Value& obj, tagCheckInItem& item, bool readType, QStringList* notes)
{
    for (const std::string& name : obj.getMemberNames()) {
        const Json::Value& v = obj[name];
        if (name == "uuid") {
            item.qstrUuid = textOf(v, "uuid", notes);
        } else if (name == "nick") {
            item.qstrNick = OutsideText::boundName(textOf(v, "nick", notes), "check-in nick");
        } else if (name == "contact") {
            item.qstrContact = OutsideText::boundName(textOf(v, "contact", notes), "check-in contact");
        } else if (name == "device_type") {
            item.iDeviceType = intOf(v, "device_type", notes);
        } else if (name == "time") {
            const std::optional<int64_t> ms = msOf(v, "time", notes);
            // An unusable time clears the field, even if the item came in with one.
            item.qstrTime = ms ? timeText(*ms) : QString();
        } else if (name == "type" && readType) {
            item.iType = intOf(v, "type", notes);
        }
    }
}

} // namespace

QString timeText(int64_t ms)
{
    // Callers may pass any number, so the range is checked here too and not only in msOf.
    if (ms < kEarliestMs || ms > kLatestMs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm:ss"));
}

bool readAttendee(const QString& text, tagCheckInItem& item, bool readType, QStringList* notes)
{
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Roster, text, root))
        return false;
    readAttendeeObject(root, item, readType, notes);
    return true;
}

bool readList(const QString& text, List& out, QStringList* notes)
{
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Roster, text, root))
        return false;
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& v = root[name];
        if (name == "creator_uuid") {
            out.creator = textOf(v, "creator_uuid", notes).toStdString();
        } else if (name == "sign_short_url") {
            out.shortUrl = textOf(v, "sign_short_url", notes);
        } else if (name == "sign_code") {
            out.code = textOf(v, "sign_code", notes).toStdString();
        } else if (name == "sign_start_time") {
            // Unlike an attendee's time, an unusable start time leaves the field as it was.
            if (const std::optional<int64_t> ms = msOf(v, "sign_start_time", notes))
                out.startTime = *ms;
        } else if (name == "sign_list") {
            if (!v.isArray()) {
                note(notes, "sign_list", "is no list");
                continue;
            }
            out.rows.reserve(v.size());
            for (const Json::Value& element : v) {
                if (!element.isObject()) {
                    note(notes, "sign_list", "holds an entry that is no object");
                    // Only this entry is dropped; the ones after it are still read.
                    continue;
                }
                tagCheckInItem item;
                readAttendeeObject(element, item, true, notes);
                out.rows.push_back(std::move(item));
            }
        }
    }
    return true;
}

QString forLog(const QString& text)
{
    // A contact's value, quoted (to its closing quote, or to the end when it
    // has none) or bare.
    static const QRegularExpression contact(
        QStringLiteral("(\"contact\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*(?:\"|$)|[^,}\\]\\s]+)"));
    QString out = text;
    // The key and its spacing are kept and the value, a bare number too, becomes a quoted mask:
    // "contact": 123, turns into "contact": "***", with the comma left in place.
    out.replace(contact, QStringLiteral("\\1\"***\""));
    return LogMask::maskText(out);
}

} // namespace CheckInText
