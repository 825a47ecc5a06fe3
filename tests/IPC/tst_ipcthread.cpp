// The single-instance channel: two channel objects of one process on the
// test's private port, the first owning it; what the owner accepts from the
// port; the sender's owner read from the kernel's socket tables; the
// later-instance side of the start-up check; and a later instance and a
// sender of another user in processes of their own (ipc_sender_helper).

#include "TestSupport.h"

#include "../App/MessageCapture.h"
#include "../App/StderrCapture.h"
#include "AppStartup.h"
#include "Common/IpcEndpoints.h"
#include "Common/StaleInstances.h"
#include "Common/UdpPeerOwner.h"
#include "Common/utility.h"
#include "Controller/ReportIniWriter.h"
#include "IPCThread.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalFunc.h"
#include "SchemeUrl.h"
#include "ZelMeetingDLL.h"

#include <QHostAddress>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A kernel table line for a socket (address words in host byte order),
// connected to remoteHex:remotePort when given.
QByteArray tableLine(int slot, const QByteArray& addressHex, quint16 port, qint64 rx, uint uid,
                     const QByteArray& remoteHex = "00000000", quint16 remotePort = 0)
{
    return QStringLiteral("  %1: %2:%3 %4:%5 07 00000000:%6 00:00000000 00000000 %7        0 %8 2 0000000000000000 0\n")
        .arg(slot)
        .arg(QString::fromLatin1(addressHex))
        .arg(port, 4, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(remoteHex))
        .arg(remotePort, 4, 16, QLatin1Char('0'))
        .arg(rx, 8, 16, QLatin1Char('0'))
        .arg(uid)
        .arg(1000 + slot)
        .toUpper()
        .toLatin1();
}

QByteArray hexWords(const QByteArray& networkBytes)
{
    QByteArray hex;
    for (int i = 0; i + 4 <= networkBytes.size(); i += 4) {
        quint32 word = 0;
        std::memcpy(&word, networkBytes.constData() + i, 4);
        hex += QByteArray::number(word, 16).rightJustified(8, '0').toUpper();
    }
    return hex;
}

QByteArray ipv4Hex(quint32 hostOrder)
{
    uchar bytes[4];
    qToBigEndian(hostOrder, bytes);
    return hexWords(QByteArray(reinterpret_cast<const char*>(bytes), 4));
}

constexpr uint kNone = 0xFFFFFFFFu;

// The helper process, on the test's port and user data.
void startHelper(QProcess& helper, const QString& userData, const QStringList& args,
                 QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELMEETING_USER_DATA_DIR"), userData);
    env.insert(QStringLiteral("ZELMEETING_IPC_PORT"), QString::number(IpcEndpoints::udpPort(false)));
    env.insert(QStringLiteral("ZELMEETING_NO_DESKTOP"), QStringLiteral("1"));
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(channels);
    helper.start(QStringLiteral(ZEL_IPC_SENDER_HELPER), args);
}

// Says the test's port belongs to another user; every other port (the
// senders') to the own user.
void portOfAnotherUser()
{
    const quint16 port = IpcEndpoints::udpPort(false);
    UdpPeerOwner::setOwnerLookup([port](quint16 asked) -> std::optional<uint> {
        return asked == port ? UdpPeerOwner::ownUid() + 1 : UdpPeerOwner::ownUid();
    });
}

uint owner(const QByteArray& table, quint16 port) { return UdpPeerOwner::ownerInTable(table, port).value_or(kNone); }

const QByteArray kTableHeader =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops\n";

quint16 localPort(int fd)
{
    sockaddr_in at{};
    socklen_t len = sizeof(at);
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len) == 0 ? ntohs(at.sin_port) : 0;
}

// The socket of this process's datagrams. It lives until the process ends:
// the receiver finds the sender's user by its live socket, so a later
// instance waits for its datagram to be taken.
int rawSocket()
{
    static const int fd = UdpPeerOwner::openSenderSocket(IpcEndpoints::udpPort(false));
    return fd;
}

qint64 sendRaw(const QByteArray& bytes) { return ::send(rawSocket(), bytes.constData(), size_t(bytes.size()), 0); }

// A table line of a sender at 127.0.0.1:port connected to the channel.
QByteArray senderLine(int slot, quint16 port, uint uid)
{
    return tableLine(slot, ipv4Hex(0x7F000001), port, 0, uid, ipv4Hex(0x7F000001), IpcEndpoints::udpPort(false));
}

} // namespace

class TstIPCThread : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<IPCThread> m_first;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        UpdateAcceptedPrivacy(true);
        NorvaneAppManager::s_qstrInviteMeetingID.clear();
        NorvaneAppManager::s_qstrInviteMeetingPwd.clear();
        m_first = std::make_unique<IPCThread>();
        QVERIFY(!m_first->isServerRun());
        QVERIFY(m_first->ownsPort());
        QCOMPARE(m_first->port(), IpcEndpoints::udpPort(false));
        m_first->CreateServer();
    }
    void cleanup()
    {
        UdpPeerOwner::setOwnerLookup({});
        UdpPeerOwner::setSenderTable({});
        m_first.reset();   // releases the port
        // Report records are written on detached threads that use the library.
        ZelSim::settle();
        QVERIFY(ReportIniWriter::waitIdle());
        m_data.reset();
    }

    void secondSeesPortHeldAndRaises()
    {
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        IPCThread second;
        QVERIFY(second.isServerRun());
        QVERIFY(!second.ownsPort());
        second.SendRaise();
        QVERIFY(raise.wait());
        QCOMPARE(raise.count(), 1);
    }

    void secondSendsInvitation_data()
    {
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("pwd");
        QTest::newRow("plain") << "123456789" << "pw9x";
        QTest::newRow("ampersand") << "88001234" << "ab&cd";
        QTest::newRow("CJK and delimiters") << "7" << QStringLiteral("你好&pwd=1 %2B#");
    }
    void secondSendsInvitation()
    {
        QFETCH(QString, roomId);
        QFETCH(QString, pwd);
        MessageCapture log;
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        IPCThread second;
        QVERIFY(second.isServerRun());
        second.SendSchemeStartApp(SchemeUrl::buildLumoInvite(roomId, pwd));
        QVERIFY(second.WaitSent(10000));
        QTRY_COMPARE(invite.count(), 1);
        QCOMPARE(invite.at(0).at(0).toString(), roomId);
        QCOMPARE(invite.at(0).at(1).toString(), pwd);
        const CGlobal& g = CGlobal::Instance();
        QVERIFY(g.m_bIsInvite);
        QCOMPARE(QString::fromStdString(g.m_strRoomID), roomId);
        QCOMPARE(g.m_qstrRoomPwd, pwd);
        QCOMPARE(NorvaneAppManager::s_qstrInviteMeetingID, roomId);
        QCOMPARE(NorvaneAppManager::s_qstrInviteMeetingPwd, pwd);
        // The password never reaches the log, neither plain nor encoded.
        const QString all = log.lines().join(QLatin1Char('\n'));
        QVERIFY(!all.contains(pwd));
        QVERIFY(!all.contains(QString::fromLatin1(QUrl::toPercentEncoding(pwd))));
    }

    void partnerLinkReachesOwner()
    {
        QSignalSpy launch(m_first.get(), &IPCThread::sigLCStartApp);
        IPCThread second;
        QVERIFY(second.isServerRun());
        second.SendSchemeStartApp(QStringLiteral(
            "kestrove://meeting?type=2&thirdplatformid=pf&thirduserid=u9&companycode=c1&thirdusername=%E6%9D%8E%E5%9B%9B"
            "&meetingid=5566&meetingpwd=p%26q&sign=s"));
        QVERIFY(launch.wait(10000));
        const QList<QVariant> args = launch.at(0);
        QCOMPARE(args.at(0).toInt(), 2);
        QCOMPARE(args.at(1).toString(), QStringLiteral("pf"));
        QCOMPARE(args.at(2).toString(), QStringLiteral("u9"));
        QCOMPARE(args.at(3).toString(), QStringLiteral("c1"));
        QCOMPARE(args.at(4).toString(), QStringLiteral("李四"));
        QCOMPARE(args.at(5).toString(), QStringLiteral("5566"));
        QCOMPARE(args.at(6).toString(), QStringLiteral("p&q"));
        const CGlobal& g = CGlobal::Instance();
        QVERIFY(g.m_bThirdLaunch);
        QVERIFY(g.m_bIsInvite);
        QCOMPARE(g.m_qstrLaunchType, QStringLiteral("2"));
        QCOMPARE(g.m_qstrThirdPlatformID, QStringLiteral("pf"));
        QCOMPARE(g.m_qstrCompanyCode, QStringLiteral("c1"));
        QCOMPARE(NorvaneAppManager::s_qstrInviteMeetingPwd, QStringLiteral("p&q"));
        // The partner's user name becomes the join name (written on a short thread).
        QTRY_COMPARE(QGlobalFunc::GetJoinMeetingName(), QStringLiteral("李四"));
    }

    void foreignTextsAreDropped()
    {
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        QSignalSpy launch(m_first.get(), &IPCThread::sigLCStartApp);
        const QList<QByteArray> foreign{
            "hello",
            "please lumoraise",
            QByteArray("\0lumoraise", 10),
            "LUMOQZELMEETING://?roomid=1",
            "lumoqzelmeeting://?roomid=1&run=calc",
            "lumoqzelmeeting://?roomid=1%0A2",
            "kestrove://meeting?type=x&thirdplatformid=a&thirduserid=b",
            QByteArray(20000, 'x'),
        };
        for (const QByteArray& d : foreign)
            QVERIFY(sendRaw(d) >= 0);
        // Datagrams are handled in order: once this one raised, all were seen.
        QVERIFY(sendRaw("lumoraise") > 0);
        QVERIFY(raise.wait());
        QCOMPARE(raise.count(), 1);
        QCOMPARE(invite.count(), 0);
        QCOMPARE(launch.count(), 0);
        QVERIFY(log.contains(QStringLiteral("Unsupport msg")));
        QVERIFY(log.contains(QStringLiteral("dropped")));
        QVERIFY(log.contains(QStringLiteral("too large")));
        QVERIFY(!CGlobal::Instance().m_bIsInvite);
    }

    void everyDatagramOfOneRoundIsActedOn()
    {
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        // Both are queued before the event loop runs again.
        QVERIFY(sendRaw(SchemeUrl::buildLumoInvite(QStringLiteral("31"), QStringLiteral("x")).toUtf8()) > 0);
        QVERIFY(sendRaw("LumoRaise") > 0);
        QTRY_COMPARE(raise.count(), 1);
        QCOMPARE(invite.count(), 1);
        QCOMPARE(invite.at(0).at(0).toString(), QStringLiteral("31"));
    }

    // The sender's socket as the kernel's table lists it: only one of this
    // user, bound to exactly 127.0.0.1 and the sender's port and connected
    // to the channel, is heard.
    void senderSocketOfTable_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("why");
        const quint16 port = localPort(rawSocket());
        const uint own = UdpPeerOwner::ownUid();
        const QByteArray loop4 = ipv4Hex(0x7F000001);
        const quint16 channel = IpcEndpoints::udpPort(false);
        const QString none = QStringLiteral("no socket bound to 127.0.0.1:%1 and connected to the channel").arg(port);
        QTest::newRow("another user") << kTableHeader + senderLine(0, port, own + 1)
                                      << QStringLiteral("its socket is of another user (uid %1)").arg(own + 1);
        QTest::newRow("not listed") << kTableHeader + senderLine(0, port + 1, own) << none;
        QTest::newRow("two owners") << kTableHeader + senderLine(0, port, own) + senderLine(1, port, own + 1)
                                    << none;
        QTest::newRow("not connected") << kTableHeader + tableLine(0, loop4, port, 0, own) << none;
        QTest::newRow("every address") << kTableHeader + tableLine(0, ipv4Hex(0), port, 0, own, loop4, channel)
                                       << none;
        QTest::newRow("other loopback address")
            << kTableHeader + tableLine(0, ipv4Hex(0x7F000002), port, 0, own, loop4, channel) << none;
        QTest::newRow("connected elsewhere")
            << kTableHeader + tableLine(0, loop4, port, 0, own, loop4, quint16(channel + 1)) << none;
        QTest::newRow("this user") << kTableHeader + senderLine(0, port, own) << QString();
    }
    void senderSocketOfTable()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, why);
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        UdpPeerOwner::setSenderTable([table] { return table; });
        QVERIFY(sendRaw("lumoqzelmeeting://?roomid=333333333&pwd=x") > 0);
        if (why.isEmpty()) {
            QVERIFY(invite.wait());
            QCOMPARE(invite.at(0).at(0).toString(), QStringLiteral("333333333"));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("[APP]datagram dropped: sender refused: ") + why),
                                 TestWaits::kHangMs);
        // The kernel's own answer from here: the same socket is heard.
        UdpPeerOwner::setSenderTable({});
        QVERIFY(sendRaw("lumoraise") > 0);
        QVERIFY(raise.wait());
        QCOMPARE(invite.count(), 0);
        QVERIFY(!CGlobal::Instance().m_bIsInvite);
    }

    // Another local user binds another loopback address, or the channel's
    // own, on the channel's port, sends and closes at once: refused by the
    // address, whoever holds the port meanwhile.
    void spoofedAddressIsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("channelPort");
        QTest::newRow("127.0.0.2 on the channel's port") << "127.0.0.2" << true;
        QTest::newRow("127.0.0.2, any port") << "127.0.0.2" << false;
        QTest::newRow("127.1.2.3 on the channel's port") << "127.1.2.3" << true;
    }
    void spoofedAddressIsRefused()
    {
        QFETCH(QString, address);
        QFETCH(bool, channelPort);
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        {
            QUdpSocket spoof;
            QVERIFY(spoof.bind(QHostAddress(address), channelPort ? m_first->port() : 0));
            QVERIFY(spoof.writeDatagram("lumoqzelmeeting://?roomid=333333333&pwd=x", QHostAddress(QHostAddress::LocalHost),
                                        m_first->port())
                    > 0);
        }
        // Datagrams are taken in order: once this one raised, the other was seen.
        QVERIFY(sendRaw("lumoraise") > 0);
        QVERIFY(raise.wait());
        QCOMPARE(invite.count(), 0);
        QVERIFY(!CGlobal::Instance().m_bIsInvite);
        QVERIFY(log.contains(QStringLiteral("[APP]datagram dropped: sender refused: its address %1 is not 127.0.0.1")
                                 .arg(address)));
    }

    // A later instance in a process of its own that ends the moment WaitSent
    // returns: the owner has taken its request while its socket still existed,
    // so the sender check holds and the request is acted on.
    void laterInstanceEndingAfterWaitSentIsHeard_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("invitation");
        QTest::newRow("raise") << QStringList{QStringLiteral("instance"), QStringLiteral("raise")} << false;
        QTest::newRow("invitation") << QStringList{QStringLiteral("instance"), QStringLiteral("invite"),
                                                   QStringLiteral("4455667"), QStringLiteral("p&w")}
                                    << true;
    }
    void laterInstanceEndingAfterWaitSentIsHeard()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, invitation);
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        QProcess later;
        startHelper(later, m_data->path(), args);
        QVERIFY(later.waitForStarted(60000));
        // The events run meanwhile: the owner reads the datagram.
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 120000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(raise.count(), invitation ? 0 : 1);
        QCOMPARE(invite.count(), invitation ? 1 : 0);
        if (invitation) {
            QCOMPARE(invite.at(0).at(0).toString(), QStringLiteral("4455667"));
            QCOMPARE(invite.at(0).at(1).toString(), QStringLiteral("p&w"));
        }
        QVERIFY(!log.contains(QStringLiteral("sender refused")));
    }

    // A real sender of another user, whose socket lives until its datagram
    // has been read: refused for its user alone.
    void senderOfAnotherUserIsRefused()
    {
        if (::getuid() != 0)
            QSKIP("sending as another user needs root, to switch a child process to the user nobody");
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QProcess foreign;
        startHelper(foreign, m_data->path(), {QStringLiteral("foreign"), QStringLiteral("lumoraise")});
        QVERIFY(foreign.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(foreign.state() == QProcess::NotRunning, 120000);
        QCOMPARE(foreign.exitStatus(), QProcess::NormalExit);
        if (foreign.exitCode() == 77)
            QSKIP("this machine does not let a child process switch to the user nobody");
        QCOMPARE(foreign.exitCode(), 0);
        QVERIFY(log.contains(QStringLiteral("sender refused: its socket is of another user (uid")));
        QCOMPARE(raise.count(), 0);
    }

    // A request goes to no other user's socket: a link carries the room's
    // password. Datagrams are handled in order, so the marker sent after it
    // shows that nothing went out before.
    void requestGoesToNoOtherUser()
    {
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        portOfAnotherUser();
        IPCThread second;
        QVERIFY(second.isServerRun());
        QCOMPARE(second.portHolder(), IPCThread::PortHolder::OtherUser);
        QCOMPARE(second.SendData(SchemeUrl::buildLumoInvite(QStringLiteral("9"), QStringLiteral("pw")).toUtf8()),
                 qint64(-1));
        second.SendSchemeStartApp(SchemeUrl::buildLumoInvite(QStringLiteral("10"), QStringLiteral("pw")));
        QVERIFY(second.WaitSent(10000));
        QVERIFY(log.contains(QStringLiteral("is not held by this user")));
        QVERIFY(sendRaw("lumoraise") > 0);
        QVERIFY(raise.wait());
        QCOMPARE(invite.count(), 0);
    }

    // The start-up check when another user holds the port: it hands nothing
    // over, says so, and this start goes on as the first instance that parses
    // its own requests.
    void laterStartRunsOnItsOwnWhenAnotherUserHoldsThePort()
    {
        StaleInstances::setKillHook([](qint64) {});
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        portOfAnotherUser();
        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        CGlobal::Instance().m_bIsInvite = true;
        StderrCapture err;
        QVERIFY(!IsZelMeetingProcessExist(QStringLiteral("13579"), QStringLiteral("secret-pw")));
        const QString told = err.text();
        QVERIFY2(told.contains(QStringLiteral("is held by another user (uid %1); nothing is handed to it. This start "
                                              "runs on its own.")
                                   .arg(UdpPeerOwner::ownUid() + 1)),
                 qPrintable(told));
        IPCThread* channel = hub.m_pIPCThread;
        QVERIFY(channel->runsOnOwn());
        QVERIFY(hub.m_pAppManager);
        // Its own requests come back to it, not to the port.
        QSignalSpy ownRaise(channel, &IPCThread::sigRaiseApp);
        channel->SendRaise();
        QVERIFY(ownRaise.wait(60000));
        QVERIFY(sendRaw("lumoraise") > 0);
        QVERIFY(raise.wait(60000));
        QCOMPARE(raise.count(), 1);
        QCOMPARE(invite.count(), 0);
        QVERIFY(!log.lines().join(QString()).contains(QStringLiteral("secret-pw")));
        StaleInstances::setKillHook({});
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        CGlobal::Instance().m_bIsInvite = false;
    }

    // The same with a real process of another user holding the port: it
    // receives nothing of the invitation.
    void portHolderOfAnotherUserReceivesNothing()
    {
        if (::getuid() != 0)
            QSKIP("holding the port as another user needs root, to switch a child process to the user nobody");
        StaleInstances::setKillHook([](qint64) {});
        m_first.reset();
        QProcess holder;
        startHelper(holder, m_data->path(), {QStringLiteral("hold")}, QProcess::SeparateChannels);
        QVERIFY(holder.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(holder.state() == QProcess::NotRunning || holder.canReadLine(), 60000);
        if (holder.state() == QProcess::NotRunning && holder.exitCode() == 77)
            QSKIP("this machine does not let a child process switch to the user nobody");
        QCOMPARE(holder.readLine(), QByteArray("ready\n"));

        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        CGlobal::Instance().m_bIsInvite = true;
        StderrCapture err;
        QVERIFY(!IsZelMeetingProcessExist(QStringLiteral("24680"), QStringLiteral("holder-must-not-see")));
        QVERIFY2(err.text().contains(QStringLiteral("is held by another user")), qPrintable(err.text()));
        QVERIFY(hub.m_pIPCThread->runsOnOwn());
        // A link opened now stays in this process too.
        QSignalSpy ownInvite(hub.m_pIPCThread, &IPCThread::sigInvite);
        hub.m_pIPCThread->SendSchemeStartApp(SchemeUrl::buildLumoInvite(QStringLiteral("1"), QStringLiteral("x")));
        QVERIFY(ownInvite.wait(60000));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(60000));
        QCOMPARE(holder.exitCode(), 0);
        const QByteArray received = holder.readAllStandardOutput();
        QVERIFY2(!received.contains("datagram:"), received.constData());
        StaleInstances::setKillHook({});
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        CGlobal::Instance().m_bIsInvite = false;
    }

    // What another user sends is neither shown nor parsed, and a flood of it
    // costs one log line a second.
    void datagramsOfAnotherUserAreNotShown()
    {
        MessageCapture log;
        StderrCapture out(STDOUT_FILENO);
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        const int flood = UdpPeerOwner::openSenderSocket(IpcEndpoints::udpPort(false));
        QVERIFY(flood >= 0);
        const QByteArray table = kTableHeader + senderLine(0, localPort(flood), UdpPeerOwner::ownUid() + 1)
                                 + senderLine(1, localPort(rawSocket()), UdpPeerOwner::ownUid());
        UdpPeerOwner::setSenderTable([table] { return table; });
        for (int i = 0; i < 50; ++i) {
            const QByteArray text = "lumoqzelmeeting://?roomid=shown-" + QByteArray::number(i);
            QVERIFY(::send(flood, text.constData(), size_t(text.size()), 0) > 0);
        }
        QVERIFY(sendRaw("lumoraise") > 0);
        QVERIFY(raise.wait());
        // The own user's raise is echoed, nothing else.
        QCOMPARE(out.text(), QStringLiteral("lumoraise\n"));
        QCOMPARE(log.lines().filter(QStringLiteral("[APP]datagram dropped:")).size(), 1);
        QVERIFY(!log.lines().join(QString()).contains(QStringLiteral("shown-")));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("[APP]datagrams dropped since: 49")), TestWaits::kHangMs);
        ::close(flood);
    }

    void ownerParsesItsOwnUrlWithoutDatagram()
    {
        MessageCapture log;
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        // Nobody else may answer: a datagram would also be dropped by the lookup.
        UdpPeerOwner::setSenderTable([] { return kTableHeader; });
        m_first->SendSchemeStartApp(SchemeUrl::buildLumoInvite(QStringLiteral("77"), QStringLiteral("a&b")));
        QVERIFY(invite.wait());
        QCOMPARE(invite.at(0).at(1).toString(), QStringLiteral("a&b"));
        QVERIFY(log.contains(QStringLiteral("strData:")));
        QVERIFY(!log.contains(QStringLiteral("sender refused")));
    }

    void urlWaitsForPrivacyConsent()
    {
        UpdateAcceptedPrivacy(false);
        MessageCapture log;
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        IPCThread second;
        QVERIFY(second.isServerRun());
        second.SendSchemeStartApp(SchemeUrl::buildLumoInvite(QStringLiteral("66"), QString()));
        // It is checked again, and nothing goes out meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(log.lines().filter(QStringLiteral("[APP]SendSchemeStartApp")).size() >= 2, TestWaits::kHangMs);
        QCOMPARE(invite.count(), 0);
        UpdateAcceptedPrivacy(true);
        QVERIFY(second.WaitSent(10000));
        QTRY_COMPARE_WITH_TIMEOUT(invite.count(), 1, TestWaits::kHangMs);
    }

    void kernelTableOwner()
    {
        const quint16 port = 12234;
        const QByteArray loop4 = ipv4Hex(0x7F000001);
        const QByteArray any4 = ipv4Hex(0);
        const QByteArray lan4 = ipv4Hex(0x0A00020F);
        Q_IPV6ADDR mapped{};
        mapped.c[10] = 0xFF;
        mapped.c[11] = 0xFF;
        mapped.c[12] = 127;
        mapped.c[15] = 1;
        const QByteArray mapped6 = hexWords(QByteArray(reinterpret_cast<const char*>(mapped.c), 16));

        QByteArray table = kTableHeader + tableLine(0, loop4, port, 0x340, 1000) + tableLine(1, any4, 40001, 0, 1001)
                           + tableLine(2, lan4, 40002, 0, 1002);
        QCOMPARE(owner(table, port), 1000u);
        QCOMPARE(UdpPeerOwner::receiveQueueInTable(table, port).value_or(-1), qint64(0x340));
        QCOMPARE(owner(table, 40001), 1001u);
        // Not on this machine's loopback: not a local sender.
        QCOMPARE(owner(table, 40002), kNone);
        QCOMPARE(owner(table, 40003), kNone);
        QVERIFY(!UdpPeerOwner::receiveQueueInTable(table, 40001));

        // Two owners of one port: no answer.
        table += tableLine(3, loop4, 40001, 0, 1003);
        QCOMPARE(owner(table, 40001), kNone);

        const QByteArray table6 = kTableHeader + tableLine(0, mapped6, 40004, 0, 1004);
        QCOMPARE(owner(table6, 40004), 1004u);

        QCOMPARE(owner("garbage\n  1: zz:qq\n", port), kNone);
    }

    void liveTableFindsOwnSocket()
    {
        QUdpSocket s;
        QVERIFY(s.bind(QHostAddress::LocalHost, 0));
        QCOMPARE(UdpPeerOwner::ownerOfLocalPort(s.localPort()).value_or(kNone), UdpPeerOwner::ownUid());
        QVERIFY(UdpPeerOwner::receiveQueueEmpty(s.localPort()));
    }

    // The start-up check of a later instance while the test's first channel
    // holds the port and no other instance of the program runs: the
    // invitation goes out encoded, nothing is killed (the hook only records),
    // and the process goes on as first instance.
    void laterInstanceCheckSendsEncodedInvitation()
    {
        if (PlatformOperateMac::Get()->IsZelMeetingRuning(QCoreApplication::applicationPid()))
            QSKIP("an instance of the program runs on this machine");
        QList<qint64> killed;
        StaleInstances::setKillHook([&killed](qint64 pid) { killed << pid; });
        MessageCapture log;
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        CGlobal& g = CGlobal::Instance();
        g.m_bIsInvite = true;
        const QString pwd = QStringLiteral("q&w=e你");
        QVERIFY(!IsZelMeetingProcessExist(QStringLiteral("24680"), pwd));
        QVERIFY(hub.m_pIPCThread);
        QVERIFY(!hub.m_pIPCThread->ownsPort());
        QVERIFY(hub.m_pAppManager);
        QVERIFY(log.contains(QStringLiteral("[APP]send invite qstrSchemeLumoMeeting:")));
        QVERIFY(log.contains(QStringLiteral("[APP]stale instances:")));
        // The send waits for the event loop, which first builds the main
        // window of the manager started above: slow under load, so only a
        // hang reaches this limit.
        QVERIFY(invite.wait(60000));
        QCOMPARE(invite.at(0).at(0).toString(), QStringLiteral("24680"));
        QCOMPARE(invite.at(0).at(1).toString(), pwd);
        QVERIFY(killed.isEmpty());
        QVERIFY(!log.lines().join(QString()).contains(pwd));
        StaleInstances::setKillHook({});
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
    }

    // A later start while an instance runs ends at once and says why on
    // standard error: whether the running one took the request (and so
    // comes to the front) or did not answer.
    void laterStartTellsWhetherTheRunningOneAnswered_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("running one answers") << true;
        QTest::newRow("running one hangs") << false;
    }
    void laterStartTellsWhetherTheRunningOneAnswered()
    {
        QFETCH(bool, answers);
        ZelSim::setResult(QStringLiteral("PlatformOperateMac::IsZelMeetingRuning"), 1);
        // A hanging instance holds the port and never reads from it.
        QUdpSocket hung;
        if (!answers) {
            m_first.reset();
            QVERIFY(hung.bind(QHostAddress::LocalHost, IpcEndpoints::udpPort(false), QAbstractSocket::DontShareAddress));
        }
        std::unique_ptr<QSignalSpy> raise;
        if (answers)
            raise = std::make_unique<QSignalSpy>(m_first.get(), &IPCThread::sigRaiseApp);
        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        CGlobal::Instance().m_bIsInvite = false;

        StderrCapture err;
        QVERIFY(IsZelMeetingProcessExist(QString(), QString()));
        const QString told = err.text();
        ZelSim::clearSwitches();
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        if (answers) {
            QVERIFY2(told.contains(QStringLiteral("QZelMeeting: the client is already running; it took the request "
                                                  "and comes to the front.")),
                     qPrintable(told));
            QTRY_COMPARE(raise->count(), 1);
        } else {
            QVERIFY2(told.contains(QStringLiteral("QZelMeeting: the client is already running but did not take the "
                                                  "request within 3 s")),
                     qPrintable(told));
            QVERIFY2(told.contains(QStringLiteral("was not brought to the front")), qPrintable(told));
            QVERIFY(hung.hasPendingDatagrams());
        }
    }
};

ZEL_TEST_MAIN(TstIPCThread)
#include "tst_ipcthread.moc"
