/*
 * Holds the local user's share as a status number and another member's share as two flags. The
 * setters only store values, so setting one side never clears the other.
 */
#pragma once
// The meeting's share state, read and written on the main thread.

class ShareManager {
public:
    static ShareManager* GetInstance();

    int ShareStatus = 0;
    int ShareDisplayStatus = 2;
    // The screen module shows a share view (its last share-moved report).
    bool m_bShareWgtShown = false;

    void SetShareStatus(int status) { ShareStatus = status; }
    int GetShareStatus() const { return ShareStatus; }
    bool IsShareStatus(int status) const { return ShareStatus == status; }
    void SetPrepareShareStatus(int status) { m_iPrepareStatus = status; }
    int GetPrepareShareStatus() const { return m_iPrepareStatus; }
    void SetShareTypeAndIndex(int type, int index) { m_iShareType = type; m_iShareIndex = index; }
    void GetShareTypeAndIndex(int& type, int& index) const { type = m_iShareType; index = m_iShareIndex; }
    void SetShareDisplayStatus(int status) { ShareDisplayStatus = status; }

    bool IsShareSameToDesktop() const;
    // Looks at the local status only; another member's board shows in IsOtherShareBoard.
    bool IsShareWhiteboard() const { return ShareStatus == 3; }
    // SetOtherShare(false, true) leaves both flags false, so IsOtherShareBoard implies
    // IsOtherShare.
    void SetOtherShare(bool share, bool board) { m_bOtherShare = share; m_bOtherShareBoard = share && board; }
    bool IsOtherShare() const { return m_bOtherShare; }
    bool IsOtherShareBoard() const { return m_bOtherShareBoard; }
    // Any nonzero ShareStatus counts, but a prepare status alone does not: prepare 1 with
    // ShareStatus 0 and no other share gives false.
    bool IsMeOrOtherShare() const { return ShareStatus != 0 || m_bOtherShare; }

private:
    ShareManager() = default;
    friend struct ZelSingletonAccess;
    int m_iPrepareStatus = 0;
    int m_iShareType = 0;
    int m_iShareIndex = 0;
    bool m_bOtherShare = false;
    bool m_bOtherShareBoard = false;
};
