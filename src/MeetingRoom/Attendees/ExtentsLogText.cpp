#include "MeetingRoom/Attendees/ExtentsLogText.h"

#include <QDebug>
#include <QRect>
#include <QWidget>

namespace {

void appendRect(QString& line, const QRect& rect)
{
    line += QLatin1String("QRect(");
    line += QString::number(rect.x());
    line += QLatin1Char(',');
    line += QString::number(rect.y());
    line += QLatin1Char(' ');
    line += QString::number(rect.width());
    line += QLatin1Char('x');
    line += QString::number(rect.height());
    line += QLatin1Char(')');
}

bool plainAscii(const QString& text)
{
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u < 0x20 || u > 0x7e || u == '"' || u == '\\')
            return false;
    }
    return true;
}

void appendWidget(QString& line, const QWidget* widget)
{
    if (!widget) {
        line += QLatin1String("QWidget(0x0)");
        return;
    }
    line += QLatin1String(widget->metaObject()->className());
    line += QLatin1String("(0x");
    line += QString::number(reinterpret_cast<quintptr>(widget), 16);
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
    QString line = QStringLiteral("[APP]slotUpdateAttendeeWidget iAttendeeNum: ");
    line += QString::number(iNum);
    line += QLatin1String(" ,rect: ");
    appendRect(line, rect);
    return line;
}

QString extentsLine(int iScrollbarH, int iAllItemHeight, bool bForWhiteBoard, const QWidget* widget)
{
    QString line = QStringLiteral("[APP]slotUpdateAttendeeWidget, m_iScrollbarH: ");
    line += QString::number(iScrollbarH);
    line += QLatin1String(" ,m_iAllItemHeight: ");
    line += QString::number(iAllItemHeight);
    line += QLatin1String(" ,m_bForWhiteBoard: ");
    line += bForWhiteBoard ? QLatin1String("true") : QLatin1String("false");
    line += QLatin1String(" ,this: ");
    appendWidget(line, widget);
    return line;
}

} // namespace ExtentsLogText
