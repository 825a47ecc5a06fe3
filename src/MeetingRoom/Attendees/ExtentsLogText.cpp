/*
 * Builds each log line from a fixed stack buffer that takes words and numbers as bytes and becomes
 * a QString once. The widget part has no fixed length, so it is appended to the QString
 * afterwards. A piece that does not fit the buffer is left out whole, so a line can come out
 * shorter but the buffer is not overrun.
 */
#include "MeetingRoom/Attendees/ExtentsLogText.h"

#include "Common/NumberDigits.h"

#include <QDebug>
#include <QRect>
#include <QWidget>

#include <cstring>

namespace {

// Quotes and backslashes fail as well, since QDebug would escape them; a text that passes can be
// put between quotes unchanged.
bool plainAscii(const QString& text)
{
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u < 0x20 || u > 0x7e || u == '"' || u == '\\')
            return false;
    }
    return true;
}

// A line's fixed words and numbers, written into a buffer of its own and
// turned into text once: formatting them one by one into the QString, or
// through printf, cost as much as the rest of the line's way to the log.
class LatinText {
public:
    // N counts the literal's closing zero, so N - 1 bytes are copied. The assertion checks one
    // literal alone; put checks the sum at run time.
    template <int N> LatinText& operator<<(const char (&words)[N])
    {
        static_assert(N - 1 <= kRoom - NumberDigits::kMaxDecimal, "the words fill the buffer");
        return put(words, N - 1);
    }
    LatinText& operator<<(int n)
    {
        // Room is asked for the longest possible number, not for this one, because the digits are
        // written before their count is known.
        if (m_size + NumberDigits::kMaxDecimal <= kRoom)
            m_size = int(NumberDigits::decimal(m_text + m_size, n) - m_text);
        return *this;
    }
    LatinText& hex(quint64 n)
    {
        if (m_size + NumberDigits::kMaxHex <= kRoom)
            m_size = int(NumberDigits::hex(m_text + m_size, n) - m_text);
        return *this;
    }
    // A view into m_text, valid only while this object lives; callers copy it into a QString
    // within the same expression or scope.
    QLatin1String text() const { return QLatin1String(m_text, m_size); }

private:
    // The longest extents line needs 99 bytes of words and two numbers of up to 11 characters, 121
    // in all; the count line needs at most 62 + 55 = 117.
    static constexpr int kRoom = 160;

    LatinText& put(const char* words, int size)
    {
        if (m_size + size <= kRoom) {
            std::memcpy(m_text + m_size, words, size_t(size));
            m_size += size;
        }
        return *this;
    }

    char m_text[kRoom];
    int m_size = 0;
};

// A null widget is written as QDebug writes it, so callers need no check.
void appendWidget(QString& line, const QWidget* widget)
{
    if (!widget) {
        line += QLatin1String("QWidget(0x0)");
        return;
    }
    line += QLatin1String(widget->metaObject()->className());
    line += (LatinText() << "(0x").hex(quintptr(widget)).text();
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
    LatinText text;
    text << "[APP]slotUpdateAttendeeWidget iAttendeeNum: " << iNum << " ,rect: QRect(" << rect.x() << "," << rect.y()
         << " " << rect.width() << "x" << rect.height() << ")";
    return text.text();
}

QString extentsLine(int iScrollbarH, int iAllItemHeight, bool bForWhiteBoard, const QWidget* widget)
{
    LatinText text;
    text << "[APP]slotUpdateAttendeeWidget, m_iScrollbarH: " << iScrollbarH << " ,m_iAllItemHeight: " << iAllItemHeight
         << " ,m_bForWhiteBoard: ";
    if (bForWhiteBoard)
        text << "true ,this: ";
    else
        text << "false ,this: ";
    QString line;
    // The extra 64 characters are for the widget part; a longer class or object name only costs a
    // reallocation.
    line.reserve(text.text().size() + 64);
    line += text.text();
    appendWidget(line, widget);
    return line;
}

} // namespace ExtentsLogText
