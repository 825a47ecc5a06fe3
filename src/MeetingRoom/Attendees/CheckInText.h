#pragma once
// The JSON texts the meeting library carries with its check-in signals: the
// attendee object of one check-in and the list object of a whole check-in,
// read into the records the check-in list shows. Pure; no widgets.

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One attendee who checked in, as the check-in list shows it.
struct tagCheckInItem {
    QString qstrNick;
    QString qstrContact;   // shown under the name; may be empty
    QString qstrTime;      // "hh:mm:ss", local time; empty when the text gave no usable time
    QString qstrUuid;      // meeting user id
    int iDeviceType = 5;   // chooses the row's icon; a computer unless told otherwise
    int iType = 0;         // 1: shown with the screen icon whatever the device
    QRect rectItem;        // where the row was last painted (hover tests)
    QRect rectIcon;        // where its icon, name and time were last painted
    QRect rectName;
    QRect rectTime;
};

namespace CheckInText {

// Reads an attendee object ("uuid", "nick", "contact", "device_type",
// "time" and, with readType, "type"). Keys that are absent leave their field
// as it is; a value of another type reads as an empty text or 0; a time that
// is no number or lies outside the years 1 to 9999 leaves the time empty.
// Each such value is named in notes. False, and nothing read, for a text that
// is no JSON object.
bool readAttendee(const QString& text, tagCheckInItem& item, bool readType, QStringList* notes = nullptr);

// A whole check-in: who launched it, its code, short address, start time and
// the attendees who checked in, in the text's order.
struct List {
    std::optional<std::string> creator;
    std::optional<QString> shortUrl;
    std::optional<std::string> code;
    std::optional<int64_t> startTime;
    std::vector<tagCheckInItem> rows;
};
bool readList(const QString& text, List& out, QStringList* notes = nullptr);

// The text as the log may hold it: contacts are attendees' personal data
// and secrets (codes) are masked too.
QString forLog(const QString& text);

// "hh:mm:ss" of a time in ms since the epoch, local time; empty outside the
// years 1 to 9999.
QString timeText(int64_t ms);

} // namespace CheckInText
