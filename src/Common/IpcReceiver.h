#pragma once
// Takes the single-instance channel's connections on a thread of its own:
// each is checked for its user (SO_PEERCRED) the moment it is accepted, a
// stranger's closed unread; the own user's message is read to its end
// within a size and time bound, answered with one byte, and handed on.
// Neither the checks nor a flood of connections reaches the main thread.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

class IpcReceiver {
public:
    struct Message {
        QByteArray bytes;     // the whole message when accepted
        qint64 size = 0;      // bytes read (at most maxBytes + 1)
        QString refusal;      // why it is dropped; empty when accepted
    };
    // Called on the receiving thread, once a connection.
    using Sink = std::function<void(Message)>;

    // Serves fd (a listening stream socket, kept open by the caller until
    // this object is gone).
    IpcReceiver(int fd, qint64 maxBytes, Sink sink);
    // Stops and joins the thread: no call of the sink after it.
    ~IpcReceiver();

    IpcReceiver(const IpcReceiver&) = delete;
    IpcReceiver& operator=(const IpcReceiver&) = delete;

    // What a read of a non-blocking connection brought.
    enum class Read { More, Ended, TooLarge, Failed };
    // Appends what waits on fd to buffer, never more than maxBytes + 1 in all.
    static Read readSome(int fd, QByteArray& buffer, qint64 maxBytes);

private:
    struct Connection {
        int fd = -1;
        QByteArray bytes;
        std::chrono::steady_clock::time_point deadline;
    };
    void run();
    void acceptWaiting();
    // True when the connection is done with (and closed).
    bool serve(Connection& c);
    void refuse(int fd, qint64 size, const QString& why);

    const int m_fd;
    const qint64 m_maxBytes;
    const Sink m_sink;
    int m_wake = -1;
    std::vector<Connection> m_open;
    std::thread m_thread;
};
