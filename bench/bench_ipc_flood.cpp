// The single-instance channel under a connection flood by another local
// user: flooder processes (as the user nobody, so root is needed) connect to
// the channel's socket and close again as fast as they can, each refused by
// its peer's user, while the own user's later instance hands over its raise
// request again and again. Reports the hand-over times (send to the signal
// in the first instance, WaitSent included) and the longest gap between two
// ticks of a 1 ms timer on the main thread. Aim: hand-over well under the
// later instance's 3 s, gap under 50 ms.
// Run by hand in a release build: bench_ipc_flood [flooders] [seconds]

#include "BenchApp.h"

#include "IPCThread.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int argInt(int argc, char* argv[], int index, int byDefault)
{
    return argc > index ? std::max(1, std::atoi(argv[index])) : byDefault;
}

// A flooder, forked before any thread starts: connects and closes until
// its time is up, then writes its count to out.
[[noreturn]] void flood(const char* path, int seconds, int out)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const passwd* pw = ::getpwnam("nobody");
    if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 || ::setuid(pw->pw_uid) != 0)
        _exit(77);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, path, sizeof(at.sun_path) - 1);
    long count = 0;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec >= seconds)
            break;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0)
            ++count;
        ::close(fd);
    }
    if (::write(out, &count, sizeof(count)) != sizeof(count))
        _exit(2);
    _exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    const int flooders = argInt(argc, argv, 1, 4);
    const int seconds = argInt(argc, argv, 2, 8);
    if (::getuid() != 0) {
        std::fprintf(stderr, "bench_ipc_flood: needs root, to flood as the user nobody\n");
        return 1;
    }
    // The channel's folder, reachable by the flooders on purpose: then it is
    // the check of the peer's user alone that keeps them out.
    char folder[] = "/tmp/zelbench-run-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    ::chmod(folder, 0700);
    qputenv("XDG_RUNTIME_DIR", folder);
    const QByteArray path = QByteArray(folder) + "/qzelmeeting.sock";
    int counts[2];
    if (::pipe(counts) != 0)
        return 1;
    std::vector<pid_t> children;
    for (int i = 0; i < flooders; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0)
            flood(path.constData(), seconds + 2, counts[1]);
        children.push_back(pid);
    }

    BenchRoom::BenchApp bench(argc, argv);
    BenchRoom::startServices();
    IPCThread first;
    if (first.isServerRun()) {
        std::fprintf(stderr, "bench_ipc_flood: the socket is taken\n");
        return 1;
    }
    first.CreateServer();
    ::chmod(folder, 0711);
    ::chmod(path.constData(), 0666);

    long raised = 0;
    QObject::connect(&first, &IPCThread::sigRaiseApp, [&raised] { ++raised; });
    std::vector<double> handOverMs;
    QElapsedTimer sinceTick;
    QElapsedTimer total;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.elapsed());
        sinceTick.restart();
    });
    // A later instance of the own user every 100 ms, as a start would do.
    QTimer later;
    later.setInterval(100);
    QObject::connect(&later, &QTimer::timeout, [&] {
        if (total.elapsed() >= seconds * 1000LL) {
            QCoreApplication::quit();
            return;
        }
        later.stop();
        const long before = raised;
        QElapsedTimer clock;
        clock.start();
        {
            // Made while the folder is private: an open one is not used.
            ::chmod(folder, 0700);
            IPCThread second;
            ::chmod(folder, 0711);
            if (second.isServerRun()) {
                second.SendRaise();
                second.WaitSent(3000);
            }
        }
        while (raised == before && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        handOverMs.push_back(raised > before ? clock.nsecsElapsed() / 1e6 : -1);
        sinceTick.restart();
        later.start();
    });
    total.start();
    sinceTick.start();
    tick.start();
    later.start();
    bench.app().exec();

    long connections = 0;
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        long count = 0;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ::read(counts[0], &count, sizeof(count)) == sizeof(count))
            connections += count;
    }
    std::vector<double> ok;
    long lost = 0;
    for (const double ms : handOverMs)
        ms < 0 ? void(++lost) : ok.push_back(ms);
    std::sort(ok.begin(), ok.end());
    const auto at = [&ok](double q) { return ok.empty() ? -1.0 : ok[size_t(q * double(ok.size() - 1))]; };
    std::printf("flooders %d, %d s, refused connections %ld; hand-overs %zu (lost %ld): median %.2f ms, p90 %.2f ms, "
                "max %.2f ms; longest main-thread gap between hand-overs %lld ms\n",
                flooders, seconds, connections, handOverMs.size(), lost, at(0.5), at(0.9), at(1.0), longest);
    ::unlink(path.constData());
    ::unlink((path + ".lock").constData());
    ::rmdir(folder);
    return lost == 0 ? 0 : 2;
}
