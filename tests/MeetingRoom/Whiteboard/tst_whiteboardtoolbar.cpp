// The whiteboard toolbar on its own: which buttons each mode shows, what a
// release on each does, dragging within the screen, and saving out of the
// picture.
#include "TestSupport.h"

#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "QGlobalData.h"
#include "ZelSim.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

namespace {

using Bar = DlgWhiteBoardToolbar;

// Sends only the release, with no press before it. sendEvent delivers it synchronously, so the
// toolbar has handled it by the time this returns and the spies can be read at once.
void release(Bar& bar, const QPoint& pt)
{
    QMouseEvent event(QEvent::MouseButtonRelease, pt, bar.mapToGlobal(pt), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
}

// A failed QVERIFY here leaves only this helper: the calling test runs on, though already marked
// as failed.
void releaseOn(Bar& bar, int id)
{
    bar.grab();   // lays the buttons out
    QVERIFY(!bar.buttonRect(id).isNull());
    release(bar, bar.buttonRect(id).center());
}

} // namespace

// QTest runs init and cleanup around each test function and each data row, so every row gets its
// own user data and owner. The bars live on the test's stack and are gone before cleanup deletes
// the owner. The signal hub is a shared singleton, so each test makes its own spies.
class TstWhiteboardToolbar : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Handed to every bar; the button signals carry it back as an argument, which the tests
    // compare.
    QWidget* m_owner = nullptr;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_owner = new QWidget;
    }
    void cleanup()
    {
        // The reverse of init: the widget goes while the scoped user data still stands.
        delete m_owner;
        m_data.reset();
    }

    void modesShowTheirButtons_data()
    {
        QTest::addColumn<bool>("annotation");
        QTest::addColumn<bool>("localShare");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("roundBottom");
        QTest::newRow("sharer of a whiteboard") << false << true << 15 << 800 << false;
        QTest::newRow("viewer of a whiteboard") << false << false << 13 << 650 << false;
        QTest::newRow("annotation, own share") << true << true << 13 << 800 << true;
        QTest::newRow("annotation, another's share") << true << false << 13 << 800 << true;
    }
    void modesShowTheirButtons()
    {
        QFETCH(bool, annotation);
        QFETCH(bool, localShare);
        QFETCH(int, buttons);
        QFETCH(int, width);
        QFETCH(bool, roundBottom);
        Bar bar(m_owner);
        bar.setAnnonate(annotation);
        bar.setLocalShare(localShare);
        QCOMPARE(bar.width(), width);
        QCOMPARE(bar.shownButtons().size(), buttons);
        bar.grab();   // the first paint places the buttons
        // Every shown button has a place, those not shown none.
        for (int id = 1; id < Bar::BtnCount; ++id)
            QCOMPARE(!bar.buttonRect(id).isNull(), bar.shownButtons().contains(id));
        // isNull only rules out a size of zero by zero; isValid also needs a positive width and
        // height.
        QVERIFY(bar.buttonRect(Bar::BtnRedo).isValid());
        // The lower corners are square outside annotation: the window's mask
        // cuts them off only over a share.
        bar.show();
        // Retried because the mask may come only after show.
        QTRY_COMPARE(!bar.mask().isEmpty(), roundBottom);
        // An empty region contains no point, so without the first term a bar with no mask would
        // pass for one with its lower left corner cut off.
        QCOMPARE(!bar.mask().isEmpty() && !bar.mask().contains(QPoint(0, bar.height() - 1)), roundBottom);
    }

    // No grab here, so no button has a place yet. The spy watches the pen alone; the current
    // button still being Select rules out a hit that would have moved it.
    void clickBeforeTheFirstPaintHitsNothing()
    {
        Bar bar(m_owner);
        QSignalSpy pens(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBBtnPressPen);
        release(bar, QPoint(200, 30));
        QCOMPARE(pens.count(), 0);
        QCOMPARE(bar.getCurPressBtnType(), int(Bar::BtnSelect));
    }

    void releaseOnAButtonEmitsForTheOwner_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("current");   // the current button afterwards
        QTest::newRow("select") << int(Bar::BtnSelect) << int(Bar::BtnSelect);
        QTest::newRow("pen") << int(Bar::BtnPen) << int(Bar::BtnPen);
        QTest::newRow("shape") << int(Bar::BtnShape) << int(Bar::BtnShape);
        QTest::newRow("collapse marks none") << int(Bar::BtnHide) << int(Bar::BtnNone);
        QTest::newRow("exit keeps the current") << int(Bar::BtnExit) << int(Bar::BtnPen);
        QTest::newRow("disabled undo does nothing") << int(Bar::BtnUndo) << int(Bar::BtnPen);
        QTest::newRow("enabled redo") << int(Bar::BtnRedo) << int(Bar::BtnRedo);
    }
    void releaseOnAButtonEmitsForTheOwner()
    {
        QFETCH(int, button);
        QFETCH(int, current);
        Bar bar(m_owner);
        // Starting from Pen instead of a new bar's Select makes the select row a real change, and
        // tells "keeps the current" from a reset. It is set before the spies exist, so they count
        // the release alone.
        bar.setCurBtnTypePress(Bar::BtnPen);
        bar.setToolEnable(Bar::BtnUndo, false);
        QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
        QSignalSpy hides(&hub, &QGlobalDataSignals::sigWBBtnPressHide);
        QSignalSpy selects(&hub, &QGlobalDataSignals::sigWBBtnPressSelect);
        QSignalSpy pens(&hub, &QGlobalDataSignals::sigWBBtnPressPen);
        QSignalSpy shapes(&hub, &QGlobalDataSignals::sigWBBtnPressShape);
        QSignalSpy exits(&hub, &QGlobalDataSignals::sigWBBtnPressExit);
        QSignalSpy undos(&hub, &QGlobalDataSignals::sigWBBtnPressUndo);
        QSignalSpy redos(&hub, &QGlobalDataSignals::sigWBBtnPressRedo);
        releaseOn(bar, button);
        QCOMPARE(bar.getCurPressBtnType(), current);
        QCOMPARE(bar.getPrePressButtonType(), int(Bar::BtnPen));
        // Parallel lists: spies[i] belongs to ids[i]. Undo stays out because it must be silent
        // even in its own row, and hide because its arguments differ: a bool first, then the
        // owner.
        const QList<QSignalSpy*> spies = {&selects, &pens, &shapes, &exits, &redos};
        const QList<int> ids = {Bar::BtnSelect, Bar::BtnPen, Bar::BtnShape, Bar::BtnExit, Bar::BtnRedo};
        for (int i = 0; i < spies.size(); ++i) {
            QCOMPARE(spies[i]->count(), ids[i] == button ? 1 : 0);
            // Only the pressed button's spy holds an emission; at(0) on the others would be out of
            // range.
            if (ids[i] == button)
                QCOMPARE(spies[i]->at(0).at(0).value<QWidget*>(), m_owner);
        }
        QCOMPARE(undos.count(), 0);
        QCOMPARE(hides.count(), button == Bar::BtnHide ? 1 : 0);
        if (button == Bar::BtnHide) {
            QCOMPARE(hides.at(0).at(0).toBool(), true);
            QCOMPARE(hides.at(0).at(1).value<QWidget*>(), m_owner);
            QCOMPARE(bar.hoverButton(), int(Bar::BtnNone));
        }
    }

    void shapeKindChangesTheShapeButton()
    {
        Bar bar(m_owner);
        bar.grab();
        // The place is known only after the grab above. Cropping to it keeps changes elsewhere on
        // the toolbar out of the comparison.
        const QRect shape = bar.buttonRect(Bar::BtnShape);
        const QImage square = bar.grab().toImage().copy(shape);
        bar.setShapeType(3);
        QCOMPARE(bar.shapeType(), 3);
        QVERIFY(bar.grab().toImage().copy(shape) != square);
        bar.setShapeType(9);   // no such shape
        QCOMPARE(bar.shapeType(), 3);
    }

    void dragStaysOnThePrimaryScreen()
    {
        Bar bar(m_owner);
        bar.setLocalShare(false);   // 650 wide: room to move on a small screen
        const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        QVERIFY(area.width() > bar.width() + 40);
        // With an area of 0 to 1919 and a width of 650, x is 1249 and the bar covers 1249 to 1898.
        // Moving by 10 ends at 1908 and fits; moving by 40 would end at 1938, past the edge.
        bar.move(area.right() - bar.width() - 20, area.top() + 100);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, TestWaits::kHangMs));
        const QPoint start = bar.pos();
        auto send = [&bar](QEvent::Type type, const QPoint& global, Qt::MouseButtons held) {
            QMouseEvent event(type, bar.mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&bar, &event);
        };
        // Taken once, before the bar moves, so the offsets below are totals from the press and do
        // not add up.
        const QPoint grip = bar.mapToGlobal(QPoint(5, 5));
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(QEvent::MouseMove, grip + QPoint(10, 0), Qt::LeftButton);
        QCOMPARE(bar.pos(), start + QPoint(10, 0));
        // Past the right edge it stops where it was.
        send(QEvent::MouseMove, grip + QPoint(40, 0), Qt::LeftButton);
        // The move is refused whole: stopping flush with the edge would have left the bar about 20
        // to the right of its start.
        QCOMPARE(bar.pos(), start + QPoint(10, 0));
    }

    void saveTakesTheVisibleToolbarOutOfThePicture()
    {
        Bar bar(m_owner);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, TestWaits::kHangMs));
        QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
        bool outDuringSave = false;
        // Qt calls slots in the order they were connected, so whatever the toolbar connected
        // beforehand has run when the probe looks.
        auto probe = connect(&hub, &QGlobalDataSignals::sigWBBtnPressSave, &bar,
                             [&] { outDuringSave = ZelSim::isExcludedFromCapture(&bar); });
        ZelSim::clearJournal();
        releaseOn(bar, Bar::BtnSave);
        disconnect(probe);
        QVERIFY(outDuringSave);
        QVERIFY(!ZelSim::isExcludedFromCapture(&bar));
        // One call takes the toolbar out of captures and one puts it back.
        QCOMPARE(ZelSim::callCount(QStringLiteral("GetCGWndIDByQWidgetPtr")), 2);
        // A hidden toolbar is not in any picture: it asks nothing.
        bar.hide();
        emit hub.sigWBBtnPressSave(m_owner);
        emit hub.sigWBBtnPressSaveEnd();
        QCOMPARE(ZelSim::callCount(QStringLiteral("GetCGWndIDByQWidgetPtr")), 2);
    }

    // Disabling Pen at the end shows that the check can turn false, so its passing after the two
    // unknown ids means something.
    void setToolEnableIgnoresUnknownButtons()
    {
        Bar bar(m_owner);
        bar.setToolEnable(16, false);
        bar.setToolEnable(-1, false);
        QVERIFY(bar.isToolEnabled(Bar::BtnPen));
        bar.setToolEnable(Bar::BtnPen, false);
        QVERIFY(!bar.isToolEnabled(Bar::BtnPen));
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output has to be included below, after the
// full definition.
ZEL_TEST_MAIN(TstWhiteboardToolbar)
#include "tst_whiteboardtoolbar.moc"
