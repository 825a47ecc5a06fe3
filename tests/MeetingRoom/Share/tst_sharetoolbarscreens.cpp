// The share toolbar over two screens: it may be dragged over both, and the
// tip bar goes along.
#include "ScreensFixture.h"
#include "SharePickerDriver.h"

#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "QGlobalData.h"
#include "ShareManager.h"

#include <QApplication>
#include <QMouseEvent>

using namespace ControllerTest;
using namespace ScreensTest;

namespace {
DlgShareTipBar* tip() { return DlgShareTipBar::GetInstance(nullptr); }
DlgShareToolBar* bar() { return DlgShareToolBar::GetInstance(nullptr); }

// Picks entry iRow in the room's source picker. A failed pick returns false at once; otherwise
// events settle first, because the self-share flag is read only after that.
bool shareRow(MeetingRoomDialog* r, int iRow)
{
    DlgSelectShareSource* picker = r->GetSelectShareSourcePtr();
    if (!SharePickerDriver::chooseListed(picker, iRow))
        return false;
    return ZelSim::settle() && QGlobalData::Instance().IsSelfShare();
}

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The local point is derived from the global one, so both describe the same spot even when it
    // lies far outside the widget.
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    // Delivery is synchronous, so a caller can compare positions on the very next line.
    QApplication::sendEvent(w, &event);
}

constexpr int kRowPrimary = 0;
} // namespace

class TstShareToolbarScreens : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    ScreensFixture m_screens;

    MeetingRoomDialog* room() const { return m_screens.room(); }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // Runs after each test function and each data row, also after a failed one, so sharing state
    // held in the singletons does not leak into the next case.
    void cleanup()
    {
        emit tip()->sigShowShareTipBar(false);
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        QVERIFY(m_screens.close());
        clearToasts();
    }

    // The toolbar may go anywhere over both screens, no farther.
    void toolbarIsDraggedOverBothScreens()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        QVERIFY(shareRow(room(), kRowPrimary));
        QTRY_VERIFY(tip()->isVisible());
        QTest::mouseClick(tip(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(bar()->isVisible());
        const QPoint from = bar()->mapToGlobal(QPoint(30, 30));
        sendMouse(bar(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move names no changed button but keeps the left one held, which is what makes it a
        // drag. The target is far off both screens, so the position reached is the limit itself.
        sendMouse(bar(), QEvent::MouseMove, QPoint(-9000, 9000), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(bar()->pos(), QPoint(0, kPrimary.bottom() - 76));
        // Continues the same press towards the opposite corner, so the right limit comes from the
        // second screen while the left one was 0.
        sendMouse(bar(), QEvent::MouseMove, QPoint(9000, -9000), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(bar()->pos(), QPoint(kSecond.right() - 606, 0));
        // The tip bar is centred on a width of 606: a tip 206 wide would sit 200 right of the
        // toolbar's left edge.
        sendMouse(bar(), QEvent::MouseButtonRelease, QPoint(9000, -9000), Qt::LeftButton, Qt::NoButton);
        // The tip bar went along.
        QCOMPARE(tip()->x(), bar()->x() + (606 - tip()->width()) / 2);
    }

    // In the dual layout the room leaves the shared screen for the other
    // one; the tip bar and the toolbar come where the room is, not over
    // what is shared.
    void barsLandOnTheRoomsScreen_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QRect>("shared");
        QTest::addColumn<QRect>("other");
        // Row numbers index the picker's list, and the two rectangles swap between cases.
        QTest::newRow("primary shared") << 0 << kPrimaryFull << kSecondFull;
        QTest::newRow("second shared") << 1 << kSecondFull << kPrimaryFull;
    }
    void barsLandOnTheRoomsScreen()
    {
        QFETCH(int, row);
        QFETCH(QRect, shared);
        QFETCH(QRect, other);
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        // Two displays must be listed before sharing, or row 1 would have nothing to pick.
        ZelSim::setShareDisplays({ZelSim::ShareSource{0, 0, "1"}, ZelSim::ShareSource{0, 0, "2"}});
        QVERIFY(shareRow(room(), row));
        QTRY_VERIFY(tip()->isVisible());
        QVERIFY(!room()->isMinimized());
        // The room may move after the share has started, so this polls; the bars are checked once
        // it has arrived.
        QTRY_VERIFY(other.contains(room()->geometry().center()));
        QVERIFY(other.contains(tip()->geometry().center()));
        QVERIFY(!shared.contains(tip()->geometry().center()));
        QTest::mouseClick(tip(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(bar()->isVisible());
        QVERIFY(other.contains(bar()->geometry().center()));
        QVERIFY(!shared.contains(bar()->geometry().center()));
    }

};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included here,
// after the declaration.
ZEL_TEST_MAIN(TstShareToolbarScreens)
#include "tst_sharetoolbarscreens.moc"
