// ipc_sender_helper instance raise
// ipc_sender_helper instance invite ROOM PASSWORD
//     A later instance: hands its request to the listening one, waits with
//     WaitSent and ends the moment it returns (0 when all was taken, 3 not).
// ipc_sender_helper foreign PATH TEXT
//     As the user "nobody" (needs root): connects to the socket at PATH,
//     sends TEXT and waits for the answer. 0 when the connection was closed
//     unanswered, 4 when answered, 2 when it could not connect, 77 when it
//     cannot switch users here.
// ipc_sender_helper flood PATH
//     As the user "nobody": connects to PATH and closes again as fast as it
//     can, says "ready" after the first connection, and when its standard
//     input closes says "connections:N" and ends (77 as above).
// ipc_sender_helper hold PATH
//     As the user "nobody": listens at PATH, says "ready", then writes every
//     message it is sent (not empty) as a line "message:TEXT" until its
//     standard input closes (77 as above).
// ipc_sender_helper race
//     A start: says "first" when it listens on the channel, else "later",
//     and keeps the channel until its standard input closes.
// ipc_sender_helper chatexit
//     Starts the chat-application channel, sends one message, says "sent" on
//     standard output and ends by the program's own kill.
// The channel's socket is in $XDG_RUNTIME_DIR, the user data (the privacy
// consent) in ZELMEETING_USER_DATA_DIR.
#include "Common/ChannelSocket.h"
#include "Common/ProcessExit.h"
#include "IPCThread.h"
#include "SchemeUrl.h"
#include "ZelChatComm/ProcessHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstring>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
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
        std::fprintf(stderr, "ipc_sender_helper: nobody listens on the channel\n");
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

void becomeNobodyOrEnd()
{
    if (!becomeNobody()) {
        std::fprintf(stderr, "ipc_sender_helper: cannot switch to the user nobody\n");
        endNow(kCannotSwitchUser);
    }
}

bool stdinClosed(int waitMs)
{
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, waitMs) <= 0)
        return false;
    char c;
    return ::read(STDIN_FILENO, &c, 1) <= 0;
}

int foreignSender(const QString& path, const QByteArray& text)
{
    becomeNobodyOrEnd();
    QString why;
    const int fd = ChannelSocket::connectTo(path, 60000, &why);
    if (fd < 0) {
        std::fprintf(stderr, "ipc_sender_helper: connect: %s\n", qPrintable(why));
        endNow(2);
    }
    // The answer, or the close of a refused connection; a reset means the
    // same, the message went unread.
    if (::send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL) >= 0)
        ::shutdown(fd, SHUT_WR);
    char answer = 0;
    endNow(::recv(fd, &answer, 1, 0) == 1 ? 4 : 0);
}

int flood(const QString& path)
{
    becomeNobodyOrEnd();
    long count = 0;
    QElapsedTimer clock;
    clock.start();
    QString why;
    while (clock.elapsed() < 120000) {
        const int fd = ChannelSocket::connectTo(path, 1000, &why);
        if (fd >= 0) {
            ::close(fd);
            if (++count == 1) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        }
        if (count % 64 == 0 && stdinClosed(0))
            break;
    }
    std::printf("connections:%ld\n", count);
    endNow(0);
}

// Another user's process listening at path.
int holder(const QString& path)
{
    becomeNobodyOrEnd();
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, p.constData(), sizeof(at.sun_path) - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) < 0 || ::listen(fd, 8) < 0) {
        std::perror("ipc_sender_helper: listen");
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
            const int c = ::accept(fd, nullptr, nullptr);
            QByteArray text;
            char buffer[4096];
            ssize_t got = 0;
            while (c >= 0 && (got = ::recv(c, buffer, sizeof(buffer), 0)) > 0)
                text.append(buffer, int(got));
            // A start asking whether anybody listens sends nothing.
            if (!text.isEmpty()) {
                std::printf("message:%s\n", text.constData());
                std::fflush(stdout);
            }
            if (c >= 0)
                ::close(c);
        }
        if ((fds[1].revents & (POLLIN | POLLHUP)) && stdinClosed(0))
            endNow(0);
    }
    endNow(3);
}

int race()
{
    IPCThread channel;
    std::printf(channel.isServerRun() ? "later\n" : "first\n");
    std::fflush(stdout);
    while (!stdinClosed(1000)) {
    }
    return 0;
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
        return foreignSender(args.value(2), args.value(3).toLocal8Bit());
    if (args.value(1) == QLatin1String("flood"))
        return flood(args.value(2));
    if (args.value(1) == QLatin1String("hold"))
        return holder(args.value(2));
    if (args.value(1) == QLatin1String("race"))
        return race();
    if (args.value(1) == QLatin1String("chatexit"))
        return chatChannelExit();
    std::fprintf(stderr,
                 "usage: ipc_sender_helper instance raise | instance invite ROOM PASSWORD | foreign PATH TEXT | "
                 "flood PATH | hold PATH | race | chatexit\n");
    return 2;
}
