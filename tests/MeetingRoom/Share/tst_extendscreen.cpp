// The second screen in a meeting joined with two displays: the extended
// window's module is drawn with a real handle, shows the attendee of highest
// priority and plays that attendee's frames only; screens and display modes
// that change mid-meeting, modes outside the known ones and a join answer
// without its record are handled without a crash.
#include "RoomFixture.h"

#include "CGlobal.h"
#include "MeetingRoom/Share/ExtendScreenDlg.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "ShareManager.h"

#include <QScreen>
#include <QSignalSpy>

using namespace ControllerTest;

namespace {

ExtendScreenManager* manager() { return ExtendScreenManager::GetInstance(); }
CExtendScreenDlg* window() { return manager()->m_pExtendDlg; }

// The host and an attendee, both with camera and microphone; frames only
// when a test hands them over.
QByteArray scenario()
{
    return R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户", "customerId": "90001" } ],
  "savedAccount": "demo",
  "media": { "frameRate": 0 },
  "rooms": [
    { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
      "attendees": [
        { "userId": "u10009", "nickname": "赵主持", "role": 1, "mic": true, "camera": true },
        { "userId": "u20001", "nickname": "李四", "mic": true, "camera": true } ] } ]
})";
}

// The tile of the extended window: the person it shows, as drawn.
QWidget* shownTile()
{
    return window()->findChild<QWidget*>(QStringLiteral("zelScreenTile"));
}

} // namespace

class TstExtendScreen : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    QScreen* m_second = nullptr;

    // Joins with a second screen attached and the dual-screen setting on.
    [[nodiscard]] bool joinWithTwoScreens()
    {
        RoomTest::Join how;
        how.scenario = scenario();
        how.wait = RoomTest::Join::Settled;
        how.clearJournal = false;   // what the join handed the module is checked
        how.before = [this] {
            m_second = ZelSim::addScreen(QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1040), QStringLiteral("second"));
            CGlobal::Instance().SetDoubleScreenMode(true);
            return m_second != nullptr;
        };
        if (!m_room.join(how))
            return false;
        return QTest::qWaitFor([] { return QtVideoHelper::HasTile("u10009"); }, 60000);
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        manager();
        // The window's drawing is opened 200 ms after the manager is made; a
        // fast join that showed the window before keeps it shown.
        window()->show();
        QTRY_VERIFY_WITH_TIMEOUT(CGlobal::Instance().m_hScreenExtModule != nullptr, 60000);
        QVERIFY(window()->isVisible());
        window()->hide();
        QVERIFY(!window()->isVisible());
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        window()->hide();
        QVERIFY(m_room.close());
        ZelSim::removeAddedScreens();
        m_second = nullptr;
        CGlobal::Instance().SetDoubleScreenMode(false);
        manager()->SetUserDualMode(false);
        ShareManager::GetInstance()->SetShareStatus(0);
    }

    // The join with two displays turns the dual layout on; the host, of
    // highest priority here, is handed to the module with the real handle.
    void theHostIsShownWithTheRealHandle()
    {
        QVERIFY(joinWithTwoScreens());
        QVERIFY(manager()->GetUserDualMode());
        QCOMPARE(manager()->GetDisplayMode(), int(ExtendScreenManager::DisplayExtend));
        CVideoCtrl* host = m_room.record("u10009");
        QVERIFY(host);
        QCOMPARE(manager()->GetCurrentStream(), host);
        const QVariantList info = lastArgs(QStringLiteral("ZELScreenExt_SetPersonInfo"));
        QCOMPARE(info.value(0).toBool(), true);   // a handle, not null
        QCOMPARE(info.value(2).toString(), QStringLiteral("u10009"));
        QCOMPARE(info.value(4).toInt(), 1);
        QCOMPARE(info.value(5).toString(), QStringLiteral("赵主持"));
        QCOMPARE(lastArgs(QStringLiteral("ZELScreenExt_Preview")), (QVariantList{true, true}));
        QCOMPARE(lastArgs(QStringLiteral("ZELScreenExt_SetMute")), (QVariantList{true, false}));
    }

    // Frames of the current stream reach the second screen once it shows;
    // another attendee's frames do not.
    void onlyTheCurrentStreamsFramesArePlayed()
    {
        QVERIFY(joinWithTwoScreens());
        // The dual layout shows the window; hidden, it plays nothing.
        window()->hide();
        QVERIFY(!ZelSim::menuAndDockHidden());
        const quint64 before = ZelSim::extendedScreenFrames();
        QVERIFY(ZelSim::deliverVideoFrame("u10009", 0, 64, 36));
        QCOMPARE(ZelSim::extendedScreenFrames(), before);

        window()->showNormal();
        QVERIFY(ZelSim::menuAndDockHidden());
        for (int i = 0; i < 3; ++i)
            QVERIFY(ZelSim::deliverVideoFrame("u10009", 0, 64, 36));
        QVERIFY(ZelSim::deliverVideoFrame("u20001", 0, 64, 36));
        QCOMPARE(ZelSim::extendedScreenFrames(), before + 3);
        QTRY_VERIFY_WITH_TIMEOUT(shownTile() && shownTile()->property("showsVideo").toBool(), 60000);
        QCOMPARE(shownTile()->property("userId").toString(), QStringLiteral("u10009"));

        window()->hide();
        QVERIFY(!ZelSim::menuAndDockHidden());
    }

    // The current stream's microphone and camera reach the module at once.
    void microphoneAndCameraOfTheShownPerson()
    {
        QVERIFY(joinWithTwoScreens());
        CVideoCtrl* host = m_room.record("u10009");
        QVERIFY(host);
        ZelSim::clearJournal();
        host->SetOpenMic(false);
        QCOMPARE(lastArgs(QStringLiteral("ZELScreenExt_SetMute")), (QVariantList{true, true}));
        host->SetOpenCamera(false);
        QCOMPARE(lastArgs(QStringLiteral("ZELScreenExt_Preview")), (QVariantList{true, false}));
        CVideoCtrl* other = m_room.record("u20001");
        QVERIFY(other);
        other->SetOpenMic(false);
        ZEL_COMPARE_CALLS("ZELScreenExt_SetMute", 1);
    }

    // The shown attendee leaves: the second screen falls back to the next
    // slot and none of the leaver's frames is played.
    void aLeaverIsNoLongerShown()
    {
        QVERIFY(joinWithTwoScreens());
        window()->showNormal();
        CVideoCtrl* host = m_room.record("u10009");
        QVERIFY(host && manager()->IsCurrentStream(host));
        ZelSim::leaveAttendee("u10009");
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY_WITH_TIMEOUT(!m_room.record("u10009"), 60000);
        QCOMPARE(manager()->GetCurrentStream(), m_room.local());
        const quint64 before = ZelSim::extendedScreenFrames();
        ZelSim::deliverVideoFrame("u10009", 0, 64, 36);
        QCOMPARE(ZelSim::extendedScreenFrames(), before);
    }

    // The second screen goes mid-meeting: dual mode off, the screens
    // signalled, frames no longer played; a new screen does not turn it on.
    void theSecondScreenGoesMidMeeting()
    {
        QVERIFY(joinWithTwoScreens());
        window()->showNormal();
        QSignalSpy changed(manager(), &ExtendScreenManager::sgScreenChanged);
        QVERIFY(ZelSim::removeScreen(m_second));
        m_second = nullptr;
        QCOMPARE(changed.count(), 1);
        QVERIFY(!manager()->GetUserDualMode());
        QCOMPARE(manager()->GetDisplayMode(), int(ExtendScreenManager::DisplayNone));
        const quint64 before = ZelSim::extendedScreenFrames();
        QVERIFY(ZelSim::deliverVideoFrame("u10009", 0, 64, 36));
        QCOMPARE(ZelSim::extendedScreenFrames(), before);

        QVERIFY(ZelSim::addScreen(QRect(1920, 0, 1280, 720), QRect(), QStringLiteral("again")));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!manager()->GetUserDualMode());
        QVERIFY(m_room.room());
    }

    // Modes the platform should never report are taken as one display.
    void unknownDisplayModes_data()
    {
        QTest::addColumn<int>("reported");
        QTest::newRow("above") << 3;
        QTest::newRow("far above") << 255;
    }
    void unknownDisplayModes()
    {
        QFETCH(int, reported);
        QVERIFY(joinWithTwoScreens());
        ZelSim::setDisplayMode(reported);
        ZelSim::clearJournal();
        QVERIFY(manager()->QueryDisplayMode());
        QCOMPARE(manager()->GetDisplayMode(), int(ExtendScreenManager::DisplayNone));
        QVERIFY(!manager()->IsDualLayout());
        QVERIFY(manager()->SetSecondaryDisplayMode(reported));   // ignored
        ZEL_COMPARE_CALLS("PlatformOperateMac::SetScreenMode", 0);
    }

    // Clone and extend through the platform; the mode in force only logs.
    void switchingTheDisplayMode()
    {
        QVERIFY(joinWithTwoScreens());
        ZelSim::clearJournal();
        QVERIFY(manager()->SetSecondaryDisplayMode(ExtendScreenManager::DisplayClone));
        QCOMPARE(lastArgs(QStringLiteral("PlatformOperateMac::SetScreenMode")), QVariantList{false});
        QCOMPARE(ZelSim::displayMode(), 1);
        QVERIFY(!manager()->IsDualLayout());
        QVERIFY(manager()->SetSecondaryDisplayMode(ExtendScreenManager::DisplayClone));
        ZEL_COMPARE_CALLS("PlatformOperateMac::SetScreenMode", 1);
        QVERIFY(manager()->SetSecondaryDisplayMode(ExtendScreenManager::DisplayExtend));
        QCOMPARE(ZelSim::displayMode(), 2);
        QVERIFY(manager()->IsDualLayout());
    }

    // Hiding the window while the local user shares keeps the menu bar and
    // Dock hidden; with no share they come back.
    void hidingKeepsTheMenuHiddenWhileSharing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("no share") << 0 << false;
        QTest::newRow("own whiteboard") << 3 << true;
    }
    void hidingKeepsTheMenuHiddenWhileSharing()
    {
        QFETCH(int, status);
        QFETCH(bool, hidden);
        QVERIFY(joinWithTwoScreens());
        window()->showNormal();
        ShareManager::GetInstance()->SetShareStatus(status);
        window()->hide();
        QCOMPARE(ZelSim::menuAndDockHidden(), hidden);
    }

    // Resizing moves the module's drawing area with the window.
    void theDrawingFollowsTheWindowSize()
    {
        window()->showNormal();
        window()->resize(800, 450);
        QCOMPARE(lastArgs(QStringLiteral("ZELScreenExt_Move")), (QVariantList{true, QRect(0, 0, 800, 450), 1}));
    }

    // The join answer without its record: a log line, no room, no crash.
    void aJoinAnswerWithoutItsRecord()
    {
        QVERIFY(m_room.close());
        ZelSim::post(2079, 0, 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(!m_room.room());
    }
};

ZEL_TEST_MAIN(TstExtendScreen)
#include "tst_extendscreen.moc"
