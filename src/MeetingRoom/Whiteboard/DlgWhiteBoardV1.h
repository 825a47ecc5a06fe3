#pragma once
// The window of the first whiteboard kit generation: one board, no
// annotation layers, no permit to take.

#include <QDialog>

class DlgWhiteBoardV1 : public QDialog {
    Q_OBJECT
public:
    // Created on first call; GetWBInstPtr does not create it.
    static DlgWhiteBoardV1* GetInstance();
    static DlgWhiteBoardV1* GetWBInstPtr() { return s_pInst; }
    // Destroys the window (nothing when there is none).
    static void Release();
    ~DlgWhiteBoardV1() override;

    // Starts the kit in the window; always true.
    bool InitWB(const QString& qstrName, bool bSponsor, bool bUnused);
    bool isKitRunning() const { return m_bRunning; }
    // Ends the kit's use: hides and detaches the window.
    void LogoutWB();
    void SetRoomToolbarPtr(QWidget* pToolbar) { m_pRoomToolbar = pToolbar; }
    QWidget* roomToolbar() const { return m_pRoomToolbar; }

private:
    DlgWhiteBoardV1();
    static DlgWhiteBoardV1* s_pInst;
    QWidget* m_pRoomToolbar = nullptr;
    bool m_bRunning = false;
};
