// The single-instance channel: two channel objects of one process in the
// test's own runtime folder, the first listening; what the listener accepts
// and from whom; the later-instance side of the start-up check; and later
// instances, starts racing each other and processes of another user in
// processes of their own (ipc_sender_helper).

#include "TestSupport.h"

#include "../App/MessageCapture.h"
#include "../App/StderrCapture.h"
#include "SpoofedDatagram.h"
#include "AppStartup.h"
#include "Common/ChannelSocket.h"
#include "Common/StaleInstances.h"
#include "Common/utility.h"
#include "Controller/ReportIniWriter.h"
#include "IPCThread.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalFunc.h"
#include "SchemeUrl.h"
#include "ZelMeetingDLL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The helper process, on the test's runtime folder and user data.
void startHelper(QProcess& helper, const QString& userData, const QStringList& args,
                 QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELMEETING_USER_DATA_DIR"), userData);
    env.insert(QStringLiteral("ZELMEETING_NO_DESKTOP"), QStringLiteral("1"));
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(channels);
    helper.start(QStringLiteral(ZEL_IPC_SENDER_HELPER), args);
}

// One message as a later instance sends it, from this process; returns
// once the listener has answered or closed: messages are taken in order.
bool sendRaw(const QString& path, const QByteArray& bytes)
{
    QString why;
    const int fd = ChannelSocket::connectTo(path, TestWaits::kHangMs, &why);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        done += n;
    }
    ::shutdown(fd, SHUT_WR);
    char answer = 0;
    ::recv(fd, &answer, 1, 0);
    ::close(fd);
    return true;
}

// The UDP sockets this process holds, as "address:port" of the kernel's tables.
QStringList udpSocketsOfThisProcess()
{
    QSet<QByteArray> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        const QString name = QFileInfo(target).fileName();
        if (name.startsWith(QLatin1String("socket:[")))
            inodes.insert(name.mid(8).chopped(1).toLatin1());
    }
    QStringList held;
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> cols = line.simplified().split(' ');
            if (cols.size() > 9 && inodes.contains(cols.at(9)))
                held << QString::fromLatin1(cols.at(1));
        }
    }
    return held;
}

// A folder and the sockets in it that the user nobody may reach (root
// only): then the kernel's word on the peer is all that keeps it out.
void openToOthers(const QString& folder, const QString& socket)
{
    ::chmod(QFile::encodeName(folder).constData(), 0711);
    ::chmod(QFile::encodeName(socket).constData(), 0666);
}

// A helper as the user nobody needs root.
#define REQUIRE_ROOT(what)                                                                       \
    do {                                                                                         \
        if (::getuid() != 0)                                                                     \
            QSKIP(what " as another user needs root, to switch a child process to the user nobody"); \
    } while (0)

const QString kSpoofText = QStringLiteral("lumoqzelmeeting://?roomid=333333333&pwd=x");

} // namespace

class TstIPCThread : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<QTemporaryDir> m_run;
    QByteArray m_previousRun;
    std::unique_ptr<IPCThread> m_first;

    QString socketPath() const { return m_first->socketPath(); }
    bool send(const QByteArray& bytes) const { return sendRaw(socketPath(), bytes); }
    // A fresh start check: the hub's channel object made anew.
    static void dropHubChannel()
    {
        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // A runtime folder of each test's own (0700), as the user's is.
        m_run = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zelipc-XXXXXX"));
        QVERIFY(m_run->isValid());
        m_previousRun = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_run->path().toLocal8Bit());
        UpdateAcceptedPrivacy(true);
        NorvaneAppManager::s_qstrInviteMeetingID.clear();
        NorvaneAppManager::s_qstrInviteMeetingPwd.clear();
        m_first = std::make_unique<IPCThread>();
        QVERIFY(!m_first->isServerRun());
        QVERIFY(m_first->listens());
        QCOMPARE(m_first->socketPath(), m_run->path() + QStringLiteral("/qzelmeeting.sock"));
        m_first->CreateServer();
    }
    void cleanup()
    {
        StaleInstances::setKillHook({});
        dropHubChannel();
        CGlobal::Instance().m_bIsInvite = false;
        m_first.reset();   // stops listening
        // Report records are written on detached threads that use the library.
        ZelSim::settle();
        QVERIFY(ReportIniWriter::waitIdle());
        qputenv("XDG_RUNTIME_DIR", m_previousRun);
        m_run.reset();
        m_data.reset();
    }

    void socketIsTheUsersAlone()
    {
        struct stat st{};
        QCOMPARE(::lstat(QFile::encodeName(socketPath()).constData(), &st), 0);
        QVERIFY(S_ISSOCK(st.st_mode));
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(st.st_uid, ::geteuid());
    }

    void secondSeesSocketHeldAndRaises()
    {
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        IPCThread second;
        QVERIFY(second.isServerRun());
        QVERIFY(!second.listens());
        QVERIFY(second.unusableBecause().isEmpty());
        second.SendRaise();
        QVERIFY(second.WaitSent(TestWaits::kHangMs));
        QTRY_COMPARE(raise.count(), 1);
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
            QVERIFY(send(d));
        // Messages are handled in order: once this one raised, all were seen.
        QVERIFY(send("lumoraise"));
        QTRY_COMPARE(raise.count(), 1);
        QCOMPARE(invite.count(), 0);
        QCOMPARE(launch.count(), 0);
        QVERIFY(log.contains(QStringLiteral("Unsupport msg")));
        QVERIFY(log.contains(QStringLiteral("dropped")));
        QVERIFY(log.contains(QStringLiteral("[APP]channel message dropped: too large")));
        QVERIFY(!CGlobal::Instance().m_bIsInvite);
    }

    void everyMessageIsActedOn()
    {
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        // Both are taken before the event loop runs again.
        QVERIFY(send(SchemeUrl::buildLumoInvite(QStringLiteral("31"), QStringLiteral("x")).toUtf8()));
        QVERIFY(send("LumoRaise"));
        QTRY_COMPARE(raise.count(), 1);
        QCOMPARE(invite.count(), 1);
        QCOMPARE(invite.at(0).at(0).toString(), QStringLiteral("31"));
    }

    // A connection of the own user that sends nothing holds no one up.
    void silentConnectionHoldsNoOneUp()
    {
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QString why;
        const int silent = ChannelSocket::connectTo(socketPath(), TestWaits::kHangMs, &why);
        QVERIFY2(silent >= 0, qPrintable(why));
        QVERIFY(send("lumoraise"));
        QTRY_COMPARE(raise.count(), 1);
        ::close(silent);
    }

    // The old road: a datagram that another local user makes look as if it
    // came from 127.0.0.1 (IP_PKTINFO) while a later instance is alive. The
    // client holds no UDP socket, so it has nothing to reach.
    void spoofedDatagramReachesNothing()
    {
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        IPCThread second;
        QVERIFY(second.isServerRun());
        second.SendRaise();
        QVERIFY(second.WaitSent(TestWaits::kHangMs));
        QTRY_COMPARE(raise.count(), 1);

        const QStringList held = udpSocketsOfThisProcess();
        QVERIFY2(held.isEmpty(), qPrintable(held.join(QLatin1Char(' '))));
        for (const quint16 port : {quint16(12234), quint16(33221)})
            QVERIFY(SpoofedDatagram::send(port, kSpoofText.toUtf8()));
        // Taken in order: once this one raised, anything before was seen.
        QVERIFY(send("lumoraise"));
        QTRY_COMPARE(raise.count(), 2);
        QCOMPARE(invite.count(), 0);
        QVERIFY(!CGlobal::Instance().m_bIsInvite);
        QVERIFY(!log.contains(QStringLiteral("333333333")));
    }

    // A later instance in a process of its own that ends the moment WaitSent
    // returns: the listener answered once it had the whole request.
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
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 120000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_COMPARE(raise.count() + invite.count(), 1);
        QCOMPARE(raise.count(), invitation ? 0 : 1);
        if (invitation) {
            QCOMPARE(invite.at(0).at(0).toString(), QStringLiteral("4455667"));
            QCOMPARE(invite.at(0).at(1).toString(), QStringLiteral("p&w"));
        }
        QVERIFY(!log.contains(QStringLiteral("dropped")));
    }

    // Another user who can reach the socket (folder and socket opened up
    // here on purpose): the kernel names the peer, and it is refused unread.
    void connectionOfAnotherUserIsRefused()
    {
        REQUIRE_ROOT("connecting");
        MessageCapture log;
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        openToOthers(m_run->path(), socketPath());
        QProcess foreign;
        startHelper(foreign, m_data->path(), {QStringLiteral("foreign"), socketPath(), QStringLiteral("lumoraise")});
        QVERIFY(foreign.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(foreign.state() == QProcess::NotRunning, 120000);
        QCOMPARE(foreign.exitStatus(), QProcess::NormalExit);
        if (foreign.exitCode() == 77)
            QSKIP("this machine does not let a child process switch to the user nobody");
        // 0: closed unanswered; 4 would be an answer, 2 no connection at all.
        QCOMPARE(foreign.exitCode(), 0);
        const uid_t nobody = ::getpwnam("nobody")->pw_uid;
        QTRY_VERIFY(log.contains(
            QStringLiteral("[APP]channel message dropped: its peer is of another user (uid %1)").arg(nobody)));
        // Taken in order: the own raise after it is the only one.
        QVERIFY(send("lumoraise"));
        QTRY_COMPARE(raise.count(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("redaMsg")).size(), 1);
    }

    // Another user connecting as fast as it can does not keep the own
    // later instance from being heard, and costs a log line a second.
    void floodOfAnotherUserDoesNotDrownTheOwnRequest()
    {
        REQUIRE_ROOT("flooding");
        MessageCapture log;
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        // Made while the folder is still private: an open one is not used.
        IPCThread second;
        openToOthers(m_run->path(), socketPath());
        QProcess flood;
        startHelper(flood, m_data->path(), {QStringLiteral("flood"), socketPath()}, QProcess::SeparateChannels);
        QVERIFY(flood.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(flood.state() == QProcess::NotRunning || flood.canReadLine(), 60000);
        if (flood.state() == QProcess::NotRunning && flood.exitCode() == 77)
            QSKIP("this machine does not let a child process switch to the user nobody");
        QCOMPARE(flood.readLine(), QByteArray("ready\n"));

        QVERIFY(second.isServerRun());
        second.SendSchemeStartApp(SchemeUrl::buildLumoInvite(QStringLiteral("8642"), QStringLiteral("f")));
        QVERIFY(second.WaitSent(10000));
        QTRY_COMPARE(invite.count(), 1);
        QCOMPARE(invite.at(0).at(0).toString(), QStringLiteral("8642"));
        // The count of refused ones comes once a second.
        QTRY_VERIFY(log.contains(QStringLiteral("[APP]channel messages dropped since:")));

        flood.closeWriteChannel();
        QVERIFY(flood.waitForFinished(60000));
        QCOMPARE(flood.exitCode(), 0);
        const QByteArray said = flood.readAllStandardOutput();
        QVERIFY2(said.startsWith("connections:"), said.constData());
        QCOMPARE(log.lines().filter(QStringLiteral("[APP]channel message dropped:")).size(), 1);
        QVERIFY(log.contains(QStringLiteral("[APP]channel message dropped: its peer is of another user")));
    }

    // A request goes to no listener of another user: a link carries the
    // room's password. The socket path leads (by a link) to one of nobody's.
    void requestGoesToNoOtherUser()
    {
        REQUIRE_ROOT("listening");
        m_first.reset();
        QTemporaryDir theirs(QDir::tempPath() + QStringLiteral("/zelipc-nobody-XXXXXX"));
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        QCOMPARE(::chown(QFile::encodeName(theirs.path()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        const QString theirSocket = theirs.path() + QStringLiteral("/s");
        QProcess holder;
        startHelper(holder, m_data->path(), {QStringLiteral("hold"), theirSocket}, QProcess::SeparateChannels);
        QVERIFY(holder.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(holder.state() == QProcess::NotRunning || holder.canReadLine(), 60000);
        if (holder.state() == QProcess::NotRunning && holder.exitCode() == 77)
            QSKIP("this machine does not let a child process switch to the user nobody");
        QCOMPARE(holder.readLine(), QByteArray("ready\n"));
        const QString ours = m_run->path() + QStringLiteral("/qzelmeeting.sock");
        QVERIFY(QFile::link(theirSocket, ours));

        MessageCapture log;
        IPCThread second;
        QVERIFY(second.isServerRun());
        QCOMPARE(second.SendData(SchemeUrl::buildLumoInvite(QStringLiteral("9"), QStringLiteral("pw")).toUtf8()),
                 qint64(-1));
        QVERIFY(log.contains(QStringLiteral("[APP]nothing sent: the channel's listener is not of this user, uid: %1")
                                 .arg(nobody->pw_uid)));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(60000));
        const QByteArray received = holder.readAllStandardOutput();
        QVERIFY2(!received.contains("message:"), received.constData());
    }

    // A socket file left by a killed instance (nobody listens) is taken
    // over; anything else in its place is left alone.
    void staleSocketIsTakenOver()
    {
        m_first.reset();
        const QString path = m_run->path() + QStringLiteral("/qzelmeeting.sock");
        {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un at{};
            at.sun_family = AF_UNIX;
            std::strncpy(at.sun_path, QFile::encodeName(path).constData(), sizeof(at.sun_path) - 1);
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)), 0);
            QCOMPARE(::listen(fd, 1), 0);
            ::close(fd);   // the file stays, as after a kill
        }
        QVERIFY(QFileInfo::exists(path));
        m_first = std::make_unique<IPCThread>();
        QVERIFY(!m_first->isServerRun());
        m_first->CreateServer();
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        QVERIFY(send("lumoraise"));
        QTRY_COMPARE(raise.count(), 1);

        // A plain file there is not removed: the channel is not usable.
        m_first.reset();
        QVERIFY(!QFileInfo::exists(path));
        QFile plain(path);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        IPCThread blocked;
        QVERIFY(blocked.isServerRun());
        QVERIFY(blocked.unusableBecause().contains(QStringLiteral("is in the way and is not a socket")));
        QVERIFY(QFileInfo(path).isFile());
    }

    // Starts at the same moment: exactly one listens, the others find it.
    void startsTogetherMakeOneFirst()
    {
        m_first.reset();
        constexpr int kStarts = 4;
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            startHelper(*starts.back(), m_data->path(), {QStringLiteral("race")}, QProcess::SeparateChannels);
        }
        QStringList said;
        for (auto& p : starts) {
            QVERIFY(p->waitForStarted(60000));
            QTRY_VERIFY_WITH_TIMEOUT(p->canReadLine() || p->state() == QProcess::NotRunning, 120000);
            said << QString::fromLatin1(p->readLine()).trimmed();
        }
        for (auto& p : starts) {
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(said.count(QStringLiteral("first")), 1);
        QCOMPARE(said.count(QStringLiteral("later")), kStarts - 1);
    }

    // The chat-embedded edition keeps a channel of its own beside the
    // ordinary one.
    void chatEditionHasItsOwnChannel()
    {
        QSignalSpy raise(m_first.get(), &IPCThread::sigRaiseApp);
        CGlobal& g = CGlobal::Instance();
        g.m_bIsZelChatMeeting = true;
        IPCThread chat;
        g.m_bIsZelChatMeeting = false;
        QCOMPARE(chat.socketPath(), m_run->path() + QStringLiteral("/qzelmeeting-chat.sock"));
        QVERIFY(!chat.isServerRun());
        chat.CreateServer();
        QSignalSpy chatRaise(&chat, &IPCThread::sigRaiseApp);
        QVERIFY(sendRaw(chat.socketPath(), "lumoraise"));
        QTRY_COMPARE(chatRaise.count(), 1);
        QCOMPARE(raise.count(), 0);
    }

    void ownerParsesItsOwnUrlWithoutConnection()
    {
        MessageCapture log;
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        m_first->SendSchemeStartApp(SchemeUrl::buildLumoInvite(QStringLiteral("77"), QStringLiteral("a&b")));
        QVERIFY(invite.wait());
        QCOMPARE(invite.at(0).at(1).toString(), QStringLiteral("a&b"));
        QVERIFY(log.contains(QStringLiteral("strData:")));
        // Parsed where it was: never echoed as a message that came in.
        QVERIFY(m_first->WaitSent(0));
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

    // The start-up check when no channel can be had: it hands nothing over,
    // says so, and this start goes on as the first instance that parses its
    // own requests.
    void laterStartRunsOnItsOwnWhenTheChannelIsUnusable()
    {
        m_first.reset();
        QFile plain(m_run->path() + QStringLiteral("/qzelmeeting.sock"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        MessageCapture log;
        dropHubChannel();
        CGlobal::Instance().m_bIsInvite = true;
        StderrCapture err;
        QVERIFY(!IsZelMeetingProcessExist(QStringLiteral("13579"), QStringLiteral("secret-pw")));
        const QString told = err.text();
        QVERIFY2(told.contains(QStringLiteral("the single-instance channel cannot be used (")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("This start runs on its own.")), qPrintable(told));
        IPCThread* channel = QGlobalDataProcess::Instance().m_pIPCThread;
        QVERIFY(channel->runsOnOwn());
        QVERIFY(QGlobalDataProcess::Instance().m_pAppManager);
        QSignalSpy ownRaise(channel, &IPCThread::sigRaiseApp);
        channel->SendRaise();
        QVERIFY(ownRaise.wait(60000));
        QVERIFY(!log.lines().join(QString()).contains(QStringLiteral("secret-pw")));
    }

    // The start-up check of a later instance while the test's first channel
    // listens and no other instance of the program runs: the invitation goes
    // out encoded, nothing is killed (the hook only records), and the
    // process goes on as first instance.
    void laterInstanceCheckSendsEncodedInvitation()
    {
        if (PlatformOperateMac::Get()->IsZelMeetingRuning(QCoreApplication::applicationPid()))
            QSKIP("an instance of the program runs on this machine");
        QList<qint64> killed;
        StaleInstances::setKillHook([&killed](qint64 pid) { killed << pid; });
        MessageCapture log;
        QSignalSpy invite(m_first.get(), &IPCThread::sigInvite);
        dropHubChannel();
        CGlobal& g = CGlobal::Instance();
        g.m_bIsInvite = true;
        const QString pwd = QStringLiteral("q&w=e你");
        QVERIFY(!IsZelMeetingProcessExist(QStringLiteral("24680"), pwd));
        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        QVERIFY(hub.m_pIPCThread);
        QVERIFY(!hub.m_pIPCThread->listens());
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
    }

    // A later start while an instance runs ends at once and says why on
    // standard error: whether the running one took the request (and so
    // comes to the front), did not answer, or could not be handed it.
    void laterStartTellsWhetherTheRunningOneAnswered_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("passwordLength");
        QTest::newRow("running one answers") << true << 0;
        QTest::newRow("running one hangs") << false << 0;
        QTest::newRow("invitation too long to hand over") << true << 100 * 1024;
    }
    void laterStartTellsWhetherTheRunningOneAnswered()
    {
        QFETCH(bool, answers);
        QFETCH(int, passwordLength);
        ZelSim::setResult(QStringLiteral("PlatformOperateMac::IsZelMeetingRuning"), 1);
        // A hanging instance listens and never takes a connection.
        int hung = -1;
        if (!answers) {
            m_first.reset();
            hung = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un at{};
            at.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(m_run->path() + QStringLiteral("/qzelmeeting.sock"));
            std::strncpy(at.sun_path, path.constData(), sizeof(at.sun_path) - 1);
            QCOMPARE(::bind(hung, reinterpret_cast<sockaddr*>(&at), sizeof(at)), 0);
            QCOMPARE(::listen(hung, 4), 0);
        }
        std::unique_ptr<QSignalSpy> raise;
        std::unique_ptr<QSignalSpy> invite;
        if (answers) {
            raise = std::make_unique<QSignalSpy>(m_first.get(), &IPCThread::sigRaiseApp);
            invite = std::make_unique<QSignalSpy>(m_first.get(), &IPCThread::sigInvite);
        }
        dropHubChannel();
        CGlobal::Instance().m_bIsInvite = passwordLength > 0;

        StderrCapture err;
        QVERIFY(IsZelMeetingProcessExist(QStringLiteral("24680"), QString(passwordLength, QLatin1Char('p'))));
        const QString told = err.text();
        ZelSim::clearSwitches();
        dropHubChannel();
        if (hung >= 0)
            ::close(hung);
        if (passwordLength > 0) {
            QVERIFY2(told.contains(QStringLiteral("QZelMeeting: the client is already running, but the invitation "
                                                  "could not be handed to it")),
                     qPrintable(told));
            QVERIFY2(told.contains(QStringLiteral("was not brought to the front")), qPrintable(told));
            QCOMPARE(invite->count(), 0);
        } else if (answers) {
            QVERIFY2(told.contains(QStringLiteral("QZelMeeting: the client is already running; it took the request "
                                                  "and comes to the front.")),
                     qPrintable(told));
            QTRY_COMPARE(raise->count(), 1);
        } else {
            QVERIFY2(told.contains(QStringLiteral("QZelMeeting: the client is already running but did not take the "
                                                  "request within 3 s")),
                     qPrintable(told));
            QVERIFY2(told.contains(QStringLiteral("was not brought to the front")), qPrintable(told));
        }
    }
};

ZEL_TEST_MAIN(TstIPCThread)
#include "tst_ipcthread.moc"
