#pragma once
// Whether a System V object of the chat-application channel is the user's
// own. The channel's keys are fixed and machine-wide, so another local user
// can create the objects first, open to everybody, and write or post into
// them; the channel uses only objects this user created and owns, open to
// the owner alone.

#include <QString>

namespace SysvOwner {

// The semaphore set with the id: true when this user created and owns it.
// A set of the user's own that others may use is closed to the owner (0600)
// on the way. False, with *why, otherwise.
bool claimSemaphoreSet(int semId, QString* why);

// The objects of a Qt shared-memory segment with the text key: the segment
// itself (created under Qt's native key) and the semaphore Qt locks it with.
// True when each either does not exist or is this user's alone (owner-only
// permissions). False, with *why, otherwise.
bool segmentIsOwn(const QString& textKey, QString* why);
bool segmentLockIsOwn(const QString& textKey, QString* why);

// The files Qt derives the System V keys of a text key from.
QString segmentKeyFile(const QString& textKey);
QString segmentLockKeyFile(const QString& textKey);

// Says that an object was refused, in the log and on standard error: the
// channel is then dead, and the user at the terminal must know why.
void sayRefused(const QString& text);

} // namespace SysvOwner
