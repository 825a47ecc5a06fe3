#pragma once
// The meeting room's share state: whose share is shown, its kind, and the
// whiteboard room code remembered for it. Main thread only.

#include <QString>

class QWidget;

#include <string>

class MeetingRoomShareManager {
public:
    static MeetingRoomShareManager* GetInstance();

    // Another attendee's share: user id and type (2 screen, 3 window,
    // 4 whiteboard, 5 screen with audio, 0 none).
    enum ShownType { ShownNone = 0, ShownScreen = 2, ShownWindow = 3, ShownBoard = 4, ShownScreenAudio = 5 };
    void SetOtherShare(const std::string& userId, int type);
    int GetOtherShareType() const { return m_iOtherShareType; }
    std::string GetOtherShareUserID() const { return m_strOtherShareUserID; }
    bool IsOhterShareUserID(const std::string& userId) const;

    // Board room codes: the one remembered when a board opened and the
    // current ones of the board and of the comment layer.
    void RememberWBRoomCode(const QString& code) { m_qstrRememberedWBCode = code; }
    void SetCurrentRoomCodes(const QString& boardCode, const QString& commentCode);
    bool IsTheSmaeWBRoomeCode(bool bBoardShare) const;

    // Moves the annotation layer over another attendee's share to the share
    // view's current rectangle.
    void UpdateAnnonatePosForExtScreen();

    // The local share is the whiteboard.
    bool IsLocalShareBoard() const;
    // Shows the whiteboard of a board share.
    void ShowLumoWB(bool bLocalShare, const QString& qstrName, const QString& qstrUserId);
    // Shows the annotation layer over a share, sized to the parent (none
    // for the user's own share).
    void ShowLumoAnnonate(bool bLocalShare, const QString& qstrUserId, const QString& qstrName, QWidget* pParent);
    int annotationsShown() const { return m_iAnnotationsShown; }
    // Hides and releases every whiteboard and annotation window.
    void HideLumoWBAndAnnonate();
    int boardsShown() const { return m_iBoardsShown; }
    // Set while a local board share ends another attendee's share first.
    void SetKickOtherShare(bool bKick) { m_bKickOtherShare = bKick; }
    bool IsKickOtherShare() const { return m_bKickOtherShare; }

    // Clears the state of another attendee's share.
    void ResetData();

private:
    MeetingRoomShareManager() = default;
    std::string m_strOtherShareUserID;
    int m_iOtherShareType = 0;
    QString m_qstrRememberedWBCode;
    QString m_qstrBoardCode;
    QString m_qstrCommentCode;
    int m_iBoardsShown = 0;
    int m_iAnnotationsShown = 0;
    bool m_bKickOtherShare = false;
};
