#pragma once
// The room's toasts when shares start and end, by who acted and how. Names
// are other users' nicknames: the caller shows them as plain text.

#include <QString>

#include <cstdint>

namespace RoomShareTexts {

// Another attendee opened a share. lParam 1: a new share; 2: a new share
// that ended the local one; 0 and anything else: the plain opening.
QString opened(const QString& qstrSharer, uintptr_t lParam);
QString closed(const QString& qstrSharer);
// A whiteboard share ended by its owner or, by role, a host or administrator.
QString boardClosed(int iActingRole, const QString& qstrActing, const QString& qstrOwner);
// A host (1) or administrator (2) ended an attendee's share.
QString adminClosed(int iActingRole, const QString& qstrSharer);
// The local share ended, by the role of whoever ended it (0 the local user,
// 1 host, 2 administrator); empty for any other role.
QString ownShareEnded(int iRole, bool bWindow);

} // namespace RoomShareTexts
