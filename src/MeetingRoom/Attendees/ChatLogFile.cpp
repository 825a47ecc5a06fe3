#include "MeetingRoom/Attendees/ChatLogFile.h"

#include <QDir>
#include <QSaveFile>

namespace ChatLogFile {

bool write(const QString& folder, const QString& fileName, const QStringList& lines, QString* why)
{
    if (!QDir().mkpath(folder)) {
        if (why)
            *why = QStringLiteral("cannot create the folder");
        return false;
    }
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    for (const QString& line : lines) {
        QByteArray bytes = line.toUtf8();
        bytes += '\n';
        if (file.write(bytes) != bytes.size()) {
            if (why)
                *why = file.errorString();
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace ChatLogFile
