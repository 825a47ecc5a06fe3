#pragma once
// Reading of the JSON texts the meeting library hands over with the room's
// signals and messages (annotation rights, check-in, meeting timer, meeting
// clock): what each text sets, taken out of the text alone. A member missing
// or of the wrong type sets nothing (or its default).

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace RoomSignalJson {

struct AnnotateRight {
    int editControl = 2;
    int editorName = 1;
    int boardEdit = 1;
};
bool readAnnotateRight(const QString& json, AnnotateRight& out);

struct SignIn {
    std::optional<std::string> creator;
    std::optional<QString> shortUrl;
    std::optional<std::string> code;
    std::optional<int64_t> startTime;
    std::optional<bool> signedIn;
};
bool readSignIn(const QString& json, SignIn& out);

struct TimeStart {
    bool timingStart = false;
    std::optional<int> countdown;
};
bool readTimeStart(const QString& json, TimeStart& out);

// The meeting's running time: "current_time" less "meeting_create_time".
bool readMeetingElapsed(const std::string& json, int64_t& elapsed);

} // namespace RoomSignalJson
