/*
 * Reads the categories of one type, or the names of groups 1 and 2, out of a JSON array of groups.
 * Both readers check the size before parsing, give no value when the text as a whole is unusable,
 * and step over single bad entries. A valid array with nothing fitting gives an empty result,
 * which callers can tell from no value.
 */
#include "Common/FeedbackIssues.h"
#include "Common/JsonBounds.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace FeedbackIssues {

namespace {

// A missing "type" or one that is no whole number counts as 0.
int typeOf(const QJsonObject& obj)
{
    const QJsonValue v = obj.value(QLatin1String("type"));
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // The range is checked while the number is still a double, since casting one outside int is
    // undefined: 2.0 gives 2, while 1.5 and 3e9 give 0.
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return 0;
    return int(d);
}

} // namespace

QString cut(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    // With n = 9, a 12-character text keeps 9 and is 11 long with the dots; if the ninth is the
    // first half of a pair, 8 are kept.
    int end = n;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QStringLiteral("..");
}

std::optional<QStringList> categories(const QByteArray& json, int type)
{
    if (json.isEmpty() || !JsonText::withinBound(JsonText::Kind::Settings, json.size()))
        return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        qWarning() << "[APP]refreshFeedbackText jsonErr.error != QJsonParseError::NoError" << err.errorString();
        return std::nullopt;
    }
    if (doc.isNull()) {
        qWarning() << "[APP]refreshFeedbackText jsonDoc.isNull()";
        return std::nullopt;
    }
    if (!doc.isArray()) {
        qWarning() << "[APP]refreshFeedbackText jsonDoc is no array, ignored";
        return std::nullopt;
    }
    QStringList out;
    int dropped = 0;
    const QJsonArray groups = doc.array();
    for (const QJsonValue& group : groups) {
        // A group without a usable type is read as type 0, so it adds to the list for type 0.
        if (!group.isObject() || typeOf(group.toObject()) != type)
            continue;
        // toArray() gives an empty array for a missing or wrong "list", so such a group adds
        // nothing.
        const QJsonArray list = group.toObject().value(QLatin1String("list")).toArray();
        for (const QJsonValue& item : list) {
            if (!item.isString()) {
                qWarning() << "[APP]refreshFeedbackText category is no text, skipped";
                continue;
            }
            // The cap counts over all groups of the type together: two groups of 60 keep 100 and
            // drop 20.
            if (out.size() >= kMaxCategories) {
                ++dropped;
                continue;
            }
            out << cut(item.toString(), kCategoryChars);
        }
    }
    if (dropped > 0)
        qWarning() << "[APP]refreshFeedbackText categories over" << kMaxCategories << "dropped:" << dropped;
    return out;
}

std::optional<QMap<int, QString>> groupNames(const QByteArray& json)
{
    if (json.isEmpty()) {
        qWarning() << "[APP]feedback_issues is empty";
        return std::nullopt;
    }
    if (!JsonText::withinBound(JsonText::Kind::Settings, json.size()))
        return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || doc.isNull()) {
        qWarning() << "[APP]jsonError.error != QJsonParseError::NoError";
        return std::nullopt;
    }
    if (!doc.isArray()) {
        qWarning() << "[APP]jsonDoc isArray==false";
        return std::nullopt;
    }
    QMap<int, QString> out;
    const QJsonArray groups = doc.array();
    for (const QJsonValue& group : groups) {
        if (!group.isObject()) {
            qWarning() << "[APP]jsonValue isObject==false";
            continue;
        }
        const QJsonObject obj = group.toObject();
        const int type = typeOf(obj);
        // Groups whose type was unusable come as 0 and fall out here too.
        if (type != 1 && type != 2)
            continue;
        // A group without a name keeps the title it has.
        const QJsonValue name = obj.value(QLatin1String("name"));
        if (!name.isString() || name.toString().isEmpty()) {
            qWarning() << "[APP]feedback group" << type << "without a name, skipped";
            continue;
        }
        out[type] = cut(name.toString(), kGroupNameChars);
    }
    return out;
}

} // namespace FeedbackIssues
