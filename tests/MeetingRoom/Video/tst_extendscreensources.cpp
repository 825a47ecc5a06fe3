// The second screen's sources: the stream shown is the first filled slot by
// priority, a record deleted from the slots leaves every slot but the local
// one, and the render thread's hand-over tests and plays under the one lock
// the main thread takes to change a slot or the handle, so that once a
// record is deleted or the handle released none of its frames is played.
#include "KitTestSupport.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/ExtendScreenSources.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

using Slot = ExtendScreenSources::Slot;

// Counts what reaches the second screen; may hold a frame until released.
class Target : public ExtendScreenSources::Target {
public:
    void OnSourceChanged() override { ++changes; }
    void OnCurrentFrame(const std::string& strUserID, TagZelCloudRTCVideoStreamType, ZelCloudRTCVideoFrame*) override
    {
        lastUser = strUserID;
        ++frames;
        if (holdNext.exchange(false)) {
            entered.release();
            release.acquire();
        }
    }
    std::atomic<int> changes{0};
    std::atomic<int> frames{0};
    std::string lastUser;   // render thread; read after it stopped
    std::atomic<bool> holdNext{false};
    QSemaphore entered;
    QSemaphore release;
};

ExtendScreenSources& sources() { return ExtendScreenSources::Instance(); }
void* const kHandle = reinterpret_cast<void*>(0x5000);

} // namespace

class TstExtendScreenSources : public QObject {
    Q_OBJECT
    Target m_target;
    CVideoCtrl m_records[ExtendScreenSources::SlotCount];

    void clearAll()
    {
        sources().ClearAllButLocal();
        sources().Set(ExtendScreenSources::Local, nullptr);
    }

private slots:
    void init()
    {
        sources().SetTarget(&m_target);
        clearAll();
        sources().SetDualLayout(true);
        sources().SetShown(true);
        sources().SetHandle(kHandle);
        m_target.changes = 0;
        m_target.frames = 0;
    }
    void cleanup()
    {
        clearAll();
        sources().SetTarget(nullptr);
        sources().SetHandle(nullptr);
        sources().SetShown(false);
        sources().SetDualLayout(false);
    }

    // Every pair of slots: the one of higher priority is shown.
    void theFirstFilledSlotIsShown_data()
    {
        QTest::addColumn<int>("higher");
        QTest::addColumn<int>("lower");
        for (int a = 0; a < ExtendScreenSources::SlotCount; ++a)
            for (int b = a + 1; b < ExtendScreenSources::SlotCount; ++b)
                QTest::addRow("%d over %d", a, b) << a << b;
    }
    void theFirstFilledSlotIsShown()
    {
        QFETCH(int, higher);
        QFETCH(int, lower);
        sources().Set(Slot(lower), &m_records[lower]);
        sources().Set(Slot(higher), &m_records[higher]);
        QCOMPARE(sources().Current(), &m_records[higher]);
        QVERIFY(sources().IsCurrent(&m_records[higher]));
        QVERIFY(!sources().IsCurrent(&m_records[lower]));
        sources().Set(Slot(higher), nullptr);
        QCOMPARE(sources().Current(), &m_records[lower]);
        QVERIFY(!sources().IsCurrent(nullptr));
    }

    void deleteLeavesTheLocalSlot()
    {
        CVideoCtrl& me = m_records[0];
        CVideoCtrl& share = m_records[1];
        sources().Set(ExtendScreenSources::Local, &me);
        sources().Set(ExtendScreenSources::Share, &share);
        sources().Set(ExtendScreenSources::Voice, &me);
        QCOMPARE(sources().Current(), &share);
        sources().Delete(&share);
        QCOMPARE(sources().Current(), &me);
        sources().Delete(&me);
        QCOMPARE(sources().Get(ExtendScreenSources::Voice), nullptr);
        QCOMPARE(sources().Get(ExtendScreenSources::Local), &me);
        sources().ClearAllButLocal();
        QCOMPARE(sources().Current(), &me);
    }

    void theSameSpeakerAgainChangesNothing()
    {
        sources().Set(ExtendScreenSources::Voice, &m_records[0], false);
        QCOMPARE(m_target.changes.load(), 1);
        sources().Set(ExtendScreenSources::Voice, &m_records[0], false);
        QCOMPARE(m_target.changes.load(), 1);
        sources().Set(ExtendScreenSources::Host, &m_records[0]);
        sources().Set(ExtendScreenSources::Host, &m_records[0]);
        QCOMPARE(m_target.changes.load(), 3);
    }

    // Only the current stream of a shown, initialised, extended screen plays.
    void framesPlayOnlyWhenAllHolds_data()
    {
        QTest::addColumn<bool>("dual");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("handle");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("played");
        QTest::newRow("all") << true << true << true << true << true;
        QTest::newRow("no dual layout") << false << true << true << true << false;
        QTest::newRow("hidden") << true << false << true << true << false;
        QTest::newRow("before the handle") << true << true << false << true << false;
        QTest::newRow("another stream") << true << true << true << false << false;
    }
    void framesPlayOnlyWhenAllHolds()
    {
        QFETCH(bool, dual);
        QFETCH(bool, shown);
        QFETCH(bool, handle);
        QFETCH(bool, current);
        QFETCH(bool, played);
        sources().Set(ExtendScreenSources::Host, &m_records[0]);
        sources().Set(ExtendScreenSources::Local, &m_records[1]);
        sources().SetDualLayout(dual);
        sources().SetShown(shown);
        sources().SetHandle(handle ? kHandle : nullptr);
        const CVideoCtrl* sender = current ? &m_records[0] : &m_records[1];
        QCOMPARE(sources().Deliver(sender, "u1", ZelCloudRTCVideoStreamTypeBig, nullptr), played);
        QCOMPARE(m_target.frames.load(), played ? 1 : 0);
    }

    // A frame being played holds the lock: the deletion waits for it and no
    // frame of the record follows. Unlocked, the deletion would return while
    // the frame still plays.
    void deleteWaitsForTheFramePlaying()
    {
        CVideoCtrl& shown = m_records[0];
        sources().Set(ExtendScreenSources::Share, &shown);
        m_target.holdNext = true;
        std::unique_ptr<QThread> render(QThread::create(
            [&shown] { sources().Deliver(&shown, "u1", ZelCloudRTCVideoStreamTypeBig, nullptr); }));
        render->start();
        QVERIFY(m_target.entered.tryAcquire(1, 60000));

        std::atomic<bool> deleted{false};
        std::unique_ptr<QThread> main(QThread::create([&shown, &deleted] {
            sources().Delete(&shown);
            deleted = true;
        }));
        main->start();
        // The deletion must still be waiting: an unlocked one ends at once,
        // and the wait stops as soon as it does.
        QVERIFY(!QTest::qWaitFor([&deleted] { return deleted.load(); }, 100));
        m_target.release.release();
        QVERIFY(render->wait(60000));
        QVERIFY(main->wait(60000));
        QVERIFY(deleted);

        QVERIFY(!sources().Deliver(&shown, "u1", ZelCloudRTCVideoStreamTypeBig, nullptr));
        QCOMPARE(m_target.frames.load(), 1);
    }

    // Frames flat out on a render thread while the main thread deletes the
    // record or releases the handle: not one frame after either returned.
    void noFrameAfterDeleteOrRelease_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("delete") << false;
        QTest::newRow("release") << true;
    }
    void noFrameAfterDeleteOrRelease()
    {
        QFETCH(bool, release);
        CVideoCtrl& shown = m_records[0];
        sources().Set(ExtendScreenSources::Share, &shown);
        std::atomic<bool> stop{false};
        std::atomic<int> tries{0};
        std::unique_ptr<QThread> render(QThread::create([&] {
            while (!stop) {
                sources().Deliver(&shown, "u1", ZelCloudRTCVideoStreamTypeBig, nullptr);
                ++tries;
            }
        }));
        render->start();
        QTRY_VERIFY_WITH_TIMEOUT(m_target.frames.load() > 100, 60000);
        if (release)
            sources().SetHandle(nullptr);
        else
            sources().Delete(&shown);
        const int atChange = m_target.frames.load();
        // The render thread goes on trying well past the change.
        const int triesAtChange = tries.load();
        QTRY_VERIFY_WITH_TIMEOUT(tries.load() > triesAtChange + 1000, 60000);
        stop = true;
        QVERIFY(render->wait(60000));
        QCOMPARE(m_target.frames.load(), atChange);
    }
};

ZEL_KIT_TEST_MAIN(TstExtendScreenSources)
#include "tst_extendscreensources.moc"
