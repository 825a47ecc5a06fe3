#pragma once
// Who shares what in the room, as far as the room decides it: what a
// resynchronisation does with the share shown against signalling's share
// holders, whether another's share tile is shown, and the one share a
// share-code entry starts.

#include <string>
#include <vector>

class RoomShares {
public:
    // What another attendee's share is shown as (the share manager's kinds).
    enum Kind { KindNone = 0, KindScreen = 2, KindWindow = 3, KindBoard = 4 };

    // One of signalling's holders, in the order board, screen, window.
    struct Holder {
        Kind kind = KindNone;
        bool bHeld = false;    // somebody holds it
        bool bLocal = false;   // the local user does
        std::string strUserID;
    };
    // What the room does after a rejoin: the first held share wins.
    struct Resync {
        int iHolder = -1;              // the index of that holder, -1 for none
        bool bCloseSignalling = false; // the local user holds it but no longer shares: signalling ends it
        bool bDropShown = false;       // the local share view and the shown share tile go
        bool bShowHolder = false;      // the holder's share is shown, if its sharer has a tile
    };
    static Resync resync(const std::vector<Holder>& holders, int iShownKind, const std::string& strShownUser,
                         bool bSelfSharing);

    // Another attendee's share tile is shown.
    void setOtherShareShown(bool bShown) { m_bOtherShareShown = bShown; }
    bool isOtherShareShown() const { return m_bOtherShareShown; }

    // After a share-code entry the share starts once per room, when the media
    // room is entered and the room is not leaving.
    bool startsShareCodeShare(bool bJoinedByShareCode, bool bLeaving);

private:
    bool m_bOtherShareShown = false;
    bool m_bShareCodeShareStarted = false;
};
