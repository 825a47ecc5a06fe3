// The local-recording bar: counting, pausing, the stop button's minimum,
// forced ends, the free-space check, dragging, and how the room's record
// command and a host's grant drive it and the library's recorder.
#include "RoomFixture.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "ZelMeetingMsg.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ControllerTest;

namespace {
// The journal of simulated library calls names an entry as class::method. These constants are
// compared with such names as whole strings, so one that differs by a character finds no call, and
// a check for zero calls would then pass without testing anything.
const QString kStopRecord = QStringLiteral("CZelRTCHelper::StopRecord");
const QString kStatus = QStringLiteral("CZelSignalHelper::UpdateRecordStatus");
const QString kPause = QStringLiteral("CZelRTCHelper::PauseRecord");
const QString kResume = QStringLiteral("CZelRTCHelper::ResumeRecord");

// Finds a child by its Qt object name, at any depth. findChild gives null for an unknown name, and
// the result goes straight into QTest::mouseClick, so the names used in the tests have to match
// the object names set in the bar.
QPushButton* button(RecordFloatBar& bar, const char* name) { return bar.findChild<QPushButton*>(QLatin1String(name)); }

// The end the bar asked for: how, and the folder handed over.
QPair<RecordEnd, QString> endAsked(const QSignalSpy& spy)
{
    // QList::last() needs a non-empty list, so the callers compare the spy's count with 1 before
    // they come here.
    const QList<QVariant> args = spy.last();
    // The first argument comes back as a RecordEnd only because initTestCase registers that type.
    // Without the registration a spy could not store the signal's argument.
    return {args.at(0).value<RecordEnd>(), args.at(1).toString()};
}

stMsgContent* answerRecord() { return ZelSim::makeRecord(); }

// Root writes into a read-only directory all the same: while it lives, this
// thread checks file rights as a user without that override.
class WithoutRightsOverride {
public:
    // Takes three capabilities out of the calling thread's effective set and leaves the permitted
    // set as it was. That is what lets the destructor raise them again: a capability dropped from
    // the permitted set could not be regained.
    WithoutRightsOverride()
    {
        // Version 3 of the interface spreads the 64 capability bits over two 32-bit words, hence
        // the arrays of two elements here and in m_saved.
        syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // The three capabilities are numbers 1, 2 and 3, so they lie in the first word and the
        // second stays untouched. For a thread that lacks them the bits are already 0 and the mask
        // changes nothing.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &m_header, reduced);
    }
    ~WithoutRightsOverride() { syscall(SYS_capset, &m_header, m_saved); }
    // A copy would put the saved rights back in its own destructor, while the first object was
    // still meant to hold them off.
    WithoutRightsOverride(const WithoutRightsOverride&) = delete;
    WithoutRightsOverride& operator=(const WithoutRightsOverride&) = delete;

private:
    // Process id 0 stands for the calling thread. Other threads keep their rights, so the file
    // check under test must run on the thread that made this object.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};
} // namespace

// Two groups of tests share this class. The first builds a RecordFloatBar of its own and watches
// its signals; the second joins a room through joinRoom and watches what the room does with those
// signals on the simulated recorder. Qt Test runs a slot once for each row its _data twin adds,
// and cleanup follows each run, so no room is carried from one test to the next.
class TstRecordFloatBar : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // Milliseconds, read by the bars through setClock. Tests only add to it and it is not reset
    // between them, so what counts is the difference from the moment of StartRecord, not the value
    // itself.
    qint64 m_now = 1000000;
    RoomTest::RoomFixture m_room;

    // Joins, sets the role, and gives the room's bar the test clock before anything is recorded.
    // Returns null when the join fails, so callers check the pointer first. The free-space minimum
    // is set to 0 here, which means a test that wants a refusal has to raise it after this call.
    MeetingRoomDialog* joinRoom(int localRole)
    {
        RoomTest::Join how = localRole == 1 ? RoomTest::Join::asHost() : RoomTest::Join();
        if (!m_room.join(how.settledOnly()))
            return nullptr;
        MeetingRoomDialog* r = m_room.room();
        // Only role 1 joins as host. For another value, such as 3 for an attendee, the role is
        // written to the local video control here.
        m_room.local()->SetRole(localRole);
        r->recordFloatBar()->setClock([this] { return m_now; });
        ZelSim::setMinFreeSpace(0);
        // Drops the calls made by the join, so that later counts cover only what the test itself
        // causes.
        ZelSim::clearJournal();
        return r;
    }
    // The saved notice (2197) follows a stop on a short thread: wait for it,
    // so that nothing of it outlives the test.
    static bool savedNoticeArrives(MsgIds& ids) { return QTest::qWaitFor([&] { return ids.ids.contains(WM_RECORD_SAVED); }, TestWaits::kHangMs); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<RecordEnd>("RecordEnd");
        m_run.begin();
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // Pending library messages are worked off while the room still exists to receive them;
        // only then is it closed.
        ZelSim::settle();
        QVERIFY(m_room.close());
        clearToasts();
        hideBox();
    }

    // ---- the bar alone ---------------------------------------------------------------

    void formAndStart()
    {
        // With a minimum of 0 the start does not depend on how full the test machine's disk is.
        ZelSim::setMinFreeSpace(0);
        RecordFloatBar bar;
        bar.setClock([this] { return m_now; });
        QCOMPARE(bar.size(), QSize(168, 32));
        // On top only over the user's own share, as the room sets it.
        QVERIFY(!(bar.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(bar.findChild<QLabel*>(QStringLiteral("timelabel")));
        QVERIFY(bar.StartRecord());
        QVERIFY(bar.isRecording());
        QVERIFY(bar.isRunning());
        QCOMPARE(bar.recordFolder(), CGlobal::Instance().GetStoreDirectory() + QStringLiteral("/video/"));
        QVERIFY(QDir(bar.recordFolder()).exists());
        m_now += 3723000;   // 1 h 2 min 3 s
        // The clock has jumped without real time passing, so the display is refreshed by hand
        // instead of being waited for.
        bar.updateDisplay();
        QCOMPARE(bar.displayText(), QStringLiteral("01:02:03"));
        QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("timelabel"))->text(), QStringLiteral("01:02:03"));
    }

    // Time spent paused must not count: 10 s recorded, 20 s paused, then resumed gives 00:00:10,
    // where a bar that merely subtracted the start time would show 00:00:30.
    void pauseAndResumeKeepTheRecordedTime()
    {
        ZelSim::setMinFreeSpace(0);
        RecordFloatBar bar;
        bar.setClock([this] { return m_now; });
        QSignalSpy asked(&bar, &RecordFloatBar::pauseRequested);
        bar.show();
        QVERIFY(bar.StartRecord());
        // Cleared after the start, so the empty journal checked at the end speaks for the pause
        // and the resume alone.
        ZelSim::clearJournal();
        m_now += 10000;
        bar.updateDisplay();
        QCOMPARE(bar.displayText(), QStringLiteral("00:00:10"));
        QTest::mouseClick(button(bar, "pausestartButton"), Qt::LeftButton);
        QVERIFY(!bar.isRunning());
        QCOMPARE(asked.count(), 1);
        // The signal's argument is true for a pause and false for a resume.
        QCOMPARE(asked.last().at(0).toBool(), true);
        m_now += 20000;
        QTest::mouseClick(button(bar, "pausestartButton"), Qt::LeftButton);
        QVERIFY(bar.isRunning());
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.last().at(0).toBool(), false);
        bar.updateDisplay();
        QCOMPARE(bar.displayText(), QStringLiteral("00:00:10"));
        // The room reaches the recorder; the bar does not.
        QVERIFY(ZelSim::journal().isEmpty());
    }

    // The rows close in on the limit from both sides: 4999 ms is still refused and 5000 ms is
    // accepted, so the minimum itself counts as long enough.
    void stopButtonNeedsFiveSeconds_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<bool>("stops");
        QTest::newRow("4.9 s") << 4900 << false;
        QTest::newRow("4999 ms") << 4999 << false;
        QTest::newRow("5.0 s") << 5000 << true;
    }
    void stopButtonNeedsFiveSeconds()
    {
        QFETCH(int, elapsedMs);
        QFETCH(bool, stops);
        MsgIds ids;
        ZelSim::setMinFreeSpace(0);
        RecordFloatBar bar;
        bar.setClock([this] { return m_now; });
        QSignalSpy finished(&bar, &RecordFloatBar::FinishRecordSignal);
        QSignalSpy ended(&bar, &RecordFloatBar::recordEnded);
        bar.show();
        QVERIFY(bar.StartRecord());
        // Marked as moved beforehand, so the test can tell that an accepted stop resets the mark
        // and a refused click leaves it alone.
        bar.setMovedByUser(true);
        ZelSim::clearJournal();
        m_now += elapsedMs;
        QTest::mouseClick(button(bar, "endButton"), Qt::LeftButton);
        // Holds for the rows that stop as well: the bar only emits its signals, and calling the
        // recorder is left to the room.
        QVERIFY(ZelSim::journal().isEmpty());
        QCOMPARE(ended.count(), stops ? 1 : 0);
        QCOMPARE(finished.count(), stops ? 1 : 0);
        QCOMPARE(toastCount(QStringLiteral("请录制至少5秒")), stops ? 0 : 1);
        QCOMPARE(bar.isVisible(), !stops);
        QCOMPARE(bar.isMovedByUser(), !stops);
        QCOMPARE(bar.isRecording(), !stops);
        if (stops)
            QCOMPARE(endAsked(ended), qMakePair(RecordEnd::Stopped,
                                                CGlobal::Instance().GetStoreDirectory() + QStringLiteral("/video/")));
        clearToasts();
    }

    // A forced end within the first 5 s stops the recorder too.
    void forcedEndAlwaysStopsTheRecorder_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 1 s") << 1000;
        QTest::newRow("after 1 min") << 60000;
    }
    // FinishRecord(false) skips the five-second rule that the stop button applies. The rows with 0
    // and 1000 ms would be refused at the button; here they end the recording, with both signals
    // and without the toast.
    void forcedEndAlwaysStopsTheRecorder()
    {
        QFETCH(int, elapsedMs);
        ZelSim::setMinFreeSpace(0);
        RecordFloatBar bar;
        bar.setClock([this] { return m_now; });
        QSignalSpy finished(&bar, &RecordFloatBar::FinishRecordSignal);
        QSignalSpy ended(&bar, &RecordFloatBar::recordEnded);
        QVERIFY(bar.StartRecord());
        m_now += elapsedMs;
        bar.FinishRecord(false);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(endAsked(ended).first, RecordEnd::Stopped);
        QVERIFY(!bar.isRecording());
        QCOMPARE(toastCount(QStringLiteral("请录制至少5秒")), 0);
    }

    // FinishRecord(true) closes the bar's own recording state only. recordEnded still fires, with
    // BarOnly and no folder, while FinishRecordSignal stays silent.
    void closeOnlyStopsNothing()
    {
        ZelSim::setMinFreeSpace(0);
        RecordFloatBar bar;
        QSignalSpy finished(&bar, &RecordFloatBar::FinishRecordSignal);
        QSignalSpy ended(&bar, &RecordFloatBar::recordEnded);
        QVERIFY(bar.StartRecord());
        bar.FinishRecord(true);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(endAsked(ended), qMakePair(RecordEnd::BarOnly, QString()));
        QVERIFY(!bar.isRecording());
    }

    // A group stop looks like a forced end in its signals, yet the folder is handed over empty,
    // which is how the room knows not to keep a save path.
    void joiningAGroupStops()
    {
        ZelSim::setMinFreeSpace(0);
        RecordFloatBar bar;
        QSignalSpy finished(&bar, &RecordFloatBar::FinishRecordSignal);
        QSignalSpy ended(&bar, &RecordFloatBar::recordEnded);
        QVERIFY(bar.StartRecord());
        bar.StopRecordWhenJoinGroup();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(endAsked(ended), qMakePair(RecordEnd::StoppedForGroup, QString()));
    }

    void tooLittleSpaceRefusesTheStart_data()
    {
        QTest::addColumn<bool>("unwritable");
        QTest::newRow("space") << false;
        QTest::newRow("unwritable store directory") << true;
    }
    void tooLittleSpaceRefusesTheStart()
    {
        QFETCH(bool, unwritable);
        // New directories cannot be made under /proc, not even by root, so this row fails the same
        // way whatever user runs the tests.
        if (unwritable)
            ZelSim::setStoreDirectory(QStringLiteral("/proc/zel-no-such-dir/store"));
        // The directory row asks for hardly any space, while the space row asks for the largest
        // int. Both lead to the same message box.
        ZelSim::setMinFreeSpace(unwritable ? 1 : std::numeric_limits<int>::max());
        RecordFloatBar bar;
        bar.show();
        QVERIFY(!bar.StartRecord());
        QVERIFY(!bar.isRecording());
        QVERIFY(!bar.isVisible());
        QVERIFY(boxShows(2, QStringLiteral("存储空间已满")));
        ZelSim::setStoreDirectory(QString());
        hideBox();
    }

    // A store directory that exists, on a volume with space, but refuses
    // files: nothing can be recorded there.
    void readOnlyStoreDirectoryRefusesTheStart()
    {
        QTemporaryDir store;
        QVERIFY(store.isValid());
        // Read and execute without write: the directory can be entered and listed, but no file can
        // be created in it.
        QVERIFY(QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::ExeOwner));
        ZelSim::setStoreDirectory(store.path());
        ZelSim::setMinFreeSpace(0);
        // Confirms that the read-only directory is really the one in use; otherwise the refusal
        // below could concern another place.
        QCOMPARE(CGlobal::Instance().GetStoreDirectory(), store.path());
        RecordFloatBar bar;
        bar.show();
        {
            // The block keeps the reduced rights to the start alone. They come back at its closing
            // brace, before the box and the directory are examined.
            const WithoutRightsOverride asUser;
            QVERIFY(!bar.StartRecord());
        }
        QVERIFY(!bar.isRecording());
        QVERIFY(!bar.isVisible());
        QVERIFY(boxShows(2, QStringLiteral("存储空间已满")));
        // Hidden entries are listed too, so the refused start may leave neither a video folder nor
        // a file behind.
        QVERIFY(QDir(store.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        // Write permission is returned before QTemporaryDir removes the directory in its
        // destructor.
        QVERIFY(QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ZelSim::setStoreDirectory(QString());
        hideBox();
    }

    // A released bar may hang over an edge by 16 px at most. QRect counts right and bottom as the
    // last pixel inside, so the limits are 999 - 168 + 16 = 847 for x and 799 - 32 + 16 = 783 for
    // y. A bar dropped at x = 990 therefore goes back to 847.
    void releaseKeepsTheBarNearTheArea_data()
    {
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QPoint>("expected");
        // The area: (0, 0, 1000, 800), right 999, bottom 799.
        QTest::newRow("inside") << QRect(100, 100, 168, 32) << QPoint(100, 100);
        QTest::newRow("far left") << QRect(-100, 100, 168, 32) << QPoint(-16, 100);
        QTest::newRow("exactly 16 left") << QRect(-16, 100, 168, 32) << QPoint(-16, 100);
        QTest::newRow("far right") << QRect(990, 100, 168, 32) << QPoint(999 - 168 + 16, 100);
        QTest::newRow("above") << QRect(100, -50, 168, 32) << QPoint(100, -16);
        QTest::newRow("below") << QRect(100, 790, 168, 32) << QPoint(100, 799 - 32 + 16);
    }
    // releasePosition is static and takes both rectangles, so the arithmetic is tested on a fixed
    // area, whatever the size of the real screen.
    void releaseKeepsTheBarNearTheArea()
    {
        QFETCH(QRect, bar);
        QFETCH(QPoint, expected);
        QCOMPARE(RecordFloatBar::releasePosition(bar, QRect(0, 0, 1000, 800)), expected);
    }

    void dragMovesTheBarAndMarksIt()
    {
        RecordFloatBar bar;
        bar.show();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        bar.move(area.topLeft() + QPoint(100, 100));
        const QPoint start = area.topLeft() + QPoint(110, 110);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        // The bar was gripped 10 px inside its corner. The pointer goes from (110, 110) to (140,
        // 130) relative to the area, and taking the grip off again gives the expected (130, 120).
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        QVERIFY(bar.isMovedByUser());
        QCOMPARE(bar.pos(), area.topLeft() + QPoint(130, 120));
        // Outside the area the bar stays.
        QMouseEvent away(QEvent::MouseMove, QPointF(0, 0), area.topLeft() - QPoint(500, 500), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the position can be compared on the next line without
        // waiting.
        QApplication::sendEvent(&bar, &away);
        QCOMPARE(bar.pos(), area.topLeft() + QPoint(130, 120));
        // Released far left: pulled back to 16 px over the edge.
        bar.move(area.left() - 100, area.top() + 100);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), area.topLeft(), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // The release corrects the place the bar has at that moment, 100 px left of the area, and
        // not the pointer's position, which lies inside.
        QApplication::sendEvent(&bar, &release);
        QCOMPARE(bar.x(), area.left() - 16);
        QCOMPARE(bar.size(), QSize(168, 32));
    }

    // ---- the room and the library's recorder -----------------------------------------

    void recordCommandRunsTheRecorder()
    {
        MsgIds ids;
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        // Emptied first, so the folder found at the end can only come from this recording.
        QGlobalData::Instance().SetRecordSavePath(QString());
        r->onMoreRecordInMeeting();
        QVERIFY(r->m_bRecording);
        QVERIFY(r->recordFloatBar()->isVisible());
        QVERIFY(ZelSim::recorder().running);
        QStringList logged;
        for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("CZelRTCHelper::WriteLog")))
            logged << call.args.value(0).toString();
        QVERIFY2(logged.contains(QStringLiteral("User Click CRecordCtrl::Play")), qPrintable(logged.join(',')));
        RecordFloatBar& bar = *r->recordFloatBar();
        QTest::mouseClick(button(bar, "pausestartButton"), Qt::LeftButton);
        QTest::mouseClick(button(bar, "pausestartButton"), Qt::LeftButton);
        // The first click pauses and the second resumes. Each reaches the library once, in that
        // order, by way of the bar's signal and the room.
        QCOMPARE(TestSupport::callNames(QStringLiteral("CZelRTCHelper::")).filter(QRegularExpression("Pause|Resume")),
                 (QStringList{kPause, kResume}));
        ZelSim::clearJournal();
        // 6000 ms is past the five-second minimum, so the stop button is accepted.
        m_now += 6000;
        QTest::mouseClick(button(bar, "endButton"), Qt::LeftButton);
        QVERIFY(!ZelSim::recorder().running);
        QCOMPARE(ZelSim::recorder().stops, 1);
        // Stopped, then reported, each once.
        QCOMPARE(TestSupport::callNames().filter(QRegularExpression("StopRecord|UpdateRecordStatus")), (QStringList{kStopRecord, kStatus}));
        QCOMPARE(lastArgs(kStatus), QVariantList{false});
        QCOMPARE(QGlobalData::Instance().GetRecordSavePath(), bar.recordFolder());
        QVERIFY(!r->m_bRecording);
        QVERIFY(savedNoticeArrives(ids));
    }

    // The recorder that stopped by itself is not stopped again; a breakout
    // group stops it without handing a folder over.
    void roomActsOnTheEndTheBarAsks_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("stops");
        QTest::addColumn<bool>("savesPath");
        QTest::newRow("bar only") << int(RecordEnd::BarOnly) << 0 << false;
        QTest::newRow("group") << int(RecordEnd::StoppedForGroup) << 1 << false;
        QTest::newRow("forced") << int(RecordEnd::Stopped) << 1 << true;
    }
    // Drives the three ends through the room. Each of them reports the status false once, but only
    // two stop the recorder and only the forced one stores the folder.
    void roomActsOnTheEndTheBarAsks()
    {
        QFETCH(int, how);
        QFETCH(int, stops);
        QFETCH(bool, savesPath);
        MsgIds ids;
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        r->onMoreRecordInMeeting();
        QVERIFY(ZelSim::recorder().running);
        QGlobalData::Instance().SetRecordSavePath(QString());
        // Cleared once the recorder runs, so the counts below belong to the end alone and not to
        // the start.
        ZelSim::clearJournal();
        RecordFloatBar& bar = *r->recordFloatBar();
        if (RecordEnd(how) == RecordEnd::BarOnly)
            bar.FinishRecord(true);
        else if (RecordEnd(how) == RecordEnd::StoppedForGroup)
            bar.StopRecordWhenJoinGroup();
        else
            bar.FinishRecord(false);
        QCOMPARE(ZelSim::callCount(kStopRecord), stops);
        QCOMPARE(ZelSim::calls(kStatus).size(), 1);
        QCOMPARE(lastArgs(kStatus), QVariantList{false});
        QCOMPARE(QGlobalData::Instance().GetRecordSavePath(), savesPath ? bar.recordFolder() : QString());
        // Without a stop there is no saved notice, and waiting for one would run into the time
        // limit.
        if (stops)
            QVERIFY(savedNoticeArrives(ids));
    }

    // A start refused for lack of space reports nothing and leaves no mark.
    void refusedStartReportsNothing()
    {
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        // Has to come after joinRoom, which sets the minimum to 0.
        ZelSim::setMinFreeSpace(std::numeric_limits<int>::max());
        r->onMoreRecordInMeeting();
        QVERIFY(!r->m_bRecording);
        QCOMPARE(ZelSim::callCount(kStatus), 0);
        QVERIFY(!ZelSim::recorder().running);
        QVERIFY(!r->recordFloatBar()->isVisible());
        QVERIFY(boxShows(2));
        QCOMPARE(toastCount(QStringLiteral("正在录制整个屏幕")), 0);
        hideBox();
        // The next command, with space, records.
        ZelSim::setMinFreeSpace(0);
        // Shows that the refusal left no state behind that would turn the next command into a
        // stop. This recording is still running when the test ends; cleanup closes the room over
        // it.
        r->onMoreRecordInMeeting();
        QVERIFY(r->m_bRecording);
        QVERIFY(ZelSim::recorder().running);
    }

    // Leaving within the first 5 s stops the recorder.
    void leavingEarlyStopsTheRecorder()
    {
        MsgIds ids;
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        r->onMoreRecordInMeeting();
        QVERIFY(ZelSim::recorder().running);
        // One second is below the minimum the stop button asks for, but leaving has to stop the
        // recorder all the same.
        m_now += 1000;
        r->on_ExitMeeting(65561);
        QVERIFY(!ZelSim::recorder().running);
        QCOMPARE(ZelSim::callCount(kStopRecord), 1);
        QVERIFY(savedNoticeArrives(ids));
    }

    void hostGrantOpensTheBar_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("records");
        QTest::newRow("agreed") << 0 << true;
        QTest::newRow("refused") << 1 << false;
    }
    void hostGrantOpensTheBar()
    {
        QFETCH(int, refused);
        QFETCH(bool, records);
        MeetingRoomDialog* r = joinRoom(3);
        QVERIFY(r);
        // The answer travels in the message's last parameter: 0 means the host agreed, 1 that the
        // request was refused.
        ZelSim::postRecord(WM_RECORD_IN_MEETING_ANSWER, answerRecord(), uintptr_t(refused));
        QVERIFY(ZelSim::settle());
        QCOMPARE(r->isRecordPermitted(), records);
        QCOMPARE(r->m_bRecording, records);
        QCOMPARE(r->recordFloatBar()->isVisible(), records);
        QCOMPARE(ZelSim::recorder().running, records);
        // The record sent along has been released, in the refused case as well as in the agreed
        // one.
        QCOMPARE(ZelSim::liveRecords(), 0);
        if (records) {
            // Now permitted, the command ends it (a forced end).
            MsgIds ids;
            // Only the room's flag is cleared; the recorder and the bar are still running. The
            // command must end that recording instead of starting a second one.
            r->m_bRecording = false;
            r->onMoreRecordInMeeting();
            QVERIFY(!ZelSim::recorder().running);
            QVERIFY(savedNoticeArrives(ids));
        }
    }

    // Both warnings leave the recorder stopped and the bar hidden. They differ in the recorder's
    // failure count, which goes to 1 for 2108 and stays 0 for 2109.
    void mediaWarningsEndTheRecorder_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("failed");
        QTest::newRow("2108 start failed") << 2108 << 1;
        QTest::newRow("2109 stopped") << 2109 << 0;
    }
    void mediaWarningsEndTheRecorder()
    {
        QFETCH(int, code);
        QFETCH(int, failed);
        MeetingRoomDialog* r = joinRoom(1);
        QVERIFY(r);
        r->onMoreRecordInMeeting();
        QVERIFY(ZelSim::recorder().running);
        ZelSim::postMediaWarning(code, QStringLiteral("warning"));
        QVERIFY(ZelSim::settle());
        QVERIFY(!ZelSim::recorder().running);
        QCOMPARE(ZelSim::recorder().failed, failed);
        QVERIFY(!r->m_bRecording);
        QVERIFY(!r->recordFloatBar()->isVisible());
        // The warning's text is a payload the receiver has to release, so none may be left alive.
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("warningText")), 0);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it,
// below this line.
ZEL_TEST_MAIN(TstRecordFloatBar)
#include "tst_recordfloatbar.moc"
