#include "Common/JsonText.h"

#include <QDebug>

#include <json/reader.h>

#include <exception>
#include <memory>

namespace JsonText {

namespace {

// jsoncpp's report spans lines ("* Line 1, Column 2\n  Syntax error: ...");
// the log wants one.
QString oneLine(const std::string& errors)
{
    return QString::fromStdString(errors).simplified();
}

bool refuse(Json::Value& out, QString* why, const QString& reason)
{
    out = Json::Value();
    if (why)
        *why = reason;
    return false;
}

// A text beyond the limits is bad input from outside, not a parse error of
// the caller's: said here, once for all callers.
bool refuseOutsideLimits(Json::Value& out, QString* why, const QString& reason, qint64 size)
{
    qWarning().noquote() << "[APP]JSON text refused:" << reason << ", size:" << size;
    return refuse(out, why, reason);
}

// jsoncpp's stack limit counts a scalar inside the deepest container as a
// level, but not an empty container: its limit lets one container too many
// through when the deepest is empty. Counted here on the value read.
bool deeperThan(const Json::Value& value, int levels)
{
    if (!value.isArray() && !value.isObject())
        return false;
    if (levels == 0)
        return true;
    for (const Json::Value& inner : value) {
        if (deeperThan(inner, levels - 1))
            return true;
    }
    return false;
}

bool parseBytes(Kind kind, const char* begin, const char* end, Json::Value& out, QString* why)
{
    const qint64 size = end - begin;
    if (!withinBound(kind, size, why)) {
        out = Json::Value();
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    builder["stackLimit"] = kMaxDepth + 1; // jsoncpp counts the value inside the last level too
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(begin, end, &value, &errors);
    } catch (const std::exception&) {
        // jsoncpp reports only its depth limit by throwing.
        return refuseOutsideLimits(out, why, QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth), size);
    }
    if (!parsed)
        return refuse(out, why, oneLine(errors));
    if (deeperThan(value, kMaxDepth))
        return refuseOutsideLimits(out, why, QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth), size);
    out = std::move(value);
    return true;
}

bool requireObject(bool parsed, Json::Value& out, QString* why)
{
    if (!parsed)
        return false;
    if (!out.isObject()) {
        out = Json::Value();
        if (why)
            *why = QStringLiteral("not a JSON object");
        return false;
    }
    return true;
}

} // namespace

bool parse(Kind kind, const std::string& text, Json::Value& out, QString* why)
{
    return parseBytes(kind, text.data(), text.data() + text.size(), out, why);
}

bool parse(Kind kind, const QString& text, Json::Value& out, QString* why)
{
    // Every character is at least one byte: no need to convert a text that long.
    if (!withinBound(kind, text.size(), why)) {
        out = Json::Value();
        return false;
    }
    const QByteArray utf8 = text.toUtf8();
    return parseBytes(kind, utf8.constData(), utf8.constData() + utf8.size(), out, why);
}

bool parseObject(Kind kind, const std::string& text, Json::Value& out, QString* why)
{
    return requireObject(parse(kind, text, out, why), out, why);
}

bool parseObject(Kind kind, const QString& text, Json::Value& out, QString* why)
{
    return requireObject(parse(kind, text, out, why), out, why);
}

} // namespace JsonText
