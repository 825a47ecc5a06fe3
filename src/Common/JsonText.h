#pragma once
// Parsing of the JSON texts the client reads itself (message contents, signal
// arguments, texts from the chat application): one reader, one rule.
//
// Every text comes from outside, so the reader is bounded: a text larger than
// its kind's bound or nested deeper than kMaxDepth is refused (logged once,
// with its size) instead of being parsed; jsoncpp would throw past its own
// depth limit and end the program.

#include "Common/JsonBounds.h"

#include <QString>

#include <json/value.h>

#include <string>

namespace JsonText {

constexpr int kMaxDepth = 64;

// Parses text as one JSON value; only white space may follow it. On failure
// out is null and why, when given, holds the reason on one line.
bool parse(Kind kind, const std::string& text, Json::Value& out, QString* why = nullptr);
bool parse(Kind kind, const QString& text, Json::Value& out, QString* why = nullptr);

// As parse, and the value must be a JSON object.
bool parseObject(Kind kind, const std::string& text, Json::Value& out, QString* why = nullptr);
bool parseObject(Kind kind, const QString& text, Json::Value& out, QString* why = nullptr);

} // namespace JsonText
