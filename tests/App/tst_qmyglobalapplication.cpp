// The application object: command-line invitations, the process-wide event
// filter, exceptions from handlers and the crash-file trimming.
#include "MessageCapture.h"
#include "TestSupport.h"

#include "CGlobal.h"
#include "Common/ProcessExit.h"
#include "IPCThread.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "QMyGlobalApplication.h"

#include <QFileOpenEvent>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

// Counts the events that reach a widget (filters run inside delivery).
class EventCounter : public QObject {
public:
    // value() gives 0 for a type that has not been seen and adds no entry.
    int count(QEvent::Type t) const { return m_counts.value(t); }

protected:
    // Returns false so that the counted event still goes on to the widget. The application's own
    // filters run before an object's, so an event they stop is not counted here.
    bool eventFilter(QObject*, QEvent* e) override
    {
        ++m_counts[e->type()];
        return false;
    }

private:
    QHash<int, int> m_counts;
};

// Throws from inside event delivery, for QEvent::User alone; other events are handled as in a
// plain QWidget. throwStd picks what is thrown, so one widget serves both kinds of handler.
class ThrowingWidget : public QWidget {
public:
    bool throwStd = true;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            if (throwStd)
                throw std::runtime_error("boom");
            // An int has no std::exception base, so only a catch-all handler can stop it.
            throw 42;
        }
        return QWidget::event(e);
    }
};

// qstrdup() allocates with new[], so the caller has to release the copy with delete[].
char* dup(const QByteArray& s) { return qstrdup(s.constData()); }

} // namespace

// Needs a QMyGlobalApplication as the application object, which runTest() below creates before it
// runs these tests.
class TstQMyGlobalApplication : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Plays a program start with one argument: argv holds the program name, the argument and the
    // closing null pointer, so argc is 2.
    static void parse(const QByteArray& arg)
    {
        QByteArray prog("QZelMeeting");
        char* argv[] = {prog.data(), dup(arg), nullptr};
        // The cast is unchecked; it holds because runTest() made qApp a QMyGlobalApplication.
        static_cast<QMyGlobalApplication*>(qApp)->parseCmdParam(2, argv);
        delete[] argv[1];
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ProcessExit::setHook([](int) {});
    }
    void cleanup() { m_data.reset(); }

    // Keys are found without regard to case while values keep theirs, and a value runs up to its
    // semicolon. What is missing or incomplete gives an empty text.
    void inviteFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pwd");
        QTest::newRow("plain") << "ruzodozad:id=123456789;password=abc;" << "123456789" << "abc";
        QTest::newRow("capitals keep their case") << "RUZODOZAD:ID=123;PASSWORD=AbC9;" << "123" << "AbC9";
        // "roomid=555;" contains "id=555;", so a plain text search would wrongly give 555. The key
        // has to match as a whole.
        QTest::newRow("roomid is not id") << "ruzodozad:roomid=555;" << "" << "";
        // The same trap from the other side: taking the last "id=" in the text would give 9 from
        // userid instead of 1.
        QTest::newRow("userid after id") << "ruzodozad:id=1;userid=9;password=p;" << "1" << "p";
        // Without the closing semicolon the value counts as absent, not as "p".
        QTest::newRow("unterminated value") << "ruzodozad:id=1;password=p" << "1" << "";
        QTest::newRow("no keys") << "ruzodozad:" << "" << "";
        QTest::newRow("last occurrence") << "ruzodozad:id=1;id=2;" << "2" << "";
        QTest::newRow("empty password") << "ruzodozad:id=7;password=;" << "7" << "";
        // Only the first equals sign separates key and value, so "a=b" comes back whole.
        QTest::newRow("equals in value") << "ruzodozad:id=7;password=a=b;" << "7" << "a=b";
        QTest::newRow("ampersand in value") << "ruzodozad:id=7;password=a&b;" << "7" << "a&b";
    }

    void inviteFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(QString, pwd);
        QCOMPARE(GetRoomId(text), id);
        QCOMPARE(GetRoomPassword(text), pwd);
    }

    void invitationIsRecordedAndItsPasswordMasked()
    {
        // Set up before parse(), as it has to be listening when the lines are written.
        MessageCapture log;
        parse("RuzoDozad:id=8675309;password=Top&Secret;");
        CGlobal& g = CGlobal::Instance();
        QVERIFY(g.m_bIsInvite);
        QCOMPARE(QString::fromStdString(g.m_strRoomID), QStringLiteral("8675309"));
        QCOMPARE(g.m_qstrRoomPwd, QStringLiteral("Top&Secret"));
        const QString all = log.lines().join(QLatin1Char('\n'));
        // Looks for the part behind the ampersand: masking that took "&" for the end of the
        // password would hide "Top" and still log "Secret".
        QVERIFY2(!all.contains(QStringLiteral("Secret")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("roomid=8675309")));
        QVERIFY(all.contains(QStringLiteral("[APP] Application start, argc=2, ")));
    }

    // The second column says whether the argument is also reported as invalid. Well-formed links
    // are not reported, yet they are no invitation either.
    void otherArgumentsAreNoInvitation_data()
    {
        QTest::addColumn<QByteArray>("arg");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("autostart") << QByteArray("AutoStart") << true;
        QTest::newRow("chat") << QByteArray("-ZelChat Start") << true;
        // The prefix counts only at the very start of the argument; here it begins at the third
        // character.
        QTest::newRow("prefix inside") << QByteArray("x ruzodozad:id=1;") << true;
        // Links the desktop opens with the program are handed over later.
        QTest::newRow("meeting link") << QByteArray("lumoqzelmeeting://?roomid=100000001&pwd=1234") << false;
        QTest::newRow("partner link") << QByteArray("kestrove://meeting?type=1&thirdplatformid=pf&thirduserid=u9") << false;
        // A meeting number does not make up for the missing thirdplatformid and thirduserid.
        QTest::newRow("partner link without identity") << QByteArray("kestrove://meeting?type=1&meetingid=5566") << true;
        QTest::newRow("link without number") << QByteArray("lumoqzelmeeting://?pwd=1234") << true;
        // One unknown key spoils the link, although its roomid is present.
        QTest::newRow("link with unknown key") << QByteArray("lumoqzelmeeting://?roomid=1&x=2") << true;
    }

    void otherArgumentsAreNoInvitation()
    {
        QFETCH(QByteArray, arg);
        QFETCH(bool, invalid);
        MessageCapture log;
        parse(arg);
        QVERIFY(!CGlobal::Instance().m_bIsInvite);
        QCOMPARE(log.contains(QStringLiteral("[APP]Invalid start app parameters")), invalid);
        // The start line is expected for valid and invalid arguments alike.
        QVERIFY(log.contains(QStringLiteral("[APP] Application start, argc=2, ")));
    }

    void mouseMovesNeverReachButtons()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("按钮"), &window);
        auto* edit = new QLineEdit(&window);
        EventCounter onButton, onEdit;
        button->installEventFilter(&onButton);
        edit->installEventFilter(&onEdit);
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // True although the button saw nothing: an event that a filter stops counts as handled for
        // the sender.
        QVERIFY(QCoreApplication::sendEvent(button, &move));
        // The same event does reach a line edit, which shows that the filter picks out buttons and
        // does not drop mouse moves in general.
        QCoreApplication::sendEvent(edit, &move);
        QCOMPARE(onButton.count(QEvent::MouseMove), 0);
        QCOMPARE(onEdit.count(QEvent::MouseMove), 1);
    }

    // The object name decides, compared exactly. The widget is a QLineEdit in each row, even for
    // "comboBox", so its class cannot be what makes the difference.
    void returnKey_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("meeting name") << "lineEditMeetingName" << false;
        QTest::newRow("combo") << "comboBox" << false;
        QTest::newRow("meeting number") << "cbxMeetingNumber" << false;
        QTest::newRow("other") << "lineEditAccount" << true;
        QTest::newRow("case matters") << "LineEditMeetingName" << true;
    }

    void returnKey()
    {
        QFETCH(QString, name);
        QFETCH(bool, delivered);
        QLineEdit edit;
        edit.setObjectName(name);
        EventCounter counter;
        edit.installEventFilter(&counter);
        // Return and the keypad's Enter are different key codes. Both are sent once, hence the
        // count of 2 or 0 below.
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&edit, &press);
        }
        QCOMPARE(counter.count(QEvent::KeyPress), delivered ? 2 : 0);
    }

    void escapeOnlyRaisesTheHubSignal()
    {
        QLineEdit edit;
        EventCounter counter;
        edit.installEventFilter(&counter);
        QSignalSpy esc(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigPressKeyEsc);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The press is swallowed: the sender is told it was handled, the signal comes once and the
        // line edit gets nothing.
        QVERIFY(QCoreApplication::sendEvent(&edit, &press));
        QCOMPARE(esc.count(), 1);
        QCOMPARE(counter.count(QEvent::KeyPress), 0);

        // The counterpart: an ordinary key arrives at the edit and leaves the signal count at 1.
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&edit, &other);
        QCOMPARE(counter.count(QEvent::KeyPress), 1);
        QCOMPARE(esc.count(), 1);
    }

    void fileOpenGoesToTheChannel()
    {
        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        // The hub is shared by the whole process, so a channel left from earlier is removed first.
        // The pointer is cleared as well, because the checks below read it.
        delete hub.m_pIPCThread;
        hub.m_pIPCThread = nullptr;
        MessageCapture log;

        // Braces, since with round brackets this would declare a function. An empty address is
        // accepted as handled but must not create the channel.
        QFileOpenEvent empty{QUrl()};
        QVERIFY(QCoreApplication::sendEvent(qApp, &empty));
        QVERIFY(!hub.m_pIPCThread);

        QFileOpenEvent open{QUrl(QStringLiteral("lumoqzelmeeting://?roomid=1&pwd=hush"))};
        QVERIFY(QCoreApplication::sendEvent(qApp, &open));
        QVERIFY(hub.m_pIPCThread);
        QVERIFY(log.contains(QStringLiteral("new IPCThread")));
        // "hush" is the password in the link; creating the channel must not bring it into the log.
        QVERIFY(!log.lines().join(QString()).contains(QStringLiteral("hush")));
    }

    void activationRaisesHubSignals()
    {
        QSignalSpy dock(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigClickDockIcon);
        QSignalSpy hide(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomComboxPopupHide);
        QEvent on(QEvent::ApplicationActivate);
        QEvent off(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &on);
        QCoreApplication::sendEvent(qApp, &off);
        // Only where the dock's click arrives this way is it taken for one.
        QCOMPARE(dock.count(), QMyGlobalApplication::kActivationIsDockClick ? 1 : 0);
        QCOMPARE(hide.count(), 1);
    }

    // Qt does not support exceptions passing through its event delivery, so they have to be caught
    // around it. The sender then gets false, and the log tells a std::exception, with its text,
    // from anything else.
    void exceptionsFromHandlersAreContained()
    {
        ThrowingWidget w;
        MessageCapture log;
        QEvent user(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&w, &user), false);
        QVERIFY(log.contains(QStringLiteral("Exception catch:")));
        QVERIFY(log.contains(QStringLiteral("boom")));
        w.throwStd = false;
        QCOMPARE(QCoreApplication::sendEvent(&w, &user), false);
        QVERIFY(log.contains(QStringLiteral("Caught unknown exception.")));
        // The program goes on: ordinary events still arrive.
        QEvent polish(QEvent::PolishRequest);
        // No result to compare: getting here with the program still running is the check.
        QCoreApplication::sendEvent(&w, &polish);
    }

    // The dates in the names decide which files are newest. The rows create them out of order on
    // purpose: for "three" the order is c, a, b, so going by time of writing would keep a and b,
    // whereas b and c are expected.
    void crashFilesKeepTheTwoNewest_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("left");
        const QString a = QStringLiteral("QZelMeeting_2026-01-01-100000_1.crash");
        const QString b = QStringLiteral("QZelMeeting_2026-02-01-100000_1.crash");
        const QString c = QStringLiteral("QZelMeeting_2026-03-01-100000_1.crash");
        const QString d = QStringLiteral("QZelMeeting_2026-04-01-100000_1.crash");
        const QString e = QStringLiteral("QZelMeeting_2026-05-01-100000_1.crash");
        // Does not end in .crash, so it is neither counted nor deleted.
        const QString log = QStringLiteral("ZelMeeting_20260101.txt");
        QTest::newRow("none") << QStringList{log} << QStringList{log};
        QTest::newRow("two") << QStringList{a, b} << QStringList{a, b};
        QTest::newRow("three") << QStringList{c, a, b} << QStringList{b, c};
        QTest::newRow("five and a log") << QStringList{e, a, d, log, c, b} << QStringList{d, e, log};
    }

    void crashFilesKeepTheTwoNewest()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, left);
        const QString dir = m_data->path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(dir));
        for (const QString& f : files) {
            QFile file(dir + QLatin1Char('/') + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QMyGlobalApplication::DelCrashFile();
        QStringList remaining = QDir(dir).entryList(QDir::Files);
        // Both lists are sorted the same way, so that only the set of files matters and not the
        // order of the listing.
        remaining.sort();
        left.sort();
        QCOMPARE(remaining, left);
    }
};

namespace {
// Prepares the process before the application object exists. The inner block destroys the test
// object, and any user data it still holds, before finishProcess() runs and while the application
// is alive.
int runTest(int argc, char* argv[])
{
    TestSupport::prepareProcess("TstQMyGlobalApplication");
    QMyGlobalApplication app(argc, argv);
    int rc;
    {
        TstQMyGlobalApplication tc;
        rc = QTest::qExec(&tc, argc, argv);
    }
    TestSupport::finishProcess();
    return rc;
}
} // namespace
// Registers its own runner, because these tests need a QMyGlobalApplication built from the real
// arguments.
ZEL_REGISTER_TEST(runTest)
#include "tst_qmyglobalapplication.moc"
