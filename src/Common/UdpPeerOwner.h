#pragma once
// Who owns a UDP socket on this machine. UDP carries no credentials, so the
// single-instance channel finds the sender of a datagram among the sockets
// the kernel lists (/proc/net/udp and udp6 on Linux) by its local port.

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace UdpPeerOwner {

// The uid owning the socket bound to the port on the loopback or the
// wildcard address, from the text of a /proc/net/udp or udp6 table. No
// entry, or entries of different owners: nothing.
std::optional<uint> ownerInTable(const QByteArray& table, quint16 port);
// The bytes waiting in the receive queue of the socket bound to the port on
// the loopback address; nothing when no such socket is listed.
std::optional<qint64> receiveQueueInTable(const QByteArray& table, quint16 port);

// The same from the live tables. Outside Linux the owner is taken to be the
// own user (the tables do not exist there).
std::optional<uint> ownerOfLocalPort(quint16 port);
// True when the loopback socket on the port holds no unread datagram (or is
// not listed, or the tables cannot be read).
bool receiveQueueEmpty(quint16 port);

// The uid of this process.
uint ownUid();

// Tests: replaces ownerOfLocalPort; an empty function restores it.
using OwnerLookup = std::function<std::optional<uint>(quint16 port)>;
void setOwnerLookup(OwnerLookup lookup);

} // namespace UdpPeerOwner
