#pragma once
// Single-instance channel: the first instance owns a UDP port on the loopback
// address; later instances hand it their raise request or invitation URL.
// URLs the desktop opens with the program come through here as well. An
// object of the main thread, one per process, kept by the hub; datagrams are
// taken and their senders checked on a thread of its own (IpcReceiver).
//
// A datagram is acted on only when it comes from a socket of the own user
// bound to exactly 127.0.0.1 and its port and connected to the channel, as a
// later instance's is, and is the raise text or a well-formed scheme URL (see
// SchemeUrl); any other is dropped unread and unshown. Likewise a request
// goes out only to a port the own user holds: a link carries the room's
// password.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class IpcReceiver;
class QTimer;

class IPCThread : public QObject {
    Q_OBJECT
public:
    explicit IPCThread(QObject* parent = nullptr);
    ~IPCThread() override;

    // Binds the receive socket to 127.0.0.1 and the port, not shared. True
    // when the bind failed: another process owns the port.
    bool isServerRun();
    // From now on arriving datagrams are handled.
    bool CreateServer();

    // One datagram as read (size as the socket announced it): when its
    // sender was accepted and it is not too large, shown masked and routed;
    // else dropped with the reason, said once a second at most.
    void HandleDatagram(const QByteArray& datagram, bool fromOwnUser, qint64 size, quint16 fromPort);
    // Routes one text: raise, invitation or partner-platform scheme.
    void ParseMsg(const QString& msg);
    void HandleLumoMeeting(const QString& msg);
    void HandleKestlinkMeeting(const QString& msg);

    // Sends a scheme URL 100 ms later, once the privacy consent is recorded
    // (checked every 2000 ms until then).
    void SendSchemeStartApp(const QString& url);
    // Sends the raise request at once.
    void SendRaise();
    // One message: parsed here 5 ms later when this process owns the port
    // or runs on its own, else one datagram (three attempts) to the port's
    // holder when that is the own user, from a socket bound to 127.0.0.1 and
    // connected to the port (the receiver knows it so). Bytes written, or -1.
    qint64 SendData(const QByteArray& data);

    // Who holds the port another process bound.
    enum class PortHolder { OwnUser, OtherUser, Unknown };
    PortHolder portHolder(uint* uid = nullptr) const;
    // The port is held by a process this channel must not talk to: this
    // process goes on as the first instance without receiving, and its own
    // requests are parsed here as if it owned the port.
    void RunOnOwn();
    bool runsOnOwn() const { return m_bOnOwn; }

    // A later instance, before it ends: runs the events until the deferred
    // sends have gone out and the first instance has taken every datagram
    // from its queue (it identifies the sender by its live socket), at most
    // maxMs. True when all went out in time.
    bool WaitSent(int maxMs);

    quint16 port() const { return m_udpPort; }
    bool ownsPort() const { return m_bBindPort; }

signals:
    void sigInvite(QString meetingId, QString pwd);
    void sigRaiseApp();
    void sigLCStartApp(int iType, QString qstrThirdPlatformID, QString qstrThirdUserID, QString qstrCompanyCode,
                       QString qstrThirdUserName, QString qstrRoomID, QString qstrPwd);

private:
    void scheduleSchemeSend(const QString& url);
    // On the receiving thread: a refused datagram is counted, and one
    // report of them at a time goes to the main thread.
    void takeRefused(const QString& why, quint16 fromPort, qint64 size);
    void countDropped(const QString& why, quint16 fromPort, qint64 size, int count = 1);
    void reportDropped();
    int sendSocket();

    quint16 m_udpPort = 0;
    bool m_bBindPort = false;
    bool m_bOnOwn = false;
    // Dropped datagrams since the last line about them: a flood costs one
    // line a second, not one per datagram.
    int m_iDroppedUnsaid = 0;
    QTimer* m_dropReport = nullptr;
    bool m_bServerCreated = false;
    int m_iPendingSends = 0;
    // Refused datagrams the main thread has not counted yet, and whether a
    // report of them is on its way: a flood posts one event at a time.
    std::atomic<int> m_refusedUncounted{0};
    std::atomic<bool> m_refusalPosted{false};
    int m_udpFd = -1;
    int m_sendFd = -1;
    std::unique_ptr<IpcReceiver> m_receiver;
};
