#pragma once
// What one row of the painted attendee list shows, apart from the painting:
// the role tag, the name cut to its room, the call state of an invited chat
// contact and which buttons each row offers. Pure rules, so that the list,
// its hit tests and the tests agree on one source.

#include <QString>

class QFontMetrics;

namespace AttendeeRowRules {

inline constexpr int kRowHeight = 48;

// The buttons a row may draw, in the order they are hit-tested.
enum ButtonType { ButtonCamera = 0, ButtonMic = 1, ButtonMore = 2, ButtonWhiteboardRadio = 3 };

// Host or administrator: the roles below an ordinary attendee's, 0 (cleared) excluded.
bool isManagerRole(int iRole);

// The tag under an attendee's name: the role and "我" for the own row; for
// other attendees seen by a host or administrator while the meeting has an
// audience, guest or audience; else none.
QString roleTag(int iRole, int iIdentity, bool bSelf, bool bHasViewer, bool bViewerIsManager);

// Whether the camera and microphone of a row are drawn: a host or
// administrator sees an audience row with its more button only.
bool showsDevices(int iIdentity, bool bViewerIsManager);

// Longer names are cut here before anything measures them: no row shows as much.
inline constexpr int kLongName = 256;
// The name as a row draws it: at most kLongName + 1 characters, line breaks,
// tabs and other control characters shown as spaces.
QString plainName(const QString& qstrName);

// A name cut to the width: when it does not fit, characters are appended
// until the text plus twice "..." is wider than the width (that last
// character kept), then "..." follows and the width reported is the width
// given. A character is never split (surrogate pairs stay whole). The name
// is made plain first (plainName).
struct FittedName {
    QString text;
    int width = 0;
};
FittedName fitName(const QString& qstrName, const QFontMetrics& fm, int iWidth);

// An invited contact's call state as the un-joined page shows it, and the
// buttons a host or administrator gets for it.
struct ContactState {
    QString text;             // empty for a status outside the table
    bool bRemove = false;     // "移除"
    bool bRecall = false;     // a recall or cancel button at all
    bool bCallAgain = false;  // the recall button reads "重新呼叫" (else "取消呼叫")
};
ContactState contactState(int iStatus);

} // namespace AttendeeRowRules
