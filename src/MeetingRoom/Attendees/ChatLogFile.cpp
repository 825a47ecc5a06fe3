/*
 * Turns a chat message into escaped, indented lines and writes a list of lines as one file. write
 * adds only the line feeds, so its lines must come already escaped and free of breaks, as
 * messageLines returns them.
 */
#include "MeetingRoom/Attendees/ChatLogFile.h"

#include "Common/LogEscape.h"

#include <QDir>
#include <QRegularExpression>

namespace ChatLogFile {

namespace {
const QString kIndent = QStringLiteral("  ");

// Every break a text viewer may start a new line at.
const QRegularExpression& lineBreaks()
{
    // CR LF stands first so that it counts as one break: "a\r\nb" splits into two lines, not
    // three.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    return breaks;
}
} // namespace

QStringList messageLines(const QString& heading, const QString& text)
{
    QString oneLine = heading;
    oneLine.replace(lineBreaks(), QStringLiteral(" "));
    QStringList lines{LogEscape::escaped(oneLine)};
    // An empty text still yields one line, holding just the indent.
    for (const QString& line : text.split(lineBreaks()))
        lines += kIndent + LogEscape::escaped(line);
    return lines;
}

OwnFile::SaveResult write(const QString& folder, const QString& fileName, const QStringList& lines)
{
    if (!QDir().mkpath(folder)) {
        OwnFile::SaveResult result;
        result.why = QStringLiteral("cannot create the folder");
        return result;
    }
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return OwnFile::saveWhole(QDir(folder).filePath(fileName), bytes);
}

} // namespace ChatLogFile
