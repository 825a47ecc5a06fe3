#include "Common/JsonText.h"

#include <json/reader.h>

#include <memory>

namespace JsonText {

namespace {

// jsoncpp's report spans lines ("* Line 1, Column 2\n  Syntax error: ...");
// the log wants one.
QString oneLine(const std::string& errors)
{
    return QString::fromStdString(errors).simplified();
}

bool parseBytes(const char* begin, const char* end, Json::Value& out, QString* why)
{
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(begin, end, &value, &errors)) {
        out = Json::Value();
        if (why)
            *why = oneLine(errors);
        return false;
    }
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

bool parse(const std::string& text, Json::Value& out, QString* why)
{
    return parseBytes(text.data(), text.data() + text.size(), out, why);
}

bool parse(const QString& text, Json::Value& out, QString* why)
{
    const QByteArray utf8 = text.toUtf8();
    return parseBytes(utf8.constData(), utf8.constData() + utf8.size(), out, why);
}

bool parseObject(const std::string& text, Json::Value& out, QString* why)
{
    return requireObject(parse(text, out, why), out, why);
}

bool parseObject(const QString& text, Json::Value& out, QString* why)
{
    return requireObject(parse(text, out, why), out, why);
}

} // namespace JsonText
