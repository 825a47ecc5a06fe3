/*
 * Passes launch URLs and raise requests between instances of the application over a local socket.
 * isServerRun() tries to become the listener and has to run before CreateServer(), which starts a
 * receiver only if that worked. Received bytes are queued to this object's thread and go through
 * HandleMessage() and ParseMsg() to a handler that fills the global launch state and emits a
 * signal. An instance that isn't the listener writes with SendData() and keeps the connection open
 * until WaitSent() has collected the answer. The class is a QObject, not a thread.
 */
#include "IPCThread.h"

#include "Common/IpcEndpoints.h"
#include "Common/IpcReceiver.h"
#include "Common/LogMask.h"
#include "Common/RuntimeFolder.h"
#include "Common/utility.h"
#include "NorvaneAppManager.h"
#include "QGlobalFunc.h"
#include "SchemeUrl.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Dropped messages after the first are said at most this often.
constexpr int kDropReportMs = 1000;
// How long one connect or write of a later instance may wait.
constexpr int kSendWaitMs = 3000;

// The bytes "abc\0xyz" give "abc"; without a NUL the whole array is used. The local 8-bit encoding
// matches the toLocal8Bit() of the sending side.
QString textUpToNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromLocal8Bit(nul < 0 ? bytes : bytes.left(nul));
}

// Writes all of data, then ends the sending side; false with errno.
bool writeWhole(int fd, const QByteArray& data)
{
    // send() may take only a part: of 3000 bytes it may accept 2000, and the next round goes on at
    // offset 2000 with the remaining 1000.
    qint64 done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // process.
        const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // Closes only the writing half: the reader sees the end of the message, and the answer can
    // still come back on the same descriptor.
    return ::shutdown(fd, SHUT_WR) == 0;
}

} // namespace

IPCThread::IPCThread(QObject* parent)
    : QObject(parent)
    , m_dropReport(new QTimer(this))
{
    // Without a usable folder the path stays empty and m_unusable holds the reason, which keeps
    // isServerRun() from trying to listen.
    const RuntimeFolder::Choice folder = RuntimeFolder::forThisUser();
    if (folder.path.isEmpty())
        m_unusable = QStringLiteral("no private folder for its socket: ") + folder.refusal;
    else
        m_socketPath = folder.path + QLatin1Char('/') + IpcEndpoints::channelSocketName(CGlobal::Instance().IsZelChatMeeting());
    qInfo().noquote() << "m_socketPath:" << m_socketPath;
    m_dropReport->setSingleShot(true);
    m_dropReport->setInterval(kDropReportMs);
    connect(m_dropReport, &QTimer::timeout, this, &IPCThread::reportDropped);
}

IPCThread::~IPCThread()
{
    // The thread first: it serves the socket and posts to this object.
    m_receiver.reset();
    // Connections still waiting for an answer are given up after this; SendData() left their
    // descriptors to this object.
    ChannelSocket::release(m_socketPath, m_listener);
    for (const int fd : m_awaitingAnswer)
        ::close(fd);
}

// Returns true when this instance is not the listener, also when the channel is unusable. A role
// once won is kept on later calls, and a failed attempt is not repeated, since m_unusable then
// stays set.
bool IPCThread::isServerRun()
{
    if (!m_bBindPort && m_unusable.isEmpty()) {
        m_listener = ChannelSocket::listen(m_socketPath);
        m_bBindPort = m_listener.state == ChannelSocket::Listener::State::Listening;
        if (m_listener.state == ChannelSocket::Listener::State::Failed)
            m_unusable = m_listener.why;
    }
    qInfo().noquote() << "[APP]bBindPort:" << (m_bBindPort ? "true" : "false") << ", socket:" << m_socketPath;
    if (!m_unusable.isEmpty())
        qWarning().noquote() << "[APP]channel unusable:" << m_unusable;
    return !m_bBindPort;
}

// The return value is true in each case, also when no receiver was started because the socket
// isn't bound. A second call leaves the existing receiver alone.
bool IPCThread::CreateServer()
{
    if (!m_bServerCreated && m_bBindPort) {
        // The callback runs on the receiver's side, so it touches no parsing state itself;
        // refusals and messages alike are posted to this object's thread.
        m_receiver = std::make_unique<IpcReceiver>(m_listener.fd, kMaxMessage, [this](IpcReceiver::Message m) {
            if (!m.refusal.isEmpty()) {
                takeRefused(m.refusal, m.size);
                return;
            }
            QMetaObject::invokeMethod(
                this, [this, bytes = std::move(m.bytes)] { HandleMessage(bytes); }, Qt::QueuedConnection);
        });
        m_bServerCreated = true;
    }
    qInfo("[APP]CreateServer");
    return true;
}

// Folds a burst of refusals into one queued call. If five arrive before the event loop gets to
// run, the first posts the call and the other four only raise the counter; the call then reports
// the first one's reason and size with a count of 5.
void IPCThread::takeRefused(const QString& why, qint64 size)
{
    ++m_refusedUncounted;
    if (m_refusalPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, why, size] {
            // The flag is cleared before the counter is taken. In the reverse order a refusal
            // arriving in between would be counted but find the flag still set, and no call would
            // be posted for it. This order can at worst post a call that finds 0, which is
            // skipped.
            m_refusalPosted = false;
            const int count = m_refusedUncounted.exchange(0);
            if (count > 0)
                countDropped(why, size, count);
        },
        Qt::QueuedConnection);
}

void IPCThread::HandleMessage(const QByteArray& message)
{
    // Standard output gets only the masked form, while ParseMsg() needs the full text.
    const QString text = textUpToNul(message);
    const QString shown = SchemeUrl::maskForLog(text);
    std::fprintf(stdout, "%s\n", shown.toLocal8Bit().constData());
    std::fflush(stdout);
    if (!text.isEmpty())
        ParseMsg(text);
}

// With the timer idle, a count of 5 logs one warning, keeps 4 as unsaid and starts the timer.
// Three more drops within the interval make 7, which reportDropped() then logs as one number.
void IPCThread::countDropped(const QString& why, qint64 size, int count)
{
    if (m_dropReport->isActive()) {
        m_iDroppedUnsaid += count;
        return;
    }
    qWarning().noquote() << "[APP]channel message dropped:" << why << ", size:" << size;
    m_iDroppedUnsaid += count - 1;
    m_dropReport->start();
}

void IPCThread::reportDropped()
{
    // A quiet interval ends here without restarting the timer, so the next drop is again logged at
    // once with its reason.
    if (m_iDroppedUnsaid == 0)
        return;
    qWarning().noquote() << "[APP]channel messages dropped since:" << m_iDroppedUnsaid;
    m_iDroppedUnsaid = 0;
    m_dropReport->start();
}

// Reached both by messages from the socket and by requests this instance delivers to itself in
// SendData().
void IPCThread::ParseMsg(const QString& msg)
{
    qInfo().noquote() << "redaMsg: " << SchemeUrl::maskForLog(msg);
    switch (SchemeUrl::route(msg)) {
    case SchemeUrl::Kind::Raise:
        emit sigRaiseApp();
        break;
    case SchemeUrl::Kind::Lumo:
        HandleLumoMeeting(msg);
        break;
    case SchemeUrl::Kind::Kestrove:
        HandleKestlinkMeeting(msg);
        break;
    case SchemeUrl::Kind::Unsupported:
        qInfo("Unsupport msg");
        break;
    }
}

void IPCThread::HandleLumoMeeting(const QString& msg)
{
    const int pos = msg.startsWith(SchemeUrl::kLumoPrefix) ? 0 : -1;
    qInfo().noquote() << "[APP], qstrScheme:" << SchemeUrl::kLumoPrefix << ", iPos:" << pos;
    if (pos < 0)
        return;
    qInfo().noquote() << "[APP]HandleLumoQZelMeetingScheme, qstrParam:"
                      << SchemeUrl::maskForLog(msg).mid(SchemeUrl::kLumoPrefix.size());
    QString why;
    // The whole URL is parsed before any global is touched, so a refused one leaves an earlier
    // invitation as it was.
    const std::optional<LumoInvite> invite = SchemeUrl::parseLumo(msg, &why);
    if (!invite) {
        qWarning().noquote() << "[APP]HandleLumoQZelMeetingScheme, dropped:" << why;
        return;
    }

    CGlobal& g = CGlobal::Instance();
    g.m_bIsInvite = true;
    g.m_strRoomID = invite->roomId.toStdString();
    g.m_qstrRoomPwd = invite->pwd;
    g.m_qstrLaunchType = invite->launchType;
    qInfo().noquote() << "[APP]HandleLumoQZelMeetingScheme, qstrRoomID:" << invite->roomId
                      << ",qstrPwd:" << LogMask::secret(invite->pwd) << ",qstrLaunchType:" << invite->launchType;

    // Set before the signal, so that directly connected slots already find the new meeting in the
    // globals.
    NorvaneAppManager::s_qstrInviteMeetingID = invite->roomId;
    NorvaneAppManager::s_qstrInviteMeetingPwd = invite->pwd;
    emit sigInvite(NorvaneAppManager::s_qstrInviteMeetingID, NorvaneAppManager::s_qstrInviteMeetingPwd);
}

void IPCThread::HandleKestlinkMeeting(const QString& msg)
{
    const int pos = msg.startsWith(SchemeUrl::kKestrovePrefix) ? 0 : -1;
    qInfo().noquote() << "[APP]HandleKestlinkMeeting, qstrScheme:" << SchemeUrl::kKestrovePrefix << ", iPos:" << pos;
    if (pos < 0)
        return;
    qInfo().noquote() << "[APP]HandleKestlinkMeeting, qstrParam:"
                      << SchemeUrl::maskForLog(msg).mid(SchemeUrl::kKestrovePrefix.size());
    QString why;
    // As with the other scheme, nothing is stored unless parsing succeeds.
    const std::optional<PartnerLaunch> launch = SchemeUrl::parseKestrove(msg, &why);
    if (!launch) {
        qWarning().noquote() << "[APP]HandleKestlinkMeeting, dropped:" << why;
        return;
    }

    CGlobal& g = CGlobal::Instance();
    // This flag is what sets the state apart from a plain invitation, which sets only m_bIsInvite.
    g.m_bThirdLaunch = true;
    g.m_bIsInvite = true;
    g.m_qstrThirdUserName = launch->thirdUserName;
    g.m_qstrThirdPlatformID = launch->thirdPlatformId;
    g.m_qstrThirdUserID = launch->thirdUserId;
    g.m_qstrCompanyCode = launch->companyCode;
    g.m_strRoomID = launch->meetingId.toStdString();
    g.m_qstrRoomPwd = launch->meetingPwd;
    g.m_qstrLaunchType = QString::number(launch->type);
    // An empty name would wipe the one the user joins with.
    if (!launch->thirdUserName.isEmpty())
        QGlobalFunc::SaveJoinMeetingName(launch->thirdUserName);

    NorvaneAppManager::s_qstrInviteMeetingID = launch->meetingId;
    NorvaneAppManager::s_qstrInviteMeetingPwd = launch->meetingPwd;
    qInfo().noquote() << "[APP]HandleKestlinkMeeting, iType:" << launch->type
                      << ",qstrThirdPlatformID:" << launch->thirdPlatformId
                      << ",qstrThirdUserID:" << launch->thirdUserId << ",qstrCompanyCode:" << launch->companyCode
                      << ",qstrThirdUserName:" << launch->thirdUserName << ",qstrMeetingID:" << launch->meetingId
                      << ",qstrPwd:" << LogMask::secret(launch->meetingPwd)
                      << ",qstrSign:" << LogMask::secret(launch->sign);
    emit sigLCStartApp(launch->type, launch->thirdPlatformId, launch->thirdUserId, launch->companyCode,
                       launch->thirdUserName, launch->meetingId, launch->meetingPwd);
}

// The request is counted once here and not in scheduleSchemeSend(), which may call itself many
// times. The count falls only after the send, so WaitSent() also waits for URLs that haven't left
// yet.
void IPCThread::SendSchemeStartApp(const QString& url)
{
    ++m_iPendingSends;
    scheduleSchemeSend(url);
}

void IPCThread::scheduleSchemeSend(const QString& url)
{
    qInfo().noquote() << "[APP]SendSchemeStartApp" << this << SchemeUrl::maskForLog(url);
    // Without consent the check repeats every 2000 ms and the request stays pending, so a
    // WaitSent() meanwhile runs to its time limit.
    if (IsAcceptedPrivacy()) {
        QTimer::singleShot(100, this, [this, url] {
            const qint64 ret = SendData(url.toLocal8Bit());
            qInfo() << "i64Ret:" << ret;
            // Once set, the flag stays set, even if a later send succeeds. Both -1 and an empty
            // request, which returns 0, count as failed.
            m_bSendFailed = m_bSendFailed || ret < 1;
            --m_iPendingSends;
        });
    } else {
        // Not before the consent: the URL waits for it.
        QTimer::singleShot(2000, this, [this, url] { scheduleSchemeSend(url); });
    }
}

// Sends at once, without the consent check or the pending count; over the socket its answer is
// still awaited like any other.
void IPCThread::SendRaise()
{
    qInfo("lumoraise");
    const qint64 ret = SendData(SchemeUrl::kRaise.toLocal8Bit());
    qInfo() << "i64Ret:" << ret;
    m_bSendFailed = m_bSendFailed || ret < 1;
}

void IPCThread::RunOnOwn()
{
    // From now on SendData() delivers to this object as if it held the socket, even though it
    // isn't bound.
    m_bOnOwn = true;
}

// Returns the number of bytes handed over, or -1. Over the socket that means written, not
// accepted: whether the listener took the message is known only from takeAnswers().
qint64 IPCThread::SendData(const QByteArray& data)
{
    qInfo() << "this:" << this;
    if (m_bBindPort || m_bOnOwn) {
        // The first instance delivers its own requests to itself.
        const QString text = textUpToNul(data);
        qInfo().noquote() << "strData:" << SchemeUrl::maskForLog(text);
        // Goes through the event loop, so the signals are emitted after the caller has returned.
        QTimer::singleShot(5, this, [this, text] { ParseMsg(text); });
        return data.size();
    }
    // The running one drops what is longer unread.
    if (data.size() > kMaxMessage) {
        qWarning().noquote() << "[APP]nothing sent: the request is" << data.size()
                             << "bytes long, the channel takes" << kMaxMessage;
        return -1;
    }
    // A failed connect or write is tried up to three times, each time on a new connection and from
    // the first byte. A listener of another user ends the attempts at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            // Lets queued work run between attempts, which can include another scheduled send of
            // this object.
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        QString why;
        const int fd = ChannelSocket::connectTo(m_socketPath, kSendWaitMs, &why);
        if (fd < 0) {
            qWarning().noquote() << "[APP]send failed:" << why;
            continue;
        }
        // A request may carry a room's password: it goes to no other user.
        const std::optional<uid_t> listener = ChannelSocket::peerUid(fd);
        if (!listener || *listener != ::geteuid()) {
            qWarning().noquote() << "[APP]nothing sent: the channel's listener is not of this user, uid:"
                                 << (listener ? QString::number(*listener) : QStringLiteral("unknown"));
            ::close(fd);
            return -1;
        }
        if (!writeWhole(fd, data)) {
            // Logged before close(), which could overwrite errno.
            qWarning().noquote() << "[APP]send failed:" << QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            continue;
        }
        // The list owns the descriptor from here; takeAnswers() or the destructor closes it.
        m_awaitingAnswer.push_back(fd);
        return data.size();
    }
    return -1;
}

// Looks at each open connection without blocking and returns true once none is left. One byte read
// is the answer; a connection with nothing to read yet, or an interrupted call, stays for the next
// look.
bool IPCThread::takeAnswers()
{
    for (auto it = m_awaitingAnswer.begin(); it != m_awaitingAnswer.end();) {
        char answer = 0;
        const ssize_t n = ::recv(*it, &answer, 1, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            ++it;
            continue;
        }
        // Closed without the answer: the message was dropped.
        if (n != 1)
            m_bUnanswered = true;
        ::close(*it);
        it = m_awaitingAnswer.erase(it);
    }
    return m_awaitingAnswer.empty();
}

bool IPCThread::WaitSent(int maxMs)
{
    // takeAnswers() stands first so that answers are collected on each poll; the other way round,
    // a pending send would skip it.
    const auto done = [this] { return takeAnswers() && m_iPendingSends == 0; };
    if (!done()) {
        QElapsedTimer clock;
        clock.start();
        // Scheduled sends fire from timers on this thread, so the wait needs a running event loop;
        // a plain sleep would hold them back.
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, &loop, [&] {
            // The limit is looked at only on a tick: with 25 ms the loop ends at about 30, and
            // later if a send is blocking.
            if (done() || clock.elapsed() >= maxMs)
                loop.quit();
        });
        poll.start();
        loop.exec();
    }
    // Asked again, because the loop also ends when the time is up.
    const bool sent = done() && !handOverFailed();
    if (!sent)
        qWarning() << "[APP]channel: not all requests taken in" << maxMs << "ms";
    return sent;
}
