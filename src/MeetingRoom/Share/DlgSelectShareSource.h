#pragma once
// The share-source picker: the screens and windows the media library offers
// and the whiteboard. Sharing asks the signalling for permission; the room
// starts the picked source once it is granted and the picker confirms it.

#include "ZelRTCHelper.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QMouseEvent;
class QPushButton;

// A window the user chose to share.
struct ShareWinInfo {
    quintptr winId = 0;   // native window
    QString qstrTitle;
};

class DlgSelectShareSource : public QDialog {
    Q_OBJECT
public:
    // Share types as confirmed: 1 screen, 2 window, 3 whiteboard.
    enum { TypeScreen = 1, TypeWindow = 2, TypeBoard = 3 };
    explicit DlgSelectShareSource(QWidget* parent = nullptr);
    // Asks the media library for the screens and windows again.
    void RefreshSources();
    int sourceCount() const;
    // Picks the row (screens first, then windows, the whiteboard last); false
    // for a row that does not exist.
    bool selectSource(int iRow);
    // The chosen screen (its first field the display id), or null.
    const ZelShareSource* GetShareScreenInfoPtr() const;
    // The chosen window entry, or null when no window is chosen.
    const ShareWinInfo* GetShareWinInfoPtr() const { return m_bHasWindow ? &m_stWinInfo : nullptr; }
    void SetShareWinInfo(const ShareWinInfo& info) { m_stWinInfo = info; m_bHasWindow = true; }
    int chosenType() const { return m_iChosenType; }
    // The current rectangle of the window at that position of the window
    // list; the null rectangle for any other position.
    QRect getAppWndRect(int iIndex) const;
    QPushButton* shareButton() const { return m_pShare; }
    // Confirms the chosen source through the hub's sigShareSelectConfirm:
    // 1 with the display index, 2 with the window index, 3 and 7 with 0.
    void TestShareType();
    // Dragging the frameless picker: the room hands it every press and move
    // the picker receives. A press brings it up and marks where the drag
    // starts; a move with the left button alone held moves it along.
    void testMove(QMouseEvent* event);

public slots:
    // The share button: asks the signalling for permission for the pick.
    void onShareClicked();

private:
    QListWidget* m_pList = nullptr;
    QPushButton* m_pShare = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::vector<ZelShareSource> m_vecScreens;
    std::vector<ZelShareSource> m_vecWindows;
    ZelShareSource m_stScreen;
    bool m_bHasScreen = false;
    ShareWinInfo m_stWinInfo;
    bool m_bHasWindow = false;
    int m_iChosenType = 0;
    int m_iChosenIndex = 0;
    QPoint m_ptDrag;   // global pointer position of the last press or drag step
};
