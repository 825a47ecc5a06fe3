#include "TestSupport.h"

#include "CrashCatch.h"
#include "Platform/CrashManager.h"
#include "QGlobalData.h"

#include "CGlobal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <csignal>

namespace {

const QString kApp = QStringLiteral("QZelMeeting");

QString logDir() { return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log"); }

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList copyFiles()
{
    return QDir(logDir()).entryList({kApp + QStringLiteral("_*_1.crash")}, QDir::Files, QDir::Name);
}

// Runs the helper, which installs the catcher and dies of sig.
bool crashChild(const QString& dir, const QString& name, int sig, QProcess::ExitStatus* status)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sanitizer must leave the fatal signals to the catcher.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                   QStringLiteral("allow_user_segv_handler=1:detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(ZEL_CRASH_HELPER), {dir, name, QString::number(sig)});
    if (!child.waitForFinished(60000))
        return false;
    *status = child.exitStatus();
    return true;
}

} // namespace

class TstCrashCatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(kApp); }
    void cleanup() { CrashManager::shared().stopCrashCatch(); }

    void childCrashWritesBacktrace_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("sigName");
        QTest::newRow("segv") << int(SIGSEGV) << QStringLiteral("SIGSEGV");
        QTest::newRow("abort") << int(SIGABRT) << QStringLiteral("SIGABRT");
        QTest::newRow("bus") << int(SIGBUS) << QStringLiteral("SIGBUS");
        QTest::newRow("fpe") << int(SIGFPE) << QStringLiteral("SIGFPE");
        QTest::newRow("ill") << int(SIGILL) << QStringLiteral("SIGILL");
    }

    void childCrashWritesBacktrace()
    {
        QFETCH(int, sig);
        QFETCH(QString, sigName);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/log"); // made by the catcher
        const QString name = kApp + QStringLiteral("_2026-12-12-101010.crash");

        QProcess::ExitStatus status = QProcess::NormalExit;
        QVERIFY(crashChild(dir, name, sig, &status));
        QCOMPARE(status, QProcess::CrashExit);

        const QByteArray text = readFile(dir + QLatin1Char('/') + name);
        QVERIFY2(text.contains("Crashed Thread: "), text.constData());
        QVERIFY2(text.contains(sigName.toLatin1()), text.constData());
        QVERIFY2(text.contains("zelHelperCrashNow"), text.constData());
    }

    void nextStartReportsTheCrash()
    {
        TestSupport::ScopedUserData data;
        const QString name = kApp + QStringLiteral("_2026-12-12-090000.crash");
        QProcess::ExitStatus status = QProcess::NormalExit;
        QVERIFY(crashChild(logDir(), name, SIGSEGV, &status));
        QCOMPARE(status, QProcess::CrashExit);

        QSignalSpy uploads(&QGlobalData::Instance(), &QGlobalData::sigThreadUploadLog);
        globalStartCatchCrash();

        // The copy holds the catcher's text; the catcher's file is marked handled.
        const QStringList copies = copyFiles();
        QCOMPARE(copies.size(), 1);
        QVERIFY(readFile(logDir() + QLatin1Char('/') + copies.first()).contains("zelHelperCrashNow"));
        QVERIFY(!QFile::exists(logDir() + QLatin1Char('/') + name));

        QTRY_COMPARE_WITH_TIMEOUT(uploads.count(), 1, 15000);
        ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 1);
        QVERIFY(!uploads.at(0).at(0).toString().isEmpty());
        QCOMPARE(uploads.at(0).at(1).toBool(), true);

        // The zip thread's size report reaches the library with the kept address.
        // (The zip thread may report its own size meanwhile: look for this report.)
        emit QGlobalData::Instance().sigReportCrashEvent(7);
        auto sizeReport = [] {
            for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("CZelLogReportHelper::ReportDumpApp")))
                if (c.args.value(1).toInt() == 7)
                    return c;
            return ZelSim::Call{};
        };
        QTRY_VERIFY(!sizeReport().name.isEmpty());
        QVERIFY(!sizeReport().args.value(0).toString().isEmpty());

        // A later start does not report the same crash again.
        CrashManager::shared().stopCrashCatch();
        globalStartCatchCrash();
        QCOMPARE(copyFiles().size(), 1);
    }

    void crashTextDecision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << 0 << QString();
        QTest::newRow("sleep slot") << QStringLiteral("Crashed Thread: 3\n#1 ThreadCallSignalSDK::slotUnSleepMac")
                                    << 1 << QStringLiteral("[APP]ThreadCallSignalSDK::slotUnSleepMac");
        QTest::newRow("no crashed thread") << QStringLiteral("Process: x\nException Type: SIG") << 1
                                           << QStringLiteral("[APP]not Crashed Thread");
    }

    void crashTextDecision()
    {
        QFETCH(QString, text);
        QFETCH(int, copies);
        QFETCH(QString, message);
        TestSupport::ScopedUserData data;
        QDir().mkpath(logDir());
        if (!message.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
        globalCrashCatchResult(logDir(), text);
        QCOMPARE(copyFiles().size(), copies);
        if (copies)
            QCOMPARE(QString::fromLocal8Bit(readFile(logDir() + QLatin1Char('/') + copyFiles().first())), text);
        // Longer than the report delay: nothing may be asked for.
        QTest::qWait(2500);
        ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 0);
    }

    void emptyAndTruncatedCrashFiles()
    {
        TestSupport::ScopedUserData data;
        const QString empty = logDir() + QLatin1Char('/') + kApp + QStringLiteral("_2026-12-01-000000.crash");
        const QString cut = logDir() + QLatin1Char('/') + kApp + QStringLiteral("_2026-12-02-000000.crash");
        const QString oldCopy = logDir() + QLatin1Char('/') + kApp + QStringLiteral("_2026-11-30-000000_1.crash");
        writeFile(empty, QByteArray());
        writeFile(cut, "Process: QZelMeeting [12]\nException Type: SIG");
        writeFile(oldCopy, "Crashed Thread: 1\n");

        globalStartCatchCrash();

        // Both handed over once; the truncated one is kept as a copy, nothing reported.
        QVERIFY(!QFile::exists(empty));
        QVERIFY(!QFile::exists(cut));
        QVERIFY(QFile::exists(empty + QStringLiteral(".done")));
        QCOMPARE(copyFiles().size(), 2);
        QTest::qWait(2500);
        ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 0);
    }
};

ZEL_TEST_MAIN(TstCrashCatch)
#include "tst_crashcatch.moc"
