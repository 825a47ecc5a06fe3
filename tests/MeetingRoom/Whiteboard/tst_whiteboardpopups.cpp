// The whiteboard's pop-ups and small windows on their own, driven with the
// mouse: the pen and shape picker, the clear menu, the hide button, the
// page panel and the share tip bar, and the hub signals they send.
#include "TestSupport.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardHide.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardLoading.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPagePanel2.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolCleanMenu.h"
#include "QGlobalData.h"

#include <QMouseEvent>
#include <QtMath>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// The hub is one shared object, so a spy on it also counts signals sent by other pop-ups alive at
// the same time. That is why the place where a test creates its spy matters.
QGlobalDataSignals& hub() { return QGlobalDataSignals::Instance(); }

// The window a spied signal named.
QWidget* namedWindow(const QVariant& arg) { return *static_cast<QWidget* const*>(arg.constData()); }

// A press and a release at global points, as a drag or a click ends.
void pressAndRelease(QWidget* w, const QPoint& at, const QPoint& releasedAt)
{
    // The events go straight to the widget, so a release outside its bounds still reaches it. No
    // move event lies between the two, which leaves the distance between press and release as the
    // evidence of a drag.
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // mapToGlobal runs after the press has been handled, so the global point follows the widget if
    // the press moved it. The buttons state is NoButton because the left button is already up when
    // a release is delivered.
    QMouseEvent release(QEvent::MouseButtonRelease, releasedAt, w->mapToGlobal(releasedAt), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The box a clear entry opened over its menu.
DlgLumoMsgBox* boxOver(QWidget* menu)
{
    // findChildren searches the whole tree below the menu, and the visibility test skips a box
    // that is hidden or not yet shown. Null means no such box yet, so callers can poll on the
    // result.
    for (DlgLumoMsgBox* box : menu->findChildren<DlgLumoMsgBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

QPushButton* buttonLabelled(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// Whether the spinner's picture is bright at the point 18 px from its
// centre in that direction (degrees, clockwise from the right).
bool spinnerBrightAt(const QImage& picture, double degrees)
{
    // Image y grows downwards, so a positive angle turns clockwise. For a 48 px picture and -45
    // degrees the point is (24 + 12.7, 24 - 12.7), rounded to (37, 11), in the upper right.
    const double r = qDegreesToRadians(degrees);
    const QPointF c(picture.width() / 2.0, picture.height() / 2.0);
    const QPoint pt = (c + QPointF(18 * std::cos(r), 18 * std::sin(r))).toPoint();
    // Both limits must be passed: a translucent pixel is not bright whatever its colour, and
    // neither is an opaque one with little blue.
    return picture.pixelColor(pt).alpha() > 200 && picture.pixelColor(pt).blue() > 200;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without that ending.
class TstWhiteboardPopups : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Handed to each pop-up as its constructor argument, and the window many of the hub signals
    // are expected to name. Pop-ups on the stack are gone before cleanup() deletes it, even when a
    // failed check returns early.
    QWidget* m_owner = nullptr;

private slots:
    // Runs before each test function and again for each data row, so no row inherits the user data
    // or the owner window of the one before.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_owner = new QWidget;
        m_owner->setGeometry(100, 100, 800, 600);
    }
    void cleanup()
    {
        // The reverse of init(): the owner goes while the scoped user data still exists.
        delete m_owner;
        m_data.reset();
    }

    // ---- the pen and shape picker ----

    void freshPickerReportsItsChoiceWhenShown()
    {
        DlgWhiteBoardPenSelect picker(m_owner, false);
        // The spy must exist before show(), because the report is sent during that call and is
        // counted without waiting.
        QSignalSpy choices(&hub(), &QGlobalDataSignals::sigWBSelectPen);
        picker.show();
        QCOMPARE(choices.count(), 1);
        QCOMPARE(choices.at(0).at(0).value<QObject*>(), &picker);
        // mid(1) drops the picker itself and leaves width, colour and shape. A new picker
        // therefore starts at width 0, colour 1 and shape 0.
        QCOMPARE(choices.at(0).mid(1), (QVariantList{0, 1, 0}));
        QCOMPARE(picker.size(), QSize(280, 110));
    }

    void pressingAnEntryReportsTheChoice_data()
    {
        QTest::addColumn<bool>("shapeMode");
        QTest::addColumn<QString>("row");   // width, colour or shape
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariantList>("reported");   // width, colour, shape
        QTest::newRow("pen: width 3") << false << "width" << 3 << QVariantList{3, 1, 0};
        QTest::newRow("pen: colour 6") << false << "colour" << 6 << QVariantList{0, 6, 0};
        // The starting colour is 1, so pressing index 0 is a real change and cannot be mistaken
        // for a press that chose nothing.
        QTest::newRow("pen: colour 0") << false << "colour" << 0 << QVariantList{0, 0, 0};
        QTest::newRow("shape: diamond") << true << "shape" << 6 << QVariantList{0, 1, 6};
        QTest::newRow("shape: width 4") << true << "width" << 4 << QVariantList{4, 1, 0};
        QTest::newRow("shape: colour 5") << true << "colour" << 5 << QVariantList{0, 5, 0};
    }
    void pressingAnEntryReportsTheChoice()
    {
        QFETCH(bool, shapeMode);
        QFETCH(QString, row);
        QFETCH(int, index);
        QFETCH(QVariantList, reported);
        DlgWhiteBoardPenSelect picker(m_owner, false);
        if (shapeMode)
            picker.SetDlgShapeSelect(true);
        picker.show();
        // The shape row adds 51 px to the pen picker's 110.
        QCOMPARE(picker.height(), shapeMode ? 161 : 110);
        picker.grab();   // lays the entries out
        const QRect target = row == QLatin1String("width")    ? picker.widthRect(index)
                             : row == QLatin1String("colour") ? picker.colorRect(index)
                                                              : picker.shapeRect(index);
        // The centre of a null rectangle is (0, 0), which QTest::mouseClick takes as no position
        // given and replaces with the middle of the widget. Without this check the click could hit
        // some other entry.
        QVERIFY(!target.isNull());
        // Created after show(), which sends a report of its own; an earlier spy would count two.
        QSignalSpy choices(&hub(), &QGlobalDataSignals::sigWBSelectPen);
        QSignalSpy clicks(&hub(), &QGlobalDataSignals::sigWBToolClick);
        QTest::mouseClick(&picker, Qt::LeftButton, {}, target.center());
        QCOMPARE(choices.count(), 1);
        QCOMPARE(choices.at(0).mid(1), reported);
        QCOMPARE(clicks.count(), 1);
        // The click signal names the owner window, while the choice signal names the picker.
        QCOMPARE(namedWindow(clicks.at(0).at(0)), m_owner);
    }

    void pressBetweenEntriesChoosesNothingButCountsAsAClick()
    {
        DlgWhiteBoardPenSelect picker(m_owner, false);
        picker.show();
        picker.grab();
        QSignalSpy choices(&hub(), &QGlobalDataSignals::sigWBSelectPen);
        QSignalSpy clicks(&hub(), &QGlobalDataSignals::sigWBToolClick);
        // The separator line between the rows is no entry.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(5, 51));
        QCOMPARE(choices.count(), 0);
        QCOMPARE(clicks.count(), 1);
        // The starting width and colour are still in place, so the press changed no state silently
        // either.
        QCOMPARE(picker.GetPenType(), 0);
        QCOMPARE(picker.GetPenColorIdx(), 1);
    }

    void penModeHasNoShapeRow()
    {
        DlgWhiteBoardPenSelect pen(m_owner, false);
        // This second picker supplies the coordinates of a shape entry, which the pen picker
        // cannot give.
        DlgWhiteBoardPenSelect shapes(m_owner, false);
        shapes.SetDlgShapeSelect(true);
        pen.show();
        shapes.show();
        pen.grab();
        shapes.grab();
        // Asked after the grab, so a null rectangle means the entry is absent and not merely that
        // nothing has been laid out yet.
        QVERIFY(pen.shapeRect(3).isNull());
        QSignalSpy choices(&hub(), &QGlobalDataSignals::sigWBSelectPen);
        // Where the shape picker has its triangle, the pen picker has its widths' row.
        QTest::mouseClick(&pen, Qt::LeftButton, {}, shapes.shapeRect(3).topLeft() + QPoint(1, 1));
        QCOMPARE(pen.GetShapeType(), 0);
        // The press may choose a width, so the number of reports is left open. What must hold is
        // that argument 3, the shape, stays 0 in each of them.
        for (const QList<QVariant>& c : choices)
            QCOMPARE(c.at(3).toInt(), 0);
    }

    void compactColourTargetsAreSmaller()
    {
        DlgWhiteBoardPenSelect picker(m_owner, false);
        picker.show();
        picker.grab();
        QCOMPARE(picker.colorRect(2).size(), QSize(26, 26));
        picker.set720P(true);
        // The entries are laid out when the picker is painted, so it is grabbed again before the
        // new size is read.
        picker.grab();
        QCOMPARE(picker.colorRect(2).size(), QSize(24, 24));
    }

    // The first generation's set paints other colours at the same positions.
    void colourSetsShareTheirIndexes()
    {
        DlgWhiteBoardPenSelect second(m_owner, false);
        DlgWhiteBoardPenSelect first(m_owner, true);
        for (DlgWhiteBoardPenSelect* p : {&second, &first})
            p->show();
        const QImage a = second.grab().toImage();
        const QImage b = first.grab().toImage();
        // One point, taken from the second picker, is used on both pictures. Finding a different
        // colour there in each shows that the sets differ in paint and not in position.
        const QPoint swatch = second.colorRect(3).center();
        QCOMPARE(a.pixelColor(swatch), QColor("#F7B501"));
        QCOMPARE(b.pixelColor(swatch), QColor("#FF7615"));
        // Both pickers are already shown, so their opening reports are not in this spy.
        QSignalSpy choices(&hub(), &QGlobalDataSignals::sigWBSelectPen);
        QTest::mouseClick(&first, Qt::LeftButton, {}, first.colorRect(3).center());
        QCOMPARE(choices.last().at(2).toInt(), 3);
    }

    // The spinner is a picture turned in 15 degree steps: its bright arc
    // sits where the angle puts it.
    void spinnerTurnsItsPictureIn15DegreeSteps()
    {
        DlgWhiteBoardLoading spinner(m_owner);
        spinner.show();
        spinner.startRun();
        QSet<int> seen;
        // The set grows with a new angle only, so the loop needs six different ones out of the 24
        // that 15 degree steps allow. If the angle stands still, QTRY_VERIFY times out and fails
        // the test.
        while (seen.size() < 6) {
            const int before = spinner.angle();
            QTRY_VERIFY(spinner.angle() != before);
            QCOMPARE(spinner.angle() % 15, 0);
            QVERIFY(spinner.angle() >= 0 && spinner.angle() < 360);
            seen.insert(spinner.angle());
        }
        // Stopped before the angle is read, so that the value and the picture grabbed next belong
        // together.
        spinner.stopRun();
        const int angle = spinner.angle();
        const QImage picture = spinner.grab().toImage();
        QCOMPARE(picture.size(), QSize(48, 48));
        // The arc's middle at 45 degrees above the right, turned by the angle;
        // across from it only the faint ring.
        QVERIFY(spinnerBrightAt(picture, -45 + angle));
        // At angle 90, for example, the bright point is at 45 degrees, lower right, and the faint
        // one at 225, upper left.
        QVERIFY(!spinnerBrightAt(picture, 135 + angle));
    }

    void loadingOutOfRangeKeepsTheChoice_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("width");
        QTest::newRow("colour 7") << 7 << 1;
        QTest::newRow("negative colour") << -1 << 1;
        // Colour 2 is valid by itself, yet the test expects colour 4 to remain: one bad value
        // makes the picker refuse the pair as a whole.
        QTest::newRow("width 5") << 2 << 5;
        QTest::newRow("huge width") << 2 << 30;
    }
    void loadingOutOfRangeKeepsTheChoice()
    {
        QFETCH(int, colour);
        QFETCH(int, width);
        DlgWhiteBoardPenSelect picker(m_owner, false);
        // The colour comes first, then the width, despite the method's name. The values 4, 2 and 5
        // differ from the starting 1, 0 and 0, so a fall back to the defaults would be noticed.
        picker.SetPenTypeAndColor(4, 2);
        picker.SetShapeType(5);
        picker.SetPenTypeAndColor(colour, width);
        picker.SetShapeType(9);
        QCOMPARE(picker.GetPenColorIdx(), 4);
        QCOMPARE(picker.GetPenType(), 2);
        QCOMPARE(picker.GetShapeType(), 5);
        picker.show();
        picker.grab();   // paints without reading outside its tables
    }

    // ---- the clear menu ----

    void clearEntriesAskAndReport_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("question");
        QTest::newRow("local, confirmed") << true << true << "确定清空本端批注?";
        QTest::newRow("local, cancelled") << true << false << "确定清空本端批注?";
        QTest::newRow("everyone's, confirmed") << false << true << "确定清空所有人的批注?";
        QTest::newRow("everyone's, cancelled") << false << false << "确定清空所有人的批注?";
    }
    void clearEntriesAskAndReport()
    {
        QFETCH(bool, local);
        QFETCH(bool, ok);
        QFETCH(QString, question);
        auto* menu = new DlgWhiteBoardToolCleanMenu(m_owner);
        menu->show();
        QCOMPARE(menu->size(), QSize(130, 91));
        QSignalSpy clears(&hub(), &QGlobalDataSignals::sigWBBtnCleanScreen);
        QTest::mouseClick(local ? menu->cleanLocalButton() : menu->cleanAllButton(), Qt::LeftButton);
        // The menu hides at once but must stay alive, since the box is looked up among its
        // children.
        QVERIFY(!menu->isVisible());
        DlgLumoMsgBox* box = nullptr;
        // The box may appear only after the event loop has run, so the lookup is repeated until it
        // succeeds. The inner parentheses hold an assignment, which keeps the box for the lines
        // below.
        QTRY_VERIFY((box = boxOver(menu)));
        QCOMPARE(box->messageText(), question);
        QTest::mouseClick(ok ? box->okButton() : buttonLabelled(box, QStringLiteral("取消")), Qt::LeftButton);
        // The answer arrives a little after the box is pressed, hence the wait. Cancelling sends
        // the signal too, with false as its second argument.
        QTRY_COMPARE(clears.count(), 1);
        QCOMPARE(namedWindow(clears.at(0).at(0)), m_owner);
        QCOMPARE(clears.at(0).at(1).toBool(), ok);
        QCOMPARE(clears.at(0).at(2).toBool(), local);
    }

    void menuGoneBeforeTheAnswerIsSentSendsNothing()
    {
        auto* menu = new DlgWhiteBoardToolCleanMenu(m_owner);
        menu->show();
        QSignalSpy clears(&hub(), &QGlobalDataSignals::sigWBBtnCleanScreen);
        QTest::mouseClick(menu->cleanAllButton(), Qt::LeftButton);
        DlgLumoMsgBox* box = nullptr;
        QTRY_VERIFY((box = boxOver(menu)));
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
        // The box is a child of the menu and is destroyed with it, so the pointer must not be used
        // from here on.
        delete menu;   // within the 10 ms
        // A later timer as the barrier: the menu's answer, had it outlived
        // the menu, would have gone before it fires.
        bool bLater = false;
        // Started after the delete and set to 20 ms, so it runs out later than the 10 ms the
        // answer would have taken.
        QTimer::singleShot(20, this, [&bLater] { bLater = true; });
        QTRY_VERIFY(bLater);
        QCOMPARE(clears.count(), 0);
    }

    // ---- the hide button ----

    void hideButtonClickOrDrag_data()
    {
        QTest::addColumn<QPoint>("way");
        QTest::addColumn<bool>("click");
        QTest::newRow("still") << QPoint(0, 0) << true;
        // Together with "5 right" this fixes the rule: (4, 4) is farther than (5, 0) both as a sum
        // and in a straight line, yet counts as a click. The limit applies to each axis
        // separately, at under 5 px.
        QTest::newRow("4 right, 4 down") << QPoint(4, 4) << true;
        QTest::newRow("4 left, 4 up") << QPoint(-4, -4) << true;
        QTest::newRow("5 right") << QPoint(5, 0) << false;
        QTest::newRow("5 down") << QPoint(0, 5) << false;
    }
    void hideButtonClickOrDrag()
    {
        QFETCH(QPoint, way);
        QFETCH(bool, click);
        DlgWhiteBoardHide button(m_owner);
        button.move(300, 300);
        button.show();
        QCOMPARE(button.size(), QSize(62, 62));
        QSignalSpy hides(&hub(), &QGlobalDataSignals::sigWBBtnPressHide);
        pressAndRelease(&button, QPoint(30, 30), QPoint(30, 30) + way);
        QCOMPARE(hides.count(), click ? 1 : 0);
        if (click) {
            // In this signal the flag comes first and the window second, unlike the other signals
            // checked here.
            QCOMPARE(hides.at(0).at(0).toBool(), false);
            QCOMPARE(namedWindow(hides.at(0).at(1)), m_owner);
        }
    }

    // ---- the page panel ----

    void pagePanelTurnsPagesWithinTheCount_data()
    {
        QTest::addColumn<bool>("canChange");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("next");
        // Pages count from 1, so 0 is free to mean that no signal is expected.
        QTest::addColumn<int>("asked");   // 0: nothing asked
        QTest::newRow("next") << true << 2 << 5 << true << 3;
        QTest::newRow("previous") << true << 2 << 5 << false << 1;
        QTest::newRow("previous on page 1") << true << 1 << 5 << false << 0;
        QTest::newRow("next on the last page") << true << 5 << 5 << true << 0;
        // The same page and count as the "next" row, so the permission alone accounts for the
        // different result.
        QTest::newRow("viewer may not turn") << false << 2 << 5 << true << 0;
    }
    void pagePanelTurnsPagesWithinTheCount()
    {
        QFETCH(bool, canChange);
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(bool, next);
        QFETCH(int, asked);
        DlgWhiteBoardPagePanel2 panel(m_owner);
        // The arrows have no rectangles until updating is allowed and the panel has been painted,
        // so this call and the grab below must both come before the click.
        panel.setCanUpdate(true);
        panel.setCanChangePage(canChange);
        panel.setPageParam(current, count);
        panel.show();
        panel.grab();
        QSignalSpy turns(&hub(), &QGlobalDataSignals::sigWBChangeToPageIdx);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, (next ? panel.nextRect() : panel.preRect()).center());
        QCOMPARE(turns.count(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(namedWindow(turns.at(0).at(0)), m_owner);
            QCOMPARE(turns.at(0).at(1).toInt(), asked);
        }
    }

    void pagePanelShowsOnlyItsBodyUntilItMayUpdate()
    {
        DlgWhiteBoardPagePanel2 panel(m_owner);
        panel.setPageParam(3, 4);
        // grab() paints a widget that was never shown, so this test needs no show().
        const QImage body = panel.grab().toImage();
        QVERIFY(panel.nextRect().isNull());
        panel.setCanUpdate(true);
        const QImage filled = panel.grab().toImage();
        QVERIFY(!panel.nextRect().isNull());
        QCOMPARE(body.pixelColor(body.rect().center()), QColor("#FFFFFF"));
        // This proves that something more is painted once updating is allowed, not what it is.
        QVERIFY(body != filled);
    }

    // ---- the share tip bar ----

    void collapsedTipBarAsksForTheToolbar()
    {
        DlgWhiteBoardShareTipBar tip(m_owner);
        tip.SetWBShareParam(QStringLiteral("李四"), false);
        // Status 0 is the collapsed bar and 1 the extended one.
        tip.SetStatus(0);
        tip.show();
        QSignalSpy clicks(&hub(), &QGlobalDataSignals::sigWBClickShareTipBar);
        QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(namedWindow(clicks.at(0).at(0)), m_owner);
        // True asks for the toolbar to open; the collapse mark of the extended bar sends the same
        // signal with false.
        QCOMPARE(clicks.at(0).at(1).toBool(), true);
    }

    void extendedTipBarPresses_data()
    {
        QTest::addColumn<bool>("localShare");
        QTest::addColumn<QString>("where");   // end, collapse, beside
        QTest::addColumn<int>("ends");
        QTest::addColumn<int>("collapses");
        QTest::newRow("sharer ends") << true << "end" << 1 << 0;
        QTest::newRow("sharer collapses") << true << "collapse" << 0 << 1;
        QTest::newRow("beside the collapse mark") << true << "beside" << 0 << 0;
        QTest::newRow("viewer's text ends nothing") << false << "end" << 0 << 0;
    }
    void extendedTipBarPresses()
    {
        QFETCH(bool, localShare);
        QFETCH(QString, where);
        QFETCH(int, ends);
        QFETCH(int, collapses);
        DlgWhiteBoardShareTipBar tip(m_owner);
        tip.SetWBShareParam(QStringLiteral("李四"), localShare);
        tip.SetStatus(1);
        tip.show();
        QCOMPARE(tip.size(), QSize(300, 32));
        tip.grab();
        QSignalSpy endShares(&hub(), &QGlobalDataSignals::sigWBBtnEndShare);
        QSignalSpy clicks(&hub(), &QGlobalDataSignals::sigWBClickShareTipBar);
        // The "beside" point is (258, 16) on the 300 by 32 bar: half way down, but off the
        // collapse mark.
        const QPoint at = where == QLatin1String("end")        ? tip.endShareRect().center()
                          : where == QLatin1String("collapse") ? tip.collapseRect().center()
                                                               : QPoint(tip.width() - 42, 16);
        QTest::mouseClick(&tip, Qt::LeftButton, {}, at);
        QCOMPARE(endShares.count(), ends);
        QCOMPARE(clicks.count(), collapses);
        // The arguments are read only when a signal is expected, as at(0) on an empty spy is out
        // of range.
        if (collapses)
            QCOMPARE(clicks.at(0).at(1).toBool(), false);
    }

    void longSharerNameIsShortened()
    {
        DlgWhiteBoardShareTipBar tip(m_owner);
        tip.SetWBShareParam(QString(40, QChar(0x957F)), false);
        tip.SetStatus(1);
        const QString shown = tip.extendedText();
        QVERIFY(shown.endsWith(QStringLiteral("...的共享")));
        // The name alone has 40 characters, so a whole text below 40, fixed words included, means
        // the name was cut.
        QVERIFY(shown.size() < 40);
        tip.SetWBShareParam(QStringLiteral("李四"), false);
        QCOMPARE(tip.extendedText(), QStringLiteral("正在查看李四的共享"));
    }

    void unknownStatusPaintsNothing()
    {
        DlgWhiteBoardShareTipBar tip(m_owner);
        // The bar keeps a status that is neither 0 nor 1 as given, instead of correcting it.
        tip.SetStatus(2);
        QCOMPARE(tip.GetStatus(), 2);
        // Nothing but the window's own background.
        const QImage picture = tip.grab().toImage();
        QCOMPARE(picture.pixelColor(picture.rect().center()), tip.palette().color(tip.backgroundRole()));
        tip.show();
        // The bar is shown first so that hide() acts on a visible window; hiding is what takes the
        // status from 2 back to 0.
        tip.hide();
        QCOMPARE(tip.GetStatus(), 0);
    }
};

// The class is defined in a .cpp file, so its moc output is included at the end, after the
// definition it refers to.
ZEL_TEST_MAIN(TstWhiteboardPopups)
#include "tst_whiteboardpopups.moc"
