#pragma once
// Drives the room's side window as the user does: presses a tab, opens its
// menu by the menu icon and presses a menu item.

#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWnd.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndTop.h"

#include <QtTest>

namespace SideWindowDriver {

inline MeetingRoomSideWndTopTabButton* tab(MeetingRoomDialog* room, int type)
{
    MeetingRoomSideWnd* side = room ? room->GetSideWndPtr() : nullptr;
    return side ? side->tabBar()->buttonOfType(type) : nullptr;
}

// The tab's menu, opened by a press on its icon (the tab is selected first).
inline MeetingRoomSideWndTabMenu* openMenu(MeetingRoomSideWndTopTabButton* button)
{
    if (!button || !button->isVisible())
        return nullptr;
    if (button->state() == 0)
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    button->grab();   // the icon gets its place when painted
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->menuIconRect().center());
    MeetingRoomSideWndTabMenu* menu = button->menu();
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, TestWaits::kHangMs))
        return nullptr;
    menu->grab();   // so do the items
    return menu;
}

// Presses the item with the text in the tab's menu.
inline bool pressMenuItem(MeetingRoomSideWndTopTabButton* button, const QString& text)
{
    MeetingRoomSideWndTabMenu* menu = openMenu(button);
    if (!menu)
        return false;
    for (const MeetingRoomSideWndTabMenu::Item& item : menu->items()) {
        if (item.text == text) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item.rect.center());
            return true;
        }
    }
    return false;
}

} // namespace SideWindowDriver
