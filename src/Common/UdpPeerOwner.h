#pragma once
// Who owns a UDP socket on this machine. UDP carries no credentials, so the
// single-instance channel finds the sender of a datagram among the sockets
// the kernel knows: by a query for that one socket (sock_diag), or in the
// tables it lists (/proc/net/udp and udp6 on Linux) where it cannot be asked.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace UdpPeerOwner {

// One socket as the kernel lists it.
struct Socket {
    QHostAddress local;
    quint16 localPort = 0;
    QHostAddress remote;
    quint16 remotePort = 0;
    qint64 rxQueue = 0;
    uint uid = 0;
    quint64 inode = 0;
};

// The uid owning the socket bound to the port on the loopback or the
// wildcard address, from the text of a /proc/net/udp or udp6 table. No
// entry, or entries of different owners: nothing.
std::optional<uint> ownerInTable(const QByteArray& table, quint16 port);
// The bytes waiting in the receive queue of the socket bound to the port on
// the loopback address; nothing when no such socket is listed.
std::optional<qint64> receiveQueueInTable(const QByteArray& table, quint16 port);
// The IPv4 socket bound to exactly from:fromPort and connected to
// 127.0.0.1:channelPort, from the text of a /proc/net/udp table. Two such
// sockets of different owners: nothing.
std::optional<Socket> senderInTable(const QByteArray& table, const QHostAddress& from, quint16 fromPort,
                                    quint16 channelPort);

// The same from the live tables. Outside Linux the owner is taken to be the
// own user (the tables do not exist there).
std::optional<uint> ownerOfLocalPort(quint16 port);
// True when the loopback socket on the port holds no unread datagram (or is
// not listed, or the tables cannot be read).
bool receiveQueueEmpty(quint16 port);

// Why a datagram that came from from:fromPort to the channel on
// 127.0.0.1:channelPort is refused; empty when its sender is a socket of
// this user bound to exactly 127.0.0.1 and that port and connected to the
// channel, as a later instance's is. One query for that socket whatever else
// is open; the tables are read only where the kernel cannot be asked.
QString senderRefusal(const QHostAddress& from, quint16 fromPort, quint16 channelPort);

// A new socket bound to 127.0.0.1 and connected to the channel on
// 127.0.0.1:channelPort, as senderRefusal accepts a sender; -1 on failure.
int openSenderSocket(quint16 channelPort);

// The uid of this process.
uint ownUid();

// Tests: replaces ownerOfLocalPort; an empty function restores it.
using OwnerLookup = std::function<std::optional<uint>(quint16 port)>;
void setOwnerLookup(OwnerLookup lookup);
// Tests: the IPv4 table senderRefusal reads in place of asking the kernel;
// an empty function restores the kernel.
using TableSource = std::function<QByteArray()>;
void setSenderTable(TableSource table);

} // namespace UdpPeerOwner
