// The meeting-room combo box and its painted list, driven with the mouse:
// opening, sizes, marks, hovering, choosing, filtering and the looks.
#include "KitTestSupport.h"
#include "WindowChecks.h"

#include "Common/GenerateResources.h"
#include "Component/MeetingRoomCombox.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "Component/WindowKind.h"

#include <QFontMetrics>
#include <QPointer>
#include <QSignalSpy>
#include <QTextDocument>
#include <QWindow>

namespace {

// The text a widget's tooltip shows: what looks like markup renders as rich text.
QString shownToolTip(const QWidget* w)
{
    // Passing the tooltip through a document undoes any escaping. A tooltip set as escaped HTML
    // comes back as the words the user reads, so tests compare with the plain item text.
    QTextDocument doc;
    if (Qt::mightBeRichText(w->toolTip()))
        doc.setHtml(w->toolTip());
    else
        doc.setPlainText(w->toolTip());
    return doc.toPlainText();
}

// Renders the widget without showing it. DrawChildren is passed without DrawWindowBackground, so
// the widget's window ground is left out and a pixel nobody painted keeps the given background.
// Two widgets that look alike therefore give equal images.
QImage paintOver(QWidget* w, const QColor& background = Qt::magenta)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(background);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// What the pointer produces when it moves over a window with mouse tracking.
void movePointer(QWidget* w, const QPoint& pos)
{
    // The event goes straight to the widget, so the real pointer stays where it is. No button is
    // held, which is why a widget needs mouse tracking to get such moves at all.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Rows are 32 high and start below a margin of 6. Row 1 has its centre at 6 + 32 + 16 = 54. The
// same numbers give the list's height: 32 for each row and 12 for both margins.
QPoint rowCentre(int row, int width = 200)
{
    return QPoint(width / 2, 6 + 32 * row + 16);
}

// A window holding one combo box at a known place.
struct Host {
    // The window owns the combo box as its child, so the raw pointer below stays valid as long as
    // the host lives.
    QWidget window;
    MeetingRoomCombox* combo = nullptr;
    explicit Host(const QStringList& items, int comboWidth = 200)
    {
        window.resize(400, 300);
        window.move(120, 90);
        combo = new MeetingRoomCombox(&window);
        combo->setGeometry(30, 40, comboWidth, 32);
        for (const QString& item : items)
            combo->addItem(item);
        // Showing does not wait for exposure. Tests that depend on the real window on screen call
        // qWaitForWindowExposed themselves.
        window.show();
    }
    MeetingRoomComboxList* list() const { return combo->popupList(); }
};

} // namespace

class TstMeetingRoomCombox : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void initTestCase() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanupTestCase() { m_data.reset(); }
    // The skin flag is static and outlives a test. It is put back before each test and each data
    // row, or the light row of looksFollowThePalette would colour whatever runs after it.
    void init() { QGlobalFunc::m_bIsNewSkin = false; }

    void listIsAFramelessWindowOfItsOwn()
    {
        Host host({QStringLiteral("A")});
        MeetingRoomComboxList* list = host.list();
        QVERIFY(list->isWindow());
        // With no parent, neither hiding nor deleting the combo box reaches the list through Qt's
        // parent and child rules. The combo box has to do both itself, which
        // hubPopupHideAndOwnHideCloseTheList and destroyingTheComboBoxDestroysItsList check.
        QVERIFY(!list->parent());
        QVERIFY(list->windowFlags() & Qt::FramelessWindowHint);
        // Shown and hidden by the X server at once, never by the window
        // manager, which may lag behind a busy user.
        QVERIFY(list->windowFlags() & Qt::X11BypassWindowManagerHint);
        QVERIFY(!list->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(WindowKind::kindOf(list), WindowKind::Kind::DropDown);
        // Hovering happens with no button down, and Qt delivers such moves only to widgets that
        // track the mouse.
        QVERIFY(list->hasMouseTracking());
        QCOMPARE(list->focusPolicy(), Qt::StrongFocus);
        QVERIFY(list->isHidden());
    }

    void pressOpensTheListSizedForEveryItem_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("height");
        // An empty box stays closed on a press, so the height in this row is never compared.
        QTest::newRow("none") << 0 << false << 0;
        QTest::newRow("one") << 1 << true << 44;
        QTest::newRow("five") << 5 << true << 172;
        // The list is not capped: forty rows make it 32 * 40 + 12 = 1292 high.
        QTest::newRow("forty") << 40 << true << 32 * 40 + 12;
    }
    void pressOpensTheListSizedForEveryItem()
    {
        QFETCH(int, items);
        QFETCH(bool, opens);
        QFETCH(int, height);
        QStringList texts;
        for (int i = 0; i < items; ++i)
            texts << QStringLiteral("设备 %1").arg(i);
        Host host(texts);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window, TestWaits::kHangMs));
        QTest::mouseClick(host.combo, Qt::LeftButton);
        // Checked right after the click with no waiting, so the list must open within the press
        // itself.
        QCOMPARE(host.list()->isVisible(), opens);
        if (!opens)
            return;
        QCOMPARE(host.list()->Count(), items);
        QCOMPARE(host.list()->geometry().size(), QSize(200, height));
        // Its rounded corners leave nothing of the window's black ground.
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::backgroundShown(host.list()));
        for (int i = 0; i < items; ++i)
            QCOMPARE(host.list()->itemText(i), texts.at(i));
    }

    // Part of the window its box lies in (a dialog over the room): one that
    // belongs to another window is flagged as asking for attention and
    // listed in the task bar.
    void listBelongsToTheBoxsWindow()
    {
        Host host({QStringLiteral("A"), QStringLiteral("B")});
        QVERIFY(QTest::qWaitForWindowExposed(&host.window, TestWaits::kHangMs));
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(host.list()->isVisible());
        // A widget has a window handle only once its native window exists. Stopping here on null
        // keeps the next line from calling through it.
        QVERIFY(host.list()->windowHandle());
        QCOMPARE(host.list()->windowHandle()->transientParent(), host.window.windowHandle());
    }

    void listOpensCentredOnePixelBelow_data()
    {
        QTest::addColumn<int>("widthAtShow");
        QTest::addColumn<int>("widthAtPress");
        // Both widths are the combo box's: first while the window is shown, then just before the
        // press. The odd pair pins the rounding: (201 - 150) / 2 is 25, not 25.5.
        QTest::newRow("same width") << 200 << 200;
        QTest::newRow("combo grew") << 200 << 260;
        QTest::newRow("combo shrank odd") << 201 << 150;
    }
    void listOpensCentredOnePixelBelow()
    {
        QFETCH(int, widthAtShow);
        QFETCH(int, widthAtPress);
        Host host({QStringLiteral("A"), QStringLiteral("B")}, widthAtShow);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window, TestWaits::kHangMs));
        QCOMPARE(host.list()->width(), widthAtShow);
        // Resized only after the list has taken the first width, so that the list still has the
        // old one when the press comes.
        host.combo->resize(widthAtPress, 32);
        const QPoint global = host.window.mapToGlobal(host.combo->pos());
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(host.list()->isVisible());
        // The offset is worked out from the list's width before the press. Growing from 200 to 260
        // gives x + 30, and shrinking from 201 to 150 gives x - 25.
        const int x = global.x() - (widthAtShow - widthAtPress) / 2;
        QCOMPARE(host.list()->geometry().topLeft(), QPoint(x, global.y() + 32 + 1));
        QCOMPARE(host.list()->width(), widthAtPress);   // the rebuild takes the combo's width
    }

    void currentItemIsMarkedOnlyWhenIndexAndTextMatch()
    {
        Host host({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        host.combo->setCurrentIndex(1);
        QTest::mouseClick(host.combo, Qt::LeftButton);
        // A row's state adds up two marks: 1 for the row under the pointer and 2 for the current
        // one. A plain row is 0, and the current row under the pointer is 3.
        QCOMPARE(host.list()->itemState(0), 0);
        QCOMPARE(host.list()->itemState(1), 2);
        QCOMPARE(host.list()->itemState(2), 0);

        // The combo box's index is still 1 while the text now belongs to row 2. No row agrees with
        // both, so none is marked until the text is B again.
        host.list()->SetCurSelect(QStringLiteral("C"));   // text of another row
        for (int i = 0; i < 3; ++i)
            QCOMPARE(host.list()->itemState(i), 0);
        host.list()->SetCurSelect(QStringLiteral("B"));
        QCOMPARE(host.list()->itemState(1), 2);
    }

    // A device's name comes from the system: its tooltip shows it as it is.
    void markupInARowNameStaysText()
    {
        Host host({QStringLiteral("<b>麦克风</b>"), QStringLiteral("B")});
        // Row 1 is made current so that row 0, once hovered, reads 1 and not 3.
        host.combo->setCurrentIndex(1);
        QTest::mouseClick(host.combo, Qt::LeftButton);
        MeetingRoomComboxList* list = host.list();
        QVERIFY(QTest::qWaitForWindowExposed(list, TestWaits::kHangMs));
        list->repaint();
        movePointer(list, rowCentre(0));
        QTRY_COMPARE(list->itemState(0), 1);
        // Had the name been set raw, the tooltip would count as rich text and the tags would
        // vanish from the text shown. The tags can only come through if they were escaped.
        QCOMPARE(shownToolTip(list), QStringLiteral("<b>麦克风</b>"));
    }

    void hoverMovesBetweenRowsAndKeepsTheSelection()
    {
        Host host({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        host.combo->setCurrentIndex(0);
        QTest::mouseClick(host.combo, Qt::LeftButton);
        MeetingRoomComboxList* list = host.list();
        QVERIFY(QTest::qWaitForWindowExposed(list, TestWaits::kHangMs));
        list->repaint();   // rows learn their rectangles while painted

        movePointer(list, rowCentre(1));
        QTRY_COMPARE(list->itemState(1), 1);
        QCOMPARE(list->itemState(0), 2);
        QCOMPARE(shownToolTip(list), QStringLiteral("B"));

        // Back on the current row, both marks add up to 3, and the row just left drops to 0.
        // Leaving it again must take away the hover mark alone, so it returns to 2.
        movePointer(list, rowCentre(0));
        QTRY_COMPARE(list->itemState(0), 3);
        QCOMPARE(list->itemState(1), 0);
        QCOMPARE(shownToolTip(list), QStringLiteral("A"));

        movePointer(list, rowCentre(2));
        QTRY_COMPARE(list->itemState(2), 1);
        QCOMPARE(list->itemState(0), 2);
    }

    void clickingARowChoosesItAndClosesTheList()
    {
        Host host({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // Stands in for the widget that setParentWidget names. It is kept apart from the host
        // window so that the signal's first argument cannot be mistaken for the box's real parent.
        QWidget anchor;
        host.combo->setParentWidget(&anchor);
        QTest::mouseClick(host.combo, Qt::LeftButton);
        MeetingRoomComboxList* list = host.list();
        QVERIFY(QTest::qWaitForWindowExposed(list, TestWaits::kHangMs));
        list->repaint();
        QSignalSpy clicks(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomComboxItemClick);
        QTest::mouseClick(list, Qt::LeftButton, {}, rowCentre(2));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().at(0).value<QWidget*>(), &anchor);
        // QCOMPARE wants the same type on both sides, hence the cast to the type the signal
        // carries.
        QCOMPARE(clicks.first().at(1).value<QWidget*>(), static_cast<QWidget*>(host.combo));
        QCOMPARE(clicks.first().at(2).toString(), QStringLiteral("C"));
        QCOMPARE(clicks.first().at(3).toInt(), 2);
        QCOMPARE(host.combo->currentIndex(), 2);
        QCOMPARE(host.combo->currentText(), QStringLiteral("C"));
        QVERIFY(!list->isVisible());
    }

    void clickingTheMarginClosesWithoutChoosing_data()
    {
        QTest::addColumn<int>("y");
        QTest::newRow("above the rows") << 3;
        // Three rows end at 6 + 96 = 102 and the list is 108 high, so y = 105 lies in the bottom
        // margin, as y = 3 lies in the top one.
        QTest::newRow("below the rows") << 6 + 32 * 3 + 3;
    }
    void clickingTheMarginClosesWithoutChoosing()
    {
        QFETCH(int, y);
        Host host({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // A current row other than the first shows that closing this way neither resets the choice
        // nor moves it.
        host.combo->setCurrentIndex(1);
        QTest::mouseClick(host.combo, Qt::LeftButton);
        MeetingRoomComboxList* list = host.list();
        QVERIFY(QTest::qWaitForWindowExposed(list, TestWaits::kHangMs));
        list->repaint();
        QSignalSpy clicks(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomComboxItemClick);
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(100, y));
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!list->isVisible());
        QCOMPARE(host.combo->currentIndex(), 1);
    }

    void aChoiceOfAnotherComboBoxChangesNothing()
    {
        Host host({QStringLiteral("A"), QStringLiteral("B")});
        // The hub is one object shared by every combo box, so a choice made in one list reaches
        // them all. The second argument says whose it is. The two signals below differ in that
        // argument alone.
        MeetingRoomCombox other;
        other.addItem(QStringLiteral("B"));
        host.combo->setCurrentIndex(0);
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxItemClick(nullptr, &other, QStringLiteral("B"), 1);
        QCOMPARE(host.combo->currentIndex(), 0);
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxItemClick(nullptr, host.combo, QStringLiteral("B"), 1);
        QCOMPARE(host.combo->currentIndex(), 1);
    }

    void aStaleRowNumberDoesNotEmptyTheChoice()
    {
        Host host({QStringLiteral("A"), QStringLiteral("B")});
        host.combo->setCurrentIndex(1);
        // Two items have no row 7. The text decides instead: A is found at index 0. Starting from
        // index 1 makes the change visible.
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxItemClick(nullptr, host.combo, QStringLiteral("A"), 7);
        QCOMPARE(host.combo->currentIndex(), 0);
        QCOMPARE(host.combo->currentText(), QStringLiteral("A"));
    }

    void hubPopupHideAndOwnHideCloseTheList()
    {
        Host host({QStringLiteral("A")});
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(host.list()->isVisible());
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxPopupHide();
        QVERIFY(!host.list()->isVisible());

        // The list must open again after being closed through the hub, or the second way of
        // closing would have nothing to close.
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QVERIFY(host.list()->isVisible());
        host.combo->hide();
        QVERIFY(!host.list()->isVisible());
    }

    void changingItemsRebuildsTheOpenList()
    {
        Host host({QStringLiteral("A"), QStringLiteral("B")});
        QTest::mouseClick(host.combo, Qt::LeftButton);
        QCOMPARE(host.list()->height(), 76);
        // Created after the host has added its two items, so only the changes made below are
        // counted.
        QSignalSpy reset(host.combo, &MeetingRoomCombox::sigResetItemList);
        host.combo->addItem(QStringLiteral("C"), 7);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(host.list()->Count(), 3);
        QCOMPARE(host.list()->height(), 108);
        QCOMPARE(host.list()->itemText(2), QStringLiteral("C"));
        QCOMPARE(host.combo->itemData(2).toInt(), 7);
        // Items added without data answer with an invalid QVariant, which keeps them apart from an
        // item whose data is 0.
        QVERIFY(!host.combo->itemData(0).isValid());

        host.combo->clear();
        QCOMPARE(reset.count(), 2);
        QCOMPARE(host.list()->Count(), 0);
        // The rows are gone at once, but the window may close a little later, so this check waits.
        QTRY_VERIFY(!host.list()->isVisible());   // an empty rebuild closes the list
    }

    void prefixFilterKeepsMatchingItemsInOrderUnmarked_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("apricot"),
                              QStringLiteral("AP"), QStringLiteral("麦克风 😀")};
        // The match is on the beginning of the text and ignores case. Apple, apricot and AP stay,
        // in the order they were added.
        QTest::newRow("capitals") << QStringLiteral("AP") << QStringList{all[0], all[2], all[3]};
        QTest::newRow("empty keeps all") << QString() << all;
        QTest::newRow("longer than every item") << QStringLiteral("apricots and more") << QStringList();
        QTest::newRow("chinese and emoji") << QStringLiteral("麦克风 😀") << QStringList{all[4]};
        // This emoji is two UTF-16 units, and left(1) keeps the first of them. Half a character,
        // as may come while text is being entered, still matches the item it begins.
        QTest::newRow("half an emoji") << QStringLiteral("麦克风 ") + QStringLiteral("😀").left(1)
                                       << QStringList{all[4]};
        // Blanks are not trimmed away: trimmed, this filter would be empty and would keep all five
        // items. The only blank in the items stands inside a text, not at its beginning.
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringList();
        QTest::newRow("thousands of characters") << QString(5000, QLatin1Char('a')) << QStringList();
        QTest::newRow("control characters") << QStringLiteral("\n\t\r") << QStringList();
    }
    void prefixFilterKeepsMatchingItemsInOrderUnmarked()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, kept);
        Host host({QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("apricot"),
                   QStringLiteral("AP"), QStringLiteral("麦克风 😀")});
        // Apple is current, yet its row must read 0 in the filtered list: filtered rows carry no
        // mark, even where index and text would agree.
        host.combo->setCurrentIndex(0);
        MeetingRoomComboxList* list = host.list();
        list->DisplayMatchText(filter);
        QCOMPARE(list->Count(), kept.size());
        for (int i = 0; i < kept.size(); ++i) {
            QCOMPARE(list->itemText(i), kept.at(i));
            QCOMPARE(list->itemState(i), 0);
        }
        // With nothing kept, only the two margins remain, a height of 12.
        QCOMPARE(list->height(), 32 * kept.size() + 12);
        QCOMPARE(list->width(), 200);

        // The filter lives while the list is open; closing forgets it.
        list->show();
        QCOMPARE(list->Count(), kept.size());
        // Hiding clears the filter, so the next showing must build all five rows again.
        list->hide();
        QVERIFY(list->matchText().isEmpty());
        list->show();
        QCOMPARE(list->Count(), 5);
        list->hide();
    }

    void longTextsAreElidedAtTheRight()
    {
        const QString longText = QStringLiteral("外接麦克风 (USB Audio Device With A Very Long Name) 第二声道");
        const QFontMetrics fm(GenerateResources::GeFont(14));
        // Of the 200 pixels of width, 38 are not for the text, which leaves 162. The list and the
        // box must both elide to this same width for the pictures below to agree.
        const QString elided = fm.elidedText(longText, Qt::ElideRight, 200 - 38);
        // If the text fitted, both hosts would hold the same words and the comparison would prove
        // nothing.
        QVERIFY(elided != longText);

        // In the list.
        Host a({longText});
        Host b({elided});
        // Builds the rows without opening the list, so it can be painted while hidden.
        a.list()->resetItemList();
        b.list()->resetItemList();
        QCOMPARE(paintOver(a.list()), paintOver(b.list()));
        // In the combo box itself.
        QCOMPARE(paintOver(a.combo), paintOver(b.combo));
        // A different text must give a different picture. Otherwise the equalities above would
        // also hold for a box that paints no text at all.
        Host c({longText.left(5)});
        QVERIFY(paintOver(a.combo) != paintOver(c.combo));
    }

    void defaultTextShowsWhileNothingIsChosen()
    {
        QWidget window;
        MeetingRoomCombox empty(&window);
        empty.resize(200, 32);
        empty.setDefaultText(QStringLiteral("请选择设备"));
        // This box holds the same words as a real item. Equal pictures mean the default text is
        // drawn just as a chosen one is.
        MeetingRoomCombox chosen(&window);
        chosen.resize(200, 32);
        chosen.addItem(QStringLiteral("请选择设备"));
        QCOMPARE(paintOver(&empty), paintOver(&chosen));
        empty.setDefaultText(QString());
        QVERIFY(paintOver(&empty) != paintOver(&chosen));
    }

    void looksFollowThePalette_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("dark") << false;
        QTest::newRow("light") << true;
    }
    void looksFollowThePalette()
    {
        QFETCH(bool, light);
        // Set before the combo box is made, because its list picks its colours as it is built.
        QGlobalFunc::m_bIsNewSkin = light;
        MeetingRoomCombox combo;
        combo.resize(200, 32);
        const QImage img = paintOver(&combo);
        // One pixel from the centre of the 200 by 32 box and one from its left border at half
        // height, away from the corners.
        const QRgb middle = img.pixel(100, 16);
        const QRgb edge = img.pixel(1, 16);
        if (light) {
            // Border line, no fill of its own.
            QCOMPARE(QColor(middle), QColor(Qt::magenta));
            const QImage overWhite = paintOver(&combo, Qt::white);
            QCOMPARE(QColor(overWhite.pixel(100, 16)), QColor(Qt::white));
            const QRgb line = overWhite.pixel(1, 16);
            // Over white the line must be a light grey: darker than the ground, at least 0xE0,
            // with red and green equal.
            QVERIFY(qRed(line) < 250 && qRed(line) >= 0xE0 && qRed(line) == qGreen(line));
        } else {
            // Filled, no border line.
            QCOMPARE(QColor(middle), QColor("#282F37"));
            QCOMPARE(QColor(edge), QColor("#282F37"));
        }
        // The list chose its colours from the same palette.
        MeetingRoomComboxList* list = combo.popupList();
        list->resize(200, 44);
        const QImage listImg = paintOver(list);
        QCOMPARE(QColor(listImg.pixel(100, 22)), QColor(light ? "#FFFFFF" : "#2A2E36"));
    }

    void destroyingTheComboBoxDestroysItsList()
    {
        auto* combo = new MeetingRoomCombox;
        combo->addItem(QStringLiteral("A"));
        // QPointer turns null when the list is destroyed. It is checked straight after the delete
        // with no event loop in between, so a list left to deleteLater would fail here.
        QPointer<MeetingRoomComboxList> list = combo->popupList();
        QTest::mouseClick(combo, Qt::LeftButton);
        delete combo;
        QVERIFY(list.isNull());
    }
};

ZEL_KIT_TEST_MAIN(TstMeetingRoomCombox)
#include "tst_meetingroomcombox.moc"
