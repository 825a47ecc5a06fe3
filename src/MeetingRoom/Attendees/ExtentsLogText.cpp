#include "MeetingRoom/Attendees/ExtentsLogText.h"

#include <QDebug>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

bool plainAscii(const QString& text)
{
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u < 0x20 || u > 0x7e || u == '"' || u == '\\')
            return false;
    }
    return true;
}

// Formatted once into a buffer: the numbers alone, one by one into the
// QString, cost as much as the rest of the line's way to the log.
template <typename... Args> QString printed(const char* format, Args... args)
{
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return QString::fromLatin1(buffer, std::clamp(n, 0, int(sizeof buffer) - 1));
}

void appendWidget(QString& line, const QWidget* widget)
{
    if (!widget) {
        line += QLatin1String("QWidget(0x0)");
        return;
    }
    line += printed("%s(0x%llx", widget->metaObject()->className(),
                    static_cast<unsigned long long>(reinterpret_cast<quintptr>(widget)));
    const QString name = widget->objectName();
    if (!name.isEmpty()) {
        line += QLatin1String(", name=");
        if (plainAscii(name)) {
            line += QLatin1Char('"');
            line += name;
            line += QLatin1Char('"');
        } else {
            // Escapes as QDebug writes them: rare enough to let it do so.
            QString quoted;
            QDebug(&quoted).nospace() << name;
            line += quoted;
        }
    }
    line += QLatin1Char(')');
}

} // namespace

namespace ExtentsLogText {

QString countLine(int iNum, const QRect& rect)
{
    return printed("[APP]slotUpdateAttendeeWidget iAttendeeNum: %d ,rect: QRect(%d,%d %dx%d)", iNum, rect.x(), rect.y(),
                   rect.width(), rect.height());
}

QString extentsLine(int iScrollbarH, int iAllItemHeight, bool bForWhiteBoard, const QWidget* widget)
{
    QString line = printed("[APP]slotUpdateAttendeeWidget, m_iScrollbarH: %d ,m_iAllItemHeight: %d ,m_bForWhiteBoard: "
                           "%s ,this: ",
                           iScrollbarH, iAllItemHeight, bForWhiteBoard ? "true" : "false");
    appendWidget(line, widget);
    return line;
}

} // namespace ExtentsLogText
