/*
 * Lets one process hold a Unix-domain socket and others connect to it. listen() takes a file lock
 * and tries to bind; when the path is taken it probes it with a connection: an answer gives Held,
 * a refusal means a leftover file, which is removed before a second try. release() takes the same
 * lock and compares inodes before it removes the file. The Listener from listen() goes back to
 * release(), which closes its descriptor; a descriptor from connectTo() belongs to the caller.
 */
#include "ChannelSocket.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ChannelSocket {
namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool addressOf(const QByteArray& path, sockaddr_un* at)
{
    *at = sockaddr_un{};
    at->sun_family = AF_UNIX;
    // The path must leave room for the ending zero byte: with Linux's 108-byte sun_path, 107 bytes
    // pass and 108 do not. An empty one would be read as an abstract name, not a file.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(at->sun_path))
        return false;
    std::memcpy(at->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Holds the start lock beside the socket until it goes out of scope.
class StartLock {
public:
    explicit StartLock(const QByteArray& path)
        : m_fd(::open((path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~StartLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);   // lets the lock go
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Bound, owner-only and listening; else -1 and errno.
int bindAndListen(const sockaddr_un& at, const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Nobody connects before listen(): the mode is set in between.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == 0) {
        if (::chmod(path.constData(), 0600) == 0 && ::listen(fd, SOMAXCONN) == 0)
            return fd;
        // unlink() and close() may overwrite errno, which listen() tests for EADDRINUSE and puts
        // in its message.
        const int error = errno;
        ::unlink(path.constData());
        ::close(fd);
        errno = error;
        return -1;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Whether a process listens at the address: a refused connection says no.
// A full queue (EAGAIN) still means someone listens.
bool someoneListens(const sockaddr_un& at, int* error)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        // With no socket to probe with, the path counts as in use, so a live listener's file is
        // not removed.
        return true;
    }
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof(at));
    *error = rc == 0 ? 0 : errno;
    ::close(fd);
    return *error != ECONNREFUSED && *error != ENOENT;
}

} // namespace

Listener listen(const QString& path)
{
    Listener result;
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un at{};
    if (!addressOf(p, &at)) {
        result.why = QStringLiteral("the socket path %1 is too long").arg(path);
        return result;
    }
    // Held until return, so that probing, removing and binding again are one step to other starts;
    // otherwise two could find the same leftover file and one would remove the other's new socket.
    const StartLock lock(p);
    if (!lock.held()) {
        result.why = QStringLiteral("the lock %1.lock cannot be taken (%2)").arg(path, errorText(errno));
        return result;
    }
    int fd = bindAndListen(at, p);
    if (fd < 0 && errno == EADDRINUSE) {
        int error = 0;
        if (someoneListens(at, &error)) {
            result.state = Listener::State::Held;
            return result;
        }
        // Left by an instance that was killed: only a socket file is removed.
        struct stat st{};
        if (::lstat(p.constData(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
            result.why = QStringLiteral("%1 is in the way and is not a socket").arg(path);
            return result;
        }
        ::unlink(p.constData());
        fd = bindAndListen(at, p);
    }
    if (fd < 0) {
        result.why = QStringLiteral("%1 cannot be listened on (%2)").arg(path, errorText(errno));
        return result;
    }
    // The inode lets release() tell this file from a later one at the same path.
    struct stat st{};
    if (::lstat(p.constData(), &st) == 0)
        result.inode = st.st_ino;
    result.state = Listener::State::Listening;
    result.fd = fd;
    return result;
}

void release(const QString& path, const Listener& listener)
{
    if (listener.fd < 0)
        return;
    const QByteArray p = QFile::encodeName(path);
    {
        // Without the lock, another start could replace the file between the inode check and the
        // unlink. If it cannot be taken the file stays, and a later listen() replaces it.
        const StartLock lock(p);
        struct stat st{};
        if (lock.held() && ::lstat(p.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == listener.inode)
            ::unlink(p.constData());
    }
    ::close(listener.fd);
}

int connectTo(const QString& path, int timeoutMs, QString* why)
{
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un at{};
    if (!addressOf(p, &at)) {
        *why = QStringLiteral("the socket path is too long");
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = errorText(errno);
        return -1;
    }
    // 1500 ms becomes 1 s and 500000 us. Set before connect(), since on Linux the send limit also
    // bounds a connect that waits on a full queue; zero in both fields means no limit.
    timeval limit{};
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof(at)) != 0) {
        *why = errorText(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<uid_t> peerUid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    // The zeroed cred would read as root's uid 0, so a failed or short answer must give no uid.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return std::nullopt;
    return cred.uid;
}

} // namespace ChannelSocket
