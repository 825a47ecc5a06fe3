/*
 * Tests the life of a crash report, from the dying process to the start that follows it. The crash
 * happens in a child process, which leaves a text file in a log directory; this process then
 * either runs the symbolizer on that text or calls globalStartCatchCrash() on the directory, as a
 * next start would. Results are read from the copies left on disk, the permissions of the files,
 * the recorded library calls and the upload signal. Other tests skip the child and feed
 * hand-written text to the symbolizer or the start-up code. The catcher, the symbolizer's tool
 * path and the report delay are process-wide, so set-up and clean-up slots keep them in a known
 * state.
 */
#include "TestSupport.h"

#include "CrashCatch.h"
#include "Platform/CrashManager.h"
#include "Platform/CrashSymbolizer.h"
#include "QGlobalDataSignals.h"

#include "CGlobal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The helper sets the same application name. The crash file names and the pattern in copyFiles()
// are built on it, so they must change together.
const QString kApp = QStringLiteral("QZelMeeting");

// Asked for anew at each call rather than kept, because the tests work under user data set up per
// test.
QString logDir() { return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log"); }

// A file that can't be opened reads as empty, so a missing file shows up as a failed content
// check.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the directory first, since a test may write before anything else has made the log
// directory.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Lists the copies made at start-up, not the catcher's own files:
// QZelMeeting_2026-11-30-000000_1.crash matches, QZelMeeting_2026-12-12-080000.crash doesn't. A
// missing directory gives an empty list.
QStringList copyFiles()
{
    return QDir(logDir()).entryList({kApp + QStringLiteral("_*_1.crash")}, QDir::Files, QDir::Name);
}

// Waits for a zero-delay call asked for now: a report asked for before it,
// with no delay, has gone out by then.
void passReportDelay()
{
    bool passed = false;
    // Destroyed before passed, and the timer goes with it, so a wait that fails and returns early
    // can't leave a callback writing to a dead variable.
    QObject context;
    QTimer::singleShot(0, &context, [&passed] { passed = true; });
    QTRY_VERIFY(passed);
}

// Runs the helper, which installs the catcher and dies of sig, or inside
// the sleep-prevention slot for "sleep-slot".
bool crashChild(const QString& dir, const QString& name, const QString& how, QProcess::ExitStatus* status)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sanitizer must leave the fatal signals to the catcher.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Added after options already in the environment, because the sanitizer lets the last setting
    // of an option win. Leak detection is off as the child is meant to die with memory still
    // allocated.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                   QStringLiteral("allow_user_segv_handler=1:detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(ZEL_CRASH_HELPER), {dir, name, how});
    // False when the child did not start or still runs after a minute; status is then left as it
    // was, and the QProcess destructor kills a child that is still running.
    if (!child.waitForFinished(60000))
        return false;
    *status = child.exitStatus();
    return true;
}

// The helper parses its third argument as a decimal number, so SIGABRT travels as "6".
bool crashChild(const QString& dir, const QString& name, int sig, QProcess::ExitStatus* status)
{
    return crashChild(dir, name, QString::number(sig), status);
}

// A line of the text that starts as given.
bool hasLine(const QString& text, const QString& pattern)
{
    // The match isn't anchored here: callers put ^ in the pattern, and the multiline option makes
    // it match at the start of each line instead of only at the start of the text.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

} // namespace

// Qt Test runs initTestCase() once before the tests and cleanup() after each test function and
// data row. A slot ending in _data supplies the rows for the slot of the same name.
class TstCrashCatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any test runs, so that this process carries the name the helper gives itself.
        QCoreApplication::setApplicationName(kApp);
        // Reports go out one event-loop turn after the crash text, so a test
        // sees at once whether one was asked for.
        globalSetCrashReportDelay(0);
    }
    // Runs after a failed check too, so neither a running catcher nor the bogus tool path of one
    // test reaches the next.
    void cleanup()
    {
        CrashManager::shared().stopCrashCatch();
        CrashSymbolizer::setToolPath(QString());
    }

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

        // Starts as the value the test must not end with, so a status that was never filled in
        // can't pass.
        QProcess::ExitStatus status = QProcess::NormalExit;
        QVERIFY(crashChild(dir, name, sig, &status));
        // CrashExit means the child was ended by a signal. A catcher that wrote its text and then
        // exited normally would fail here.
        QCOMPARE(status, QProcess::CrashExit);

        const QByteArray text = readFile(dir + QLatin1Char('/') + name);
        QVERIFY2(text.contains("Crashed Thread: "), text.constData());
        QVERIFY2(text.contains(sigName.toLatin1()), text.constData());
        // It lies among the logs: the user's alone.
        QCOMPARE(QFile::permissions(dir + QLatin1Char('/') + name) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // Read back, the frames name the function and its source, demangled.
        const QString readable = CrashSymbolizer::readable(QString::fromLocal8Bit(text));
        // %1 is the frame number: \d+ accepts the function at any depth, 0 demands it on top. For
        // signals sent with raise(), library frames may lie above it, so only the real fault is
        // held to frame 0.
        const QString frame = QStringLiteral("^#%1 0x[0-9a-f]+ in zelHelperCrashNow\\(int\\) at .*crashcatch_helper\\.cpp:\\d+");
        QVERIFY2(hasLine(readable, frame.arg(QStringLiteral("\\d+"))), qPrintable(readable));
        // A fault: the first frame is where it happened, not the catcher's own.
        if (sig == SIGSEGV)
            QVERIFY2(hasLine(readable, frame.arg(0)), qPrintable(readable));
    }

    void sleepSlotCrashIsNotReported()
    {
        TestSupport::ScopedUserData data;
        const QString name = kApp + QStringLiteral("_2026-12-12-080000.crash");
        QProcess::ExitStatus status = QProcess::NormalExit;
        QVERIFY(crashChild(logDir(), name, QStringLiteral("sleep-slot"), &status));
        QCOMPARE(status, QProcess::CrashExit);

        // The spy must exist before the start-up call, or an upload signal sent during that call
        // would go uncounted.
        QSignalSpy uploads(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigThreadUploadLog);
        // Must be registered before the message is printed. It is also a check: Qt Test fails the
        // test if the message never comes.
        QTest::ignoreMessage(QtInfoMsg, "[APP]ThreadCallSignalSDK::slotUnSleepMac");
        globalStartCatchCrash();

        // Copied, readable, and not reported.
        const QStringList copies = copyFiles();
        // Also guards copies.first() below, which must not be called on an empty list.
        QCOMPARE(copies.size(), 1);
        const QString copy = QString::fromLocal8Bit(readFile(logDir() + QLatin1Char('/') + copies.first()));
        // The trailing " at " requires a source position as well as the demangled name, so a frame
        // with only a name doesn't match.
        const QString slotFrame = QStringLiteral("^#\\d+ 0x[0-9a-f]+ in ThreadCallSignalSDK::slotUnSleepMac\\(bool\\) at ");
        QVERIFY2(hasLine(copy, slotFrame), qPrintable(copy));
        QVERIFY2(copy.contains(QLatin1String(" in PlatformOperateMac::PreventOSXSleep(bool) at ")), qPrintable(copy));
        QVERIFY(copy.contains(QLatin1String("Crashed Thread: ")));
        passReportDelay();
        ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 0);
        QCOMPARE(uploads.count(), 0);
    }

    void missingToolKeepsRawText()
    {
        TestSupport::ScopedUserData data;
        const QString name = kApp + QStringLiteral("_2026-12-12-070000.crash");
        QProcess::ExitStatus status = QProcess::NormalExit;
        QVERIFY(crashChild(logDir(), name, SIGSEGV, &status));
        QCOMPARE(status, QProcess::CrashExit);
        // Read before the start-up call, which moves the catcher's file away from this name.
        const QByteArray raw = readFile(logDir() + QLatin1Char('/') + name);
        QVERIFY(raw.contains("\nModules:\n"));

        CrashSymbolizer::setToolPath(QStringLiteral("/nonexistent/addr2line"));
        QSignalSpy uploads(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigThreadUploadLog);
        QTest::ignoreMessage(QtWarningMsg, "[APP]addr2line not found: crash frames stay raw addresses");
        globalStartCatchCrash();

        // The text as written, and still reported.
        const QStringList copies = copyFiles();
        QCOMPARE(copies.size(), 1);
        // Byte for byte the same: without the tool the module list isn't trimmed and no module
        // offsets are added to the frames.
        QCOMPARE(readFile(logDir() + QLatin1Char('/') + copies.first()), raw);
        QTRY_COMPARE_WITH_TIMEOUT(uploads.count(), 1, TestWaits::kHangMs);
    }

    void replacedModuleIsNotLookedUp_data()
    {
        QTest::addColumn<bool>("sameFile");
        QTest::newRow("same file") << true;
        QTest::newRow("replaced since the crash") << false;
    }

    void replacedModuleIsNotLookedUp()
    {
        // The crash text names the helper; it is pointed at another name of
        // the same file, and given another inode when the file is to look
        // replaced since the crash.
        QFETCH(bool, sameFile);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/log");
        const QString name = kApp + QStringLiteral("_2026-12-12-060000.crash");
        QProcess::ExitStatus status = QProcess::NormalExit;
        QVERIFY(crashChild(dir, name, SIGSEGV, &status));
        QString raw = QString::fromLocal8Bit(readFile(dir + QLatin1Char('/') + name));

        // The module list holds resolved paths, so a helper reached through a symbolic link has to
        // be resolved before it is searched for.
        const QString helper = QFileInfo(QStringLiteral(ZEL_CRASH_HELPER)).canonicalFilePath();
        const QString copy = tmp.path() + QStringLiteral("/helper-copy");
        // A hard link shares the helper's inode; the fallback copy gets its own. That is why the
        // inode is read back with stat() below instead of being assumed equal.
        if (::link(QFile::encodeName(helper).constData(), QFile::encodeName(copy).constData()) != 0)
            QVERIFY(QFile::copy(helper, copy)); // another file system
        struct stat original, copied;
        QCOMPARE(::stat(QFile::encodeName(helper).constData(), &original), 0);
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &copied), 0);
        const QRegularExpression helperLine(
            QStringLiteral(" %1 +%2$").arg(quint64(original.st_ino)).arg(QRegularExpression::escape(helper)),
            QRegularExpression::MultilineOption);
        // Without this check a pattern that matched nothing would leave the text unchanged, and
        // the frames would still point at the helper itself.
        QVERIFY2(helperLine.match(raw).hasMatch(), qPrintable(raw));
        // Adding one gives a number that can't be the file's own. If the copy has inode 42, the
        // "replaced" row writes 43 in the text while the file on disk still says 42.
        const quint64 inode = sameFile ? quint64(copied.st_ino) : quint64(copied.st_ino) + 1;
        raw.replace(helperLine, QStringLiteral(" %1 %2").arg(inode).arg(copy));

        if (!sameFile) {
            const QString warning = QStringLiteral("[APP]crash module changed or gone since the crash: ") + copy;
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        }
        const QString readable = CrashSymbolizer::readable(raw);
        // Expected in both rows: module name and offset come from the crash text, so they survive
        // even when the file itself may not be looked up.
        QVERIFY2(readable.contains(QLatin1String("(helper-copy+0x")), qPrintable(readable));
        // The function name needs the file's contents, so it must appear when the inodes agree and
        // be absent when they differ.
        QCOMPARE(readable.contains(QLatin1String(" in zelHelperCrashNow(int) ")), sameFile);
    }

    void symbolizerInput_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");
        // With no Modules section there is nothing to relate an address to, so the text comes back
        // unchanged.
        QTest::newRow("no module map") << QStringLiteral("Crashed Thread: 1\n#0 0x1234\n")
                                       << QStringLiteral("Crashed Thread: 1\n#0 0x1234\n");
        // Frames in a module that is no longer there keep its name and offset.
        QTest::newRow("module gone")
            << QStringLiteral("#0 0x1010\n#1 0x1fff\n#2 0x2000\n\nModules:\n"
                              "1000-2000 r-xp 00000000 08:01 42 /nonexistent/libx.so\n"
                              "3000-4000 r-xp 00000000 08:01 43 /nonexistent/liby.so\n")
            << QStringLiteral("#0 0x1010 (libx.so+0x10)\n#1 0x1fff (libx.so+0xfff)\n#2 0x2000\n\nModules:\n"
                              "1000-2000 r-xp 00000000 08:01 42 /nonexistent/libx.so\n");
        // Each line breaks a different rule: digits that aren't hexadecimal, a huge frame number,
        // an address of 17 hex digits that overflows 64 bits, a range whose end lies before its
        // start, and plain noise. All of it must come back untouched.
        const QString garbage = QStringLiteral("#0 0xzz\n#99999 0x1\n#1 0x123456789abcdef01\nModules:\n"
                                               "2000-1000 r-xp 0 0 0 /x\nnot a line\n\x01\n");
        QTest::newRow("garbage") << garbage << garbage;
        QTest::newRow("empty") << QString() << QString();
    }

    void symbolizerInput()
    {
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        QCOMPARE(CrashSymbolizer::readable(raw), expected);
    }

    void demangleNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The numbers in a linker name are lengths: 19 for ThreadCallSignalSDK, 14 for
        // slotUnSleepMac, and the final b is the bool parameter. The offset after the name must be
        // kept.
        QTest::newRow("member") << QStringLiteral("x(_ZN19ThreadCallSignalSDK14slotUnSleepMacEb+0x1c) [0x5]")
                                << QStringLiteral("x(ThreadCallSignalSDK::slotUnSleepMac(bool)+0x1c) [0x5]");
        QTest::newRow("two names") << QStringLiteral("_Z17zelHelperCrashNowi _Z3foov")
                                   << QStringLiteral("zelHelperCrashNow(int) foo()");
        // A dot followed by a word belongs to the name and becomes a clone note, while the lone
        // dot in the next row is punctuation and stays outside it.
        QTest::newRow("clone") << QStringLiteral("_Z3foov.cold") << QStringLiteral("foo() [clone .cold]");
        QTest::newRow("end of sentence") << QStringLiteral("in _Z3foov.") << QStringLiteral("in foo().");
        // A name must not begin in the middle of a word, so the _Z after "not" is left alone.
        QTest::newRow("inside a word") << QStringLiteral("not_Z3foov") << QStringLiteral("not_Z3foov");
        QTest::newRow("not a name") << QStringLiteral("_Zgarbage _Z") << QStringLiteral("_Zgarbage _Z");
        QTest::newRow("plain") << QStringLiteral("main") << QStringLiteral("main");
    }

    void demangleNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CrashSymbolizer::demangleNames(text), expected);
    }

    void nextStartReportsTheCrash()
    {
        TestSupport::ScopedUserData data;
        const QString name = kApp + QStringLiteral("_2026-12-12-090000.crash");
        QProcess::ExitStatus status = QProcess::NormalExit;
        QVERIFY(crashChild(logDir(), name, SIGSEGV, &status));
        QCOMPARE(status, QProcess::CrashExit);

        QSignalSpy uploads(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigThreadUploadLog);
        globalStartCatchCrash();

        // The copy holds the catcher's text; the catcher's file is marked handled.
        const QStringList copies = copyFiles();
        QCOMPARE(copies.size(), 1);
        QVERIFY(readFile(logDir() + QLatin1Char('/') + copies.first()).contains(" in zelHelperCrashNow(int) at "));
        // Qt reports the current user's rights next to the owner's, so the user bits are masked
        // out. What remains must be owner read and write, with nothing for group or others.
        QCOMPARE(QFile::permissions(logDir() + QLatin1Char('/') + copies.first())
                     & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The file no longer has its original name after being handled, which is what keeps a
        // later start from finding it again.
        QVERIFY(!QFile::exists(logDir() + QLatin1Char('/') + name));

        QTRY_COMPARE_WITH_TIMEOUT(uploads.count(), 1, TestWaits::kHangMs);
        ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 1);
        QVERIFY(!uploads.at(0).at(0).toString().isEmpty());
        QCOMPARE(uploads.at(0).at(1).toBool(), true);

        // The zip thread's size report reaches the library with the kept address.
        // (The zip thread may report its own size meanwhile: look for this report.)
        emit QGlobalDataSignals::Instance().sigReportCrashEvent(7);
        // Returns the first recorded call that carries size 7, or an empty Call. The empty name is
        // what the polling check below takes as "not there yet".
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
        // Acts as a second start in the same process, hence the stop just before. The count stays
        // at one because no new copy is made.
        globalStartCatchCrash();
        QCOMPARE(copyFiles().size(), 1);
    }

    // In each row nothing may be reported. Empty text leaves no copy, while any other text here is
    // kept as one copy and logs the reason it goes no further.
    void crashTextDecision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << 0 << QString();
        QTest::newRow("sleep slot") << QStringLiteral("Crashed Thread: 3\n#1 ThreadCallSignalSDK::slotUnSleepMac")
                                    << 1 << QStringLiteral("[APP]ThreadCallSignalSDK::slotUnSleepMac");
        // A text from a build that named frames by their linker names.
        QTest::newRow("sleep slot, mangled")
            << QStringLiteral("Crashed Thread: 3\nQZelMeeting(_ZN19ThreadCallSignalSDK14slotUnSleepMacEb+0x1c) [0x55d0]")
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
        // Registered only for rows that name a message, since an expected message that never comes
        // fails the test.
        if (!message.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
        // Hands the text straight to the start-up decision, so no child process or crash file is
        // needed.
        globalCrashCatchResult(logDir(), text);
        QCOMPARE(copyFiles().size(), copies);
        if (copies)
            QCOMPARE(QString::fromLocal8Bit(readFile(logDir() + QLatin1Char('/') + copyFiles().first())), text);
        // Past the report delay: nothing may be asked for.
        passReportDelay();
        ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 0);
    }

    void emptyAndTruncatedCrashFiles()
    {
        TestSupport::ScopedUserData data;
        const QString empty = logDir() + QLatin1Char('/') + kApp + QStringLiteral("_2026-12-01-000000.crash");
        const QString cut = logDir() + QLatin1Char('/') + kApp + QStringLiteral("_2026-12-02-000000.crash");
        // Ends in _1.crash, so it counts as a copy from an earlier start. It names a crashed
        // thread, and would show up as a report if it were taken for a new crash.
        const QString oldCopy = logDir() + QLatin1Char('/') + kApp + QStringLiteral("_2026-11-30-000000_1.crash");
        writeFile(empty, QByteArray());
        writeFile(cut, "Process: QZelMeeting [12]\nException Type: SIG");
        writeFile(oldCopy, "Crashed Thread: 1\n");

        globalStartCatchCrash();

        // Both handed over once; the truncated one is kept as a copy, nothing reported.
        QVERIFY(!QFile::exists(empty));
        QVERIFY(!QFile::exists(cut));
        QVERIFY(QFile::exists(empty + QStringLiteral(".done")));
        // The old copy plus the one made from the truncated file; the empty file adds none.
        QCOMPARE(copyFiles().size(), 2);
        passReportDelay();
        ZEL_COMPARE_CALLS("CZelLogReportHelper::GetFeedbackLogURL", 0);
    }
};

ZEL_TEST_MAIN(TstCrashCatch)
#include "tst_crashcatch.moc"
