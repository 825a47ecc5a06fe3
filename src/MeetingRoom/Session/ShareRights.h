#pragma once
// What the share button has to know of the meeting at the moment it is
// pressed: whether attendees share without asking, whether the local user is
// in a breakout group, whether the system lets the program capture the
// screen and who shares now. The room hands the toolbar one; tests hand it
// their own answers.

#include <QString>

class ShareRights {
public:
    virtual ~ShareRights() = default;

    virtual bool sharesDirectly() const;
    virtual bool inGroupDiscussion() const;
    virtual bool screenCapturePermitted() const;
    // The display name of the attendee whose share is shown now.
    virtual QString currentSharerName() const;
};
