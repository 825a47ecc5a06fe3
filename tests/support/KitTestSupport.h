#pragma once
// What a test of the widget kit needs, with the kit library alone: a private
// user-data directory, a fresh stand-in, journal assertions and a headless
// run. The windows of the application level are not named here; a test
// that needs a window lookup installs its own AppWindows::Lookups fakes.

#include "Common/AppWindows.h"
#include "TestRegistry.h"
#include "TestWaits.h"
#include "ZelSim.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace TestSupport {

// Prepares the process before QApplication exists: headless platform, no
// desktop launches, journal on, private IPC resources, a private user-data
// directory.
void prepareKitProcess(const char* testName);

// Resets the stand-in at the end of the process.
void finishKitProcess();

// Once the test logger is installed: messages of threads other than the main
// one go to standard error instead of through it. The test logger names the
// current data row, which the main thread frees between rows, so a worker
// logging at that moment read freed memory. Handlers tests install on top
// still see every message.
void keepOtherThreadsOffTestLogger();

// Work of a higher level that must be over before a user-data directory
// goes (set by the application-level support); none by default.
void setUserDataReleaseHook(void (*hook)());

// A fresh user-data directory for one test; resets the stand-in, so every
// singleton of the library starts anew and reads this directory.
class ScopedUserData {
public:
    ScopedUserData();
    ~ScopedUserData();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// What the application level would name (its windows, the screen scale),
// faked for one test; afterwards nothing is named again.
class ScopedLookups {
public:
    explicit ScopedLookups(AppWindows::Lookups lookups);
    ~ScopedLookups();
    ScopedLookups(const ScopedLookups&) = delete;
    ScopedLookups& operator=(const ScopedLookups&) = delete;
};

// Names of the journal's calls in order, optionally only those starting with prefix.
QStringList callNames(const QString& prefix = {});

// A folder of fake desktop programs the stand-in looks in instead of PATH
// (ZelSim::setProgramDirs) while the object lives. Each run of a fake appends
// its process id to "<name>.runs", then writes its arguments, one a line, to
// "<name>.args" (whole, once the run has recorded itself).
class FakePrograms {
public:
    FakePrograms();
    ~FakePrograms();
    QString dir() const { return m_dir.path(); }
    // A fake that exits at once, or one that runs until it is killed (or
    // this test process ends).
    void add(const QString& name, bool keepsRunning = false);
    QStringList args(const QString& name) const;     // empty before the first run
    QList<qint64> runs(const QString& name) const;   // process ids, in order

private:
    QTemporaryDir m_dir;
};

// Input as the window system delivers it. Keys go to whatever holds the
// keyboard when each one comes (the focus widget, else the active window),
// so keys a pop-up took away from a field never reach that field.
void typeIntoKeyboardFocus(const QString& text);
void keyIntoKeyboardFocus(Qt::Key key);
// A key pressed and released in window as the window system delivers it.
// A press that closes the window (Escape, Return) leaves no release to
// deliver: QTest's own click would hand it to the window the press destroyed.
void keyClickWindow(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Typing into one widget as the user does: Latin keys one by one, other
// characters committed by the input method.
void typeText(QWidget* w, const QString& text);
// A wheel turn (120 a notch, negative down) over the middle of w, given to
// the widget under the pointer there as a spontaneous event: what no widget
// takes travels on to the parents, as a real wheel does.
void wheelOver(QWidget* w, int iDelta);

} // namespace TestSupport

// A headless run of one test object, with an application object of the
// given class, between a preparation and an end of the process; registered
// under the source's name (TestRegistry.h).
#define ZEL_TEST_MAIN_APP(AppClass, TestObject, prepare, finish)   \
    namespace {                                                    \
    int zelRunTest(int argc, char* argv[])                         \
    {                                                              \
        prepare(#TestObject);                                      \
        AppClass app(argc, argv);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                   \
        int rc;                                                    \
        {                                                          \
            TestObject tc;                                         \
            QTEST_SET_MAIN_SOURCE_PATH                             \
            QTest::qInit(&tc, argc, argv);                         \
            TestSupport::keepOtherThreadsOffTestLogger();          \
            rc = QTest::qRun();                                    \
            QTest::qCleanup();                                     \
        }                                                          \
        finish();                                                  \
        return rc;                                                 \
    }                                                              \
    }                                                              \
    ZEL_REGISTER_TEST(zelRunTest)

#define ZEL_TEST_MAIN_BETWEEN(TestObject, prepare, finish) ZEL_TEST_MAIN_APP(QApplication, TestObject, prepare, finish)

#define ZEL_KIT_TEST_MAIN(TestObject) \
    ZEL_TEST_MAIN_BETWEEN(TestObject, TestSupport::prepareKitProcess, TestSupport::finishKitProcess)

// The call was made exactly n times.
#define ZEL_COMPARE_CALLS(name, n) QCOMPARE(ZelSim::callCount(QStringLiteral(name)), (n))
