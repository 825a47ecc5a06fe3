#include "Common/OwnFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnFile {

bool openForWriting(QFile& file, const QString& path, bool append, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (append ? O_APPEND : 0);
    const int fd = ::open(name.constData(), flags, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int error = errno;
        if (why)
            *why = error == ELOOP ? QStringLiteral("it is a link") : QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    struct stat st;
    QString refused;
    if (::fstat(fd, &st) != 0)
        refused = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        refused = QStringLiteral("it is not a plain file");
    else if (st.st_uid != ::geteuid())
        refused = QStringLiteral("it belongs to another user");
    else if ((!append && ::ftruncate(fd, 0) != 0) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK & ~O_CREAT) != 0)
        refused = QString::fromLocal8Bit(std::strerror(errno));
    if (!refused.isEmpty()) {
        ::close(fd);
        if (why)
            *why = refused;
        return false;
    }
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered | (append ? QIODevice::Append : QIODevice::OpenMode());
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace OwnFile
