#pragma once
// What the room's title bar reads of the live meeting when it shows the
// number or ticks: the meeting's theme and whether the local user is in a
// breakout group. The room hands the title one; tests hand it their own.

#include <QString>

class MeetingTitleSource {
public:
    virtual ~MeetingTitleSource() = default;

    virtual QString meetingTheme() const;
    virtual bool inGroupDiscussion() const;
};
