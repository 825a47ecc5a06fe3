#pragma once
// The meeting room's share state as the client sees it: the kind of the
// local user's own share and who else shares what. Another attendee's screen
// or window share gets its "sharescreen_" tile and share stream, whichever of
// the signalling and the media side reports it first; whiteboard and
// annotation windows open (later, when the kit is busy) and close here; the
// shares that run at a join are replayed. Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class DlgWhiteBoard;
class QWidget;

class MeetingRoomShareManager : public QObject {
    Q_OBJECT
public:
    static MeetingRoomShareManager* GetInstance();

    // Another attendee's share: 2 screen, 3 window, 4 whiteboard, 5 screen
    // with annotation, 0 none.
    enum ShownType { ShownNone = 0, ShownScreen = 2, ShownWindow = 3, ShownBoard = 4, ShownScreenAudio = 5 };
    QString GetOtherShareUserID() const { return m_qstrOtherShareUserID; }
    int GetOtherShareType() const { return m_iOtherShareType; }
    bool IsOhterShareUserID(const std::string& userId) const;
    // The local share's code (the picker's type mapped, 4 for the own board).
    int GetLocalShareType() const { return m_iLocalShareType; }
    bool IsLocalShareBoard() const { return m_iLocalShareType == ShownBoard; }
    bool IsOtherShareCanAnnonate() const;
    bool IsLocalShareCanAnnonate() const;
    // Set while a local share replaces another attendee's share.
    void SetKickOtherShare(bool bKick) { m_bKickOtherShare = bKick; }
    bool IsKickOtherShare() const { return m_bKickOtherShare; }
    // Back to no shares (the room code stays).
    void ResetData();
    // The room code remembered when a board or annotation window opened is
    // still the meeting's.
    bool IsTheSmaeWBRoomeCode() const;
    const std::string& rememberedRoomCode() const { return m_strRoomCode; }
    // Names the sharer on the room's viewer tip bar.
    void SetShareUserName(const QString& qstrShareUserID);

    // Another attendee's screen or window share starts or stops, reported by
    // the signalling (bForRtc false) or by the media side about the share
    // stream (bForRtc true).
    void HandleOtherOpenShare(const QString& qstrShareUserID, int iOtherShareType, bool bOpenShare, bool bForRtc);
    // The share stream came before the signalled start.
    bool IsOtherShareRTCFirst() const { return m_bOtherShareRTCFirst; }

    // Opens the whiteboard of a board share, or the annotation window over a
    // share (fitted into parent; none places it over the shared screen).
    void ShowLumoWB(bool bLocalShare, const QString& qstrShareUserID, const QString& qstrShareUserName);
    void ShowLumoAnnonate(bool bLocalShare, const QString& qstrShareUserID, const QString& qstrShareUserName,
                          QWidget* parent);
    // A window could not open while the kit was busy; it opens again once a
    // kit window is destroyed.
    bool IsWaitingForKit() const { return m_bWaitWBAnnoSem; }
    // Closes every whiteboard and annotation window.
    void HideLumoWBAndAnnonate();
    // The annotation window over the user's own share is shown; ending it
    // closes it (the share goes on).
    bool IsLocalAnnotationOpen() const;
    void EndLocalAnnotation();
    // Refits the annotation window over another attendee's share to its parent.
    void UpdateAnnonatePosForExtScreen();
    // The shares that run when the local user joins are shown.
    void TryHandleShareForJoinMeeting();

    // The delay before a window refused for a busy kit is opened again.
    static int s_iKitRetryDelayMs;

private:
    MeetingRoomShareManager();
    void onShareSelectConfirm(int iShareType, int iSelIdx);
    void onLocalShareStatusChange();
    void onWBDestroy(QWidget* pWB);
    void retryAfterKitFree();
    void clearOtherShare();
    static void closeBoard(DlgWhiteBoard* wb);

    QString m_qstrOtherShareUserID;
    int m_iOtherShareType = ShownNone;
    int m_iLocalShareType = 0;
    QPointer<QWidget> m_pAnnonateParent;
    std::string m_strRoomCode;
    bool m_bKickOtherShare = false;
    bool m_bOtherShareRTCFirst = false;
    bool m_bWaitWBAnnoSem = false;
};
