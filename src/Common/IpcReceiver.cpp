/*
 * Runs a poll loop on its own thread that accepts connections, collects each one's bytes until the
 * peer ends its sending side, and passes the result to the sink. Accepted messages and refusals
 * both go that way, told apart by the refusal text. The list of open connections belongs to the
 * thread while it runs, so it needs no lock. An event fd is the only signal from outside, and the
 * destructor uses it to end the loop.
 */
#include "IpcReceiver.h"

#include "ChannelSocket.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connections of the own user read at once; more wait in the listen queue.
constexpr size_t kMaxOpen = 32;
// A connection that has not ended its message by then is dropped: one that
// sends nothing holds no one else up for long.
constexpr std::chrono::milliseconds kReadLimit{1000};

} // namespace

IpcReceiver::IpcReceiver(int fd, qint64 maxBytes, Sink sink)
    : m_fd(fd)
    , m_maxBytes(maxBytes)
    , m_sink(std::move(sink))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Taken until none waits, without blocking the loop.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    if (m_wake < 0)
        qWarning("[APP]channel: no event fd, requests are not received");
    else
        m_thread = std::thread([this] { run(); });
}

// The order matters: the thread is joined before the connections it works on and the event fd it
// polls are closed. m_fd is left open for its owner.
IpcReceiver::~IpcReceiver()
{
    if (m_thread.joinable()) {
        const quint64 one = 1;
        if (::write(m_wake, &one, sizeof(one)) < 0)
            qWarning("[APP]channel: cannot wake the receiver");
        m_thread.join();
    }
    for (const Connection& c : m_open)
        ::close(c.fd);
    if (m_wake >= 0)
        ::close(m_wake);
}

IpcReceiver::Read IpcReceiver::readSome(int fd, QByteArray& buffer, qint64 maxBytes)
{
    char chunk[4096];
    for (;;) {
        // One byte beyond the limit may be read, to tell a full message from one too long. With
        // maxBytes 10, ten bytes and then the end give Ended, while an eleventh byte leaves no
        // room and gives TooLarge.
        const qint64 room = maxBytes + 1 - buffer.size();
        if (room <= 0)
            return Read::TooLarge;
        const ssize_t got = ::recv(fd, chunk, size_t(std::min<qint64>(room, qint64(sizeof(chunk)))), MSG_DONTWAIT);
        if (got > 0) {
            buffer.append(chunk, int(got));
            continue;
        }
        if (got == 0)
            return Read::Ended;
        if (errno == EINTR)
            continue;
        // EAGAIN only means that nothing more waits now; the bytes so far stay in the buffer for
        // the next call.
        return errno == EAGAIN || errno == EWOULDBLOCK ? Read::More : Read::Failed;
    }
}

void IpcReceiver::run()
{
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        // Slot 0 is the wake fd, slot 1 the listener, and slot i + 2 belongs to m_open[i]; the
        // serving loop below relies on this layout.
        fds.push_back({m_wake, POLLIN, 0});
        // While full, new connections wait in the queue.
        fds.push_back({m_fd, short(m_open.size() < kMaxOpen ? POLLIN : 0), 0});
        auto next = std::chrono::steady_clock::time_point::max();
        for (const Connection& c : m_open) {
            fds.push_back({c.fd, POLLIN, 0});
            next = std::min(next, c.deadline);
        }
        int timeout = -1;
        if (!m_open.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
            // The cast cuts fractions off, so 0.4 ms left would become a timeout of 0 and the loop
            // would spin until the deadline. Adding one makes poll wake just after it instead.
            timeout = int(std::max<qint64>(0, left.count()) + 1);
        }
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0) {
            if (errno == EINTR)
                continue;
            qWarning("[APP]channel: poll failed, errno %d", errno);
            return;
        }
        if (fds[0].revents)
            return;
        const auto now = std::chrono::steady_clock::now();
        // Served in place; those done with are taken out afterwards.
        for (size_t i = 0; i < m_open.size(); ++i) {
            Connection& c = m_open[i];
            if (fds[i + 2].revents) {
                if (serve(c))
                    c.fd = -1;
            } else if (now >= c.deadline) {
                refuse(c.fd, c.bytes.size(), QStringLiteral("no whole message within %1 ms").arg(kReadLimit.count()));
                c.fd = -1;
            }
        }
        // Erasing inside the loop would shift m_open against fds. Accepting comes after this, so
        // that freed places can be filled at once and new connections, which have no slot in fds
        // yet, are not looked up there.
        m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [](const Connection& c) { return c.fd < 0; }),
                     m_open.end());
        if (fds[1].revents & POLLIN)
            acceptWaiting();
    }
}

void IpcReceiver::acceptWaiting()
{
    while (m_open.size() < kMaxOpen) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // An aborted connection concerns only itself; the next in the queue may be fine.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;   // nothing waits (or an error the next poll tells)
        }
        // The user first: another user's connection is closed unread.
        const std::optional<uid_t> uid = ChannelSocket::peerUid(fd);
        if (!uid || *uid != ::geteuid()) {
            refuse(fd, 0,
                   uid ? QStringLiteral("its peer is of another user (uid %1)").arg(*uid)
                       : QStringLiteral("its peer's user cannot be told"));
            continue;
        }
        Connection c;
        c.fd = fd;
        c.deadline = std::chrono::steady_clock::now() + kReadLimit;
        // Tried at once, since a short message has often arrived whole already; only an unfinished
        // one takes a place in m_open.
        if (!serve(c))
            m_open.push_back(std::move(c));
    }
}

bool IpcReceiver::serve(Connection& c)
{
    switch (readSome(c.fd, c.bytes, m_maxBytes)) {
    case Read::More:
        return false;
    case Read::TooLarge:
        refuse(c.fd, c.bytes.size(), QStringLiteral("too large"));
        return true;
    case Read::Failed:
        refuse(c.fd, c.bytes.size(), QStringLiteral("broken off"));
        return true;
    case Read::Ended:
        break;
    }
    // A start asking whether anybody listens: nothing to take or answer.
    if (c.bytes.isEmpty()) {
        ::close(c.fd);
        return true;
    }
    Message m;
    // Taken before the move, which gives the bytes away.
    m.size = c.bytes.size();
    m.bytes = std::move(c.bytes);
    m_sink(std::move(m));
    // Taken whole: the sender may end now.
    const char taken = 1;
    // Sent only after the sink has returned. MSG_NOSIGNAL keeps a sender that has already gone
    // from raising SIGPIPE, which would end the program by default.
    if (::send(c.fd, &taken, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1)
        qWarning("[APP]channel: the sender did not wait for the answer");
    ::close(c.fd);
    return true;
}

// Closes the connection without the answering byte, then reports the reason and the size but none
// of the bytes read.
void IpcReceiver::refuse(int fd, qint64 size, const QString& why)
{
    ::close(fd);
    Message m;
    m.size = size;
    m.refusal = why;
    m_sink(std::move(m));
}
