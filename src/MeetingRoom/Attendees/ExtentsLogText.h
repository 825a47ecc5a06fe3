#pragma once
// The attendee list's two extents log lines, written as QDebug writes them
// (QRect(x,y wxh), Class(0x..., name="...")) without QDebug's stream per
// item: the list recomputes its extents after every sort and search, several
// times for one join, and streaming the rectangle and the widget cost more
// than all the rest of that work. The list hands them to the log whole
// (ZEL_INFO_TEXT).

#include <QString>

class QRect;
class QWidget;

namespace ExtentsLogText {

// "[APP]slotUpdateAttendeeWidget iAttendeeNum: <n> ,rect: <rect>"
QString countLine(int iNum, const QRect& rect);
// "[APP]slotUpdateAttendeeWidget, m_iScrollbarH: <h> ,m_iAllItemHeight: <h>
//  ,m_bForWhiteBoard: <bool> ,this: <widget>"
QString extentsLine(int iScrollbarH, int iAllItemHeight, bool bForWhiteBoard, const QWidget* widget);

} // namespace ExtentsLogText
