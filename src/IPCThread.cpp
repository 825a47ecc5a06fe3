#include "IPCThread.h"

#include "Common/IpcEndpoints.h"
#include "Common/IpcReceiver.h"
#include "Common/LogMask.h"
#include "Common/UdpPeerOwner.h"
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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Nothing the channel sends comes near this; larger datagrams are dropped.
constexpr qint64 kMaxDatagram = 16 * 1024;
// Dropped datagrams after the first are said at most this often.
constexpr int kDropReportMs = 1000;

QString textUpToNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromLocal8Bit(nul < 0 ? bytes : bytes.left(nul));
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

IPCThread::IPCThread(QObject* parent)
    : QObject(parent)
    , m_udpPort(IpcEndpoints::udpPort(CGlobal::Instance().IsZelChatMeeting()))
    , m_dropReport(new QTimer(this))
{
    qInfo() << "m_udpPort:" << m_udpPort;
    m_dropReport->setSingleShot(true);
    m_dropReport->setInterval(kDropReportMs);
    connect(m_dropReport, &QTimer::timeout, this, &IPCThread::reportDropped);
}

IPCThread::~IPCThread()
{
    // The thread first: it reads the socket and posts to this object.
    m_receiver.reset();
    if (m_udpFd >= 0)
        ::close(m_udpFd);
    if (m_sendFd >= 0)
        ::close(m_sendFd);
}

bool IPCThread::isServerRun()
{
    if (!m_bBindPort) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in at = loopback(m_udpPort);
        m_bBindPort = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == 0;
        if (m_bBindPort)
            m_udpFd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    qInfo().noquote() << "[APP]bBindPort:" << (m_bBindPort ? "true" : "false") << ", port:" << m_udpPort;
    return !m_bBindPort;
}

bool IPCThread::CreateServer()
{
    if (!m_bServerCreated && m_udpFd >= 0) {
        m_receiver = std::make_unique<IpcReceiver>(m_udpFd, m_udpPort, kMaxDatagram, [this](IpcReceiver::Datagram d) {
            if (!d.refusal.isEmpty()) {
                takeRefused(d.refusal, d.fromPort, d.size);
                return;
            }
            QMetaObject::invokeMethod(
                this, [this, d] { HandleDatagram(d.bytes, true, d.size, d.fromPort); }, Qt::QueuedConnection);
        });
        m_bServerCreated = true;
    }
    qInfo("[APP]CreateServer");
    return true;
}

void IPCThread::takeRefused(const QString& why, quint16 fromPort, qint64 size)
{
    ++m_refusedUncounted;
    if (m_refusalPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, why, fromPort, size] {
            m_refusalPosted = false;
            const int count = m_refusedUncounted.exchange(0);
            if (count > 0)
                countDropped(QStringLiteral("sender refused: ") + why, fromPort, size, count);
        },
        Qt::QueuedConnection);
}

void IPCThread::HandleDatagram(const QByteArray& datagram, bool fromOwnUser, qint64 size, quint16 fromPort)
{
    // The sender first: what another user sends is neither read nor shown.
    if (!fromOwnUser) {
        countDropped(QStringLiteral("sender refused: not of this user"), fromPort, size);
        return;
    }
    if (size > kMaxDatagram) {
        countDropped(QStringLiteral("too large"), fromPort, size);
        return;
    }
    const QString text = textUpToNul(datagram);
    const QString shown = SchemeUrl::maskForLog(text);
    std::fprintf(stdout, "%s\n", shown.toLocal8Bit().constData());
    std::fflush(stdout);
    // Each datagram is one request; none is skipped.
    if (!text.isEmpty())
        ParseMsg(text);
}

void IPCThread::countDropped(const QString& why, quint16 fromPort, qint64 size, int count)
{
    if (m_dropReport->isActive()) {
        m_iDroppedUnsaid += count;
        return;
    }
    qWarning().noquote() << "[APP]datagram dropped:" << why << ", port:" << fromPort << ", size:" << size;
    m_iDroppedUnsaid += count - 1;
    m_dropReport->start();
}

void IPCThread::reportDropped()
{
    if (m_iDroppedUnsaid == 0)
        return;
    qWarning().noquote() << "[APP]datagrams dropped since:" << m_iDroppedUnsaid;
    m_iDroppedUnsaid = 0;
    m_dropReport->start();
}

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
    const std::optional<PartnerLaunch> launch = SchemeUrl::parseKestrove(msg, &why);
    if (!launch) {
        qWarning().noquote() << "[APP]HandleKestlinkMeeting, dropped:" << why;
        return;
    }

    CGlobal& g = CGlobal::Instance();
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

void IPCThread::SendSchemeStartApp(const QString& url)
{
    ++m_iPendingSends;
    scheduleSchemeSend(url);
}

void IPCThread::scheduleSchemeSend(const QString& url)
{
    qInfo().noquote() << "[APP]SendSchemeStartApp" << this << SchemeUrl::maskForLog(url);
    if (IsAcceptedPrivacy()) {
        QTimer::singleShot(100, this, [this, url] {
            const qint64 ret = SendData(url.toLocal8Bit());
            qInfo() << "i64Ret:" << ret;
            --m_iPendingSends;
        });
    } else {
        // Not before the consent: the URL waits for it.
        QTimer::singleShot(2000, this, [this, url] { scheduleSchemeSend(url); });
    }
}

void IPCThread::SendRaise()
{
    qInfo("lumoraise");
    const qint64 ret = SendData(SchemeUrl::kRaise.toLocal8Bit());
    qInfo() << "i64Ret:" << ret;
}

IPCThread::PortHolder IPCThread::portHolder(uint* uid) const
{
    const std::optional<uint> owner = UdpPeerOwner::ownerOfLocalPort(m_udpPort);
    if (uid)
        *uid = owner.value_or(uint(-1));
    if (!owner)
        return PortHolder::Unknown;
    return *owner == UdpPeerOwner::ownUid() ? PortHolder::OwnUser : PortHolder::OtherUser;
}

void IPCThread::RunOnOwn()
{
    m_bOnOwn = true;
}

qint64 IPCThread::SendData(const QByteArray& data)
{
    qInfo() << "this:" << this;
    if (m_bBindPort || m_bOnOwn) {
        // The first instance delivers its own requests to itself.
        const QString text = textUpToNul(data);
        qInfo().noquote() << "strData:" << SchemeUrl::maskForLog(text);
        QTimer::singleShot(5, this, [this, text] { ParseMsg(text); });
        return data.size();
    }
    // A request may carry a room's password: it goes to no other user.
    uint holder = 0;
    if (portHolder(&holder) != PortHolder::OwnUser) {
        qWarning().noquote() << "[APP]nothing sent: port" << m_udpPort << "is not held by this user, holder uid:"
                             << (holder == uint(-1) ? QStringLiteral("unknown") : QString::number(holder));
        return -1;
    }
    qint64 ret = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = sendSocket();
        ret = fd < 0 ? -1 : qint64(::send(fd, data.constData(), size_t(data.size()), MSG_DONTWAIT));
        if (ret >= 1)
            break;
        qWarning().noquote() << "[APP]send failed:" << QString::fromLocal8Bit(std::strerror(errno));
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return ret;
}

int IPCThread::sendSocket()
{
    if (m_sendFd >= 0)
        return m_sendFd;
    // Bound to 127.0.0.1 and connected to the port: the receiver accepts a
    // sender it finds so, and the socket stays until this object goes.
    const int fd = UdpPeerOwner::openSenderSocket(m_udpPort);
    if (fd < 0)
        return -1;
    m_sendFd = fd;
    return fd;
}

bool IPCThread::WaitSent(int maxMs)
{
    const auto done = [this] {
        return m_iPendingSends == 0 && (m_bOnOwn || UdpPeerOwner::receiveQueueEmpty(m_udpPort));
    };
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= maxMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    const bool sent = done();
    if (!sent)
        qWarning() << "[APP]channel: not all requests taken in" << maxMs << "ms";
    return sent;
}
