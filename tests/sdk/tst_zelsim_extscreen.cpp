// The stand-in's extended screen: one person drawn over a whole window with
// the marks it is given, frames checked and counted, nothing after the
// release; and the platform's display mode and menu bar state.
#include "KitTestSupport.h"

#include "PlatformOperateMac.h"
#include "ZELScreenMod2.h"
#include "ZelSim.h"

#include <QScreen>

#include <memory>
#include <vector>

namespace {

// Answers null as long as there is no tile and again once it is gone, so callers poll it. The
// search goes by object name through the whole widget tree below the window.
QWidget* personTile(QWidget* window) { return window->findChild<QWidget*>(QStringLiteral("zelScreenTile")); }

// A frame of w x h with as many bytes as it claims.
struct Frame {
    // The frame points into this buffer, so the Frame object has to live through the PlayFrame
    // call. A copy would still point to the buffer of the original.
    std::vector<unsigned char> data;
    ZelCloudRTCVideoFrame frame{};
    // The length is given apart from the size, so a frame can claim more or fewer bytes than its
    // size needs. The buffer holds at least one byte, which keeps the data pointer usable for a
    // length of 0.
    Frame(int w, int h, size_t length)
    {
        data.assign(std::max<size_t>(length, 1), 0x80);
        frame.width = w;
        frame.height = h;
        frame.data = data.data();
        frame.length = uint32_t(length);
    }
};

// Only the address matters, as the identity of a person. The value is not read here, and &record +
// 1 serves as a second, different address that must not be dereferenced.
int record;   // an address to hand over

} // namespace

class TstZelSimExtScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The extended screen draws inside this window, so cleanup releases the handle first and
    // destroys the window after it.
    std::unique_ptr<QWidget> m_window;
    // Set back to null by the test that releases the handle itself, so that cleanup does not
    // release it a second time.
    void* m_x = nullptr;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 720);
        m_window->show();
        m_x = ZELScreenExt_Init(m_window.get());
        QVERIFY(m_x);
    }
    void cleanup()
    {
        // Gets null after nothingAfterTheRelease, so the release has to accept a null handle.
        ZELScreenExt_Release(m_x);
        m_window.reset();
        ZelSim::reset();
        m_data.reset();
    }

    void thePersonIsDrawnWithItsMarks()
    {
        ZELScreenExt_SetPersonInfo(m_x, &record, "u1", false, 1, "赵主持", 2);
        ZELScreenExt_SetMute(m_x, true);
        ZELScreenExt_SetLockLook(m_x, true);
        // The tile is not there at once after the calls, hence the polling before its properties
        // are read.
        QTRY_VERIFY(personTile(m_window.get()));
        QWidget* tile = personTile(m_window.get());
        QCOMPARE(tile->property("userId").toString(), QStringLiteral("u1"));
        // The short name is the last two characters of the three in the full name.
        QCOMPARE(tile->property("shortName").toString(), QStringLiteral("主持"));
        QTRY_COMPARE(tile->property("badgeRects").toList().size(), 1);
        // Only the start is compared, because a role can add text after the name, as the row "made
        // host" below shows.
        QVERIFY(tile->property("nameText").toString().startsWith(QStringLiteral("赵主持")));

        // Another person: the marks of the last one do not stay.
        ZELScreenExt_SetPersonInfo(m_x, &record + 1, "u2", true, 3, "我", 0);
        QTRY_COMPARE(tile->property("userId").toString(), QStringLiteral("u2"));
        // Neither mark was taken back by a call, so their absence shows that naming another person
        // clears them.
        QTRY_COMPARE(tile->property("badgeRects").toList().size(), 0);
    }

    // The same person named again with something changed: the change shows.
    void aChangeOfThePersonShows_data()
    {
        // The rows start from the same person, role 3, named 李四 and not muted, and change one
        // thing each. Muting leaves the name text alone, so only the picture can tell that row
        // apart.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("nameText");
        QTest::newRow("renamed") << 3 << QStringLiteral("王五") << false << QStringLiteral("王五");
        QTest::newRow("made host") << 1 << QStringLiteral("李四") << false << QStringLiteral("李四 · 主持人");
        QTest::newRow("muted") << 3 << QStringLiteral("李四") << true << QStringLiteral("李四");
    }
    void aChangeOfThePersonShows()
    {
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, muted);
        QFETCH(QString, nameText);
        ZELScreenExt_SetPersonInfo(m_x, &record, "u1", false, 3, "李四", 0);
        ZELScreenExt_SetMute(m_x, false);
        QTRY_VERIFY_WITH_TIMEOUT(personTile(m_window.get()), TestWaits::kHangMs);
        QWidget* tile = personTile(m_window.get());
        // Reference picture from before the change; the wait below ends when a new grab differs
        // from it.
        const QImage before = tile->grab().toImage();
        QCOMPARE(tile->property("nameText").toString(), QStringLiteral("李四"));
        ZELScreenExt_SetPersonInfo(m_x, &record, "u1", false, role, name.toUtf8().constData(), 0);
        ZELScreenExt_SetMute(m_x, muted);
        QTRY_VERIFY_WITH_TIMEOUT(tile->grab().toImage() != before, TestWaits::kHangMs);
        QCOMPARE(tile->property("nameText").toString(), nameText);
        // The change must reuse the tile. The pointer taken before the change stays valid only
        // because of that.
        QCOMPARE(personTile(m_window.get()), tile);
    }

    void theDrawingAreaFollowsMove()
    {
        ZELScreenExt_Move(m_x, QRect(0, 0, 640, 360), 1);
        // The handle is opaque to callers; the cast reaches the drawing widget, whose geometry is
        // relative to the window and so equals the rectangle passed in.
        auto* dlg = static_cast<ZELScreenHandle*>(m_x)->pDlgMain;
        QCOMPARE(dlg->parentWidget(), m_window.get());
        QCOMPARE(dlg->geometry(), QRect(0, 0, 640, 360));
    }

    void framesAreCheckedAndCounted_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");
        // A frame needs one and a half bytes per pixel: 64 * 36 * 3 / 2 = 3456. The next row
        // offers 100 bytes for the same size and is refused.
        QTest::newRow("good") << 64 << 36 << 64 * 36 * 3 / 2 << true;
        QTest::newRow("short") << 64 << 36 << 100 << false;
        // 63 * 36 * 2 = 4536 bytes is more than one and a half per pixel would need, so it is the
        // odd width that gets this frame refused and not its length.
        QTest::newRow("odd") << 63 << 36 << 63 * 36 * 2 << false;
        // There are bytes enough for an empty picture; the missing size alone is the reason for
        // the refusal.
        QTest::newRow("no size") << 0 << 0 << 16 << false;
        QTest::newRow("huge") << 4000 << 36 << 16 << false;
    }
    void framesAreCheckedAndCounted()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, length);
        QFETCH(bool, taken);
        Frame f(width, height, size_t(length));
        ZELScreenExt_PlayFrame(m_x, &f.frame);   // before the person: dropped
        QCOMPARE(ZelSim::extendedScreenFrames(), quint64(0));
        ZELScreenExt_SetPersonInfo(m_x, &record, "u1", false, 3, "李四", 0);
        ZELScreenExt_Preview(m_x, true);
        ZELScreenExt_PlayFrame(m_x, &f.frame);
        ZELScreenExt_PlayFrame(m_x, nullptr);
        // Of the three PlayFrame calls at most the middle one counts: the first came before a
        // person was set and the last had no frame.
        QCOMPARE(ZelSim::extendedScreenFrames(), quint64(taken ? 1 : 0));
        if (taken)
            QTRY_VERIFY(personTile(m_window.get()) && personTile(m_window.get())->property("showsVideo").toBool());
    }

    void nothingAfterTheRelease()
    {
        ZELScreenExt_SetPersonInfo(m_x, &record, "u1", false, 3, "李四", 0);
        // The variable keeps the old handle on purpose. The calls that follow must recognise it as
        // released and do nothing.
        ZELScreenExt_Release(m_x);
        Frame f(64, 36, 64 * 36 * 3 / 2);
        ZELScreenExt_PlayFrame(m_x, &f.frame);
        ZELScreenExt_SetMute(m_x, true);
        ZELScreenExt_Move(m_x, QRect(0, 0, 10, 10), 1);
        QCOMPARE(ZelSim::extendedScreenFrames(), quint64(0));
        QTRY_VERIFY(!personTile(m_window.get()));
        m_x = nullptr;
        // A screen module handle is no extended screen.
        void* h = ZELScreen_Init(m_window.get(), "/tmp", nullptr);
        // The frame is a good one, so only the kind of handle can be the reason that the counter
        // stays at 0.
        ZELScreenExt_PlayFrame(h, &f.frame);
        QCOMPARE(ZelSim::extendedScreenFrames(), quint64(0));
        ZELScreen_Release(h);
    }

    // The display mode follows the screens, mirrors on request and may be fixed.
    void theDisplayMode()
    {
        PlatformOperateMac* platform = PlatformOperateMac::Get();
        QCOMPARE(platform->GetScreenCurMode(), 0);
        platform->SetScreenMode(false);   // one display: nothing to mirror
        // With one screen the request changes nothing and the mode stays 0; the same request gives
        // 1 once a second screen is attached.
        QCOMPARE(ZelSim::displayMode(), 0);
        QScreen* second = ZelSim::addScreen(QRect(1920, 0, 1280, 720), QRect());
        QVERIFY(second);
        QCOMPARE(platform->GetScreenCurMode(), 2);
        platform->SetScreenMode(false);
        QCOMPARE(platform->GetScreenCurMode(), 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("PlatformOperateMac::SetScreenMode")).args, QVariantList{false});
        platform->SetScreenMode(true);
        QCOMPARE(platform->GetScreenCurMode(), 2);
        ZelSim::setDisplayMode(9);
        QCOMPARE(platform->GetScreenCurMode(), 9);
        // The value -1 lifts the fixed mode, so the mode follows the screens again and drops to 0
        // with the second one removed.
        ZelSim::setDisplayMode(-1);
        QVERIFY(ZelSim::removeScreen(second));
        QCOMPARE(platform->GetScreenCurMode(), 0);
    }

    void theScenarioFixesTheMode()
    {
        QVERIFY(ZelSim::loadScenario(R"({ "displays": { "mode": 1 } })"));
        // One screen alone would give 0, so the 1 can only come from the scenario.
        QCOMPARE(PlatformOperateMac::Get()->GetScreenCurMode(), 1);
        // A misspelt key makes the whole scenario fail to load instead of being passed over.
        QVERIFY(!ZelSim::loadScenario(R"({ "displays": { "mod": 1 } })"));
    }

    void theMenuBarState()
    {
        QVERIFY(!ZelSim::menuAndDockHidden());
        PlatformOperateMac::Get()->HideMacMenuAndDock(true);
        QVERIFY(ZelSim::menuAndDockHidden());
        PlatformOperateMac::Get()->HideMacMenuAndDock(false);
        QVERIFY(!ZelSim::menuAndDockHidden());
    }
};

ZEL_KIT_TEST_MAIN(TstZelSimExtScreen)
#include "tst_zelsim_extscreen.moc"
