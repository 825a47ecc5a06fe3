#pragma once
// The whiteboard window of the whiteboard kit. Up to three instances: the
// board itself, the annotation layer over the user's own share and the one
// over another attendee's share. One kit instance runs at a time: a window
// takes the one permit when it starts the kit, and the kit's destroy notice
// gives it back.

#include <QDialog>

class QSemaphore;

class DlgWhiteBoard : public QDialog {
    Q_OBJECT
public:
    // bCommentType: an annotation layer; bSponsor: over the user's own share.
    DlgWhiteBoard(QWidget* parent, bool bCommentType, bool bSponsor);
    ~DlgWhiteBoard() override;

    // The board, created on first call; GetWBInstPtr does not create it.
    static DlgWhiteBoard* GetInstance();
    static DlgWhiteBoard* GetWBInstPtr() { return s_pBoard; }
    // The annotation layers, created on first call; the Ptr forms do not create one.
    static DlgWhiteBoard* GetAnnonateInstLocalShare();
    static DlgWhiteBoard* GetAnnonateInstOtherShare();
    static DlgWhiteBoard* GetAnnonateInstLocalSharePtr() { return s_pAnnonateLocalShare; }
    static DlgWhiteBoard* GetAnnonateInstOtherSharePtr() { return s_pAnnonateOtherShare; }
    // Destroy the window and clear its slot (nothing when there is none).
    static void Release();
    static void ReleaseAnnonateInstLocalShare();
    static void ReleaseAnnonateInstOtherShare();
    // The annotation layer over another attendee's share is on screen.
    static bool IsAnnonateOtherShareWBVisable() { return s_pAnnonateOtherShare && s_pAnnonateOtherShare->isVisible(); }
    // The room's toolbar while the board covers the room; null gives it back.
    void SetRoomToolbarPtr(QWidget* pToolbar) { m_pRoomToolbar = pToolbar; }
    QWidget* roomToolbar() const { return m_pRoomToolbar; }

    // The one-permit semaphore that lets one kit instance run at a time.
    static QSemaphore* s_pSem;
    static void InitWBSem();
    static bool IsWBSemReady() { return s_pSem != nullptr; }
    // Starts the kit in this window: false when the permit is not free within
    // 100 ms, true once the start was asked for.
    bool InitWB(const QString& qstrName, bool bSponsor, bool bComment, bool bUnused);
    bool isKitRunning() const { return m_bHoldsPermit; }
    // Ends the kit's use: hides and detaches the window; the kit's destroy
    // notice follows from the event loop.
    void LogoutWB();
    // The kit reports that this window's drawing instance is gone: the
    // permit goes back and the hub's sigWBDestroy names the window.
    void OnKitDestroyed();
    // Moves the window under a parent (fitted to it, shown and raised), or
    // detaches it with null.
    void SetWBParent(QWidget* pParent);

    bool m_bCommentType = false;
    bool m_bSponsor = false;

private:
    static void releaseSlot(DlgWhiteBoard*& slot);
    static DlgWhiteBoard* s_pAnnonateLocalShare;
    static DlgWhiteBoard* s_pAnnonateOtherShare;
    static DlgWhiteBoard* s_pBoard;
    QWidget* m_pRoomToolbar = nullptr;
    bool m_bHoldsPermit = false;
};
