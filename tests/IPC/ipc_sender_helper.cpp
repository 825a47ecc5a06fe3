// ipc_sender_helper instance raise
// ipc_sender_helper instance invite ROOM PASSWORD
//     A later instance: hands its request to the port's owner, waits with
//     WaitSent and ends the moment it returns (0 when all was taken, 3 not).
// ipc_sender_helper foreign TEXT
//     Sends TEXT as the user "nobody" (needs root) from a socket bound and
//     connected as a later instance's, keeps it until the owner has read the
//     datagram and ends (77: cannot switch users here).
// ipc_sender_helper hold
//     Binds the port as the user "nobody" (needs root; 77 as above), says
//     "ready" on standard output, then writes every datagram it receives as a
//     line "datagram:TEXT" until its standard input closes.
// ipc_sender_helper chatexit
//     Starts the chat-application channel, sends one message, says "sent" on
//     standard output and ends by the program's own kill.
// The port comes from ZELMEETING_IPC_PORT, the user data (the privacy consent)
// from ZELMEETING_USER_DATA_DIR.
#include "Common/IpcEndpoints.h"
#include "Common/ProcessExit.h"
#include "Common/UdpPeerOwner.h"
#include "IPCThread.h"
#include "SchemeUrl.h"
#include "ZelChatComm/ProcessHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kCannotSwitchUser = 77;

// Ends at once, as a process that is done: no clean-up of the exit (and no
// leak check, which cannot trace a process that has changed its user).
[[noreturn]] void endNow(int code)
{
    std::fflush(nullptr);
    _exit(code);
}

int laterInstance(const QStringList& args)
{
    IPCThread channel;
    if (!channel.isServerRun()) {
        std::fprintf(stderr, "ipc_sender_helper: nobody owns the port\n");
        return 2;
    }
    if (args.value(2) == QLatin1String("raise"))
        channel.SendRaise();
    else
        channel.SendSchemeStartApp(SchemeUrl::buildLumoInvite(args.value(3), args.value(4)));
    endNow(channel.WaitSent(60000) ? 0 : 3);
}

bool becomeNobody()
{
    if (::getuid() != 0)
        return false;
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        return false;
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 && ::getuid() == uid;
}

int foreignSender(const QByteArray& text)
{
    if (!becomeNobody()) {
        std::fprintf(stderr, "ipc_sender_helper: cannot switch to the user nobody\n");
        endNow(kCannotSwitchUser);
    }
    const quint16 port = IpcEndpoints::udpPort(false);
    // As a later instance sends: bound to 127.0.0.1, connected to the port.
    const int fd = UdpPeerOwner::openSenderSocket(port);
    if (fd < 0 || ::send(fd, text.constData(), size_t(text.size()), 0) < 0) {
        std::perror("ipc_sender_helper: send");
        endNow(2);
    }
    // The socket stays until the owner has read the datagram, so what it
    // decides is about the user alone.
    QElapsedTimer clock;
    clock.start();
    while (!UdpPeerOwner::receiveQueueEmpty(port)) {
        if (clock.elapsed() > 60000)
            endNow(3);
        QThread::msleep(5);
    }
    endNow(0);
}

// Another user's process holding the single-instance port.
int portHolder()
{
    if (!becomeNobody()) {
        std::fprintf(stderr, "ipc_sender_helper: cannot switch to the user nobody\n");
        endNow(kCannotSwitchUser);
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(IpcEndpoints::udpPort(false));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) < 0) {
        std::perror("ipc_sender_helper: bind");
        endNow(2);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0)
            endNow(2);
        if (fds[0].revents & POLLIN) {
            char buffer[65536];
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer) - 1, 0);
            if (got >= 0) {
                buffer[got] = '\0';
                std::printf("datagram:%s\n", buffer);
                std::fflush(stdout);
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char c;
            if (::read(STDIN_FILENO, &c, 1) <= 0)
                endNow(0);
        }
    }
    endNow(3);
}

int chatChannelExit()
{
    CProcessHelper* helper = CProcessHelper::Instance();
    if (helper->SendSemId() < 0 || helper->ListenSemId() < 0)
        endNow(2);
    if (helper->SendShareData(QStringLiteral("bye")) != 0)
        endNow(3);
    std::printf("sent\n");
    std::fflush(stdout);
    ProcessExit::killSelf(9);
    endNow(4);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("instance"))
        return laterInstance(args);
    if (args.value(1) == QLatin1String("foreign"))
        return foreignSender(args.value(2).toLocal8Bit());
    if (args.value(1) == QLatin1String("hold"))
        return portHolder();
    if (args.value(1) == QLatin1String("chatexit"))
        return chatChannelExit();
    std::fprintf(stderr,
                 "usage: ipc_sender_helper instance raise | instance invite ROOM PASSWORD | foreign TEXT | hold | chatexit\n");
    return 2;
}
