#pragma once
// The attendee object the library answers a check-in with (JSON text): whose
// check-in it is.

#include <QString>

#include <string>

namespace CheckInAnswer {

// The "uuid" member (the attendee's meeting user id). False for a text that
// is no JSON object or has no string "uuid".
bool readUuid(const QString& json, std::string& uuid);

} // namespace CheckInAnswer
