#pragma once
// Parsing of the JSON texts the client reads itself (message contents, signal
// arguments, texts from the chat application): one reader, one rule.

#include <QString>

#include <json/value.h>

#include <string>

namespace JsonText {

// Parses text as one JSON value; only white space may follow it. On failure
// out is null and why, when given, holds jsoncpp's reason on one line.
bool parse(const std::string& text, Json::Value& out, QString* why = nullptr);
bool parse(const QString& text, Json::Value& out, QString* why = nullptr);

// As parse, and the value must be a JSON object.
bool parseObject(const std::string& text, Json::Value& out, QString* why = nullptr);
bool parseObject(const QString& text, Json::Value& out, QString* why = nullptr);

} // namespace JsonText
