// Screen, font and text helpers of the hub: the screen a window is on, the
// centring of widgets, elision to a pixel width, nested folders, the font.
#include "KitTestSupport.h"

#include "QGlobalData.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Emptied whenever a ScopedCapture is created, so a test sees just the lines logged since its own
// capture began.
QStringList s_logLines;

// Takes every message without a filter. Tests must pick out their lines with filter(), as Qt
// itself may log in between.
void captureHandler(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    s_logLines << msg;
}

// Collects the log lines of one test.
class ScopedCapture {
public:
    ScopedCapture()
    {
        s_logLines.clear();
        m_previous = qInstallMessageHandler(captureHandler);
    }
    ~ScopedCapture() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous = nullptr;
};

// Has the application level name the given window as the one it shows.
class ScopedCurrentWindow {
public:
    // The given widget has to outlive this object, because the lookup keeps the bare pointer. The
    // tests declare the widget first, so it is destroyed last.
    explicit ScopedCurrentWindow(QWidget* pCurrent) : m_lookups(lookupsOf(pCurrent)) {}

private:
    // Static, because it runs in the initializer list to supply the value that m_lookups is built
    // from.
    static AppWindows::Lookups lookupsOf(QWidget* pCurrent)
    {
        AppWindows::Lookups lookups;
        // Just this lookup is filled in; the others stay as a default Lookups object has them.
        lookups.currentWindow = [pCurrent] { return pCurrent; };
        return lookups;
    }
    TestSupport::ScopedLookups m_lookups;
};

QScreen* primary()
{
    return QGuiApplication::primaryScreen();
}

// The single measure used for texts, prefixes and the ellipsis in these tests. It is the width of
// the bounding rectangle, which can differ from the advance width, so the two must not be mixed.
int width(const QFont& font, const QString& text)
{
    return QFontMetrics(font).boundingRect(text).width();
}

} // namespace

class TestScreenHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void availableRectOfGivenWidget();
    void windowOnNoScreenFallsBackToPrimary();
    void withoutAnyWindowTheRectIsEmptyAndUnlogged();
    void nullWidgetUsesTheManagersWindow();
    void desktopRectIgnoresItsArgument();
    void notA4KScreen();
    void centreOnScreen_data();
    void centreOnScreen();
    void centreBeforeAnyWindowUsesPrimaryScreen();
    void curScreenIsTheLastScreen();

    void textThatFitsIsUnchanged();
    void elision_data();
    void elision();

    void mkdirExistingFolder();
    void mkdirThreeLevels();
    void mkdirWithoutSeparator();
    void mkdirMissingRelativeParentCreatesNothing();
    void mkdirBelowAFileFails();

    void fonts();

private:
    // Set once for the whole run, not per test, and kept until the test object is destroyed.
    QScopedPointer<TestSupport::ScopedUserData> m_userData;
};

void TestScreenHelpers::initTestCase()
{
    m_userData.reset(new TestSupport::ScopedUserData);
    // When a check in initTestCase() fails, Qt Test skips the other tests. They can therefore use
    // primary() without testing it for null.
    QVERIFY(primary());
    QVERIFY(!primary()->geometry().isEmpty());
    QGlobalData::Instance();
}

void TestScreenHelpers::availableRectOfGivenWidget()
{
    QWidget w;
    w.setGeometry(40, 50, 200, 100);
    w.show();
    // The available geometry leaves out areas such as a task bar; GetCurDesktopRect() is compared
    // with the full geometry instead.
    QCOMPARE(QGlobalData::Instance().GetCurAvailableRect(&w), primary()->availableGeometry());
}

void TestScreenHelpers::windowOnNoScreenFallsBackToPrimary()
{
    QWidget w;
    // A position far outside any real screen, so that looking up the screen by position finds
    // none.
    w.setGeometry(100000, 100000, 200, 100);
    w.show();
    QCOMPARE(QGlobalData::GetCurAvailableRect(&w), primary()->availableGeometry());
}

void TestScreenHelpers::withoutAnyWindowTheRectIsEmptyAndUnlogged()
{
    ScopedCapture capture;
    QCOMPARE(QGlobalData::GetCurAvailableRect(nullptr), QRect(0, 0, 0, 0));
    QCOMPARE(QGlobalData::GetCurDesktopRect(nullptr), QRect(0, 0, 0, 0));
    QVERIFY2(s_logLines.filter(QStringLiteral("rcDesk")).isEmpty(), qPrintable(s_logLines.join('\n')));
}

void TestScreenHelpers::nullWidgetUsesTheManagersWindow()
{
    QWidget mainWindow;
    mainWindow.setGeometry(10, 10, 300, 200);
    mainWindow.show();
    // Makes mainWindow the answer when no widget is passed. Without it the same calls give the
    // empty rectangle, as the test before shows.
    ScopedCurrentWindow current(&mainWindow);
    ScopedCapture capture;
    QCOMPARE(QGlobalData::GetCurAvailableRect(nullptr), primary()->availableGeometry());
    QCOMPARE(QGlobalData::GetCurDesktopRect(nullptr), primary()->geometry());
    // Two lines for the two calls above. With no window found, the test before expects no
    // rectangle to be logged.
    QCOMPARE(s_logLines.filter(QStringLiteral("[APP]posTop:")).size(), 2);
}

void TestScreenHelpers::desktopRectIgnoresItsArgument()
{
    QWidget w;
    w.setGeometry(10, 10, 300, 200);
    w.show();
    // No room and no manager: the widget itself does not count.
    QCOMPARE(QGlobalData::GetCurDesktopRect(&w), QRect(0, 0, 0, 0));
}

void TestScreenHelpers::notA4KScreen()
{
    QWidget mainWindow;
    ScopedCurrentWindow current(&mainWindow);
    // Only the width counts, starting at 2001 pixels: a screen 1920 wide gives false and one 2560
    // wide gives true.
    QCOMPARE(QGlobalData::IsIn4KScreen(nullptr), primary()->geometry().width() >= 2001);
}

void TestScreenHelpers::centreOnScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");

    QTest::newRow("small, no offset") << QSize(200, 100) << 0 << 0;
    // On a screen of 1920 x 1080 at the origin this gives x = 15 + 1719 / 2 = 874 and y = -7 + 981
    // / 2 = 483, as integer division drops the half.
    QTest::newRow("odd size with offsets") << QSize(201, 99) << 15 << -7;
    // Wider than the screen: the halves round toward zero.
    QTest::newRow("larger than the screen") << (primary()->geometry().size() + QSize(101, 51)) << 0 << 0;
}

void TestScreenHelpers::centreOnScreen()
{
    QFETCH(QSize, size);
    QFETCH(int, dx);
    QFETCH(int, dy);

    QWidget mainWindow;
    ScopedCurrentWindow current(&mainWindow);
    QWidget w;
    w.resize(size);
    QGlobalData::SetWidgetInScreenCenter(&w, dx, dy);

    const QRect r = primary()->geometry();
    // For the oversized row the differences are -101 and -51, so the offsets are -50 and -25. The
    // division must come before the screen's origin is added, or the rounding could change.
    QCOMPARE(w.pos(), QPoint(r.left() + dx + (r.width() - size.width()) / 2,
                             r.top() + dy + (r.height() - size.height()) / 2));
}

void TestScreenHelpers::centreBeforeAnyWindowUsesPrimaryScreen()
{
    QWidget w;
    w.resize(200, 100);
    QGlobalData::SetWidgetInScreenCenter(&w, 0, 0);
    const QRect r = primary()->geometry();
    QCOMPARE(w.pos(), QPoint(r.left() + (r.width() - 200) / 2, r.top() + (r.height() - 100) / 2));
    QGlobalData::SetWidgetInScreenCenter(nullptr, 0, 0);   // nothing to move
}

void TestScreenHelpers::curScreenIsTheLastScreen()
{
    QWidget w;
    QGlobalData::SetCurScreen(&w);
    // The widget was never shown, so a window handle can exist here only if SetCurScreen() had the
    // native window created.
    QVERIFY(w.windowHandle());
    // With a single screen the last one is also the primary one, so the choice shows only where
    // several are connected.
    QCOMPARE(w.windowHandle()->screen(), QGuiApplication::screens().last());
    QGlobalData::SetCurScreen(nullptr);
}

void TestScreenHelpers::textThatFitsIsUnchanged()
{
    const QFont font = MakeDefaultFont(13);
    const QString text = QStringLiteral("会议室 Meeting");
    // A limit equal to the text's width still counts as fitting, so the comparison must include
    // equality.
    QCOMPARE(QGlobalData::getDisplayTextByWidth(font, text, width(font, text)), text);
    QCOMPARE(QGlobalData::getDisplayTextByWidth(font, text, 10000), text);
    QCOMPARE(QGlobalData::getDisplayTextByWidth(font, QString(), 0), QString());
}

void TestScreenHelpers::elision_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shortBy");   // the limit is the text's width minus this

    // This character lies above U+FFFF and takes two QChars in a QString, a high and a low
    // surrogate. Six of them make a text of length 12.
    const char32_t grin = 0x1F600;
    const QString emoji = QString::fromUcs4(&grin, 1);
    QTest::newRow("Latin, one pixel too wide") << QStringLiteral("A rather long meeting topic") << 1;
    QTest::newRow("Latin, half") << QStringLiteral("A rather long meeting topic") << 90;
    QTest::newRow("Chinese") << QStringLiteral("第三季度产品规划评审会议") << 40;
    // The limit becomes negative and no prefix can fit, yet the checks ask for at least one
    // character, so the result is "T...".
    QTest::newRow("limit below the ellipsis") << QStringLiteral("Topic") << 1000;
    QTest::newRow("emoji are never split") << (emoji + emoji + emoji + emoji + emoji + emoji) << 20;
}

void TestScreenHelpers::elision()
{
    QFETCH(QString, text);
    QFETCH(int, shortBy);

    const QFont font = MakeDefaultFont(14);
    const int limit = width(font, text) - shortBy;
    const int ellipsis = width(font, QStringLiteral("..."));
    const QString result = QGlobalData::getDisplayTextByWidth(font, text, limit);

    QVERIFY2(result.endsWith(QStringLiteral("...")), qPrintable(result));
    const QString prefix = result.left(result.size() - 3);
    QVERIFY(!prefix.isEmpty());
    QVERIFY2(text.startsWith(prefix), qPrintable(result));
    // A high surrogate at the end would mean that a pair was cut in half.
    QVERIFY(!prefix.at(prefix.size() - 1).isHighSurrogate());
    // The prefix stops at the first character that makes it plus twice the
    // ellipsis wider than the limit.
    QVERIFY(width(font, prefix) + 2 * ellipsis > limit);
    // Steps back by one whole character, which is two units for a surrogate pair. This prefix must
    // still fit, which together with the check above pins the stopping point. With an ellipsis of
    // 12 and a limit of 100, the prefix ends at the first character that takes it beyond 76.
    const int lastLength = prefix.at(prefix.size() - 1).isLowSurrogate() ? 2 : 1;
    const QString shorter = prefix.left(prefix.size() - lastLength);
    // A prefix of a single character has nothing shorter to test; this is the case for "Topic".
    if (!shorter.isEmpty())
        QVERIFY(width(font, shorter) + 2 * ellipsis <= limit);
}

void TestScreenHelpers::mkdirExistingFolder()
{
    QTemporaryDir tmp;
    // Listed before and after, to show that a call for an existing folder returns its path and
    // adds nothing inside it.
    const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(QGlobalData::mkMutiDir(tmp.path()), tmp.path());
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestScreenHelpers::mkdirThreeLevels()
{
    QTemporaryDir tmp;
    // Three missing levels at once, with Chinese characters and a space in the names.
    const QString path = tmp.path() + QStringLiteral("/日志/a b/c");
    QCOMPARE(QGlobalData::mkMutiDir(path), path);
    QVERIFY(QDir(path).exists());
    QVERIFY(QDir(tmp.path() + QStringLiteral("/日志/a b")).exists());
}

void TestScreenHelpers::mkdirWithoutSeparator()
{
    // A bare name without a separator gives an empty result, and no folder is made in the current
    // directory either.
    QCOMPARE(QGlobalData::mkMutiDir(QStringLiteral("no-such-folder-here")), QString());
    QVERIFY(!QDir(QStringLiteral("no-such-folder-here")).exists());
}

void TestScreenHelpers::mkdirMissingRelativeParentCreatesNothing()
{
    QTemporaryDir tmp;
    const QString oldCurrent = QDir::currentPath();
    // A relative path depends on the current directory, so the test moves into an empty folder
    // where anything created by mistake is easy to list.
    QVERIFY(QDir::setCurrent(tmp.path()));
    const QString result = QGlobalData::mkMutiDir(QStringLiteral("missing/child"));
    const QStringList created = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The current directory belongs to the whole process. It is put back before the checks,
    // because a failing check returns at once and would leave later tests in a deleted folder.
    QDir::setCurrent(oldCurrent);
    QCOMPARE(result, QString());
    QVERIFY2(created.isEmpty(), qPrintable(created.join(',')));
}

void TestScreenHelpers::mkdirBelowAFileFails()
{
    QTemporaryDir tmp;
    QFile file(tmp.path() + QStringLiteral("/plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The parent exists but is a plain file, so no folder can be made below it and the result is
    // empty.
    QCOMPARE(QGlobalData::mkMutiDir(file.fileName() + QStringLiteral("/sub")), QString());
}

void TestScreenHelpers::fonts()
{
    // The size comes back unchanged, for a negative value too.
    QCOMPARE(RealSize(17), 17);
    QCOMPARE(RealSize(-3), -3);

    const QFont font = MakeDefaultFont(15);
    // family() reports the name that was asked for, so this holds on machines where the font is
    // not installed.
    QCOMPARE(font.family(), QStringLiteral("PingFangSC-Regular"));
    QCOMPARE(font.pointSize(), 15);
    QCOMPARE(font.weight(), int(QFont::Normal));
    QVERIFY(!font.italic());

    QFont other(QStringLiteral("Serif"), 9);
    other.setBold(true);
    // Changes the passed font in place and replaces just the family; the size of 9 and the bold
    // setting must survive.
    SetDefaultFontFamily(other);
    QCOMPARE(other.family(), QStringLiteral("PingFangSC-Regular"));
    QCOMPARE(other.pointSize(), 9);
    QVERIFY(other.bold());
}

ZEL_KIT_TEST_MAIN(TestScreenHelpers)
#include "tst_screenhelpers.moc"
