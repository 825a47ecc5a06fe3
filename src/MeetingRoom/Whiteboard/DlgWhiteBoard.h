#pragma once
// The whiteboard window of the whiteboard kit. Up to three instances: the
// board itself, the annotation layer over the user's own share and the one
// over another attendee's share.

#include <QDialog>

class DlgWhiteBoard : public QDialog {
    Q_OBJECT
public:
    // bCommentType: an annotation layer; bSponsor: over the user's own share.
    DlgWhiteBoard(QWidget* parent, bool bCommentType, bool bSponsor);
    ~DlgWhiteBoard() override;

    // The annotation layers, or null; neither call creates one.
    static DlgWhiteBoard* GetAnnonateInstLocalSharePtr() { return s_pAnnonateLocalShare; }
    static DlgWhiteBoard* GetAnnonateInstOtherSharePtr() { return s_pAnnonateOtherShare; }
    // The board itself, or null.
    static DlgWhiteBoard* GetWBInstPtr() { return s_pBoard; }
    // The annotation layer over another attendee's share is on screen.
    static bool IsAnnonateOtherShareWBVisable() { return s_pAnnonateOtherShare && s_pAnnonateOtherShare->isVisible(); }
    // The room's toolbar while the board covers the room; null gives it back.
    void SetRoomToolbarPtr(QWidget* pToolbar) { m_pRoomToolbar = pToolbar; }
    QWidget* roomToolbar() const { return m_pRoomToolbar; }

    // Creates the one-permit semaphore that lets one kit instance run at a time.
    static void InitWBSem();
    static bool IsWBSemReady() { return s_bSemReady; }
    // Moves the window under a new parent (the video area or the extended
    // screen), keeping it shown as it was.
    void SetWBParent(QWidget* pParent);

    bool m_bCommentType = false;
    bool m_bSponsor = false;

private:
    static DlgWhiteBoard* s_pAnnonateLocalShare;
    static DlgWhiteBoard* s_pAnnonateOtherShare;
    static DlgWhiteBoard* s_pBoard;
    QWidget* m_pRoomToolbar = nullptr;
    static bool s_bSemReady;
};
