#include "IpcReceiver.h"

#include "UdpPeerOwner.h"

#include <QHostAddress>

#include <cerrno>

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

IpcReceiver::IpcReceiver(int fd, quint16 channelPort, qint64 maxBytes, Sink sink)
    : m_fd(fd)
    , m_channelPort(channelPort)
    , m_maxBytes(maxBytes)
    , m_sink(std::move(sink))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wake < 0)
        qWarning("[APP]channel: no event fd, datagrams are not received");
    else
        m_thread = std::thread([this] { run(); });
}

IpcReceiver::~IpcReceiver()
{
    if (m_thread.joinable()) {
        const quint64 one = 1;
        if (::write(m_wake, &one, sizeof(one)) < 0)
            qWarning("[APP]channel: cannot wake the receiver");
        m_thread.join();
    }
    if (m_wake >= 0)
        ::close(m_wake);
}

void IpcReceiver::run()
{
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            qWarning("[APP]channel: poll failed, errno %d", errno);
            return;
        }
        if (fds[1].revents)
            return;
        if ((fds[0].revents & POLLIN) && !takeWaiting())
            return;
    }
}

bool IpcReceiver::takeWaiting()
{
    for (;;) {
        pollfd stop{m_wake, POLLIN, 0};
        if (::poll(&stop, 1, 0) > 0)
            return false;
        sockaddr_storage from{};
        socklen_t fromLen = sizeof(from);
        char first = 0;
        // Peeked: the sender is looked up while its datagram is still queued.
        const ssize_t size = ::recvfrom(m_fd, &first, 1, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            return true;   // nothing waits (or an error the next poll tells)
        }
        const QHostAddress address(reinterpret_cast<const sockaddr*>(&from));
        quint16 port = 0;
        if (from.ss_family == AF_INET)
            port = ntohs(reinterpret_cast<const sockaddr_in*>(&from)->sin_port);
        Datagram d;
        d.size = size;
        d.fromPort = port;
        d.refusal = UdpPeerOwner::senderRefusal(address, port, m_channelPort);
        // A refused datagram is taken unread.
        d.bytes.resize(d.refusal.isEmpty() ? int(qBound<qint64>(1, size, m_maxBytes + 1)) : 1);
        const ssize_t got = ::recv(m_fd, d.bytes.data(), size_t(d.bytes.size()), MSG_DONTWAIT);
        if (got < 0)
            continue;
        d.bytes.truncate(d.refusal.isEmpty() ? int(got) : 0);
        m_sink(std::move(d));
    }
}
