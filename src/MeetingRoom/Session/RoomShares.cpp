/*
 * Compares signalling's share holders with what the room shows and returns the steps to take,
 * without taking them. It also keeps the flag that lets a share-code share start once.
 */
#include "MeetingRoom/Session/RoomShares.h"

RoomShares::Resync RoomShares::resync(const std::vector<Holder>& holders, int iShownKind,
                                      const std::string& strShownUser, bool bSelfSharing)
{
    Resync result;
    for (size_t i = 0; i < holders.size(); ++i) {
        const Holder& holder = holders[i];
        // The order of the list decides: with board and window both held, the board is handled and
        // the window is not looked at.
        if (!holder.bHeld)
            continue;
        result.iHolder = int(i);
        if (holder.bLocal) {
            // Signalling still counts the local user as sharing, the room no longer does.
            result.bCloseSignalling = !bSelfSharing;
            return result;
        }
        // Kind and user must both match: the same user's board does not pass for their screen.
        const bool bShownIsHolder =
            iShownKind == holder.kind && !strShownUser.empty() && strShownUser == holder.strUserID;
        // If A's held board is shown, nothing is dropped or shown; if B holds the screen instead,
        // A's tile goes and B's is shown. A local share goes in both cases, as another user holds
        // the share.
        result.bDropShown = !bShownIsHolder || bSelfSharing;
        result.bShowHolder = !bShownIsHolder;
        return result;
    }
    result.bDropShown = true;
    return result;
}

bool RoomShares::startsShareCodeShare(bool bJoinedByShareCode, bool bLeaving)
{
    // A refused call does not use up the one start, so a later call may still succeed.
    if (bLeaving || m_bShareCodeShareStarted || !bJoinedByShareCode)
        return false;
    m_bShareCodeShareStarted = true;
    return true;
}
