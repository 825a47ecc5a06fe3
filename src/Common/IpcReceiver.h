#pragma once
// Takes the single-instance channel's datagrams on a thread of its own. The
// sender of each is checked there while the datagram still waits in the
// queue (a later instance keeps its socket until its queue is empty), then
// the datagram is read; neither the check nor a flood of datagrams reaches
// the main thread.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

class IpcReceiver {
public:
    struct Datagram {
        QByteArray bytes;     // at most maxBytes + 1 of them
        qint64 size = 0;      // as sent
        quint16 fromPort = 0;
        QString refusal;      // why the sender is refused; empty when accepted
    };
    // Called on the receiving thread, once a datagram.
    using Sink = std::function<void(Datagram)>;

    // Reads fd (a bound UDP socket, kept open by the caller until this object
    // is gone) for the channel on channelPort.
    IpcReceiver(int fd, quint16 channelPort, qint64 maxBytes, Sink sink);
    // Stops and joins the thread: no call of the sink after it.
    ~IpcReceiver();

    IpcReceiver(const IpcReceiver&) = delete;
    IpcReceiver& operator=(const IpcReceiver&) = delete;

private:
    void run();
    // Takes what waits; false when asked to stop meanwhile.
    bool takeWaiting();

    const int m_fd;
    const quint16 m_channelPort;
    const qint64 m_maxBytes;
    const Sink m_sink;
    int m_wake = -1;
    std::thread m_thread;
};
