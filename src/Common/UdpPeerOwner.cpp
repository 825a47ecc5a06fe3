#include "UdpPeerOwner.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QtEndian>

#include <cstring>

#include <unistd.h>

namespace UdpPeerOwner {
namespace {

QMutex s_mutex;
OwnerLookup s_lookup;

struct Entry {
    QHostAddress address;
    quint16 port = 0;
    qint64 rxQueue = 0;
    uint uid = 0;
};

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

// "sl local rem st tx:rx tr:when retrnsmt uid ..."
QList<Entry> parseTable(const QByteArray& table)
{
    QList<Entry> entries;
    for (const QByteArray& raw : table.split('\n')) {
        const QList<QByteArray> f = raw.simplified().split(' ');
        if (f.size() < 8 || !f[0].endsWith(':'))
            continue;
        const QList<QByteArray> local = f[1].split(':');
        const QList<QByteArray> queues = f[4].split(':');
        if (local.size() != 2 || queues.size() != 2)
            continue;
        Entry e;
        bool okPort = false, okRx = false, okUid = false;
        e.port = quint16(local[1].toUInt(&okPort, 16));
        e.rxQueue = queues[1].toLongLong(&okRx, 16);
        e.uid = f[7].toUInt(&okUid, 10);
        if (!okPort || !okRx || !okUid || !parseAddress(local[0], &e.address))
            continue;
        entries << e;
    }
    return entries;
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

} // namespace

std::optional<uint> ownerInTable(const QByteArray& table, quint16 port)
{
    std::optional<uint> owner;
    for (const Entry& e : parseTable(table)) {
        if (e.port != port || !(isLoopback(e.address) || isWildcard(e.address)))
            continue;
        if (owner && *owner != e.uid)
            return std::nullopt;   // two owners: cannot tell which one sent
        owner = e.uid;
    }
    return owner;
}

std::optional<qint64> receiveQueueInTable(const QByteArray& table, quint16 port)
{
    for (const Entry& e : parseTable(table)) {
        if (e.port == port && isLoopback(e.address))
            return e.rxQueue;
    }
    return std::nullopt;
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

uint ownUid() { return uint(::getuid()); }

void setOwnerLookup(OwnerLookup lookup)
{
    QMutexLocker lock(&s_mutex);
    s_lookup = std::move(lookup);
}

} // namespace UdpPeerOwner
