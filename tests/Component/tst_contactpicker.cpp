// The address-book picker and its window: grouping under index letters
// (every key outside A-Z under "#"), positions, search, selection and chips,
// the picker's own copies outliving the hub's records, and the window
// forwarding OK and Cancel.
#include "KitTestSupport.h"

#include "Common/mycontact.h"
#include "Component/ContactList.h"
#include "Component/MainUIContactListFrm.h"
#include "Component/NameCircleWidget.h"
#include "Component/WidgetMacTitle.h"
#include "QGlobalData.h"

#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>

namespace {

// A contact with its texts given as they are (name, key letter, key).
EnterpriseContact* contact(int id, const QString& name, const QString& pinyin)
{
    // The key letter is the first character of the key, so an empty key gives an empty letter. The
    // record is allocated here and belongs to whoever receives it: setHub takes over what it is
    // given, other callers delete it themselves.
    return new EnterpriseContact(3, id, name, name.left(1), pinyin.left(1), QString(), pinyin);
}

// Hands out the global list itself, not a copy, so that an assignment in setHub changes what the
// picker loads next.
QList<EnterpriseContact*>& hubList()
{
    return QGlobalData::Instance().m_lstEnterpriseContact;
}

// Takes ownership of the records. Those of the previous call are deleted here, so a test must not
// use a record pointer it passed earlier once it calls this again.
void setHub(const QList<EnterpriseContact*>& records)
{
    // qDeleteAll frees the records but leaves their pointers in the list; the assignment that
    // follows must overwrite them before anything reads the list.
    qDeleteAll(hubList());
    hubList() = records;
    // Tests may pass records in whatever order suits them; the picker is given them in key order.
    QGlobalData::SortContactsByKey(hubList());
}

// Reads the display text of each model row from top to bottom, letter headers and contacts mixed.
// A position in the result is therefore also the row number, which rowOf relies on.
QStringList shownTexts(const ContactList& picker)
{
    QStringList out;
    const ContactListModel* m = picker.model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r).data().toString();
    return out;
}

// Searches the bar's child buttons by their text and returns null when no button carries the
// letter, so callers check the result before clicking.
QPushButton* letterButton(ContactList& picker, const QString& letter)
{
    for (QPushButton* b : picker.indexBar()->findChildren<QPushButton*>())
        if (b->text() == letter)
            return b;
    return nullptr;
}

// Gives the first row with exactly this text, or -1 if none shows it. Headers count too, so a
// contact named like a letter would be found at its header.
int rowOf(const ContactList& picker, const QString& text)
{
    return shownTexts(picker).indexOf(text);
}

// Clicks and grabs need a window that is laid out and on screen, so this waits for the exposure
// before the test goes on.
void showPicker(ContactList& picker)
{
    picker.resize(700, 439);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker, TestWaits::kHangMs));
}

// The item of a list row, scrolled into view.
QRect itemRect(ContactList& picker, int row)
{
    // The rectangle is in viewport coordinates and depends on the scroll position, so the
    // scrolling must come first. A rectangle kept from an earlier call is out of date once another
    // call has scrolled the list.
    const QModelIndex index = picker.model()->index(row);
    picker.listView()->scrollTo(index);
    return picker.listView()->visualRect(index);
}

// A row is 300 wide at x 20 of its item; its check box 16 x 16 at (7, 13).
QPoint boxCentre(const QRect& item)
{
    // The 8s are half the box's 16 pixels, so the point lies 35 right of and 21 below the item's
    // corner: an item at (0, 21) is clicked at (35, 42).
    return item.topLeft() + QPoint(20 + 7 + 8, 13 + 8);
}

// Toggles the contact: a first click selects it and a second one takes it out again. The row
// number must be taken from the list as it is now, since searching renumbers the rows.
void clickBox(ContactList& picker, int row)
{
    QTest::mouseClick(picker.listView()->viewport(), Qt::LeftButton, {}, boxCentre(itemRect(picker, row)));
}

// Renders the viewport anew and reads one pixel, so the point must be in viewport coordinates, as
// itemRect returns them.
QColor shownAt(ContactList& picker, const QPoint& at)
{
    return picker.listView()->viewport()->grab().toImage().pixelColor(at);
}

// What the user sees of the list at a rectangle, against how the given
// picture looks over the given background.
bool showsPicture(ContactList& picker, const QRect& rect, const QPixmap& picture, const QColor& background)
{
    // Both images end up in this one format, because QImage compares unequal when the formats
    // differ. The fill comes before the picture so that its transparent parts blend with the row's
    // colour.
    QImage expected(rect.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(background);
    {
        // The inner block ends the painter before the image is compared.
        QPainter p(&expected);
        p.drawPixmap(QRect(QPoint(0, 0), rect.size()), picture);
    }
    // Only the given rectangle is rendered, and the comparison is exact: one differing pixel makes
    // the result false.
    const QImage shown = picker.listView()->viewport()->grab(rect).toImage().convertToFormat(expected.format());
    return shown == expected;
}

} // namespace

// Lets a QVariant hold this pointer type, so that a signal spy can record it and value() can read
// it back.
Q_DECLARE_METATYPE(QList<EnterpriseContact*>*)

class TstContactPicker : public QObject {
    Q_OBJECT

private slots:
    // Registered before the first test, so the type is known by the time a spy records a signal
    // that carries the list pointer.
    void initTestCase() { qRegisterMetaType<QList<EnterpriseContact*>*>(); }
    // Runs before each test and each data row, so they all start with an empty hub and the records
    // of the one before are freed.
    void init() { setHub({}); }
    // Frees the records of the last test, after which no further init() runs.
    void cleanupTestCase() { setHub({}); }

    void groupsUnderLettersWithPositions()
    {
        // Passed in reverse on purpose: the expected order below comes from the sort in setHub.
        // The key "^" comes after "Z" in character order, which puts its group last.
        setHub({contact(3, "007", "^"), contact(2, "BO", "BO"), contact(1, "ANNA", "ANNA")});
        ContactList picker;
        picker.resize(700, 439);
        picker.show();
        picker.setContactList();
        QCOMPARE(shownTexts(picker), (QStringList{"A", "ANNA", "B", "BO", "#", "007"}));
        QCOMPARE(picker.indexLetters(), (QStringList{"A", "B", "#"}));
        QCOMPARE(picker.indexBar()->height(), 36);
        QListView* view = picker.listView();
        QList<int> ys;
        for (int r = 0; r < 6; ++r)
            ys << view->visualRect(picker.model()->index(r)).top();
        // Subtracting the first row's top leaves offsets within the list, independent of where the
        // view places its first item.
        const int top = ys.first();
        for (int& y : ys)
            y -= top;
        // The steps show a header taking 21 pixels and a contact 47, so a group of one contact
        // takes 68: B starts at 68, BO at 89, the last group at 136.
        QCOMPARE(ys, (QList<int>{0, 21, 68, 89, 136, 157}));
    }

    // Each key starts with something other than a plain capital A to Z, or with nothing at all.
    void keysOutsideAToZAreListedUnderHash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pinyin");
        QTest::newRow("digit key") << "1号会议室" << "^";
        QTest::newRow("accented") << "Émile" << "ÉMILE";
        QTest::newRow("punctuation") << "_ops" << "_OPS";
        // Grouping goes by the key as it stands: a small letter is not raised to its capital, so
        // this contact gets no X group.
        QTest::newRow("lower case") << "x" << "x";
        QTest::newRow("empty key") << "空" << "";
    }
    void keysOutsideAToZAreListedUnderHash()
    {
        QFETCH(QString, name);
        QFETCH(QString, pinyin);
        setHub({contact(1, "ANNA", "ANNA"), contact(2, name, pinyin)});
        ContactList picker;
        picker.setContactList();
        // The "#" group must come last in each row. With the empty key this matters most, since a
        // plain text comparison would put that key ahead of "ANNA".
        QCOMPARE(shownTexts(picker), (QStringList{"A", "ANNA", "#", name}));
        QVERIFY(picker.indexLetters().contains("#"));
        // A contact under "#" must also be found by its name, whatever its key looks like.
        picker.searchField()->setText(name);
        QVERIFY(shownTexts(picker).contains(name));
        QVERIFY(picker.noResultLabel()->isHidden());
    }

    // Together the rows show two ways to match: the typed text in any case against the key without
    // its blanks, or the text exactly as typed against the name.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("middle of a key") << "nn" << QStringList{"ANNA"};
        // Matches inside ANNA, BLANKS and ZHANGSAN; the results keep the key order A, T, Z.
        QTest::newRow("lower-case key") << "an" << QStringList{"ANNA", "Two  Blanks", "张三"};
        QTest::newRow("initials do not match") << "zs" << QStringList{};
        QTest::newRow("key prefix") << "zhangs" << QStringList{"张三"};
        QTest::newRow("name character") << "张" << QStringList{"张三"};
        QTest::newRow("latin by key") << "smi" << QStringList{"John Smith"};
        QTest::newRow("key without blanks") << "johns" << QStringList{"John Smith"};
        QTest::newRow("name with its blank") << "John S" << QStringList{"John Smith"};
        // Fails both ways: the blank is not removed from the typed text, so it cannot match the
        // key without blanks, and the name has a capital J.
        QTest::newRow("blank kept in the text") << "john s" << QStringList{};
        // Finds nothing, although two of the names contain a blank.
        QTest::newRow("one blank") << " " << QStringList{};
        QTest::newRow("two blanks") << "  " << QStringList{"Two  Blanks"};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        setHub({contact(1, "ANNA", "ANNA"), contact(2, "张三", "ZHANGSAN"), contact(3, "John Smith", "JOHN SMITH"),
                contact(4, "Two  Blanks", "TWO BLANKS")});
        ContactList picker;
        picker.setContactList();
        QSignalSpy changed(&picker, &ContactList::textChanged);
        picker.searchField()->setText(text);
        // One change of the field must give one signal, not one for each step of rebuilding the
        // list.
        QCOMPARE(changed.count(), 1);
        QStringList names;
        // Headers are single characters and the four names have at least two, so the length alone
        // separates contacts from headers.
        for (const QString& t : shownTexts(picker))
            if (t.size() > 1)
                names << t;
        QCOMPARE(names, found);
        // The picker is never shown here, so isVisible() stays false and the result rests on
        // isHidden(), which tells whether the label itself was hidden.
        QCOMPARE(picker.noResultLabel()->isVisible() || !picker.noResultLabel()->isHidden(), found.isEmpty());
        // The letter bar goes away for any search text, whether or not something was found.
        QVERIFY(picker.indexBar()->isHidden());
        picker.searchField()->clear();
        // Four contacts plus one header for each of their letters A, J, T and Z.
        QCOMPARE(picker.model()->rowCount(), 4 + 4);
        QVERIFY(!picker.indexBar()->isHidden());
        QVERIFY(picker.noResultLabel()->isHidden());
    }

    void selectionMakesChipsAndSurvivesSearch()
    {
        QList<EnterpriseContact*> records;
        // Ids run from 10 to 16 and the names from A0 to A6, so the contact named A5 has the id 15
        // that chipOf is asked for below.
        for (int i = 0; i < 7; ++i)
            records << contact(10 + i, QStringLiteral("A%1").arg(i), QStringLiteral("A%1").arg(i));
        setHub(records);
        ContactList picker;
        showPicker(picker);
        picker.setContactList();
        for (int i = 0; i < 6; ++i)
            clickBox(picker, rowOf(picker, QStringLiteral("A%1").arg(i)));
        QCOMPARE(picker.selectedNumLabel()->text(), QStringLiteral("已选择（6人）"));
        QCOMPARE(picker.getSelectedContactList()->size(), 6);
        // Six chips need two rows of 80. Five fit in a row: the fifth, id 14, stands at x 300 in
        // the first row, and the sixth, id 15, starts the second row.
        QCOMPARE(picker.chipsFrame()->height(), 160);
        QCOMPARE(picker.chipOf(15)->pos(), QPoint(0, 80));
        QCOMPARE(picker.chipOf(14)->pos(), QPoint(300, 0));

        // A second click on the same box deselects: the chip goes, and with five left the frame
        // shrinks to one row.
        clickBox(picker, rowOf(picker, "A5"));
        QCOMPARE(picker.selectedNumLabel()->text(), QStringLiteral("已选择（5人）"));
        QVERIFY(!picker.chipOf(15));
        QCOMPARE(picker.chipsFrame()->height(), 80);

        // The search rebuilds the shown rows. The check mark must come from the selection, which
        // is kept apart from them.
        picker.searchField()->setText("A1");
        const QModelIndex row = picker.model()->index(rowOf(picker, "A1"));
        QCOMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // A header toggles nothing.
        QTest::mouseClick(picker.listView()->viewport(), Qt::LeftButton, {}, itemRect(picker, 0).center());
        QCOMPARE(picker.getSelectedContactList()->size(), 5);
    }

    void copiesOutliveTheHubRecords()
    {
        setHub({contact(1, "ANNA", "ANNA"), contact(2, "BO", "BO")});
        ContactList picker;
        showPicker(picker);
        picker.setContactList();
        clickBox(picker, rowOf(picker, "BO"));
        // A search is active while the hub changes, so both the filtered rows and the full list
        // behind them are put to the test.
        picker.searchField()->setText("A");
        // The hub drops and replaces its records without telling the picker.
        setHub({contact(3, "CAROL", "CAROL")});
        // The hub's ANNA record has been deleted by now, so this text can only come from the
        // picker's copy.
        QCOMPARE(picker.model()->index(rowOf(picker, "ANNA")).data().toString(), QStringLiteral("ANNA"));
        // Ending the search restores the list from the copies too: CAROL, already in the hub, does
        // not appear yet.
        picker.searchField()->clear();
        QCOMPARE(shownTexts(picker), (QStringList{"A", "ANNA", "B", "BO"}));
        QCOMPARE(picker.getSelectedContactList()->first()->fullname, QStringLiteral("BO"));
        // Only this call reads the hub again. The selection is not tied to the loaded list: BO
        // stays selected although the hub no longer has that contact.
        picker.setContactList();
        QCOMPARE(shownTexts(picker), (QStringList{"C", "CAROL"}));
        QCOMPARE(picker.getSelectedContactList()->size(), 1);
    }

    void preselectionReplacesTheSelection()
    {
        setHub({contact(1, "ANNA", "ANNA"), contact(2, "BO", "BO")});
        ContactList picker;
        showPicker(picker);
        picker.setContactList();
        clickBox(picker, rowOf(picker, "ANNA"));
        // The same id twice, in two separate records, must count as one selected contact.
        QList<EnterpriseContact*> wanted{contact(2, "BO", "BO"), contact(2, "BO", "BO")};
        picker.setSelectedContactList(&wanted);
        // Deleted straight after the call, so the checks below pass only if the picker keeps
        // copies of what it was given.
        qDeleteAll(wanted);
        QCOMPARE(picker.getSelectedContactList()->size(), 1);
        QCOMPARE(picker.model()->index(rowOf(picker, "BO")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // ANNA was chosen by hand before; the new selection replaces it instead of being added to
        // it.
        QCOMPARE(picker.model()->index(rowOf(picker, "ANNA")).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!picker.chipOf(1));
        QVERIFY(picker.chipOf(2));
    }

    // A row shows the check box at its left, the head image with the avatar
    // text and the name; only the check box toggles, and a checked or
    // hovered row is #f5f5f5.
    void rowsShowBoxHeadAndMarkedBackground()
    {
        setHub({contact(1, "ANNA", "ANNA"), contact(2, "BO", "BO")});
        ContactList picker;
        showPicker(picker);
        picker.setContactList();
        // The pointer rests on a letter header, which never marks.
        QTest::mouseMove(picker.listView()->viewport(), itemRect(picker, 0).center());
        const int anna = rowOf(picker, "ANNA");
        const QRect item = itemRect(picker, anna);
        // The row is only part of its item: it starts 20 pixels in and is 42 high.
        const QRect row(item.left() + 20, item.top(), 300, 42);
        // A spot near the right end of the row, clear of box, head image and name, so it shows the
        // bare background.
        const QPoint plain = row.topLeft() + QPoint(290, 2);
        const QColor white(Qt::white);
        const QColor marked(0xF5, 0xF5, 0xF5);
        QCOMPARE(shownAt(picker, plain), white);
        QVERIFY(showsPicture(picker, QRect(row.topLeft() + QPoint(7, 13), QSize(16, 16)),
                             QIcon(QStringLiteral(":/Image/login/weixuan_2x.svg")).pixmap(16, 16), white));
        // The model says which head image belongs to this contact, so the test does not depend on
        // which one was picked.
        const int colour = picker.model()->index(anna).data(ContactListModel::ColorRole).toInt();
        const QPixmap head = QPixmap(NameCircleWidget::headImage(colour)).scaled(32, 32);
        // The head image starts at (35, 5) of the row. The sample is its pixel (3, 16), at the
        // left edge halfway down, where the avatar text in the middle does not cover it.
        QCOMPARE(shownAt(picker, row.topLeft() + QPoint(35 + 3, 5 + 16)),
                 head.toImage().pixelColor(3, 16));

        // The name is no check box.
        QTest::mouseClick(picker.listView()->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(100, 21));
        QVERIFY(picker.getSelectedContactList()->isEmpty());
        clickBox(picker, anna);
        QCOMPARE(picker.getSelectedContactList()->size(), 1);
        // Checking changes two things at once, the row's background and the box's picture, and the
        // picture is compared over the new background.
        QCOMPARE(shownAt(picker, plain), marked);
        QVERIFY(showsPicture(picker, QRect(row.topLeft() + QPoint(7, 13), QSize(16, 16)),
                             QIcon(QStringLiteral(":/Image/video/duoxuanbeifen_3x.png")).pixmap(16, 16), marked));

        // Hovering marks the other row while the pointer is over it.
        const QRect bo = itemRect(picker, rowOf(picker, "BO"));
        const QPoint boPlain = bo.topLeft() + QPoint(20 + 290, 2);
        QCOMPARE(shownAt(picker, boPlain), white);
        QTest::mouseMove(picker.listView()->viewport(), bo.topLeft() + QPoint(150, 20));
        // The change follows from mouse events and a repaint, so the colour is polled instead of
        // read once.
        QTRY_COMPARE(shownAt(picker, boPlain), marked);
        // Moving to ANNA's row takes the hover away from BO, which was never checked and so turns
        // white again.
        QTest::mouseMove(picker.listView()->viewport(), row.topLeft() + QPoint(150, 20));
        QTRY_COMPARE(shownAt(picker, boPlain), white);
    }

    // Reloaded while hidden, the letter bar still ends at the list's right
    // edge once the picker is shown.
    void letterBarFollowsTheShownList()
    {
        setHub({contact(1, "ANNA", "ANNA"), contact(2, "BO", "BO")});
        ContactList picker;
        // Loading comes before showing on purpose: the widgets do not have their final sizes yet,
        // so the bar has to be placed again later.
        picker.setContactList();
        showPicker(picker);
        const QWidget* list = picker.indexBar()->parentWidget();
        // QRect::right() is left plus width minus 1, so a bar flush with the edge ends at the
        // list's width minus 1.
        QTRY_COMPARE(picker.indexBar()->geometry().right(), list->width() - 1);
        const int wide = list->width();
        picker.resize(600, 439);
        // Waits until the list itself has become narrower. Without this the next check could pass
        // on the old sizes, before the resize has taken effect.
        QTRY_VERIFY(list->width() < wide);
        QTRY_COMPARE(picker.indexBar()->geometry().right(), list->width() - 1);
    }

    void letterClickScrollsToItsGroup()
    {
        QList<EnterpriseContact*> records;
        // Forty contacts per letter put the B header at 21 + 40 x 47 = 1901, far below the visible
        // part, and leave enough rows after it for the header to reach the top.
        for (int i = 0; i < 40; ++i) {
            records << contact(100 + i, QStringLiteral("A%1").arg(i), QStringLiteral("A%1").arg(i));
            records << contact(200 + i, QStringLiteral("B%1").arg(i), QStringLiteral("B%1").arg(i));
        }
        setHub(records);
        ContactList picker;
        picker.resize(700, 439);
        picker.show();
        picker.setContactList();
        // The search hides the letter bar, but click() works on a hidden button. The letter must
        // end the search first, as the B group is not in the filtered list.
        picker.searchField()->setText("A1");
        QPushButton* b = letterButton(picker, "B");
        QVERIFY(b);
        b->click();
        QVERIFY(picker.searchField()->text().isEmpty());
        const QRect header = picker.listView()->visualRect(picker.model()->index(picker.model()->headerRow("B")));
        // A top of 0 puts the header at the upper edge of the viewport, not merely somewhere in
        // view.
        QCOMPARE(header.top(), 0);
    }

    void emptyHubLeavesThePickerEmpty()
    {
        // The hub is empty here because init() has cleared it.
        ContactList picker;
        picker.setContactList();
        QCOMPARE(picker.model()->rowCount(), 0);
        QVERIFY(picker.indexLetters().isEmpty());
    }

    void hubSortKeepsEqualKeysInOrder()
    {
        // a1 and a2 share the key A and must keep the order they are given in, so the sort has to
        // be stable; "^" sorts behind the letters.
        QList<EnterpriseContact*> list{contact(1, "c", "C"), contact(2, "a1", "A"), contact(3, "b", "B"),
                                       contact(4, "a2", "A"), contact(5, "z", "^")};
        QGlobalData::SortContactsByKey(list);
        QStringList names;
        for (const EnterpriseContact* c : list)
            names << c->fullname;
        QCOMPARE(names, (QStringList{"a1", "a2", "b", "c", "z"}));
        // This list never becomes the hub's, so the test frees its records itself.
        qDeleteAll(list);
    }

    // In the window the title shows whole and a chosen contact's chip shows
    // its head image under the avatar text.
    void windowShowsTitleAndChipCircle()
    {
        setHub({contact(1, "ANNA", "ANNA")});
        MainUIContactListFrm window;
        window.addContactsList();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaits::kHangMs));
        QLabel* title = window.titleLabel();
        QCOMPARE(title->text(), QStringLiteral("企业通讯录"));
        const QFontMetrics metrics(title->font());
        // The label must be at least as wide as its text in its own font, otherwise the title
        // would be cut off.
        QVERIFY(title->width() >= metrics.horizontalAdvance(title->text()));
        QVERIFY(title->height() >= metrics.height());

        ContactList& picker = *window.contactList();
        clickBox(picker, rowOf(picker, "ANNA"));
        // Chips are looked up by contact id, here ANNA's 1, not by position.
        NameCircleWidget* chip = picker.chipOf(1);
        QVERIFY(chip);
        QTRY_VERIFY(chip->isVisible());
        auto* circle = chip->findChild<QToolButton*>(QStringLiteral("toolButton"));
        const QImage shown = chip->grab().toImage();
        const QImage head = QPixmap(NameCircleWidget::headImage(chip->getColor())).scaled(32, 32).toImage();
        // The same sample point as in the list rows, now counted from the circle's place within
        // the chip.
        QCOMPARE(shown.pixelColor(circle->geometry().topLeft() + QPoint(3, 16)), head.pixelColor(3, 16));
    }

    void windowForwardsOkAndCancel()
    {
        setHub({contact(1, "ANNA", "ANNA")});
        MainUIContactListFrm window;
        window.addContactsList();
        window.show();
        QSignalSpy finished(&window, &MainUIContactListFrm::contactSelectFinished);
        QSignalSpy cancelled(&window, &MainUIContactListFrm::contactSelectCancel);
        // Nothing is selected at this point: OK reports an empty selection too.
        window.findChild<QPushButton*>("pushButtonOK")->click();
        QCOMPARE(finished.count(), 1);
        // The signal carries the address of the picker's own list and not a copy, so the list
        // remains the picker's.
        QCOMPARE(finished.first().first().value<QList<EnterpriseContact*>*>(),
                 window.contactList()->getSelectedContactList());
        // OK leaves the window open; hiding it is up to the receiver of the signal.
        QVERIFY(window.isVisible());
        window.findChild<QPushButton*>("pushButtonCancel")->click();
        QCOMPARE(cancelled.count(), 1);
        // Button 0 of the title bar counts as Cancel, while button 1 below must leave the count
        // unchanged.
        emit window.macTitle()->myClickMacButton(0, nullptr);
        QCOMPARE(cancelled.count(), 2);
        emit window.macTitle()->myClickMacButton(1, nullptr);
        QCOMPARE(cancelled.count(), 2);
    }
};

ZEL_KIT_TEST_MAIN(TstContactPicker)
#include "tst_contactpicker.moc"
