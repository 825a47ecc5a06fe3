// The single-instance channel under a datagram flood from another local
// process: it opens many UDP sockets on the loopback address (which also
// fills the kernel's socket tables) and sends from all of them, round after
// round, while the main thread runs its events. Reports the longest gap
// between two ticks of a 1 ms timer on the main thread. Aim: under 50 ms with
// 10,000 sockets.
// Run by hand in a release build: bench_ipc_flood [sockets] [seconds]

#include "BenchApp.h"

#include "Common/IpcEndpoints.h"
#include "IPCThread.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

void raiseFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int argInt(int argc, char* argv[], int index, int byDefault)
{
    return argc > index ? std::max(1, std::atoi(argv[index])) : byDefault;
}

} // namespace

int main(int argc, char* argv[])
{
    raiseFileLimit();
    const int sockets = argInt(argc, argv, 1, 10000);
    const int seconds = argInt(argc, argv, 2, 8);
    IpcEndpoints::overrideUdpPort(freePort());
    BenchRoom::BenchApp bench(argc, argv);
    BenchRoom::startServices();

    IPCThread channel;
    if (channel.isServerRun()) {
        std::fprintf(stderr, "bench_ipc_flood: the port is taken\n");
        return 1;
    }
    channel.CreateServer();

    std::vector<int> fds;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(channel.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < sockets; ++i) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0) {
            std::fprintf(stderr, "bench_ipc_flood: %d sockets opened, no more\n", i);
            if (fd >= 0)
                ::close(fd);
            break;
        }
        fds.push_back(fd);
    }

    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread flood([&] {
        const QByteArray text = "lumoqzelmeeting://?roomid=333333333&pwd=x";
        while (!stop) {
            for (int fd : fds) {
                if (stop)
                    break;
                if (::sendto(fd, text.constData(), size_t(text.size()), MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr*>(&to), sizeof(to))
                    > 0)
                    ++sent;
            }
        }
    });

    QElapsedTimer sinceTick;
    QElapsedTimer total;
    qint64 longest = 0;
    long ticks = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.elapsed());
        sinceTick.restart();
        ++ticks;
        if (total.elapsed() >= seconds * 1000LL)
            QCoreApplication::quit();
    });
    total.start();
    sinceTick.start();
    tick.start();
    bench.app().exec();

    stop = true;
    flood.join();
    for (int fd : fds)
        ::close(fd);
    std::printf("sockets %zu, %d s, datagrams sent %ld, main-thread ticks %ld, longest main-thread gap %lld ms\n",
                fds.size(), seconds, sent.load(), ticks, longest);
    return 0;
}
