/*
 * Shapes subtitle strings without keeping state: names are shortened, text is wrapped by measured
 * pixel widths, the last lines are cut out, and the result is put into an HTML table. The wrappers
 * and getLastNLines() share '\n' as line break, which row() finally turns into markup.
 */
#include "MeetingRoom/Subtitles/SubtitleText.h"

#include <QStringList>

namespace SubtitleText {

QString TruncateWithMiddleEllipsis(const QString& name, int limit)
{
    // With limit 8, a 12-character "abcdefghijkl" becomes "abcd...l"; a limit below 2 leaves the
    // name uncut.
    if (limit < 2 || name.size() <= limit)
        return name;
    return name.left(limit / 2) + QStringLiteral("...") + name.right(1);
}

QString wrapText(const QString& text, int width, const QFontMetrics& fm)
{
    static const QString kNeverFirst = QStringLiteral("、。：？");
    QString result;
    QString line;
    int lineWidth = 0;
    for (const QChar c : text) {
        const int advance = fm.horizontalAdvance(c);
        if (!kNeverFirst.contains(c) && !line.isEmpty() && lineWidth + advance > width) {
            result += line + QLatin1Char('\n');
            line.clear();
            lineWidth = 0;
        }
        line += c;
        lineWidth += advance;
    }
    return result + line;
}

QString wrapTextEN(const QString& text, int width, const QFontMetrics& fm)
{
    const int space = fm.horizontalAdvance(QLatin1Char(' '));
    QString result;
    QString line;
    int lineWidth = 0;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const int advance = fm.horizontalAdvance(word);
        // lineWidth already includes the space after each word: at width 100, words of 40 and
        // spaces of 5 give 45 + 40 = 85, which fits, then 90 + 40 = 130, which breaks.
        if (!line.isEmpty() && lineWidth + advance > width) {
            line.chop(1);   // the space after the line's last word
            result += line + QLatin1Char('\n');
            line.clear();
            lineWidth = 0;
        }
        line += word + QLatin1Char(' ');
        lineWidth += advance + space;
    }
    return (result + line).trimmed();
}

QString getLastNLines(const QString& text, int n)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (n <= 0)
        return QString();
    if (lines.size() < n)
        return text.trimmed();
    return lines.mid(lines.size() - n).join(QLatin1Char('\n')).trimmed();
}

namespace {

QString cellStyle(int fontPx)
{
    return QStringLiteral("white-space: pre; font-size: %1px;").arg(fontPx);
}

QString row(const QString& name, const QString& text, const char* textColour, int fontPx)
{
    const QString style = cellStyle(fontPx);
    // Escaping comes first; the other way round, the inserted <br> would be escaped too and show
    // as text.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // One arg() call fills all the places in a single pass, so a "%4" inside a name is not taken
    // for a placeholder.
    return QStringLiteral("<tr><td style=\"%1 color: #3994FF;\">%2</td><td style=\"%1 color: %3;\">%4</td></tr>")
        .arg(style, name.toHtmlEscaped(), QLatin1String(textColour), escaped);
}

} // namespace

QString lineMarkup(const QString& name, const QString& primary, const QString* secondary, int fontPx)
{
    QString markup = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    markup += row(name, primary, "#FFFFFF", fontPx);
    // Only a null pointer leaves the row out; an empty string still adds one.
    if (secondary)
        markup += row(name, *secondary, "#FFBE32", fontPx);
    return markup + QStringLiteral("</table>");
}

} // namespace SubtitleText
