#pragma once
// Chooses a share source in the room's picker as the user does: the picker
// shown, a tile clicked, then the OK button.

#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "TestWaits.h"
#include "ZelSim.h"

#include <QPushButton>
#include <QTest>

namespace SharePickerDriver {

enum class Kind { Display, Whiteboard, Window };

// The tile of the n-th listed display or window, or the whiteboard's; -1 when
// there is none. Tiles: the displays, the whiteboard, then the windows.
inline int tileOf(const DlgSelectShareSource* picker, Kind kind, int n = 0)
{
    const int board = picker->boardTileIndex();
    const int tiles = int(picker->tiles().size());
    int tile = -1;
    switch (kind) {
    case Kind::Display:
        tile = n < board ? n : -1;
        break;
    case Kind::Whiteboard:
        tile = board;
        break;
    case Kind::Window:
        tile = board + 1 + n;
        break;
    }
    return tile >= 0 && tile < tiles ? tile : -1;
}

// Shows the picker when hidden, clicks the tile and confirms; false when the
// picker has no such tile (nothing is clicked then).
[[nodiscard]] inline bool choose(DlgSelectShareSource* picker, Kind kind, int n = 0)
{
    if (!picker->isVisible())
        picker->show();
    const int tile = tileOf(picker, kind, n);
    if (tile < 0)
        return false;
    QTest::mouseClick(picker->tiles()[size_t(tile)], Qt::LeftButton);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    return true;
}

// As choose, by a source's place among the displays and then the windows
// (the whiteboard after them).
[[nodiscard]] inline bool chooseListed(DlgSelectShareSource* picker, int row)
{
    if (!picker->isVisible())
        picker->show();
    const int displays = picker->boardTileIndex();
    const int windows = int(picker->tiles().size()) - displays - 1;
    if (row < 0 || row > displays + windows)
        return false;
    if (row < displays)
        return choose(picker, Kind::Display, row);
    if (row < displays + windows)
        return choose(picker, Kind::Window, row - displays);
    return choose(picker, Kind::Whiteboard);
}

// Shares the first display and opens the share toolbar's 更多 as the user
// does: the tip clicked, then 更多 on the toolbar shown. The menu; null when
// a step did not come within a hang's limit.
[[nodiscard]] inline DlgShareToolMoreMenu* shareAndOpenMore(DlgSelectShareSource* picker)
{
    if (!choose(picker, Kind::Display) || !ZelSim::settle())
        return nullptr;
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    if (!QTest::qWaitFor([tip] { return tip->isVisible(); }, TestWaits::kHangMs))
        return nullptr;
    QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
    if (!QTest::qWaitFor([bar] { return bar->isVisible(); }, TestWaits::kHangMs))
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(DlgShareToolBar::BtnMore).center());
    DlgShareToolMoreMenu* menu = DlgShareToolMoreMenu::GetInstance();
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, TestWaits::kHangMs) ? menu : nullptr;
}

} // namespace SharePickerDriver
