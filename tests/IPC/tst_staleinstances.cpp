// Stale instances are found by exact executable name and user, never by a
// command line, and never include the own process. Nothing is killed here:
// the kill goes to a recording hook.

#include "BaseTestSupport.h"

#include "Common/StaleInstances.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// One process entry of a fake /proc: status with its uid, exe link, cmdline.
void addProcess(const QString& root, qint64 pid, uint uid, const QString& exeTarget, const QByteArray& cmdline = {})
{
    const QString dir = root + QLatin1Char('/') + QString::number(pid);
    QVERIFY(QDir().mkpath(dir));
    QFile status(dir + QStringLiteral("/status"));
    QVERIFY(status.open(QIODevice::WriteOnly));
    status.write(QStringLiteral("Name:\tx\nUmask:\t0022\nState:\tS (sleeping)\nUid:\t%1\t%1\t%1\t%1\nGid:\t0\t0\t0\t0\n")
                     .arg(uid)
                     .toLatin1());
    status.close();
    if (!exeTarget.isEmpty())
        QVERIFY(QFile::link(exeTarget, dir + QStringLiteral("/exe")));
    QFile cmd(dir + QStringLiteral("/cmdline"));
    QVERIFY(cmd.open(QIODevice::WriteOnly));
    cmd.write(cmdline);
}

} // namespace

class TstStaleInstances : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { StaleInstances::setKillHook({}); }

    void findsOnlyExactNameOfOwnUser()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const uint me = uint(::getuid());
        const qint64 own = 500;
        addProcess(root.path(), 100, me, QStringLiteral("/opt/zel/QZelMeeting"));
        addProcess(root.path(), 101, me, QStringLiteral("/opt/zel/QZelMeetingHelper"));
        addProcess(root.path(), 102, me, QStringLiteral("/usr/bin/grep"), QByteArray("grep\0QZelMeeting\0", 17));
        addProcess(root.path(), 103, me + 1, QStringLiteral("/opt/zel/QZelMeeting"));
        addProcess(root.path(), 104, me, QStringLiteral("/opt/zel/QZelMeeting (deleted)"));
        addProcess(root.path(), 105, me, QString());   // no exe link (a kernel thread)
        addProcess(root.path(), 106, me, QStringLiteral("/home/u/qzelmeeting"));
        addProcess(root.path(), 107, me, QStringLiteral("/bin/sh"), QByteArray("sh\0-c\0QZelMeeting\0", 19));
        addProcess(root.path(), own, me, QStringLiteral("/opt/zel/QZelMeeting"));
        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/net")));

        QList<qint64> found = StaleInstances::find(QStringLiteral("QZelMeeting"), own, root.path());
        std::sort(found.begin(), found.end());
        QCOMPARE(found, (QList<qint64>{100, 104}));
    }

    void killGoesToHookAndRechecks()
    {
        QTemporaryDir root;
        const uint me = uint(::getuid());
        addProcess(root.path(), 100, me, QStringLiteral("/opt/zel/QZelMeeting"));
        addProcess(root.path(), 101, me, QStringLiteral("/usr/bin/vim"));   // pid reused since it was found
        QList<qint64> killed;
        StaleInstances::setKillHook([&killed](qint64 pid) { killed << pid; });
        const int n = StaleInstances::killAll({100, 101, 102, 500}, QStringLiteral("QZelMeeting"), 500, root.path());
        QCOMPARE(n, 1);
        QCOMPARE(killed, (QList<qint64>{100}));
        // Never the own process, even when asked.
        addProcess(root.path(), 500, me, QStringLiteral("/opt/zel/QZelMeeting"));
        killed.clear();
        QCOMPARE(StaleInstances::killAll({500}, QStringLiteral("QZelMeeting"), 500, root.path()), 0);
        QVERIFY(killed.isEmpty());
    }

    // The real /proc: a child whose executable is named like the program is
    // found; this process is not. The child ends by itself (end of input).
    void realProcessByExecutableName()
    {
        const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
        if (cat.isEmpty())
            QSKIP("no cat on this machine");
        QTemporaryDir dir;
        const QString exe = dir.path() + QStringLiteral("/QZelMeetingTest");
        QVERIFY(QFile::copy(cat, exe));
        QVERIFY(QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
        QProcess child;
        child.start(exe, {});
        QVERIFY(child.waitForStarted());
        // The child ends by end of input, also when a check fails.
        struct EndChild {
            QProcess& p;
            ~EndChild()
            {
                p.closeWriteChannel();
                p.waitForFinished();
            }
        } endChild{child};
        const qint64 own = QCoreApplication::applicationPid();

        QList<qint64> killed;
        StaleInstances::setKillHook([&killed](qint64 pid) { killed << pid; });
        const QList<qint64> found = StaleInstances::find(QStringLiteral("QZelMeetingTest"), own);
        QCOMPARE(found, (QList<qint64>{child.processId()}));
        QCOMPARE(StaleInstances::killAll(found, QStringLiteral("QZelMeetingTest"), own), 1);
        QCOMPARE(killed, found);

        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(!StaleInstances::find(self, own).contains(own));
        QVERIFY(StaleInstances::find(self, 0).contains(own));

        child.closeWriteChannel();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    }
};

ZEL_BASE_TEST_MAIN(TstStaleInstances)
#include "tst_staleinstances.moc"
