#pragma once
// The painted attendee list as a user meets it: a paint brings what it shows
// up to date, the rows are found by attendee or contact, and a press lands in
// the middle of a button where it was painted.

#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/AttendeeRowRules.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"

#include "TestWaits.h"

#include <QTest>

#include <string>

namespace AttendeeListProbe {

using Row = AttendeeMyWidget::PaintedRow;
using Button = AttendeeMyWidget::PaintedButton;
using Contact = AttendeeMyWidget::PaintedContact;

// Paints the list now, as the screen would.
inline void paint(AttendeeMyWidget* list)
{
    list->grab();
}

// The attendee's painted row after a fresh paint; null when it is not in view.
inline const Row* rowOf(AttendeeMyWidget* list, const std::string& userId)
{
    paint(list);
    for (const Row& row : list->paintedRows())
        if (row.userId == userId)
            return &row;
    return nullptr;
}

// The button of the type drawn on the row; null when it is not drawn.
inline const Button* buttonOf(const Row* row, int type)
{
    if (!row)
        return nullptr;
    for (const Button& button : row->buttons)
        if (button.type == type)
            return &button;
    return nullptr;
}

// Presses the middle of the attendee's button; false when it is not drawn.
inline bool press(AttendeeMyWidget* list, const std::string& userId, int type)
{
    const Button* button = buttonOf(rowOf(list, userId), type);
    if (!button)
        return false;
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, button->rect.center());
    return true;
}

inline const Contact* contactOf(AttendeeMyWidget* list, const QString& openId)
{
    paint(list);
    for (const Contact& contact : list->paintedContacts())
        if (contact.openId == openId)
            return &contact;
    return nullptr;
}

// The room's list of all attendees, its panel opened from the toolbar as the
// user opens it; null when the panel does not open.
inline AttendeeMyWidget* openRoomList(MeetingRoomDialog* room)
{
    AttendeeWidget* panel = room->GetAttendeeWidgetPtr();
    if (!panel->isVisible())
        QTest::mouseClick(room->GetToolbarWidget()->button(QStringLiteral("toolButtonAttendee")), Qt::LeftButton);
    if (!QTest::qWaitFor([panel] { return panel->isVisible() && panel->attendeeList()->height() > 0; },
                         TestWaits::kHangMs))
        return nullptr;
    return panel->attendeeList();
}

// Waits until the attendee's row is painted in the list (the room's refresh
// has the order rebuilt on the hub's worker).
[[nodiscard]] inline bool waitForRow(AttendeeMyWidget* list, const std::string& userId)
{
    return list && QTest::qWaitFor([&] { return rowOf(list, userId) != nullptr; }, TestWaits::kHangMs);
}

} // namespace AttendeeListProbe
