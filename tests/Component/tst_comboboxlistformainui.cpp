// The main-window combo box: its painted list, the typed-prefix filter, the
// number-only paste filter fed from the clipboard, the wheel and the looks.
#include "KitTestSupport.h"
#include "WindowChecks.h"

#include "Component/ComboBoxListForMainUi.h"
#include "Component/WindowKind.h"
#include "Component/MeetingRoomCombox.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {

// Tests a combo box that replaces the usual popup with its own list window, and that filters what
// is typed and pasted. Host sets up a window with one combo box and gives access to its list and
// to the hidden line edit that takes filtered pastes. Choices and hide requests travel through the
// signals of the shared QGlobalDataSignals instance, which some tests emit directly in place of a
// user action. Painting is checked by rendering widgets into images over a known background and
// reading single pixels.
QImage paintOver(QWidget* w, const QColor& background = Qt::magenta)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(background);
    // DrawWindowBackground is left out on purpose: wherever the widget paints nothing, the fill
    // colour stays visible and a test can detect the gap.
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Rows are 32 high below a 6-pixel margin, and 16 is half a row. For row 2 at width 240 this gives
// x 120 and y 6 + 64 + 16 = 86.
QPoint rowCentre(int row, int width)
{
    return QPoint(width / 2, 6 + 32 * row + 16);
}

// The window is a member and the combo box its child, so both go away with the Host at the end of
// a test.
struct Host {
    QWidget window;
    ComboBoxListForMainUi* combo = nullptr;
    explicit Host(const QStringList& items, bool editable = false)
    {
        window.resize(500, 300);
        // Moves the window away from the screen origin, so that mixing up global and window
        // coordinates gives a wrong position instead of passing by luck.
        window.move(200, 150);
        combo = new ComboBoxListForMainUi(&window);
        combo->setEditable(editable);
        combo->setGeometry(40, 60, 240, 36);
        // Adding items to an empty combo box makes the first one current, so tests that set no
        // index start at 0.
        combo->addItems(items);
        window.show();
    }
    MeetingRoomComboxList* list() const { return combo->popupList(); }
    QLineEdit* pasteEdit() const { return combo->findChild<QLineEdit*>(QStringLiteral("pasteEdit")); }
};

// Three of the four entries start with "12". The last of them has index 3 here but row 2 in the
// filtered list, a difference the prefix tests rely on.
const QStringList kNumbers{QStringLiteral("123 456 789"), QStringLiteral("124 000 111"),
                           QStringLiteral("888 777 666"), QStringLiteral("12 0")};

} // namespace

class TstComboBoxListForMainUi : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Command-V as the user types it, then the queued paste.
    void pasteInto(QWidget* w, const QString& text)
    {
        // The clipboard has to be filled before the key press, because the paste reads it from
        // there.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // The second round handles events that were posted while the first one ran.
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanupTestCase() { m_data.reset(); }
    void init()
    {
        // The palette flag is static and one test below changes it, so it is reset before every
        // test.
        QGlobalFunc::m_bIsNewSkin = false;
    }

    void defaults()
    {
        Host host(kNumbers);
        QCOMPARE(host.combo->GetPasterFilter(), ComboBoxListForMainUi::PASTE_FILTER_NONE);
        QVERIFY(host.pasteEdit());
        QVERIFY(host.pasteEdit()->isHidden());
        MeetingRoomComboxList* list = host.list();
        QVERIFY(list->isWindow());
        QVERIFY(list->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(list->testAttribute(Qt::WA_ShowWithoutActivating));
        // A window never handed the keyboard: the list opens while a number
        // is typed, and the keys stay with the field. Nor is it the window
        // manager's, which may lag behind the typing.
        QVERIFY(list->testAttribute(Qt::WA_X11DoNotAcceptFocus));
        QVERIFY(list->windowFlags() & Qt::X11BypassWindowManagerHint);
        QCOMPARE(WindowKind::kindOf(list), std::optional<WindowKind::Kind>(WindowKind::Kind::DropDown));
        QCOMPARE(list->windowType(), Qt::Tool);
        // The list reports the surrounding window as its parent, not the combo box.
        QCOMPARE(list->getParentWidgetPtr(), &host.window);
    }

    void pressOpensTheListRightAlignedUnderTheComboBox_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("one") << 1;
        QTest::newRow("four") << 4;
    }
    void pressOpensTheListRightAlignedUnderTheComboBox()
    {
        QFETCH(int, items);
        Host host(kNumbers.mid(0, items));
        // The window system may still place the window until it is exposed, so global positions
        // are taken after that.
        QVERIFY(QTest::qWaitForWindowExposed(&host.window, TestWaits::kHangMs));
        const QPoint global = host.window.mapToGlobal(host.combo->pos());
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(host.list()->isVisible());
        // The list starts one pixel below the 36-pixel combo box and has its width. The height is
        // 32 per row plus 6 above and below: 44 for one item, 140 for four.
        QCOMPARE(host.list()->geometry(), QRect(global.x(), global.y() + 36 + 1, 240, 32 * items + 12));
        QCOMPARE(host.list()->Count(), items);
    }

    // The white list over a white page (the join page's history) shows its
    // edge all round.
    void theListShowsItsEdge()
    {
        Host host(kNumbers);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window, TestWaits::kHangMs));
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(host.list()->isVisible());
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::blendingEdges(host.list(), 4, 40));
        host.list()->hide();
    }

    void showMyPopupShiftsByTheOffset()
    {
        Host host(kNumbers);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window, TestWaits::kHangMs));
        host.list()->resize(100, 44);   // right edges line up, whatever the list's width
        const QPoint global = host.window.mapToGlobal(host.combo->pos());
        host.combo->showMyPopup(15);
        // The right edges are aligned and then shifted by 15: a list of 100 under a combo box of
        // 240 starts at 15 + 240 - 100 = 155 from the left edge of the combo box.
        QCOMPARE(host.list()->geometry().topLeft(), QPoint(global.x() + 15 + 240 - 100, global.y() + 37));
    }

    // With no items a press must leave the list closed instead of opening an empty frame.
    void withoutItemsNothingOpens()
    {
        Host host({});
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(!host.list()->isVisible());
    }

    void chosenRowSetsTextAndIndexWhenIndexIsStable()
    {
        Host host(kNumbers);
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(host.list(), TestWaits::kHangMs));
        // repaint() draws at once rather than on a later event, so the list has been painted
        // before the click arrives.
        host.list()->repaint();
        QTest::mouseClick(host.list(), Qt::LeftButton, {}, rowCentre(2, 240));
        QCOMPARE(host.combo->currentIndex(), 2);
        QCOMPARE(host.combo->currentText(), kNumbers.at(2));
        QVERIFY(!host.list()->isVisible());
    }

    void withAPrefixFilterAChosenRowSetsOnlyTheText()
    {
        Host host(kNumbers, true);
        // With a filter on, rows of the list no longer match indexes of the combo box, so a choice
        // must be taken over by its text.
        host.combo->SetIsIndexStable(false);
        host.combo->setCurrentIndex(0);
        emit host.combo->sigDisplayTextMatch(QStringLiteral("12"));
        QVERIFY(host.list()->isVisible());
        QCOMPARE(host.list()->Count(), 3);
        QCOMPARE(host.list()->itemText(2), QStringLiteral("12 0"));
        QVERIFY(QTest::qWaitForWindowExposed(host.list(), TestWaits::kHangMs));
        host.list()->repaint();
        QTest::mouseClick(host.list(), Qt::LeftButton, {}, rowCentre(2, 240));
        QCOMPARE(host.combo->currentText(), QStringLiteral("12 0"));
        // The chosen row 2 holds "12 0", which is item 3. Using the row as an index would have
        // selected "888 777 666", so the index stays as it was.
        QCOMPARE(host.combo->currentIndex(), 0);
    }

    void aChoiceOfAnotherComboBoxChangesNothing()
    {
        Host host(kNumbers);
        ComboBoxListForMainUi other;
        // The signal reaches every combo box in the program, and each has to compare the sender
        // argument with itself. Here the choice names another one, so the index stays at 0.
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxItemClick(nullptr, &other, kNumbers.at(1), 1);
        QCOMPARE(host.combo->currentIndex(), 0);
    }

    void typedPrefixFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        // An expected count of 0 also means that the list must not open. An empty prefix counts as
        // no match here, not as a match for every item.
        QTest::newRow("prefix") << QStringLiteral("12") << 3;
        QTest::newRow("nothing typed") << QString() << 0;
        QTest::newRow("no match") << QStringLiteral("99") << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << 0;
        QTest::newRow("blanks") << QStringLiteral("    ") << 0;
        QTest::newRow("emoji") << QStringLiteral("😀😀") << 0;
        // left(1) cuts a surrogate pair in half, which leaves a string that is not valid UTF-16.
        QTest::newRow("lone surrogate") << QStringLiteral("😀").left(1) << 0;
        QTest::newRow("thousands") << QString(20000, QLatin1Char('1')) << 0;
    }
    void typedPrefixFilter()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        Host host(kNumbers, true);
        host.combo->SetIsIndexStable(false);
        emit host.combo->sigDisplayTextMatch(typed);
        QCOMPARE(host.list()->isVisible(), rows > 0);
        QCOMPARE(host.list()->Count(), rows);
        // Nothing of the filter stays behind: the next click shows every item.
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxPopupHide();
        QVERIFY(!host.list()->isVisible());
        QVERIFY(host.list()->matchText().isEmpty());
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(host.list()->isVisible());
        // All four items are back, although the list was last filled through a filter.
        QCOMPARE(host.list()->Count(), kNumbers.size());
    }

    // An editable combo box leaves its text to its line edit: what is typed
    // shows once, whatever the edit's background lets through.
    void typedTextIsShownByTheLineEditAlone()
    {
        Host host(kNumbers, true);
        // The first item is current from the start, so its text has to go before typing.
        host.combo->lineEdit()->clear();
        QTest::keyClicks(host.combo->lineEdit(), QStringLiteral("888"));
        QCOMPARE(host.combo->currentText(), QStringLiteral("888"));
        QImage own(host.combo->size(), QImage::Format_ARGB32);
        own.fill(Qt::white);
        // Without DrawChildren the line edit is left out, and what remains is the combo box's own
        // painting. It must be blank in the text area. The loops skip the frame and 30 pixels on
        // the right, where the arrow is.
        host.combo->render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        for (int x = 8; x < host.combo->width() - 30; ++x)
            for (int y = 4; y < host.combo->height() - 4; ++y)
                QCOMPARE(QColor(own.pixel(x, y)), QColor(Qt::white));
        const QImage shown = paintOver(host.combo, Qt::white);
        bool ink = false;
        // The same area rendered with children must contain at least one dark pixel. The loops
        // stop at the first one found.
        for (int x = 8; x < host.combo->width() - 30 && !ink; ++x)
            for (int y = 4; y < host.combo->height() - 4 && !ink; ++y)
                ink = qGray(shown.pixel(x, y)) < 160;
        QVERIFY2(ink, "the line edit shows the number");
    }

    void wheelNeverChangesTheItem()
    {
        Host host(kNumbers);
        // Item 1 has neighbours on both sides, so a step in either direction would be noticed.
        host.combo->setCurrentIndex(1);
        const QPoint pos(20, 18);
        // 120 units are one notch of a usual wheel, so -480 is a fast turn of four notches.
        for (int delta : {-120, -120, -480, 120, -120}) {
            QWheelEvent wheel(pos, host.combo->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(host.combo, &wheel);
        }
        QCOMPARE(host.combo->currentIndex(), 1);
    }

    void pastedMeetingNumber_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");   // empty: refused, the text stays
        // The limit is 12 digits, counted after plain spaces are dropped: "1234 5678 9012" has 14
        // characters and passes.
        QTest::newRow("twelve digits in groups") << QStringLiteral("1234 5678 9012") << QStringLiteral("123456789012");
        QTest::newRow("nine digits") << QStringLiteral("100000001") << QStringLiteral("100000001");
        QTest::newRow("leading and trailing blanks") << QStringLiteral("  987 654  ") << QStringLiteral("987654");
        QTest::newRow("one digit") << QStringLiteral("7") << QStringLiteral("7");
        // One digit above the limit. The whole paste is refused and not cut down to the first 12
        // digits.
        QTest::newRow("thirteen digits") << QStringLiteral("1234567890123") << QString();
        QTest::newRow("thirteen digits in groups") << QStringLiteral("123 456 789 0123") << QString();
        QTest::newRow("letters") << QStringLiteral("12ab34") << QString();
        QTest::newRow("only letters") << QStringLiteral("meeting") << QString();
        QTest::newRow("only blanks") << QStringLiteral("      ") << QString();
        QTest::newRow("sign") << QStringLiteral("-12345") << QString();
        QTest::newRow("plus") << QStringLiteral("+12345") << QString();
        // Of the blank characters just the ordinary space is dropped. A tab, a line break or a
        // non-breaking space makes the text invalid, as the rows further down show.
        QTest::newRow("tab inside") << QStringLiteral("123\t456") << QString();
        QTest::newRow("line break at the end") << QStringLiteral("123456\n") << QString();
        QTest::newRow("full-width digits") << QStringLiteral("１２３４５６") << QString();
        QTest::newRow("emoji") << QStringLiteral("😀123") << QString();
        QTest::newRow("chinese text") << QStringLiteral("会议号：123 456 789") << QString();
        QTest::newRow("thousands of digits") << QString(5000, QLatin1Char('9')) << QString();
        // Longer than the 32767 characters a QLineEdit holds by default.
        QTest::newRow("forty thousand characters") << QString(40000, QLatin1Char('x')) << QString();
        QTest::newRow("non-breaking space") << QStringLiteral("123\u00A0456") << QString();
    }
    void pastedMeetingNumber()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        Host host(kNumbers, true);
        host.combo->SetPasterFilter(ComboBoxListForMainUi::PASTE_FILTER_NUMBER);
        // A known text that no row pastes, so a refused paste can be told from an accepted one.
        host.combo->setCurrentText(QStringLiteral("555"));
        QSignalSpy pasted(host.pasteEdit(), &QLineEdit::textChanged);

        pasteInto(host.combo, clipboard);
        // A refused paste leaves the combo box unchanged, so waiting on its text would prove
        // nothing. The hidden edit changes in both cases and tells when the paste has arrived. It
        // changes again when it is emptied, hence "at least one".
        QTRY_VERIFY(pasted.count() >= 1);
        QCOMPARE(host.combo->currentText(), expected.isEmpty() ? QStringLiteral("555") : expected);
        QVERIFY(host.pasteEdit()->text().isEmpty());
        QVERIFY(!host.list()->isVisible());

        // No hidden state: the next good paste works as the first did.
        pasteInto(host.combo, QStringLiteral("246 810"));
        // This paste has to replace whatever the first one left, be it "555" or a number, and is
        // accepted in every data row.
        QTRY_COMPARE(host.combo->currentText(), QStringLiteral("246810"));
        QVERIFY(host.pasteEdit()->text().isEmpty());
    }

    void pasteIntoANonEditableComboBoxKeepsTheItems()
    {
        Host host(kNumbers);
        host.combo->SetPasterFilter(ComboBoxListForMainUi::PASTE_FILTER_NUMBER);
        pasteInto(host.combo, QStringLiteral("888 777 666"));
        // A paste must not turn into a new item of a combo box whose text cannot be edited.
        QCOMPARE(host.combo->count(), kNumbers.size());
        QVERIFY(host.pasteEdit()->text().isEmpty());
    }

    void withoutFilterTheComboBoxPastesItself()
    {
        Host host(kNumbers, true);
        host.combo->lineEdit()->clear();
        QSignalSpy pasted(host.pasteEdit(), &QLineEdit::textChanged);
        pasteInto(host.combo, QStringLiteral("abc 123"));
        QCOMPARE(host.combo->currentText(), QStringLiteral("abc 123"));
        // With no filter set, the text goes straight into the combo box, letters included, and the
        // hidden edit is never touched.
        QCOMPARE(pasted.count(), 0);
    }

    void validateAndPasteAcceptsAnyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // 3000 copies of the first half of a surrogate pair, none of them followed by its second
        // half.
        QTest::newRow("emoji run") << QString(3000, QChar(0xD83D));
        QTest::newRow("mixed") << QStringLiteral("1 2 3 四 五 😀 \n\r\t");
        QTest::newRow("huge") << QString(200000, QLatin1Char('1'));
    }
    void validateAndPasteAcceptsAnyText()
    {
        QFETCH(QString, text);
        // Both filters get every text by a direct call, without the clipboard. In each case the
        // old text must stay and the hidden edit must end up empty.
        for (auto filter : {ComboBoxListForMainUi::PASTE_FILTER_NONE, ComboBoxListForMainUi::PASTE_FILTER_NUMBER}) {
            Host host(kNumbers, true);
            host.combo->SetPasterFilter(filter);
            host.combo->setCurrentText(QStringLiteral("555"));
            host.combo->validateAndPaste(text);
            QCOMPARE(host.combo->currentText(), QStringLiteral("555"));
            QVERIFY(host.pasteEdit()->text().isEmpty());
        }
    }

    void framePen_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<int>("minGrey");
        QTest::addColumn<int>("maxGrey");
        QTest::newRow("1 pixel") << 1.0 << true << 226 << 250;
        // On the scaled screen the edge has to be between 222 and 226. The thinner line of the row
        // above may be lighter, up to 250, but never pure white.
        QTest::newRow("2 pixels on a scaled screen") << 2.0 << true << 222 << 226;
        QTest::newRow("no frame") << 1.0 << false << 255 << 255;
        QTest::newRow("no frame on a scaled screen") << 2.0 << false << 255 << 255;
    }
    void framePen()
    {
        QFETCH(double, dpi);
        QFETCH(bool, frame);
        QFETCH(int, minGrey);
        QFETCH(int, maxGrey);
        AppWindows::Lookups lookups;
        lookups.primaryScreenScale = [dpi] { return dpi; };
        // The faked scale is installed before the combo box is created, so it holds whenever the
        // widget asks for it.
        TestSupport::ScopedLookups scale(std::move(lookups));
        QWidget window;
        ComboBoxListForMainUi combo(&window);
        combo.resize(240, 36);
        combo.SetDrawFrame(frame);
        const QImage img = paintOver(&combo);
        // The leftmost column at half height, where the vertical frame line runs and the corners
        // are far away.
        const QRgb edge = img.pixel(0, 18);
        // Magenta has a green value of 0 against 255 for red and blue, so a pixel the combo box
        // left unpainted fails this check.
        QVERIFY2(qRed(edge) == qGreen(edge) && qGreen(edge) == qBlue(edge), "grey, not the background");
        QVERIFY2(qRed(edge) >= minGrey && qRed(edge) <= maxGrey, qPrintable(QString::number(qRed(edge))));
        QCOMPARE(QColor(img.pixel(120, 18)), QColor("#FFFFFF"));
    }

    void defaultTextShowsWhileTheTextIsEmpty()
    {
        QWidget window;
        ComboBoxListForMainUi empty(&window);
        empty.resize(240, 36);
        empty.setmainuiDefaultText(QStringLiteral("请输入会议号"));
        ComboBoxListForMainUi chosen(&window);
        chosen.resize(240, 36);
        chosen.addItem(QStringLiteral("请输入会议号"));
        // A combo box showing the default text must look exactly like one with the same text as
        // its chosen item. Comparing two live pictures avoids any dependence on fonts.
        QCOMPARE(paintOver(&empty), paintOver(&chosen));

        // Without a default text only the frame and the arrow are painted.
        ComboBoxListForMainUi blank(&window);
        blank.resize(240, 36);
        const QImage img = paintOver(&blank);
        for (int x = 8; x < 240 - 30; ++x)
            for (int y = 4; y < 32; ++y)
                QCOMPARE(QColor(img.pixel(x, y)), QColor("#FFFFFF"));
    }

    void listLooksTheSameInBothPalettes_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("dark") << false;
        QTest::newRow("light") << true;
    }
    void listLooksTheSameInBothPalettes()
    {
        QFETCH(bool, light);
        QGlobalFunc::m_bIsNewSkin = light;
        Host host(kNumbers);
        host.combo->setCurrentIndex(0);
        // Brings the list up to date with the combo box without opening it, so it can be rendered
        // right away.
        host.list()->resetItemList();
        const QImage img = paintOver(host.list());
        // Row y 3 is inside the 6-pixel margin above the first item, where nothing but the list
        // background is painted.
        QCOMPARE(QColor(img.pixel(120, 3)), QColor("#FFFFFF"));
        // The selection mark of the main window sits on the chosen row.
        bool marked = false;
        // Searches the right end of the first row, which spans y 6 to 37. Any pixel that is not
        // white counts as the mark.
        for (int x = 240 - 28; x < 240 - 8 && !marked; ++x)
            for (int y = 12; y < 32 && !marked; ++y)
                marked = QColor(img.pixel(x, y)) != QColor("#FFFFFF");
        QVERIFY(marked);
    }

    void showMarksTheCurrentItem()
    {
        Host host(kNumbers);
        // The combo box is hidden while its index changes, so the list has to pick up the current
        // item when it is shown again.
        host.combo->hide();
        host.combo->setCurrentIndex(2);
        host.list()->resetItemList();
        host.combo->show();
        // The list already has its full size, 4 * 32 + 12 = 140 high, but still sits at the
        // origin, because no press has placed it yet.
        QCOMPARE(host.list()->geometry(), QRect(0, 0, 240, 32 * 4 + 12));
        // State 2 belongs to the current row and 0 to an ordinary one. That it equals the row
        // number here is a coincidence.
        QCOMPARE(host.list()->itemState(2), 2);
        QCOMPARE(host.list()->itemState(0), 0);
        host.combo->hide();
        QVERIFY(!host.list()->isVisible());
    }

    void destroyingTheComboBoxDestroysItsList()
    {
        auto* combo = new ComboBoxListForMainUi;
        combo->addItems(kNumbers);
        // The list is a window of its own, so its lifetime is easy to get wrong. A QPointer turns
        // null when its object is destroyed.
        QPointer<MeetingRoomComboxList> list = combo->popupList();
        QTest::mouseClick(combo, Qt::LeftButton);
        delete combo;
        // No events have run since the delete, so the list has to be destroyed together with the
        // combo box and not by a later deferred deletion.
        QVERIFY(list.isNull());
        // Runs any deferred deletion still waiting, so that one aimed at an object already gone
        // would show up within this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void comboBoxLineEditShowsTheListButIgnoresChoices()
    {
        QWidget window;
        window.move(100, 100);
        ComboBoxLineEdit combo(&window);
        combo.setGeometry(10, 10, 200, 30);
        combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
        window.show();
        // Two rows give 2 * 32 + 12 = 76, and the width is that of the combo box, both before the
        // list is first opened.
        QCOMPARE(combo.popupList()->geometry(), QRect(0, 0, 200, 76));
        QTest::mouseClick(&combo, Qt::LeftButton);
        QVERIFY(combo.popupList()->isVisible());
        // This time the signal names the very combo box under test, and still the index stays at
        // 0. ComboBoxLineEdit leaves acting on a choice to others.
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxItemClick(nullptr, &combo, QStringLiteral("B"), 1);
        QCOMPARE(combo.currentIndex(), 0);
        combo.hide();
        QVERIFY(!combo.popupList()->isVisible());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc has to be included
// here at the end, after the declaration.
ZEL_KIT_TEST_MAIN(TstComboBoxListForMainUi)
#include "tst_comboboxlistformainui.moc"
