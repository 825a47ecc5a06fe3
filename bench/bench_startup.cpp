// Start-up cost of the client against a bare Qt Widgets window: launches
// QZelMeeting and bench_barewindow alternately, each until its first window
// is shown (ZELMEETING_REPORT_FIRST_WINDOW=1), and reports the launch time
// and the resident memory at that moment. The client is measured twice: a
// returning user (the user-data folder of an earlier start, the usual case)
// and a first start (a new folder: the consent and the folders are written).
// For the client it also waits for the main window the automatic log-in of
// the built-in demo opens (ZELMEETING_REPORT_WINDOW=MainUiDlg) and reports
// its launch time and resident memory.
// Measure the program as it ships: a release build without the tests
// (-DZEL_BUILD_TESTS=OFF), which links the layers into it; with the tests
// they are shared libraries the dynamic loader maps at every start.
// Run by hand:
//   bench_startup [runs-each] [client] [bare]
// The programs default to QZelMeeting and bench_barewindow of this build.

#include "Common/FirstWindowReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/ipc.h>
#include <sys/sem.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    double launchMs = -1; // parent's launch to the child's report (monotonic clock)
    double selfMs = -1;   // child's own reckoning from its process start
    double showMs = -1;   // launch to the show event itself, before the loop handled it
    qint64 rssKb = -1;
    qint64 hwmKb = -1;
    double mainMs = -1;   // launch to the main window shown and handled
    qint64 mainRssKb = -1;
};

// The fields of a report line after its tag: <ms> mono-ns <ns> rss-kb <kB>
// hwm-kb <kB> show-mono-ns <ns>; empty until the whole line is there.
QList<QByteArray> reportFields(const QByteArray& buffer, const QByteArray& tag)
{
    const int at = buffer.indexOf(tag + ' ');
    const int end = at < 0 ? -1 : buffer.indexOf('\n', at);
    if (end < 0)
        return {};
    const QList<QByteArray> f = buffer.mid(at + tag.size() + 1, end - at - tag.size() - 1).split(' ');
    return f.size() >= 7 ? f : QList<QByteArray>();
}

// dataPath: the user-data folder to start with; empty: a new one.
// mainWindow: the class of the window to wait for after the first one.
Sample runOnce(const QString& program, int index, const QString& dataPath = QString(),
               const QByteArray& mainWindow = QByteArray())
{
    Sample sample;
    QTemporaryDir dataDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZELMEETING_REPORT_FIRST_WINDOW"), QStringLiteral("1"));
    if (!mainWindow.isEmpty())
        env.insert(QStringLiteral("ZELMEETING_REPORT_WINDOW"), QString::fromLatin1(mainWindow));
    env.insert(QStringLiteral("ZELMEETING_ACCEPT_PRIVACY"), QStringLiteral("1"));
    env.insert(QStringLiteral("ZELMEETING_USER_DATA_DIR"), dataPath.isEmpty() ? dataDir.path() : dataPath);
    // A runtime folder of its own (0700): its single-instance socket meets no other start's.
    QTemporaryDir runtimeDir;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    const int semBase = 0x5A000000 + (QCoreApplication::applicationPid() % 4096) * 256 + index * 2;
    env.insert(QStringLiteral("ZELMEETING_SEM_KEY_BASE"), QString::number(semBase));
    env.insert(QStringLiteral("ZELMEETING_SHM_SUFFIX"),
               QStringLiteral("_bench%1_%2").arg(QCoreApplication::applicationPid()).arg(index));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProgram(program);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setReadChannel(QProcess::StandardError);
    const qint64 t0 = FirstWindowReport::monotonicNs();
    child.start();
    QByteArray buffer;
    while (child.waitForReadyRead(20000)) {
        buffer += child.readAllStandardError();
        const QList<QByteArray> f = reportFields(buffer, "first-window");
        if (f.isEmpty())
            continue;
        if (sample.launchMs < 0) {
            sample.selfMs = f.at(0).toDouble();
            sample.launchMs = double(f.at(2).toLongLong() - t0) / 1e6;
            sample.rssKb = f.at(4).toLongLong();
            sample.hwmKb = f.at(6).toLongLong();
            if (f.size() >= 9)
                sample.showMs = double(f.at(8).toLongLong() - t0) / 1e6;
        }
        if (mainWindow.isEmpty())
            break;
        const QList<QByteArray> m = reportFields(buffer, "window " + mainWindow);
        if (m.isEmpty())
            continue;
        sample.mainMs = double(m.at(2).toLongLong() - t0) / 1e6;
        sample.mainRssKb = m.at(4).toLongLong();
        break;
    }
    if (sample.launchMs < 0 || (!mainWindow.isEmpty() && sample.mainMs < 0))
        std::fprintf(stderr, "no window report from %s:\n%s\n", qPrintable(program), buffer.constData());
    child.kill();
    child.waitForFinished(5000);
    // A killed client leaves its semaphores behind.
    for (int key : {semBase, semBase + 1}) {
        const int id = semget(key, 0, 0);
        if (id >= 0)
            semctl(id, 0, IPC_RMID);
    }
    return sample;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

struct Summary {
    double medMs, minMs, medSelf, medShow, medRss, medHwm, medMainMs, medMainRss;
};

Summary summarise(const std::vector<Sample>& samples)
{
    std::vector<double> ms, self, show, rss, hwm, mainMs, mainRss;
    for (const Sample& s : samples) {
        if (s.mainMs >= 0) {
            mainMs.push_back(s.mainMs);
            mainRss.push_back(double(s.mainRssKb));
        }
        if (s.launchMs < 0)
            continue;
        ms.push_back(s.launchMs);
        self.push_back(s.selfMs);
        show.push_back(s.showMs);
        rss.push_back(double(s.rssKb));
        hwm.push_back(double(s.hwmKb));
    }
    return {median(ms),   ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()),
            median(self), median(show),
            median(rss),  median(hwm), median(mainMs), median(mainRss)};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 15;
    const QString here = QCoreApplication::applicationDirPath();
    const QString client = args.size() > 2 ? args.at(2) : QDir(here).filePath(QStringLiteral("../src/QZelMeeting"));
    const QString bare = args.size() > 3 ? args.at(3) : QDir(here).filePath(QStringLiteral("bench_barewindow"));
    for (const QString& p : {client, bare}) {
        if (!QFileInfo(p).isExecutable()) {
            std::fprintf(stderr, "not an executable: %s\n", qPrintable(p));
            return 2;
        }
    }

    // One unmeasured launch each: the first start pays for a cold file cache,
    // and the client's leaves the folder a returning user has.
    QTemporaryDir returningDir;
    const QByteArray mainWindow("MainUiDlg");
    runOnce(client, 0, returningDir.path(), mainWindow);
    runOnce(bare, 1);
    std::vector<Sample> clientSamples, firstSamples, bareSamples;
    for (int i = 0; i < runs; ++i) {
        clientSamples.push_back(runOnce(client, 3 + 3 * i, returningDir.path(), mainWindow));
        bareSamples.push_back(runOnce(bare, 4 + 3 * i));
        firstSamples.push_back(runOnce(client, 5 + 3 * i));
        std::printf("run %2d  client %7.1f ms  bare %7.1f ms  first start %7.1f ms  main window %7.1f ms\n", i + 1,
                    clientSamples.back().launchMs, bareSamples.back().launchMs, firstSamples.back().launchMs,
                    clientSamples.back().mainMs);
        std::fflush(stdout);
    }
    const Summary c = summarise(clientSamples);
    const Summary f = summarise(firstSamples);
    const Summary b = summarise(bareSamples);
    // median/min: launch to the first window shown and handled; self: the
    // same from the child's process start; show: launch to the show event.
    std::printf("\n%-8s %10s %10s %10s %10s %12s %12s\n", "", "median ms", "min ms", "self ms", "show ms", "VmRSS kB",
                "VmHWM kB");
    std::printf("%-8s %10.1f %10.1f %10.1f %10.1f %12.0f %12.0f\n", "client", c.medMs, c.minMs, c.medSelf, c.medShow,
                c.medRss, c.medHwm);
    std::printf("%-8s %10.1f %10.1f %10.1f %10.1f %12.0f %12.0f\n", "first", f.medMs, f.minMs, f.medSelf, f.medShow,
                f.medRss, f.medHwm);
    std::printf("%-8s %10.1f %10.1f %10.1f %10.1f %12.0f %12.0f\n", "bare", b.medMs, b.minMs, b.medSelf, b.medShow,
                b.medRss, b.medHwm);
    std::printf("ratio client/bare: time %.2f (min %.2f), VmRSS %.2f, VmHWM %.2f\n", b.medMs > 0 ? c.medMs / b.medMs : 0,
                b.minMs > 0 ? c.minMs / b.minMs : 0, b.medRss > 0 ? c.medRss / b.medRss : 0,
                b.medHwm > 0 ? c.medHwm / b.medHwm : 0);
    std::printf("ratio first start/bare: time %.2f (min %.2f)\n", b.medMs > 0 ? f.medMs / b.medMs : 0,
                b.minMs > 0 ? f.minMs / b.minMs : 0);
    std::printf("main window after the automatic log-in (returning user): median %.1f ms, VmRSS %.0f kB\n",
                c.medMainMs, c.medMainRss);
    return 0;
}
