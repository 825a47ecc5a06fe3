/*
 * Decides whether a UDP datagram on the single-instance channel came from a socket of this user.
 * senderRefusal checks the address and port, has findSender look the sending socket up, then tests
 * what came back against the exact endpoints and uid. findSender prefers a sock_diag query and
 * falls back to the text of /proc/net/udp, which parseTable turns into Socket entries for the
 * *InTable functions. openSenderSocket makes the kind of socket that passes this check. The two
 * replaceable sources are shared state under one mutex.
 */
#include "UdpPeerOwner.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#endif

namespace UdpPeerOwner {
namespace {

// Held in host byte order: QHostAddress takes it as it is, the socket and netlink structures need
// htonl first.
constexpr quint32 kLoopback = 0x7F000001;

// Guards both functions below. Readers copy the function under the lock and call it after
// unlocking, so a slow or re-entrant source cannot block or deadlock the setters.
QMutex s_mutex;
OwnerLookup s_lookup;
TableSource s_senderTable;

// The kernel prints each 32-bit word of an address in host byte order.
bool parseAddress(const QByteArray& hex, QHostAddress* out)
{
    bool ok = false;
    if (hex.size() == 8) {
        const quint32 word = hex.toUInt(&ok, 16);
        if (!ok)
            return false;
        uchar bytes[4];
        std::memcpy(bytes, &word, 4);
        *out = QHostAddress(qFromBigEndian<quint32>(bytes));
        return true;
    }
    if (hex.size() == 32) {
        // Four words of eight digits each. The copy restores network order, which is how
        // Q_IPV6ADDR stores its bytes, so no swap follows.
        Q_IPV6ADDR addr;
        for (int i = 0; i < 4; ++i) {
            const quint32 word = hex.mid(i * 8, 8).toUInt(&ok, 16);
            if (!ok)
                return false;
            std::memcpy(addr.c + 4 * i, &word, 4);
        }
        *out = QHostAddress(addr);
        return true;
    }
    return false;
}

bool parseEndpoint(const QByteArray& field, QHostAddress* address, quint16* port)
{
    // A port is printed as a plain hex number, so unlike the address it needs no reordering:
    // "0035" is 53. At most four digits are let through, so the narrowing to quint16 loses
    // nothing. The port may already be written when false is returned.
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 2 || parts[1].size() > 4)
        return false;
    bool ok = false;
    *port = quint16(parts[1].toUInt(&ok, 16));
    return ok && parseAddress(parts[0], address);
}

// "sl local rem st tx:rx tr:when retrnsmt uid timeout inode ..."
QList<Socket> parseTable(const QByteArray& table)
{
    QList<Socket> entries;
    for (const QByteArray& raw : table.split('\n')) {
        // The columns are padded with blanks, so they are collapsed before splitting. The heading
        // row drops out because its first field, unlike a row number such as "12:", has no colon
        // at the end.
        const QList<QByteArray> f = raw.simplified().split(' ');
        if (f.size() < 8 || !f[0].endsWith(':'))
            continue;
        const QList<QByteArray> queues = f[4].split(':');
        if (queues.size() != 2)
            continue;
        Socket e;
        bool okRx = false, okUid = false;
        // The queue field is tx:rx in hex, while the uid is decimal. A row with any unreadable
        // field is skipped whole rather than kept half filled.
        e.rxQueue = queues[1].toLongLong(&okRx, 16);
        e.uid = f[7].toUInt(&okUid, 10);
        if (!okRx || !okUid || !parseEndpoint(f[1], &e.local, &e.localPort)
            || !parseEndpoint(f[2], &e.remote, &e.remotePort))
            continue;
        if (f.size() > 9)
            e.inode = f[9].toULongLong();
        entries << e;
    }
    return entries;
}

bool isIPv4(const QHostAddress& a, quint32 v4)
{
    return a.protocol() == QAbstractSocket::IPv4Protocol && a.toIPv4Address() == v4;
}

bool isLoopback(const QHostAddress& a)
{
    bool mapped = false;
    const quint32 v4 = a.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(v4).isLoopback();
    return a.isLoopback();
}

bool isWildcard(const QHostAddress& a)
{
    return a == QHostAddress(QHostAddress::AnyIPv4) || a == QHostAddress(QHostAddress::AnyIPv6);
}

QByteArray readTable(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// NotFound is an answer, CannotAsk the lack of one: only the latter lets findSender go on to the
// table.
enum class Asked { Found, NotFound, CannotAsk };

#ifdef Q_OS_LINUX
// One sock_diag query: the IPv4 UDP socket the kernel would hand a datagram
// that came from remote:remotePort to local:localPort.
Asked askKernel(quint32 local, quint16 localPort, quint32 remote, quint16 remotePort, Socket* out)
{
    const int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0)
        return Asked::CannotAsk;
    // Bounds the wait to one second; with no reply recv fails and the result is CannotAsk.
    const timeval wait{1, 0};
    ::setsockopt(nl, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } req{};
    req.header.nlmsg_len = sizeof(req);
    req.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // No dump flag: the kernel looks up one socket instead of listing them all.
    req.header.nlmsg_flags = NLM_F_REQUEST;
    req.request.sdiag_family = AF_INET;
    req.request.sdiag_protocol = IPPROTO_UDP;
    req.request.idiag_states = ~0u;
    // The kernel looks the socket up as the receiver of a datagram: the
    // "source" of the query is the socket's remote end, the "destination"
    // its own.
    req.request.id.idiag_src[0] = htonl(remote);
    req.request.id.idiag_sport = htons(remotePort);
    req.request.id.idiag_dst[0] = htonl(local);
    req.request.id.idiag_dport = htons(localPort);
    req.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    req.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(nl, &req, sizeof(req), 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) < 0) {
        ::close(nl);
        return Asked::CannotAsk;
    }
    alignas(nlmsghdr) char answer[4096];
    const ssize_t got = ::recv(nl, answer, sizeof(answer), 0);
    ::close(nl);
    const auto* h = reinterpret_cast<const nlmsghdr*>(answer);
    if (got < ssize_t(sizeof(nlmsghdr)) || !NLMSG_OK(h, size_t(got)))
        return Asked::CannotAsk;
    if (h->nlmsg_type == NLMSG_ERROR) {
        const auto* e = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
        // ENOENT means the lookup ran and matched nothing. Any other error says nothing about the
        // socket, so it must not pass for NotFound.
        const bool none = h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr)) && e->error == -ENOENT;
        return none ? Asked::NotFound : Asked::CannotAsk;
    }
    if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return Asked::CannotAsk;
    const auto* m = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
    *out = Socket{};
    // In the answer the source is the socket's own end, the reverse of the query. For another
    // family both addresses stay null, which senderRefusal then rejects as not 127.0.0.1.
    if (m->idiag_family == AF_INET) {
        out->local = QHostAddress(ntohl(m->id.idiag_src[0]));
        out->remote = QHostAddress(ntohl(m->id.idiag_dst[0]));
    }
    out->localPort = ntohs(m->id.idiag_sport);
    out->remotePort = ntohs(m->id.idiag_dport);
    out->rxQueue = m->idiag_rqueue;
    out->uid = m->idiag_uid;
    out->inode = m->idiag_inode;
    return Asked::Found;
}

// A kernel without UDP sock_diag answers "none" to every query: whether it
// has it is told once by the channel's own socket, which exists.
bool kernelAnswers(quint16 channelPort)
{
    // -1 is not asked yet, 0 no, 1 yes. The first result is kept for the life of the process, so
    // the channel's socket must be bound before the first call.
    static std::atomic<int> s_answers{-1};
    int known = s_answers.load();
    if (known < 0) {
        Socket own;
        known = askKernel(kLoopback, channelPort, 0, 0, &own) == Asked::Found ? 1 : 0;
        s_answers.store(known);
    }
    return known == 1;
}
#endif

// The sender's socket: the kernel asked for that one socket, else the table.
Asked findSender(quint16 fromPort, quint16 channelPort, Socket* out)
{
    TableSource table;
    {
        QMutexLocker lock(&s_mutex);
        table = s_senderTable;
    }
#ifdef Q_OS_LINUX
    // A table that has been set wins over the kernel, so the query is skipped entirely.
    if (!table && kernelAnswers(channelPort)) {
        const Asked asked = askKernel(kLoopback, fromPort, kLoopback, channelPort, out);
        if (asked != Asked::CannotAsk)
            return asked;
    }
    if (!table)
        table = [] { return readTable("/proc/net/udp"); };
#else
    if (!table)
        return Asked::CannotAsk;
#endif
    const std::optional<Socket> found = senderInTable(table(), QHostAddress(kLoopback), fromPort, channelPort);
    if (!found)
        return Asked::NotFound;
    *out = *found;
    return Asked::Found;
}

} // namespace

std::optional<uint> ownerInTable(const QByteArray& table, quint16 port)
{
    std::optional<uint> owner;
    for (const Socket& e : parseTable(table)) {
        // A socket bound to the wildcard address also receives on loopback, so it holds the port
        // there too. Rows of uid 1000 and 1000 give 1000; 1000 and 1001 give nothing.
        if (e.localPort != port || !(isLoopback(e.local) || isWildcard(e.local)))
            continue;
        if (owner && *owner != e.uid)
            return std::nullopt;   // two owners: cannot tell which one sent
        owner = e.uid;
    }
    return owner;
}

std::optional<qint64> receiveQueueInTable(const QByteArray& table, quint16 port)
{
    for (const Socket& e : parseTable(table)) {
        if (e.localPort == port && isLoopback(e.local))
            return e.rxQueue;
    }
    return std::nullopt;
}

std::optional<Socket> senderInTable(const QByteArray& table, const QHostAddress& from, quint16 fromPort,
                                    quint16 channelPort)
{
    bool v4 = false;
    const quint32 fromV4 = from.toIPv4Address(&v4);
    if (!v4)
        return std::nullopt;
    std::optional<Socket> sender;
    for (const Socket& e : parseTable(table)) {
        if (e.localPort != fromPort || e.remotePort != channelPort || !isIPv4(e.local, fromV4)
            || !isIPv4(e.remote, kLoopback))
            continue;
        if (sender && sender->uid != e.uid)
            return std::nullopt;   // two owners: cannot tell which one sent
        // Several matches of one owner are fine; the last one listed is returned.
        sender = e;
    }
    return sender;
}

std::optional<uint> ownerOfLocalPort(quint16 port)
{
    OwnerLookup lookup;
    {
        QMutexLocker lock(&s_mutex);
        lookup = s_lookup;
    }
    if (lookup)
        return lookup(port);
#ifdef Q_OS_LINUX
    // The port may be held in either family. An owner found in just one table is taken; uid 1000
    // in one and 1001 in the other gives nothing.
    const std::optional<uint> v4 = ownerInTable(readTable("/proc/net/udp"), port);
    const std::optional<uint> v6 = ownerInTable(readTable("/proc/net/udp6"), port);
    if (v4 && v6 && *v4 != *v6)
        return std::nullopt;
    return v4 ? v4 : v6;
#else
    return ownUid();
#endif
}

bool receiveQueueEmpty(quint16 port)
{
#ifdef Q_OS_LINUX
    const std::optional<qint64> rx = receiveQueueInTable(readTable("/proc/net/udp"), port);
    return !rx || *rx == 0;
#else
    Q_UNUSED(port);
    return true;
#endif
}

QString senderRefusal(const QHostAddress& from, quint16 fromPort, quint16 channelPort)
{
    // Only the address the channel's own instances send from: any other
    // loopback address may be bound by anyone on the channel's own port.
    if (!isIPv4(from, kLoopback))
        return QStringLiteral("its address %1 is not 127.0.0.1").arg(from.toString());
    if (fromPort == channelPort)
        return QStringLiteral("it claims the channel's own port");
    Socket sender;
    // A failed lookup refuses the datagram too: only a socket actually found can lead to the empty
    // result.
    switch (findSender(fromPort, channelPort, &sender)) {
    case Asked::CannotAsk:
        return QStringLiteral("its socket cannot be looked up");
    case Asked::NotFound:
        return QStringLiteral("no socket bound to 127.0.0.1:%1 and connected to the channel").arg(fromPort);
    case Asked::Found:
        break;
    }
    // The kernel answers with the best match, which may be a socket bound
    // to every address or not connected: not the sender.
    if (!isIPv4(sender.local, kLoopback) || sender.localPort != fromPort || !isIPv4(sender.remote, kLoopback)
        || sender.remotePort != channelPort)
        return QStringLiteral("no socket bound to 127.0.0.1:%1 and connected to the channel").arg(fromPort);
    if (sender.uid != ownUid())
        return QStringLiteral("its socket is of another user (uid %1)").arg(sender.uid);
    return {};
}

int openSenderSocket(quint16 channelPort)
{
#ifdef Q_OS_LINUX
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(kLoopback);
    sockaddr_in to = from;
    to.sin_port = htons(channelPort);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof(from)) == 0
        && ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
#else
    Q_UNUSED(channelPort);
#endif
    return -1;
}

uint ownUid() { return uint(::getuid()); }

void setOwnerLookup(OwnerLookup lookup)
{
    QMutexLocker lock(&s_mutex);
    s_lookup = std::move(lookup);
}

void setSenderTable(TableSource table)
{
    QMutexLocker lock(&s_mutex);
    s_senderTable = std::move(table);
}

} // namespace UdpPeerOwner
