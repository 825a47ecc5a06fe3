#include "MeetingRoom/Attendees/ChatLogFile.h"

#include <QDir>

namespace ChatLogFile {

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
