/*
 * Runs ThreadUploadLog over a scratch user data folder and inspects the archive it leaves in
 * uploadfile and the size it reports through the hub's sigReportCrashEvent. Tests either start the
 * thread and wait for it, call UpLoadFile() or isPlainFileName() directly, or send the request
 * through the hub so that its own worker creates the zip thread. The archive name has to be set
 * before start(). Each signal spy is attached before the work begins, since the report is emitted
 * during it.
 */
#include "TestSupport.h"

#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"
#include "ThreadUploadLog.h"

#include "CGlobal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

class TstThreadUploadLog : public QObject {
    Q_OBJECT

private:
    static void writeFile(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(data), qint64(data.size()));
    }

    // Gives the listing printed by the unzip tool, or an empty string when the tool fails or the
    // archive is missing or unreadable. The caller's contains() checks then fail by themselves.
    static QString unzipList(const QString& zip)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
        if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(unzip.readAllStandardOutput());
    }

private slots:
    void cleanupTestCase()
    {
        // The hub's worker ends before the process does.
        QGlobalData& hub = QGlobalData::Instance();
        if (ThreadCallSignalSDK* worker = hub.m_pThreadCallSignalSDK) {
            worker->quit();
            // A QThread must not be destroyed while it still runs, so the delete has to come after
            // a successful wait.
            QVERIFY(worker->wait(60000));
            delete worker;
            // The hub outlives this test object, so it must not keep a pointer to the deleted
            // worker.
            hub.m_pThreadCallSignalSDK = nullptr;
        }
    }

    void constructorCreatesUploadFolder()
    {
        TestSupport::ScopedUserData data;
        const QString upload = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/uploadfile");
        // Removed first, so that finding the folder afterwards proves the constructor made it. The
        // thread is not started here.
        QDir(upload).removeRecursively();
        ThreadUploadLog thread(false);
        QVERIFY(QFileInfo(upload).isDir());
    }

    void zipsTheLogFolder_data()
    {
        QTest::addColumn<bool>("forCrash");
        QTest::addColumn<QString>("zipName");
        QTest::newRow("feedback") << false << QStringLiteral("log_20261212.zip");
        // A leading dash could be taken for an option and a blank could split the name in two on a
        // command line; the archive must still get exactly this name.
        QTest::newRow("crash, name with space and dash") << true << QStringLiteral("-crash log 1.zip");
    }

    void zipsTheLogFolder()
    {
        QFETCH(bool, forCrash);
        QFETCH(QString, zipName);
        TestSupport::ScopedUserData data;
        const QString userData = CGlobal::Instance().GetUserDataPath();
        writeFile(userData + QStringLiteral("/log/ZelMeeting_20261212.txt"), QByteArray(5000, 'x'));
        writeFile(userData + QStringLiteral("/log/QZelMeeting_2026-12-12-101010_1.crash"), "Crashed Thread: 1\n");

        // QSignalSpy records directly on the emitting thread, so once wait() has returned the
        // report is in the list without running an event loop.
        QSignalSpy spy(&QGlobalData::Instance(), &QGlobalData::sigReportCrashEvent);
        ThreadUploadLog thread(forCrash);
        thread.setLogFileName(zipName.toUtf8());
        thread.start();
        QVERIFY(thread.wait(60000));

        const QString zip = userData + QStringLiteral("/uploadfile/") + zipName;
        QVERIFY2(QFileInfo(zip).isFile(), qPrintable(zip));
        const QString listing = unzipList(zip);
        // The entries carry the log/ prefix: the folder itself is packed relative to the user data
        // folder, not just its contents.
        QVERIFY2(listing.contains(QLatin1String("log/ZelMeeting_20261212.txt")), qPrintable(listing));
        QVERIFY(listing.contains(QLatin1String("log/QZelMeeting_2026-12-12-101010_1.crash")));

        if (forCrash) {
            QCOMPARE(spy.count(), 1);
            // The signal's first argument is the archive size in whole KiB, taken from the
            // finished file.
            QCOMPARE(spy.at(0).at(0).toInt(), int(QFileInfo(zip).size() / 1024));
        } else {
            // A feedback run builds the same archive but sends no crash report.
            QCOMPARE(spy.count(), 0);
        }
    }

    // The worker's request runs collection and zip; the crash flag brings the size back.
    void workerRequestProducesZip()
    {
        TestSupport::ScopedUserData data;
        const QString userData = CGlobal::Instance().GetUserDataPath();
        writeFile(userData + QStringLiteral("/log/ZelMeeting_20261201.txt"), "line\n");
        QSignalSpy spy(&QGlobalData::Instance(), &QGlobalData::sigReportCrashEvent);

        // The hub's own worker answers the request.
        QGlobalData& hub = QGlobalData::Instance();
        QVERIFY(hub.m_pThreadCallSignalSDK);
        // The request is handled on the worker's thread, so this returns before the archive
        // exists. Passing true matters: without the crash flag no signal would show that the work
        // is done.
        emit hub.sigThreadUploadLog(QStringLiteral("w.zip"), true);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 60000);
        // The worker frees the finished zip thread.
        QTRY_COMPARE_WITH_TIMEOUT(ThreadUploadLog::instanceCount(), 0, 60000);

        const QString zip = userData + QStringLiteral("/uploadfile/w.zip");
        const QString listing = unzipList(zip);
        QVERIFY2(listing.contains(QLatin1String("log/ZelMeeting_20261201.txt")), qPrintable(listing));
        // The collection script left its snapshot in the log folder, so it is zipped too.
        QVERIFY(listing.contains(QLatin1String("log/system_info.txt")));
        QCOMPARE(spy.at(0).at(0).toInt(), int(QFileInfo(zip).size() / 1024));
    }

    void sizeReportRoundsDown_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("kb");
        // -1 means that no file is written at all, which must be reported as size 0 like a file
        // below 1 KiB.
        QTest::newRow("missing") << -1 << 0;
        QTest::newRow("1023 bytes") << 1023 << 0;
        QTest::newRow("2048 bytes") << 2048 << 2;
        // 3071 is one byte short of 3 KiB, and 3071 / 1024 gives 2 in integer division.
        QTest::newRow("3071 bytes") << 3071 << 2;
    }

    void sizeReportRoundsDown()
    {
        QFETCH(int, bytes);
        QFETCH(int, kb);
        TestSupport::ScopedUserData data;
        const QString zip = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/uploadfile/a.zip");
        if (bytes >= 0)
            writeFile(zip, QByteArray(bytes, 'z'));
        QSignalSpy spy(&QGlobalData::Instance(), &QGlobalData::sigReportCrashEvent);
        ThreadUploadLog thread(true);
        // Called on the test's own thread without start(), so the spy can be read straight away.
        // It has to return true for the missing file as well.
        QVERIFY(thread.UpLoadFile(zip.toUtf8().toStdString()));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), kb);
    }

    void missingLogFolderStillReports()
    {
        TestSupport::ScopedUserData data;
        // The folder is removed after the scratch data is set up and before the thread runs, so
        // there is nothing to collect. The crash report must still go out, with size 0.
        QDir(CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log")).removeRecursively();
        QSignalSpy spy(&QGlobalData::Instance(), &QGlobalData::sigReportCrashEvent);
        ThreadUploadLog thread(true);
        thread.setLogFileName("none.zip");
        thread.start();
        QVERIFY(thread.wait(60000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
    }

    // The archive name comes from the report service: only a plain file
    // name is zipped, into the upload folder and nowhere else.
    void archiveNameOtherThanAPlainFileIsRefused_data()
    {
        QTest::addColumn<QString>("zipName");
        // Seen from uploadfile, this name would land in the user data folder itself, which is
        // where the test looks for escaped.zip afterwards.
        QTest::newRow("parent folder") << QStringLiteral("../escaped.zip");
        QTest::newRow("deeper parent") << QStringLiteral("a/../../escaped.zip");
        QTest::newRow("absolute") << QStringLiteral("/tmp/escaped.zip");
        QTest::newRow("sub folder") << QStringLiteral("sub/escaped.zip");
        // On Linux a backslash is an ordinary character in a file name, so this one would end up
        // inside uploadfile; the check for an empty upload folder covers it.
        QTest::newRow("back slash") << QStringLiteral("..\\escaped.zip");
        QTest::newRow("dot dot alone") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
    }
    void archiveNameOtherThanAPlainFileIsRefused()
    {
        QFETCH(QString, zipName);
        TestSupport::ScopedUserData data;
        const QString userData = CGlobal::Instance().GetUserDataPath();
        writeFile(userData + QStringLiteral("/log/ZelMeeting_20261212.txt"), "line\n");
        QSignalSpy spy(&QGlobalData::Instance(), &QGlobalData::sigReportCrashEvent);
        ThreadUploadLog thread(true);
        thread.setLogFileName(zipName.toUtf8());
        thread.start();
        QVERIFY(thread.wait(60000));
        // The crash flag is set, so a run that went through would have reported. A refused name
        // ends the run without any signal, unlike a missing log folder, which reports 0.
        QCOMPARE(spy.count(), 0);
        QVERIFY(!QFileInfo::exists(userData + QStringLiteral("/escaped.zip")));
        QVERIFY(!QFileInfo::exists(userData + QStringLiteral("/uploadfile/sub")));
        QCOMPARE(QDir(userData + QStringLiteral("/uploadfile")).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(userData).entryList({QStringLiteral("*.zip")}, QDir::Files), QStringList());
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("dated") << QStringLiteral("feedback_20261214.zip") << true;
        QTest::newRow("blank and dash") << QStringLiteral("-crash log 1.zip") << true;
        QTest::newRow("single dot inside") << QStringLiteral("a.b.zip") << true;
        // Two dots in a row are refused anywhere in the name, even where they do not form a path
        // step.
        QTest::newRow("two dots inside") << QStringLiteral("a..zip") << false;
        QTest::newRow("slash") << QStringLiteral("a/b.zip") << false;
        // The length of 7 is needed to carry the NUL into the string. Without it the conversion
        // would stop at the NUL and leave just "a", which is a plain name.
        QTest::newRow("nul") << QString::fromUtf8("a\0b.zip", 7) << false;
    }
    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(ThreadUploadLog::isPlainFileName(name), plain);
    }
};

ZEL_TEST_MAIN(TstThreadUploadLog)
#include "tst_threaduploadlog.moc"
