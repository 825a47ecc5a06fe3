#pragma once
// The single-instance channel's Unix-domain socket: the first instance
// listens on it, a later one connects. The kernel names each peer's user, so
// a connection is judged by who made it, not by where it seems to come from.

#include <QString>

#include <optional>

#include <sys/types.h>

namespace ChannelSocket {

struct Listener {
    enum class State { Listening, Held, Failed };
    State state = State::Failed;
    int fd = -1;          // the listening socket when Listening
    ino_t inode = 0;      // of the socket file this process made
    QString why;          // when Failed
};

// Listens at path, owner-only (0600). A socket file nobody listens on (left
// by a killed instance) is replaced; one somebody listens on is Held and
// left alone. Starts are serialised by a lock on path + ".lock", so of two
// starting together exactly one listens.
Listener listen(const QString& path);

// Closes the listener and removes its socket file, unless another start has
// replaced the file meanwhile.
void release(const QString& path, const Listener& listener);

// A stream connected to the listener at path, whose calls wait at most
// timeoutMs; -1 with why.
int connectTo(const QString& path, int timeoutMs, QString* why);

// The user of the process at the other end of a connected socket, as the
// kernel recorded it when the connection (or the listener) was made.
std::optional<uid_t> peerUid(int fd);

} // namespace ChannelSocket
