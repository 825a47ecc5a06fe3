#pragma once
// Texts that come from outside (other attendees' nicknames and user names in
// the meeting library's records, the messages they send) are held to what the
// service allows: a longer one is bad input, cut, and said once in the log.

#include <QString>

#include <string>

struct FullCustomerInfo;

namespace OutsideText {

// The longest name the service gives an attendee, in UTF-8 bytes.
constexpr size_t kMaxNameBytes = 255;

// The UTF-8 text cut to at most maxBytes, at the start of a character.
std::string cutUtf8(const std::string& utf8, size_t maxBytes);
// The text cut to at most maxBytes of UTF-8, at the start of a character.
QString cutToUtf8Bytes(const QString& text, size_t maxBytes);

// The attendee's nickname and user name cut to kMaxNameBytes; a cut is
// logged once, with the attendee's customer id. True when something was cut.
bool capNames(FullCustomerInfo& info);

// A name from a peer other than an attendee record's (a breakout group's or
// room's, a member's in a breakout list) cut to kMaxNameBytes; a cut is
// logged once with the road it came by.
QString boundName(const QString& name, const char* road);

// The longest message a client sends, in UTF-16 code units.
constexpr int kMaxMessageLength = 2000;
// What ends a message that was cut.
QString cutMark();
// A message from a peer as far as a client may send one: a longer text is
// cut there (never inside a surrogate pair), marked with cutMark() and logged
// with the road it came by. Every peer's message goes through here before a
// widget lays it out, so nobody can freeze the room with a long one.
QString boundMessage(const QString& text, const char* road);

} // namespace OutsideText
