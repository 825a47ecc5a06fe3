#pragma once
// Single-instance channel: the first instance listens on a Unix-domain
// socket in the user's own runtime folder (one per user and edition); later
// instances connect and hand it their raise request or invitation URL. URLs
// the desktop opens with the program come through here as well. An object
// of the main thread, one per process, kept by the hub; connections are
// taken on a thread of its own (IpcReceiver).
//
// A message is acted on only when the kernel names its sender as a process
// of the own user (SO_PEERCRED) and it is the raise text or a well-formed
// scheme URL (see SchemeUrl); any other is dropped unread and unshown.
// Likewise a request goes only to a listener of the own user: a link
// carries the room's password.

#include <QByteArray>
#include <QObject>
#include <QString>

#include "Common/ChannelSocket.h"

#include <atomic>
#include <memory>
#include <vector>

class IpcReceiver;
class QTimer;

class IPCThread : public QObject {
    Q_OBJECT
public:
    // Nothing the channel sends comes near this; larger messages are dropped.
    static constexpr qint64 kMaxMessage = 16 * 1024;

    explicit IPCThread(QObject* parent = nullptr);
    ~IPCThread() override;

    // Listens on the channel's socket (taking over one left by a killed
    // instance). True when that failed: another process listens there, or
    // the channel cannot be used (unusableBecause says why).
    bool isServerRun();
    // From now on arriving connections are handled.
    bool CreateServer();

    // One message as read from a connection of the own user: shown masked
    // and routed.
    void HandleMessage(const QByteArray& message);
    // Routes one text: raise, invitation or partner-platform scheme.
    void ParseMsg(const QString& msg);
    void HandleLumoMeeting(const QString& msg);
    void HandleKestlinkMeeting(const QString& msg);

    // Sends a scheme URL 100 ms later, once the privacy consent is recorded
    // (checked every 2000 ms until then).
    void SendSchemeStartApp(const QString& url);
    // Sends the raise request at once.
    void SendRaise();
    // One message: parsed here 5 ms later when this process listens or
    // runs on its own, else one connection (three attempts) to the listener
    // when it is of the own user: the text, then the end of it. Bytes
    // written, or -1.
    qint64 SendData(const QByteArray& data);

    // Why no channel can be had (the runtime folder is unfit, or the socket
    // cannot be listened on); empty when it can.
    QString unusableBecause() const { return m_unusable; }
    // This process goes on as the first instance without receiving, and its
    // own requests are parsed here as if it listened.
    void RunOnOwn();
    bool runsOnOwn() const { return m_bOnOwn; }

    // A later instance, before it ends: runs the events until the deferred
    // sends have gone out and the first instance has answered every one
    // (it answers once it has taken the whole message), at most maxMs. True
    // when all were taken in time.
    bool WaitSent(int maxMs);
    // A request could not be handed over (too long, no listener of this
    // user, or closed unanswered): the running one did not take it.
    bool handOverFailed() const { return m_bSendFailed || m_bUnanswered; }

    QString socketPath() const { return m_socketPath; }
    bool listens() const { return m_bBindPort; }

signals:
    void sigInvite(QString meetingId, QString pwd);
    void sigRaiseApp();
    void sigLCStartApp(int iType, QString qstrThirdPlatformID, QString qstrThirdUserID, QString qstrCompanyCode,
                       QString qstrThirdUserName, QString qstrRoomID, QString qstrPwd);

private:
    void scheduleSchemeSend(const QString& url);
    // On the receiving thread: a refused connection is counted, and one
    // report of them at a time goes to the main thread.
    void takeRefused(const QString& why, qint64 size);
    void countDropped(const QString& why, qint64 size, int count = 1);
    void reportDropped();
    // Takes the answers that have come; true when none is awaited any more.
    bool takeAnswers();

    QString m_socketPath;
    QString m_unusable;
    bool m_bBindPort = false;
    bool m_bOnOwn = false;
    // Dropped messages since the last line about them: a flood costs one
    // line a second, not one per connection.
    int m_iDroppedUnsaid = 0;
    QTimer* m_dropReport = nullptr;
    bool m_bServerCreated = false;
    int m_iPendingSends = 0;
    // Refused connections the main thread has not counted yet, and whether a
    // report of them is on its way: a flood posts one event at a time.
    std::atomic<int> m_refusedUncounted{0};
    std::atomic<bool> m_refusalPosted{false};
    // Connections this later instance sent on, awaiting their answer.
    std::vector<int> m_awaitingAnswer;
    bool m_bUnanswered = false;
    bool m_bSendFailed = false;
    ChannelSocket::Listener m_listener;
    std::unique_ptr<IpcReceiver> m_receiver;
};
