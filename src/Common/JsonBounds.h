#pragma once
// How large a JSON text from outside may be, by what it is: the most the
// service (or the chat application, or the client itself) can send of each
// kind. A text larger than its kind's bound is hostile and refused unparsed;
// the largest accepted parses in a few milliseconds (bench_json_text), never
// long enough to stall a window.

#include <QString>
#include <QtGlobal>

namespace JsonText {

enum class Kind {
    Signal,   // a control message of the room: rights, roles, streams, countdowns, applications
    Chat,     // a chat message, the all-attendee chat text, a subtitle
    Settings, // service settings: audio system settings, feedback issue types
    Roster,   // attendees, groups, invitees, check-ins, quality groups
    ChatApp,  // start and join data and messages of the chat application
    Store,    // a file the client keeps (saved accounts)
};

qint64 maxBytes(Kind kind);
// The largest bound of all kinds.
constexpr qint64 kMaxBytes = 1024 * 1024;

// A text's bound, checked before any reader is given it (Qt's QJsonDocument
// has no bound of its own); false, said in the log once, when it is over.
bool withinBound(Kind kind, qint64 size, QString* why = nullptr);

} // namespace JsonText
