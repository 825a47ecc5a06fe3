/*
 * Exercises FileCheckThread on temporary folders filled with dummy files of known age and size,
 * then checks which files are left. Free space comes from a probe set by the test, so no real disk
 * has to be nearly full. Two tests call DelOldFiles() directly on the test's own thread, one
 * starts the thread and waits for it, and the last saves the switch that turns cleaning on. The
 * files and the probe have to be in place before DelOldFiles() or start() is called.
 */
#include "TestSupport.h"

#include "FileCheckThread.h"

#include "CGlobal.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Typed as 64-bit because the probe figures exceed an int: 10 * kGiB is 10737418240.
constexpr qint64 kGiB = 1073741824LL;
constexpr qint64 kMiB = 1048576LL;

// "relative/path|age in minutes|size in bytes"
void makeFiles(const QString& root, const QStringList& specs)
{
    // Read once for the whole list, so two specs with the same age get exactly the same
    // modification time; the "same modification time" row depends on that.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(QLatin1Char('|'));
        const QString path = root + QLatin1Char('/') + parts.at(0);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(QByteArray(parts.at(2).toInt(), 'd')), qint64(parts.at(2).toInt()));
        QVERIFY(f.flush()); // a later flush would move the time again
        QVERIFY(f.setFileTime(now.addSecs(-60 * parts.at(1).toInt()), QFileDevice::FileModificationTime));
        f.close();
    }
}

QStringList filesUnder(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // QDirIterator gives no fixed order. Sorting makes the result comparable, so the expected
    // lists in the tables must be written in sorted order too.
    out.sort();
    return out;
}

// Files in a locked folder cannot be removed: read-only for a normal user,
// immutable for root (who ignores permissions).
bool lockFolder(const QString& path, bool lock)
{
    // Removing a file needs write permission on its folder, not on the file, so the owner's write
    // bit is dropped for the lock and added again for the unlock.
    if (::geteuid() != 0) {
        const QFileDevice::Permissions ro = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        return QFile::setPermissions(path, lock ? ro : ro | QFileDevice::WriteOwner);
    }
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {lock ? QStringLiteral("+i") : QStringLiteral("-i"), path});
    // False also covers a chattr that is not installed or is refused by the file system; the
    // caller then skips its test.
    return chattr.waitForFinished(30000) && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
}

FileCheckThread::SpaceProbe fixedSpace(qint64 available, qint64 total)
{
    // The figures are captured by value and stay the same however many files go. Progress within
    // one DelOldFiles() call therefore has to come from the sizes of the removed files.
    return [available, total](const QString&) { return FileCheckThread::VolumeSpace{available, total}; };
}

} // namespace

class TstFileCheckThread : public QObject {
    Q_OBJECT

private slots:
    void deletesOldestClientFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QStringList>("remaining");

        const qint64 big = 100 * kGiB;
        const QStringList three{QStringLiteral("video/a.mp4|30|614400"), QStringLiteral("chat/b.txt|20|614400"),
                                QStringLiteral("chat/c.txt|10|10")};

        QTest::newRow("10 GiB and half a MiB free: nothing")
            << three << (10 * kGiB + kMiB / 2) << big << QStringList{"chat/b.txt", "chat/c.txt", "video/a.mp4"};
        // The shortfall is 524288 bytes and a.mp4 alone has 614400, yet b.txt goes too: the amount
        // to free counts as a full MiB, 1048576. After both, 1228800 bytes are freed and c.txt
        // stays.
        QTest::newRow("half a MiB short: oldest until 1 MiB freed")
            << three << (10 * kGiB - kMiB / 2) << big << QStringList{"chat/c.txt"};
        QTest::newRow("subfolders take part in the same order")
            << QStringList{"video/2026/r.mp4|50|2000000", "video/s.mp4|40|10", "chat/t.txt|5|10"}
            << (10 * kGiB - kMiB) << big << QStringList{"chat/t.txt", "video/s.mp4"};
        // With nothing free, every eligible file goes. That means .mp4 below video and .txt below
        // chat, at any depth and in any letter case, so n.TXT is deleted while the older top.mp4
        // stays.
        QTest::newRow("only files the client wrote")
            << QStringList{"top.mp4|90|10", "other/x.dat|80|10", "chat/pic.png|70|10", "video/sub/r.mp4|60|10",
                           "chat/n.TXT|50|10", "notes.txt|40|10"}
            << qint64(0) << big << QStringList{"chat/pic.png", "notes.txt", "other/x.dat", "top.mp4"};
        // Only 1 GiB is free, but a volume of 8 GiB could not reach 10 GiB free even when empty,
        // so no file is given up for it.
        QTest::newRow("volume smaller than the target: nothing")
            << three << (1 * kGiB) << (8 * kGiB) << QStringList{"chat/b.txt", "chat/c.txt", "video/a.mp4"};
        QTest::newRow("free space unknown: nothing")
            << three << qint64(-1) << qint64(-1) << QStringList{"chat/b.txt", "chat/c.txt", "video/a.mp4"};
        QTest::newRow("same modification time: one candidate")
            << QStringList{"video/a.mp4|30|10", "video/b.mp4|30|10"} << qint64(0) << big
            << QStringList{}; // placeholder, checked below by count
        QTest::newRow("nothing left to delete") << QStringList{"other/keep.bin|10|10"} << qint64(0) << big
                                                << QStringList{"other/keep.bin"};
    }

    void deletesOldestClientFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(qint64, available);
        QFETCH(qint64, total);
        QFETCH(QStringList, remaining);
        QTemporaryDir store;
        makeFiles(store.path(), files);

        FileCheckThread thread;
        thread.setSpaceProbe(fixedSpace(available, total));
        QString dir = store.path();
        thread.DelOldFiles(dir);

        // Which of the two files survives is left open; only the number is fixed.
        if (QByteArray(QTest::currentDataTag()).startsWith("same modification time")) {
            QCOMPARE(filesUnder(store.path()).size(), 1);
            return;
        }
        QCOMPARE(filesUnder(store.path()).join(QLatin1Char(',')), remaining.join(QLatin1Char(',')));
        // Folders stay, also when emptied.
        for (const QString& spec : files)
            QVERIFY(QFileInfo(store.path() + QLatin1Char('/') + spec.section(QLatin1Char('|'), 0, 0)).dir().exists());
    }

    void failedRemovalIsNotCountedAsFreed()
    {
        QTemporaryDir store;
        makeFiles(store.path(), {QStringLiteral("video/locked/old.mp4|60|2000000"), QStringLiteral("video/new.mp4|10|2000000")});
        const QString locked = store.path() + QStringLiteral("/video/locked");
        if (!lockFolder(locked, true))
            QSKIP("cannot make a folder whose files resist removal here");

        FileCheckThread thread;
        // The shortfall is 1 MiB and either file has 2000000 bytes, so one successful removal is
        // enough. Counting the failed one would leave new.mp4 in place.
        thread.setSpaceProbe(fixedSpace(10 * kGiB - kMiB, 100 * kGiB));
        QString dir = store.path();
        thread.DelOldFiles(dir);
        // Unlocked before the comparison, which returns on failure; a folder still locked could
        // not be removed by QTemporaryDir.
        lockFolder(locked, false);

        // The locked oldest file freed nothing, so the next one had to go.
        QCOMPARE(filesUnder(store.path()), QStringList{"video/locked/old.mp4"});
    }

    void runFollowsTheSwitch_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("left");
        QTest::newRow("off") << false << 1;
        QTest::newRow("on") << true << 0;
    }

    void runFollowsTheSwitch()
    {
        QFETCH(bool, on);
        QFETCH(int, left);
        TestSupport::ScopedUserData data;
        CGlobal& global = CGlobal::Instance();
        global.m_bLocalStoreDelHistory = on;
        const QString store = global.GetStoreDirectory();
        makeFiles(store, {QStringLiteral("video/a.mp4|10|10")});
        // Written on the worker thread and read after wait(), so the two accesses cannot overlap.
        // Declared before the thread object because the probe holds a reference to it.
        bool probed = false;

        FileCheckThread thread;
        thread.setSpaceProbe([&probed](const QString&) {
            probed = true;
            return FileCheckThread::VolumeSpace{0, 100 * kGiB};
        });
        thread.start();
        QVERIFY(thread.wait(60000));
        QCOMPARE(filesUnder(store).size(), left);
        // With the switch off, the run must not even ask for the free space.
        QCOMPARE(probed, on);
    }

    void switchIsPersisted()
    {
        TestSupport::ScopedUserData data;
        CGlobal::Instance().m_bLocalStoreDelHistory = true;
        CGlobal::Instance().SaveLocalStoreDelHistory();
        QCOMPARE(CGlobal::Instance(true).m_bLocalStoreDelHistory, true);
    }
};

ZEL_TEST_MAIN(TstFileCheckThread)
#include "tst_filecheckthread.moc"
