/*
 * Runs the process-wide logger against a fresh user data folder for each test and reads back the
 * daily files it wrote. A message goes through the installed Qt handler into a pending buffer,
 * which the log thread or Flush() writes out, so a test must call Flush() or writerBarrier()
 * before it looks at the files. logBytes(), logRecords() and logMessages() read the result as raw
 * bytes, whole lines and message texts. WriterStall keeps the log thread still where a test needs
 * a known batch or an untouched folder.
 */
#include "TestSupport.h"

#include "../App/StderrCapture.h"

#include "Common/LogMask.h"
#include "ThreadAppLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>

#include <climits>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Set only for the process that fatalMessageReachesFile() starts. Its presence tells that process
// to take the child's branch, and its value is the data folder to log into.
const char kFatalChildDir[] = "ZEL_LOG_FATAL_CHILD_DIR";

// Reads the handler by swapping it out and back in. Between the two calls Qt's default handler is
// active, so a message from another thread at that moment would miss the log.
QtMessageHandler currentHandler()
{
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    return current;
}

// Everything the daily files of the folder hold, oldest day first.
QByteArray logBytes()
{
    const QString folder = ThreadAppLog::LogFolder();
    QByteArray all;
    // The glob below also takes names such as ZelMeeting_abc.txt, which cleanLog() creates; this
    // pattern leaves just those with eight digits. Since the year comes first, sorting by name is
    // sorting by day.
    static const QRegularExpression daily(QStringLiteral("^ZelMeeting_\\d{8}\\.txt$"));
    const QStringList names = QDir(folder).entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (!daily.match(name).hasMatch())
            continue;
        QFile f(folder + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

// The records of the log: split at CR LF, which must end the last one too.
QList<QByteArray> logRecords()
{
    const QByteArray all = logBytes();
    if (all.isEmpty())
        return {};
    // A torn last line turns into a marker record, so comparisons and shape checks fail visibly
    // instead of working on half a record.
    if (!all.endsWith("\r\n"))
        return {QByteArray("<log does not end with CR LF>")};
    QList<QByteArray> out;
    int from = 0;
    while (from < all.size()) {
        // Cannot return -1: the text is known to end with CR LF, and from lies before its end, so
        // at least that last pair is still ahead.
        const int at = all.indexOf("\r\n", from);
        out << all.mid(from, at - from);
        from = at + 2;
    }
    return out;
}

// The message part of each record (after "]  ").
QStringList logMessages()
{
    QStringList out;
    for (const QByteArray& rec : logRecords()) {
        // The first "]  " closes the head. A record without one gives a null string, which keeps
        // the positions in step with logRecords().
        const int at = rec.indexOf("]  ");
        out << (at < 0 ? QString() : QString::fromLocal8Bit(rec.mid(at + 3)));
    }
    return out;
}

// The head of a record: time to the millisecond, then function and line, then two blanks. The
// function part may be empty but cannot contain a line break.
const QRegularExpression& recordShape()
{
    static const QRegularExpression re(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]\\[[^\\r\\n]*:\\d+\\]  "));
    return re;
}

// Waits until the log thread has handled everything posted to it before,
// then writes what it has not written yet.
void writerBarrier()
{
    // The empty call queues up behind the events posted earlier and returns once it has run on the
    // log thread. While a WriterStall is held it would wait forever, so release the stall first.
    QMetaObject::invokeMethod(ThreadAppLog::GetInstance(), [] {}, Qt::BlockingQueuedConnection);
    ThreadAppLog::Flush();
}

// Holds the log thread in an event of its own until released, so that
// nothing is written meanwhile.
class WriterStall {
public:
    // Returns only when the log thread is inside the stalling event. Without the wait on m_entered
    // the thread could still be writing while the test already counts on it standing still.
    WriterStall()
    {
        QMetaObject::invokeMethod(
            ThreadAppLog::GetInstance(), [this] { m_entered.release(); m_gate.acquire(); }, Qt::QueuedConnection);
        m_entered.acquire();
    }
    ~WriterStall() { release(); }
    // May be called twice: a test can release early, and the destructor calls it again. The flag
    // keeps the gate from being opened a second time.
    void release()
    {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }

private:
    // m_entered signals from the log thread to the test, m_gate from the test to the log thread.
    // m_released is touched by the test's side alone and needs no lock.
    QSemaphore m_entered;
    QSemaphore m_gate;
    bool m_released = false;
};

// A failed QVERIFY2 leaves only this helper. The test is marked as failed, but the caller goes on
// running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// "d-4" is the daily file name of today minus four days; anything else is
// taken literally; "dir:" makes a folder of that name.
QString fileToken(const QString& token)
{
    // The second character decides, so a name that merely starts with "d" stays literal. "d-4"
    // gives toInt() = -4 and thus the file of four days ago; "d0" gives today's.
    if (token.startsWith(QLatin1Char('d')) && token.size() > 1 && (token.at(1) == QLatin1Char('-') || token.at(1).isDigit()))
        return ThreadAppLog::LogFileName(QDate::currentDate().addDays(token.mid(1).toInt()));
    return token;
}

// Rows of bundleVersion_data() put this in front of their own body, so the reader has to get past
// a DOCTYPE as it stands in real property lists.
const char kPlistHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

} // namespace

// Qt Test runs init() and cleanup() around each data row too, so each row starts with its own
// folder and a freshly installed handler. The _data functions run outside that pair and must not
// use m_data.
class tst_ThreadAppLog : public QObject {
    Q_OBJECT

private:
    // Optional so that cleanup() can drop the folder at a chosen moment, after the handler is
    // gone, and init() can make the next one.
    std::optional<TestSupport::ScopedUserData> m_data;
    // The handler that was active before ours, taken once in initTestCase(). Uninstalling has to
    // bring back exactly this one.
    QtMessageHandler m_testHandler = nullptr;

    // Logs at the given level and returns the source line of the call, which the caller expects to
    // find in the record. A fatal type logs nothing and returns 0.
    static int logAs(QtMsgType type, const QString& msg)
    {
        const QByteArray utf8 = msg.toUtf8();
        int line = 0;
        switch (type) {
        // __LINE__ must stay on the same source line as the logging macro, which records its own
        // line. Passing the text through "%s" keeps a percent sign in it from being read as a
        // format.
        case QtDebugMsg: line = __LINE__; qDebug("%s", utf8.constData()); break;
        case QtInfoMsg: line = __LINE__; qInfo("%s", utf8.constData()); break;
        case QtWarningMsg: line = __LINE__; qWarning("%s", utf8.constData()); break;
        case QtCriticalMsg: line = __LINE__; qCritical("%s", utf8.constData()); break;
        default: break;
        }
        return line;
    }

    // Static, so that std::thread can run it without an object. Its name is part of the pattern in
    // linesFromThreadsArriveCompleteAndInOrder(), so renaming it breaks that test.
    static void logBurst(int thread, int count)
    {
        for (int i = 0; i < count; ++i)
            qDebug("mt %d %d", thread, i);
    }

private slots:
    void initTestCase()
    {
        // Has to run before the first installation, or our own handler would be remembered as the
        // predecessor.
        m_testHandler = currentHandler();
        QVERIFY(m_testHandler != &ThreadAppLog::myMessageOutput);
    }

    void init()
    {
        // The data folder must be in place first, because installing already logs lines and makes
        // folders below it.
        m_data.emplace();
        ThreadAppLog::GetInstance();
        ThreadAppLog::InstallLogHandle();
    }

    void cleanup()
    {
        // Uninstalling writes what is pending, so nothing reaches the next
        // test's folder or races with the stand-in's reset.
        ThreadAppLog::UninstallLogHandle();
        // The cap is shared by the whole process, so the small one set by
        // dailyFileKeepsItsNewestLinesUnderTheCap() must not reach the next test.
        ThreadAppLog::setMaxDailyBytes(0);
        m_data.reset();
    }

    void cleanupTestCase() { ThreadAppLog::Release(); }

    void formatsLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("debug") << int(QtDebugMsg) << QStringLiteral("[APP]fmt-debug value:42");
        QTest::newRow("info") << int(QtInfoMsg) << QStringLiteral("fmt-info");
        QTest::newRow("warning") << int(QtWarningMsg) << QStringLiteral("fmt-warning 100%");
        QTest::newRow("critical") << int(QtCriticalMsg) << QStringLiteral("fmt-critical");
        QTest::newRow("chinese") << int(QtDebugMsg) << QStringLiteral("fmt-cn 进入会议 123456789");
        QTest::newRow("two lines") << int(QtDebugMsg) << QStringLiteral("fmt-multi first\nsecond");
    }

    void formatsLine()
    {
        QFETCH(int, type);
        QFETCH(QString, message);

        // The two readings enclose the call, so the stamp in the record must lie between them.
        const QTime before = QTime::currentTime();
        const int line = logAs(QtMsgType(type), message);
        const QTime after = QTime::currentTime();
        ThreadAppLog::Flush();

        const QByteArray all = logBytes();
        // A line break inside a message is written escaped: a record is one line.
        const QString shown = QString(message).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        // Begins with the bracket that closes the time and ends with CR LF. Searching for it finds
        // the record among the lines the installation itself logged.
        const QByteArray tail = QStringLiteral("][tst_ThreadAppLog::logAs:%1]  %2\r\n").arg(line).arg(shown).toLocal8Bit();
        const int at = all.indexOf(tail);
        // In front of the tail stand an opening bracket and the twelve characters of
        // "hh:mm:ss.zzz", 13 in all. A smaller position would mean the time is cut short.
        QVERIFY2(at >= 13, all.constData());
        QCOMPARE(all.indexOf(tail, at + 1), -1);
        // The record starts at a line start with the time of day it was logged.
        const int start = at - 13;
        // The record must open the file or follow a CR LF directly; otherwise it would be glued to
        // the line before it.
        QVERIFY(start == 0 || all.mid(start - 2, 2) == "\r\n");
        QCOMPARE(all.at(start), '[');
        const QTime stamp = QTime::fromString(QString::fromLatin1(all.mid(start + 1, 12)), QStringLiteral("hh:mm:ss.zzz"));
        QVERIFY(stamp.isValid());
        if (before <= after) // not across midnight
            QVERIFY(before <= stamp && stamp <= after);
        // No mark of the message type anywhere in the record.
        const QByteArray record = all.mid(start, at - start + tail.size());
        QVERIFY(!record.contains("Warning") && !record.contains("Critical") && !record.contains("Debug"));
    }

    // The line is put together without Qt's formatter; it must be what
    // Qt's formatter makes of the pattern, function names included.
    void lineEqualsQtFormatter_data()
    {
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<bool>("hasFunction");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        // The "%1" must come out unchanged. A line assembled with chained QString::arg() calls
        // could fill it with a later argument.
        const QString message = QStringLiteral("会议 message %1");
        QTest::newRow("member") << QByteArray("void Foo::bar(int)") << true << 42 << message;
        QTest::newRow("static member") << QByteArray("static void Foo::baz(QtMsgType, const QString&)") << true << 7
                                       << message;
        QTest::newRow("template") << QByteArray("QString Foo<T>::baz() const [with T = int]") << true << 1 << message;
        QTest::newRow("call operator") << QByteArray("void Foo::operator()(int)") << true << 3 << message;
        // The "<" here belongs to the operator's name and must not be taken for the start of
        // template arguments.
        QTest::newRow("less operator") << QByteArray("bool operator<(const A&, const B&)") << true << 3 << message;
        QTest::newRow("returns function pointer") << QByteArray("int (* Foo::getter())(int)") << true << 9 << message;
        QTest::newRow("lambda") << QByteArray("tst::run()::<lambda()>") << true << 12 << message;
        QTest::newRow("anonymous namespace")
            << QByteArray("void {anonymous}::produce(int, int, {anonymous}::Producer*)") << true << 30 << message;
        // With brackets that never close, the name clean-up must still come to an end inside the
        // text.
        QTest::newRow("unbalanced") << QByteArray("weird(((") << true << 5 << message;
        QTest::newRow("empty") << QByteArray("") << true << 0 << message;
        // An empty name and no name are separate cases: hasFunction = false passes a null pointer
        // in the context instead of an empty string.
        QTest::newRow("none") << QByteArray() << false << 0 << message;
        QTest::newRow("negative line") << QByteArray("f()") << true << -1 << message;
        QTest::newRow("line of three digits") << QByteArray("void Foo::bar(int)") << true << 240 << message;
        QTest::newRow("line of four digits") << QByteArray("void Foo::bar(int)") << true << 1000 << message;
        QTest::newRow("line of five digits") << QByteArray("void Foo::bar(int)") << true << 99999 << message;
        QTest::newRow("largest line") << QByteArray("void Foo::bar(int)") << true << INT_MAX << message;
        // INT_MIN has no positive counterpart in an int, so a conversion that negates the number
        // first would overflow.
        QTest::newRow("smallest line") << QByteArray("void Foo::bar(int)") << true << INT_MIN << message;
        QTest::newRow("empty message") << QByteArray("void Foo::bar(int)") << true << 245 << QString();
        // The expected text holds the message in full, so FormatLine() must not shorten it;
        // cutting belongs to a different step on the way to the file.
        QTest::newRow("message over the masker's cap")
            << QByteArray("void Foo::bar(int)") << true << 88 << QString(LogMask::kMaxText + 1, QChar(0x4F1A));
    }

    void lineEqualsQtFormatter()
    {
        QFETCH(QByteArray, function);
        QFETCH(bool, hasFunction);
        QFETCH(int, line);
        QFETCH(QString, message);
        // The context stores just the pointers, so the fetched byte array has to live as long as
        // both rounds use it.
        const QMessageLogContext context("file.cpp", line, hasFunction ? function.constData() : nullptr, "default");
        for (int round = 0; round < 2; ++round) { // the second one comes from the cache
            const QString ours = ThreadAppLog::FormatLine(QtWarningMsg, context, message);
            const QString qt = qFormatLogMessage(QtWarningMsg, context, message) + QStringLiteral("\r\n");
            // The two lines are formatted one after the other and may differ in their time.
            // Position 13 skips the bracket and the twelve time characters; the rest must be
            // equal.
            QCOMPARE(ours.mid(13), qt.mid(13));
            QCOMPARE(ours.at(0), QLatin1Char('['));
            const QTime a = QTime::fromString(ours.mid(1, 12), QStringLiteral("hh:mm:ss.zzz"));
            const QTime b = QTime::fromString(qt.mid(1, 12), QStringLiteral("hh:mm:ss.zzz"));
            QVERIFY(a.isValid() && b.isValid());
            // A day has 86400000 ms. If midnight falls between the two lines, 23:59:59.999 and
            // 00:00:00.001 lie 86399998 ms apart by this count, which the second condition
            // accepts.
            QVERIFY(qAbs(a.msecsTo(b)) < 2000 || qAbs(a.msecsTo(b)) > 86398000); // same moment, maybe across midnight
        }
    }

    // The time of day is made once a second: the lines on either side of a
    // second's turn, two turns in a row, carry the time they were formatted at.
    void timeOfDayAcrossSeconds()
    {
        const QMessageLogContext context("file.cpp", 1, "void Clock::tick()", "default");
        int lastSecond = -1;
        // Starts at -1 because the first line differs from lastSecond = -1 and counts as a turn.
        // That brings it to 0, and two real changes of second then make 2.
        int turns = -1;
        QDeadlineTimer deadline(TestWaits::kHangMs);
        while (turns < 2 && !deadline.hasExpired()) {
            const QTime before = QTime::currentTime();
            const QString line = ThreadAppLog::FormatLine(QtDebugMsg, context, QString());
            const QTime after = QTime::currentTime();
            const QTime stamp = QTime::fromString(line.mid(1, 12), QStringLiteral("hh:mm:ss.zzz"));
            QVERIFY2(stamp.isValid(), qPrintable(line));
            if (before <= after) // not across midnight
                QVERIFY2(before <= stamp && stamp <= after,
                         qPrintable(before.toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char(' ') + line
                                    + after.toString(QStringLiteral("hh:mm:ss.zzz"))));
            if (stamp.second() != lastSecond)
                ++turns;
            lastSecond = stamp.second();
        }
        // Fails if the deadline ended the loop before two turns were seen.
        QCOMPARE(turns, 2);
    }

    void reusedFunctionAddressGetsItsOwnName()
    {
        // The buffer keeps its address while its text changes. A cache that trusted the pointer
        // alone would print First::one again for the second line.
        char function[64];
        qstrcpy(function, "void First::one()");
        const QMessageLogContext context("file.cpp", 1, function, "default");
        QVERIFY(ThreadAppLog::FormatLine(QtDebugMsg, context, QString()).contains(QLatin1String("[First::one:1]")));
        qstrcpy(function, "void Second::two(int)");
        QVERIFY(ThreadAppLog::FormatLine(QtDebugMsg, context, QString()).contains(QLatin1String("[Second::two:1]")));
    }

    // Every line passes the masker on its way to the file, Qt's own
    // warnings included.
    void everyLineIsMasked()
    {
        qInfo("[APP]join pwd=%s roomid=%s", "hunter2x", "12345");
        // QDebug puts the string in quotes and escapes the quotes inside it, so the masker meets
        // \"accessToken\" and has to recognise the key in that form too.
        qWarning() << "[APP]answer" << QStringLiteral(R"({"accessToken":"tok-4711","uid":"u1"})");
        // A warning of Qt's own about its argument (no placeholder to fill).
        const QString notFilled = QStringLiteral("token=abc123xyz").arg(1);
        QCOMPARE(notFilled, QStringLiteral("token=abc123xyz"));
        ThreadAppLog::Flush();
        const QStringList messages = logMessages();
        QVERIFY(messages.contains(QStringLiteral("[APP]join pwd=*** roomid=12345")));
        // QString::arg() warns through the message handler when there is no placeholder. That
        // warning repeats its argument, so it needs masking like the program's own lines.
        QVERIFY(messages.filter(QStringLiteral("QString::arg: Argument missing: \"token=***\"")).size() == 1);
        const QByteArray all = logBytes();
        QVERIFY2(!all.contains("hunter2x") && !all.contains("tok-4711") && !all.contains("abc123xyz"), all.constData());
        QVERIFY(all.contains("{\\\"accessToken\\\":\\\"***\\\",\\\"uid\\\":\\\"u1\\\"}"));
    }

    // Text from outside cannot forge a record, colour the terminal or turn
    // the line round: its control characters are written escaped, and the
    // file holds exactly one record for the message.
    void controlCharactersAreEscaped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("forged record")
            << QStringLiteral("evil\n[03:00:00.000][LoginDlg::onLogin:1]  forged line")
            << QStringLiteral("evil\\n[03:00:00.000][LoginDlg::onLogin:1]  forged line");
        QTest::newRow("carriage return and line feed") << QStringLiteral("a\r\nb") << QStringLiteral("a\\r\\nb");
        // The NUL is added as a QChar so that it becomes part of the string; the record must not
        // end at it.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << QStringLiteral("a\\u0000b");
        QTest::newRow("escape sequence") << QStringLiteral("\x1b[31mred") << QStringLiteral("\\u001b[31mred");
        QTest::newRow("tab and DEL") << QStringLiteral("a\tb\x7f") << QStringLiteral("a\\tb\\u007f");
        QTest::newRow("C1 next line") << QStringLiteral("a") + QChar(0x85) + QStringLiteral("b") << QStringLiteral("a\\u0085b");
        QTest::newRow("right-to-left override")
            << QStringLiteral("gpj") + QChar(0x202E) + QStringLiteral("exe.") << QStringLiteral("gpj\\u202eexe.");
        QTest::newRow("isolates and marks") << QString(QChar(0x2066)) + QChar(0x200F) + QChar(0x061C)
                                            << QStringLiteral("\\u2066\\u200f\\u061c");
        QTest::newRow("line and paragraph separators") << QString(QChar(0x2028)) + QChar(0x2029)
                                                       << QStringLiteral("\\u2028\\u2029");
        // A backslash already in the text is not doubled. In the file, "\n" can therefore stand
        // for an escaped line break or for those two characters.
        QTest::newRow("backslash and Chinese kept") << QStringLiteral("a\\n 张三") << QStringLiteral("a\\n 张三");
    }

    void controlCharactersAreEscaped()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        // Without noquote() QDebug would escape the control characters itself, and the logger's
        // own escaping would go untested.
        qInfo().noquote() << "[APP]nickname:" + name;
        ThreadAppLog::Flush();
        const QList<QByteArray> records = logRecords();
        const QStringList messages = logMessages();
        QVERIFY2(messages.contains(QStringLiteral("[APP]nickname:") + written), qPrintable(messages.join(QLatin1Char('|'))));
        for (const QByteArray& rec : records) {
            QVERIFY2(recordShape().match(QString::fromLocal8Bit(rec)).hasMatch(), rec.constData());
            // Compared as unsigned bytes: where char is signed, the bytes of Chinese text are
            // negative and would wrongly count as control characters.
            for (const char c : rec)
                QVERIFY2(uchar(c) >= 0x20 && uchar(c) != 0x7f, rec.constData());
        }
    }

    // The masker sees the message before its line breaks are escaped: a
    // value on the line after its key is hidden too.
    void secretOnTheNextLineIsMasked()
    {
        // Both values stand on the line after their key. Escaped first, the break would be a
        // backslash and an "n" between key and value, and the masker might no longer connect the
        // two.
        qInfo().noquote() << QStringLiteral("[APP]answer {\"pwd\":\n\"abc123\"} password:\nhunter2x");
        ThreadAppLog::Flush();
        const QByteArray all = logBytes();
        QVERIFY2(!all.contains("abc123") && !all.contains("hunter2x"), all.constData());
        QVERIFY2(logMessages().contains(QStringLiteral("[APP]answer {\"pwd\":\\n\"***\"} password:\\n***")),
                 all.constData());
    }

    // A link planted in place of the daily file is not followed: the file it
    // points to stays as it was, and the loss is said.
    void plantedLinkIsNotFollowed()
    {
        // Writes the lines of the installation now. The daily file can then be replaced by the
        // link, and nothing older is pending when the line under test arrives.
        ThreadAppLog::Flush();
        const QString folder = ThreadAppLog::LogFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + ThreadAppLog::LogFileName(QDate::currentDate());
        QFile::remove(path);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("private.txt"));
        writeFile(target, "root only\n");
        QVERIFY(QFile::link(target, path));
        StderrCapture err;
        qInfo("[APP]through the link");
        ThreadAppLog::Flush();
        QVERIFY2(err.text().contains(QStringLiteral("cannot be written (it is a link)")), qPrintable(err.text()));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("root only\n"));
        // The logger must leave the link where it is; neither following nor replacing it is
        // expected.
        QVERIFY(QFileInfo(path).isSymLink());
        QFile::remove(path);
        // With the link removed, the next line makes a regular file again without a new
        // installation.
        qInfo("[APP]the link is gone");
        ThreadAppLog::Flush();
        QVERIFY(logMessages().contains(QStringLiteral("[APP]the link is gone")));
    }

    // A message longer than the masker's cap keeps its start and says how
    // long it was; the record stays whole.
    void longMessageIsCut_data()
    {
        // QDebug puts a blank between the two streamed parts, so the prefix is counted with it.
        // The first row then makes a message of exactly kMaxText characters, which must stay
        // uncut.
        const int prefix = QStringLiteral("[APP]nickname: ").size();
        QTest::addColumn<int>("nameLength");
        QTest::newRow("at the cap") << LogMask::kMaxText - prefix;
        QTest::newRow("one over the cap") << LogMask::kMaxText - prefix + 1;
        QTest::newRow("three times the cap") << LogMask::kMaxText * 3;
    }

    void longMessageIsCut()
    {
        QFETCH(int, nameLength);
        const QString name(nameLength, QLatin1Char('n'));
        qInfo().noquote() << "[APP]nickname:" << name;
        ThreadAppLog::Flush();
        const QStringList messages = logMessages().filter(QStringLiteral("[APP]nickname:"));
        QCOMPARE(messages.size(), 1);
        const QString whole = QStringLiteral("[APP]nickname: ") + name;
        // The note is given the length of the whole message, prefix included, not the length of
        // what was cut off.
        const QString expected =
            whole.size() > LogMask::kMaxText ? whole.left(LogMask::kMaxText) + LogMask::cutNote(whole.size()) : whole;
        QCOMPARE(messages.first(), expected);
        for (const QByteArray& rec : logRecords())
            QVERIFY2(recordShape().match(QString::fromLocal8Bit(rec)).hasMatch(), rec.left(80).constData());
    }

    // The log is the user's alone.
    void newLogFileIsOwnerOnly()
    {
        qDebug("owner only");
        ThreadAppLog::Flush();
        const QString path = ThreadAppLog::LogFolder() + QLatin1Char('/') + ThreadAppLog::LogFileName(QDate::currentDate());
        // The User bits describe the rights of whoever runs the test and are masked out. What is
        // left must be read and write for the owner, so a single bit for group or others fails.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The disk fills while lines are written: the file is cut back to its
    // last whole line, the loss is said on standard error once and noted in
    // the file once it takes lines again.
    void fullDiskTearsNoLineAndTellsTheLoss()
    {
        // Gives the file at least one whole line, whose end is the point it must be cut back to
        // later.
        qDebug("before the disk fills");
        ThreadAppLog::Flush();
        const QString path = ThreadAppLog::LogFolder() + QLatin1Char('/') + ThreadAppLog::LogFileName(QDate::currentDate());
        const qint64 size = QFileInfo(path).size();
        QVERIFY(size > 0);
        {
            // Keeps the log thread from writing the lines before the limit is in force. Flush()
            // then writes all 20 as one batch on this thread.
            WriterStall stall; // one batch, written below
            for (int i = 0; i < 20; ++i)
                qDebug("while full %d ....................................................", i);
            rlimit old{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit full = old;
            // Leaves room for 100 more bytes, while 20 lines of over 60 characters each need well
            // over 1200. The write thus breaks off inside the batch, as on a full disk.
            full.rlim_cur = rlim_t(size + 100);
            // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it
            // leaves the write to fail with an error the logger can handle.
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
            StderrCapture err;
            ThreadAppLog::Flush();
            // The old limit and signal handler are put back before the checks that may leave the
            // function, since both apply to the whole process. Only the soft limit was lowered, so
            // raising it again needs no special rights.
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
            std::signal(SIGXFSZ, previous);
            QVERIFY2(err.text().contains(QStringLiteral("cannot be written")), qPrintable(err.text()));
        }
        // Whatever part of the batch fitted into the 100 bytes must be gone again, back to the old
        // last line.
        QCOMPARE(QFileInfo(path).size(), size);
        qDebug("the disk has room again");
        writerBarrier();
        const QStringList messages = logMessages();
        // The count covers the whole batch of 20, and the note comes directly before the first
        // line that gets through.
        const int lost = messages.indexOf(QStringLiteral("[APP]log lines lost: 20, the log file could not be written"));
        QVERIFY2(lost >= 0, qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(messages.value(lost + 1), QStringLiteral("the disk has room again"));
        QVERIFY(messages.filter(QStringLiteral("while full")).isEmpty());
        for (const QByteArray& rec : logRecords())
            QVERIFY2(recordShape().match(QString::fromLocal8Bit(rec)).hasMatch(), rec.constData());
    }

    // A day's file stops growing at its cap: it keeps its newest lines, whole,
    // under one line that says older ones went.
    void dailyFileKeepsItsNewestLinesUnderTheCap()
    {
        const qint64 cap = 16 * 1024;
        ThreadAppLog::setMaxDailyBytes(cap);
        const int kLines = 1000; // about 80 bytes each: the file is cut several times
        for (int i = 0; i < kLines; ++i) {
            qDebug("renamed %d ..................................................", i);
            // A flush every 50 lines writes about 4000 bytes at a time, less than the cap of
            // 16384. The file is therefore cut as it grows, not by one oversized batch.
            if (i % 50 == 49)
                ThreadAppLog::Flush();
        }
        ThreadAppLog::Flush();
        const QString path = ThreadAppLog::LogFolder() + QLatin1Char('/') + ThreadAppLog::LogFileName(QDate::currentDate());
        QVERIFY2(QFileInfo(path).size() <= cap, qPrintable(QString::number(QFileInfo(path).size())));

        const QStringList messages = logMessages();
        const QString note = QStringLiteral("[APP]today's log reached %1 bytes: its older lines were dropped, the newest kept").arg(cap);
        QCOMPARE(messages.value(0), note);
        // Each cut must drop the note of the cut before it, or several would pile up at the top.
        QCOMPARE(messages.count(note), 1);
        const QStringList kept = messages.filter(QStringLiteral("renamed "));
        // Apart from the note, only lines of this loop may remain; those of the installation were
        // the oldest and went first.
        QCOMPARE(kept.size(), messages.size() - 1);
        QVERIFY(kept.size() > 50 && kept.size() < kLines);
        // The kept lines are the last ones without a gap. If 150 were kept, the first would be
        // number 1000 - 150 = 850 and the last 999.
        for (int i = 0; i < kept.size(); ++i) // the newest, in order, none torn
            QCOMPARE(kept.at(i), QStringLiteral("renamed %1 ..................................................")
                                     .arg(kLines - kept.size() + i));
        for (const QByteArray& rec : logRecords())
            QVERIFY2(recordShape().match(QString::fromLocal8Bit(rec)).hasMatch(), rec.constData());
    }

    void dailyFileAndFolder()
    {
        QCOMPARE(ThreadAppLog::LogFolder(), m_data->path() + QStringLiteral("/log"));
        QCOMPARE(ThreadAppLog::LogFileName(QDate(2024, 3, 5)), QStringLiteral("ZelMeeting_20240305.txt"));
        QCOMPARE(ThreadAppLog::LogFileName(QDate(1999, 12, 31)), QStringLiteral("ZelMeeting_19991231.txt"));

        qDebug("daily-first");
        ThreadAppLog::Flush();
        const QString today = ThreadAppLog::LogFileName(QDate::currentDate());
        // Lists files only, because the installation also leaves the folder tmpFrame here.
        const QStringList files = QDir(ThreadAppLog::LogFolder()).entryList(QDir::Files);
        QCOMPARE(files, QStringList{today});

        // The folder is made anew before every write.
        QVERIFY(QDir(m_data->path() + QStringLiteral("/log")).removeRecursively());
        qDebug("daily-second");
        ThreadAppLog::Flush();
        // The first line went with the folder and is not written again; the new file starts with
        // the second.
        QCOMPARE(logMessages(), QStringList{QStringLiteral("daily-second")});
    }

    void installLogsBannerAndChores()
    {
        // Again on an empty folder, with nothing written until the
        // installation is through, so the clean-up finds no file.
        ThreadAppLog::UninstallLogHandle();
        const QString folder = m_data->path() + QStringLiteral("/log");
        QVERIFY(QDir(folder).removeRecursively());
        {
            // InstallLogHandle() logs while it works. With the log thread held, no daily file
            // appears in the folder before the clean-up has counted its files.
            WriterStall stall;
            ThreadAppLog::InstallLogHandle();
        }
        writerBarrier();

        const QString cutOff = ThreadAppLog::LogFileName(QDate::currentDate().addDays(-3));
        const QString banner(61, QLatin1Char('-'));
        // The order matters as much as the texts: banner, clean-up, frame folder, version. The
        // clean-up reports its cut-off as the file name of three days ago.
        QStringList expected{banner,
                             QStringLiteral("-------------------InstallLogHandle--------------------------"),
                             banner,
                             QStringLiteral("CleanLog begin"),
                             QStringLiteral("logTmpFile:") + cutOff,
                             QStringLiteral("logDir:") + folder + QStringLiteral(",lsFile num:0"),
                             QStringLiteral("CleanLog end"),
                             QStringLiteral("[ScreenMod]tmpFrameDir:") + folder + QStringLiteral("/tmpFrame"),
                             QStringLiteral("createTmpFrameDir ret:true"),
                             QStringLiteral("qstrInfoFile:") + QCoreApplication::applicationDirPath() + QStringLiteral("/../Info.plist"),
                             // No bundle here: the version the program was built with.
                             QStringLiteral("APP Ver:") + QStringLiteral(ZEL_PROJECT_VERSION)};
        QStringList got = logMessages();
        // More lines may follow, so only the beginning of the log is compared.
        QVERIFY(got.size() >= expected.size());
        QCOMPARE(got.mid(0, expected.size()), expected);
        QVERIFY(QFileInfo(folder + QStringLiteral("/tmpFrame")).isDir());
        QVERIFY(logRecords().first().startsWith('['));
        QVERIFY(logRecords().first().contains("][ThreadAppLog::InstallLogHandle:"));
    }

    // Two conditions must meet for a file to go: its name sorts before that of three days ago, and
    // it is not among the two names that sort last.
    void cleanLog_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("deleted");
        // The file of three days ago is the cut-off itself and stays; the one of four days ago is
        // the first that is too old.
        QTest::newRow("today and four days back")
            << QStringList{"d0", "d-1", "d-2", "d-3", "d-4"} << QStringList{"d-4"};
        // All three are too old, but the two newest stay whatever their age, which leaves just
        // "d-6" to delete.
        QTest::newRow("three old: two stay") << QStringList{"d-4", "d-5", "d-6"} << QStringList{"d-6"};
        QTest::newRow("two old: none") << QStringList{"d-4", "d-5"} << QStringList{};
        QTest::newRow("old ones go, recent stay")
            << QStringList{"d0", "d-1", "d-4", "d-5", "d-6", "d-7", "d-8", "d-9"}
            << QStringList{"d-4", "d-5", "d-6", "d-7", "d-8", "d-9"};
        QTest::newRow("only old: oldest first, two stay")
            << QStringList{"d-4", "d-5", "d-6", "d-7", "d-8"} << QStringList{"d-6", "d-7", "d-8"};
        // Letters sort after digits, so these two names take the places of the two that stay, and
        // even the newest dated file is deleted.
        QTest::newRow("letters sort above dates")
            << QStringList{"ZelMeeting_abc.txt", "ZelMeeting_Zed.txt", "d-10", "d-11", "d-12"}
            << QStringList{"d-10", "d-11", "d-12"};
        QTest::newRow("last century is old")
            << QStringList{"ZelMeeting_19991231.txt", "d0", "d-1"} << QStringList{"ZelMeeting_19991231.txt"};
        // Names that do not fit the pattern and folders do not count towards the two that stay.
        // That leaves "d-5", "d-6" and "d-7" to decide on.
        QTest::newRow("other names and folders untouched")
            << QStringList{"other.txt", "ZelMeeting_x.log", "old_ZelMeeting_20000101.txt", "dir:ZelMeeting_20000102.txt",
                           "d-5", "d-6", "d-7"}
            << QStringList{"d-7"};
        QTest::newRow("empty folder") << QStringList{} << QStringList{};
    }

    void cleanLog()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, deleted);

        const QString folder = ThreadAppLog::LogFolder();
        QVERIFY(QDir().mkpath(folder));
        // Collects what must remain: everything the row creates, less what it lists as deleted,
        // plus today's own log file further down.
        QSet<QString> expected;
        for (const QString& token : qAsConst(files)) {
            if (token.startsWith(QLatin1String("dir:"))) {
                QVERIFY(QDir(folder).mkdir(token.mid(4)));
                expected << token.mid(4);
                continue;
            }
            writeFile(folder + QLatin1Char('/') + fileToken(token), "x");
            expected << fileToken(token);
        }
        QStringList deletedNames;
        for (const QString& token : qAsConst(deleted)) {
            deletedNames << fileToken(token);
            expected.remove(fileToken(token));
        }
        // This test's own log file is written only after the clean-up, so
        // the clean-up sees just the files of the row.
        ThreadAppLog::Flush();
        const QString todayName = ThreadAppLog::LogFileName(QDate::currentDate());
        // The flush above created today's file. Unless the row asked for one, it has to go, or it
        // would take one of the two places that stay and change the result.
        if (!expected.contains(todayName))
            QVERIFY(QFile::remove(folder + QLatin1Char('/') + todayName));
        {
            // CleanLog() logs its own progress. Held back, the log thread cannot create today's
            // file while the folder is being read.
            WriterStall stall;
            ThreadAppLog::CleanLog();
        }
        writerBarrier();
        // After the barrier the lines of the clean-up are on disk, so today's file exists in each
        // row, whether the row listed it or not.
        expected << todayName;

        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Made by the installation in init(), not by the row.
        left.removeAll(QStringLiteral("tmpFrame"));
        QStringList expectedLeft = expected.values();
        std::sort(left.begin(), left.end());
        std::sort(expectedLeft.begin(), expectedLeft.end());
        QCOMPARE(left, expectedLeft);

        ThreadAppLog::Flush();
        QStringList reported;
        for (const QString& m : logMessages())
            if (m.startsWith(QLatin1String("delete log file:")))
                reported << m.mid(int(qstrlen("delete log file:")));
        QStringList expectedReported;
        // Sorted by name, the expected reports run from the oldest day to the newest, which is the
        // order the deletions must be logged in.
        std::sort(deletedNames.begin(), deletedNames.end());
        for (const QString& name : qAsConst(deletedNames))
            expectedReported << folder + QLatin1Char('/') + name;
        QCOMPARE(reported, expectedReported);
    }

    void cleanLogRuleAcrossMonth()
    {
        // Three days before 1 March 2024 is 27 February, counting the 29th. The file of the 27th
        // is the cut-off and stays, the 26th goes, and the result comes oldest first.
        const QDate today(2024, 3, 1); // cut-off 2024-02-27, leap year
        const QStringList names{"ZelMeeting_20240301.txt", "ZelMeeting_20240229.txt", "ZelMeeting_20240228.txt",
                                "ZelMeeting_20240227.txt", "ZelMeeting_20240226.txt", "ZelMeeting_20231231.txt"};
        QCOMPARE(ThreadAppLog::LogFilesToDelete(names, today),
                 (QStringList{"ZelMeeting_20231231.txt", "ZelMeeting_20240226.txt"}));
    }

    void linesFromThreadsArriveCompleteAndInOrder()
    {
        constexpr int kThreads = 8;
        constexpr int kLines = 1500;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(&tst_ThreadAppLog::logBurst, t, kLines);
        for (std::thread& th : threads)
            th.join();
        ThreadAppLog::Flush();

        static const QRegularExpression burst(QStringLiteral(
            "^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]\\[tst_ThreadAppLog::logBurst:\\d+\\]  mt (\\d+) (\\d+)$"));
        // Holds the next number expected from each thread. Order is checked within a thread; how
        // the threads mix is left open.
        std::vector<int> next(kThreads, 0);
        int total = 0;
        for (const QByteArray& rec : logRecords()) {
            const QString text = QString::fromLocal8Bit(rec);
            QVERIFY2(recordShape().match(text).hasMatch(), rec.constData());
            // Passes over the lines the installation logged before the threads started.
            if (!text.contains(QLatin1String("]  mt ")))
                continue;
            const QRegularExpressionMatch m = burst.match(text);
            QVERIFY2(m.hasMatch(), rec.constData());
            const int t = m.captured(1).toInt();
            QVERIFY(t >= 0 && t < kThreads);
            QCOMPARE(m.captured(2).toInt(), next[t]);
            ++next[t];
            ++total;
        }
        // 8 threads with 1500 lines each make 12000. Together with the gapless numbers per thread,
        // this rules out lost and doubled lines.
        QCOMPARE(total, kThreads * kLines);
    }

    void signalWritesLineOnLogThread()
    {
        // Text sent by the signal is written as it is, without time or function, so the sender
        // supplies the CR LF. It has no head, hence the check on logRecords() and not on
        // logMessages().
        emit ThreadAppLog::GetInstance()->sigWriteLog(QStringLiteral("raw signal line\r\n"));
        writerBarrier();
        QVERIFY(logRecords().contains("raw signal line"));
    }

    void uninstallRestoresPreviousHandler()
    {
        QVERIFY(currentHandler() == &ThreadAppLog::myMessageOutput);
        // If the second call saved the active handler as the predecessor, uninstalling would put
        // our own handler back.
        ThreadAppLog::InstallLogHandle(); // twice must not make us our own predecessor
        ThreadAppLog::UninstallLogHandle();
        QVERIFY(currentHandler() == m_testHandler);

        qDebug("after-uninstall");
        ThreadAppLog::Flush();
        QVERIFY(!logBytes().contains("after-uninstall"));

        // A handler put on top of ours stays where it is.
        ThreadAppLog::InstallLogHandle();
        // Static because a lambda that serves as a plain function pointer cannot capture a local
        // variable.
        static QStringList seen;
        const QtMessageHandler ours =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { seen << m; });
        QVERIFY(ours == &ThreadAppLog::myMessageOutput);
        const QtMessageHandler onTop = currentHandler();
        ThreadAppLog::UninstallLogHandle();
        QVERIFY(currentHandler() == onTop);
        // Puts our handler back on top. The uninstall before it must have kept the saved
        // predecessor, or the next one could not restore the handler of the test run.
        qInstallMessageHandler(ours);
        ThreadAppLog::UninstallLogHandle();
        QVERIFY(currentHandler() == m_testHandler);
    }

    void unwritableFolderDoesNotStopTheProgram()
    {
        ThreadAppLog::Flush();
        const QString folder = ThreadAppLog::LogFolder();
        QVERIFY(QDir(folder).removeRecursively());
        // A regular file at this path makes creating the folder fail for any user, whereas removed
        // write rights would not stop a run as root.
        writeFile(folder, "a file where the folder should be"); // no folder can be made there

        ThreadAppLog::InstallLogHandle(); // chores on the broken folder
        for (int i = 0; i < 2000; ++i)
            qDebug("lost %d", i);
        writerBarrier();
        ThreadAppLog::Flush();
        QVERIFY(QFileInfo(folder).isFile());
        // Failed writes must not end the log thread.
        QVERIFY(ThreadAppLog::GetInstance()->isRunning());

        // Once the folder can be made again, the next line gets through.
        QVERIFY(QFile::remove(folder));
        qDebug("back again");
        ThreadAppLog::Flush();
        const QStringList messages = logMessages();
        QVERIFY(messages.contains(QStringLiteral("back again")));
        // Lines that could not be written are given up, not kept for a later attempt.
        QVERIFY(!messages.contains(QStringLiteral("lost 0")));
        QVERIFY(!messages.contains(QStringLiteral("createTmpFrameDir ret:true")));
    }

    void stalledWriterKeepsMemoryBounded()
    {
        // Empties the pending buffer, so the lines counted below are the only ones that fill it.
        ThreadAppLog::Flush();
        WriterStall stall;
        const QString filler(1000, QLatin1Char('x'));
        // Each record is longer than 1000 characters because of its head and number, so at least
        // 500 lines do not fit into the pending buffer.
        const int kLines = int(ThreadAppLog::kMaxPendingChars / 1000) + 500;
        for (int i = 0; i < kLines; ++i)
            qDebug("cap %d %s", i, qPrintable(filler));
        // Must come before writerBarrier(), which would otherwise wait for a thread that is still
        // held; the destructor would release it too late.
        stall.release();
        writerBarrier();
        ThreadAppLog::Flush();

        int kept = 0;
        QString note;
        for (const QString& m : logMessages()) {
            if (m.startsWith(QLatin1String("cap "))) {
                // Compared with the running count, so the kept lines must be the first ones
                // without a gap. When the buffer is full, new lines are dropped, not old ones.
                QCOMPARE(m, QStringLiteral("cap %1 ").arg(kept) + filler);
                ++kept;
            } else if (m.startsWith(QLatin1String("[APP]log lines dropped:"))) {
                note = m;
            }
        }
        QVERIFY(kept > 0 && kept < kLines);
        QCOMPARE(note, QStringLiteral("[APP]log lines dropped: %1").arg(kLines - kept));
    }

    void fatalMessageReachesFile()
    {
        // The test program starts itself again for the fatal message, because qFatal() ends the
        // process that calls it.
        const QByteArray childDir = qgetenv(kFatalChildDir);
        if (!childDir.isEmpty()) {
            // The child: log into the given folder, then die as Qt does.
            qputenv("ZELMEETING_USER_DATA_DIR", childDir);
            // Comes after the variable is set, since the log folder follows from it. init() has
            // already installed the handler for another folder in this process.
            ThreadAppLog::InstallLogHandle();
            // qFatal() ends in abort(). Leaving from the signal handler gives the parent a normal
            // exit with a known code. As _exit() runs no clean-up, the fatal line must already be
            // in the file by then.
            std::signal(SIGABRT, [](int) { ::_exit(42); });
            qDebug("before fatal");
            qFatal("fatal reason");
        }

        const QString dir = m_data->path() + QStringLiteral("/child");
        QVERIFY(QDir().mkpath(m_data->path() + QStringLiteral("/tmp")));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kFatalChildDir), dir);
        // The child leaves without removing its temporary folders, so they are put inside this
        // test's folder and disappear with it.
        env.insert(QStringLiteral("TMPDIR"), m_data->path() + QStringLiteral("/tmp"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Names this one function, so the child does not run the other tests.
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromStdString(TestRegistry::current()), QStringLiteral("fatalMessageReachesFile")});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 42);

        QFile f(dir + QStringLiteral("/log/") + ThreadAppLog::LogFileName(QDate::currentDate()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        const int before = all.indexOf("]  before fatal\r\n");
        QVERIFY2(before > 0, all.constData());
        // Anchored at the end of the text: nothing may follow the fatal record. The CR LF in front
        // shows that it starts on a line of its own.
        static const QRegularExpression fatalRecord(QStringLiteral(
            "\r\n\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]\\[tst_ThreadAppLog::fatalMessageReachesFile:\\d+\\]  fatal reason\r\n$"));
        const QRegularExpressionMatch m = fatalRecord.match(QString::fromLocal8Bit(all));
        QVERIFY2(m.hasMatch(), all.constData());
        QVERIFY(m.capturedStart() > before);
    }

    void bundleVersion_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("version"); // "<none>": no version is logged
        const QByteArray head(kPlistHead);
        const QByteArray withKey = head + "<plist version=\"1.0\"><dict><key>CFBundleName</key><string>x</string>"
                                          "<key>CFBundleShortVersionString</key><string>3.2.1</string>"
                                          "<key>CFBundleVersion</key><string>99</string></dict></plist>";
        QTest::newRow("version") << withKey << QStringLiteral("3.2.1");
        // Reading must stop at the NUL; the bytes after it would break the XML.
        QTest::newRow("bytes after a NUL ignored") << (withKey + QByteArray(1, '\0') + "<<garbage") << QStringLiteral("3.2.1");
        // A readable dictionary without the key gives a fallback version, not an empty or null
        // string.
        QTest::newRow("no version key")
            << head + "<plist version=\"1.0\"><dict><key>CFBundleName</key><string>x</string></dict></plist>"
            << QStringLiteral("0.0.0.0");
        QTest::newRow("key without value")
            << head + "<plist><dict><key>CFBundleShortVersionString</key></dict></plist>" << QString();
        QTest::newRow("value of blanks")
            << head + "<plist><dict><key>CFBundleShortVersionString</key><string> \n </string></dict></plist>"
            << QString();
        // The first key has a leading blank and is therefore a different key. In the value the
        // entity is decoded, and the single blank inside it is kept.
        QTest::newRow("value with an entity and blanks")
            << head + "<plist>\n <dict>\n  <key> CFBundleShortVersionString</key>\n  <key>CFBundleShortVersionString</key>"
                      "\n  <string>3&amp;2 b</string>\n </dict>\n</plist>\n"
            << QStringLiteral("3&2 b");
        // Only the outermost dictionary counts, so the version one level down is passed over and
        // the fallback is returned.
        QTest::newRow("version in a nested dict only")
            << head + "<plist><dict><key>x</key><dict><key>CFBundleShortVersionString</key><string>1</string></dict>"
                      "</dict></plist>"
            << QStringLiteral("0.0.0.0");
        QTest::newRow("no dict") << head + "<plist><array/></plist>" << QStringLiteral("<none>");
        QTest::newRow("not a plist") << QByteArray("<other><dict/></other>") << QStringLiteral("<none>");
        QTest::newRow("broken xml") << QByteArray("<plist><dict>") << QStringLiteral("<none>");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("<none>");
    }

    void bundleVersion()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, version);
        const QString path = m_data->path() + QStringLiteral("/Info.plist");
        writeFile(path, content);
        const QString got = ThreadAppLog::ReadBundleVersion(path);
        if (version == QLatin1String("<none>")) {
            QVERIFY(got.isNull());
        } else {
            // A null and an empty QString compare as equal, so QCOMPARE alone would not tell "key
            // without value" from "no dictionary". The isNull() checks do.
            QVERIFY(!got.isNull());
            QCOMPARE(got, version.isNull() ? QStringLiteral("") : version);
        }
        // A file that does not exist is answered like an unreadable one, with a null string.
        QVERIFY(ThreadAppLog::ReadBundleVersion(m_data->path() + QStringLiteral("/missing.plist")).isNull());
    }
};

ZEL_TEST_MAIN(tst_ThreadAppLog)
#include "tst_threadapplog.moc"
