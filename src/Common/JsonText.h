#pragma once
// Parsing of the JSON texts the client reads itself (message contents, signal
// arguments, texts from the chat application): one reader, one rule.
//
// Every text comes from outside, so the reader is bounded: a text larger than
// kMaxBytes or nested deeper than kMaxDepth is refused (logged once, with its
// size) instead of being parsed; jsoncpp would throw past its own depth limit
// and end the program.

#include <QString>

#include <json/value.h>

#include <string>

namespace JsonText {

// No message of the service comes near these.
constexpr int kMaxDepth = 64;
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// Parses text as one JSON value; only white space may follow it. On failure
// out is null and why, when given, holds the reason on one line.
bool parse(const std::string& text, Json::Value& out, QString* why = nullptr);
bool parse(const QString& text, Json::Value& out, QString* why = nullptr);

// As parse, and the value must be a JSON object.
bool parseObject(const std::string& text, Json::Value& out, QString* why = nullptr);
bool parseObject(const QString& text, Json::Value& out, QString* why = nullptr);

} // namespace JsonText
