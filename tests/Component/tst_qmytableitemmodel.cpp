// The flat table model and its cell delegate.
#include "KitTestSupport.h"

#include "Component/QMyTableItemDelegate.h"
#include "Component/QMyTableItemModel.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

namespace {

// Checks the table model through records built here, with texts first and then the checked and
// selected flags, and read back from the model by rowAt(). Order after switching, sorting and
// deleting is compared one text column at a time with column(). The tests that walk through many
// states attach a model tester before the first change, so an inconsistent signal or index fails
// them at that step. The delegate tests paint one cell into an image and sample pixels, or open an
// editor and compare its text and geometry.
tagMyItemData row(const QStringList& texts, bool bChecked = false, bool bSelected = false)
{
    tagMyItemData d;
    for (const QString& t : texts)
        d.vecText.append(t);
    d.bChecked = bChecked;
    d.bSelected = bSelected;
    return d;
}

// Role 0 carries a pointer to the record, not its text. For an index outside the table the variant
// is invalid and value() gives null, so callers that dereference the result need columns set and
// the row present.
const tagMyItemData* rowAt(const QMyTableItemModel& model, int r, int c = 0)
{
    return model.data(model.index(r, c), 0).value<ST_MyItemData*>();
}

QStringList column(const QMyTableItemModel& model, int c)
{
    // value(c) gives an empty string when a row has fewer texts than c + 1, so short rows do not
    // stop the walk.
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << rowAt(model, r)->vecText.value(c);
    return out;
}

} // namespace

class TstQMyTableItemModel : public QObject {
    Q_OBJECT

private slots:
    void passesTheModelTesterThroughItsStates()
    {
        QMyTableItemModel model;
        // Declared after the model, so it is destroyed before it. It checks the model whenever a
        // change signal arrives and reports through the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Empty, without and with columns.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.index(0, 0).isValid());
        model.SetColumnNum(3);
        QCOMPARE(model.columnCount(), 3);
        // Columns alone are not enough for a valid index; a row has to exist as well.
        QVERIFY(!model.index(0, 0).isValid());
        QVERIFY(!model.data(model.index(0, 0)).isValid());
        QVERIFY(!model.flags(model.index(0, 0)));

        // Rows added.
        model.AddItem(row({"1", "alice", "x"}));
        model.AddItem(row({"2", "Bob", "y"}, true));
        model.AddItem(row({"3", "carol", "z"}));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);   // flat
        QVERIFY(!model.index(3, 0).isValid());
        QVERIFY(!model.index(0, 3).isValid());
        QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());

        // Data changed in every way the model offers.
        model.UdpateTableRow(1, row({"2", "bobby", "y"}));
        model.SwitchRow(0, 2);
        model.SwapTable();
        // The middle row still reads 2, bobby, y: the switch touched rows 0 and 2, and the sort
        // leaves it in the middle and numbers it 2 again. ModifyItem therefore replaces it instead
        // of adding a fourth row, which is why one row is left after the two removals below.
        model.ModifyItem(row({"2", "bobby", "y"}), row({"9", "dave", "w"}));
        model.SetCurIndex(model.index(1, 1));
        model.UpdateTable();

        // Rows removed.
        QVERIFY(model.removeRows(0, 1));
        model.DelItem(row({"9", "dave", "w"}));
        QCOMPARE(model.rowCount(), 1);
        model.CleanTable();
        QCOMPARE(model.rowCount(), 0);

        // Columns dropped while rows exist.
        model.AddItem(row({"1", "a"}));
        // The row stays stored, but with no columns there is no cell an index could point at.
        model.SetColumnNum(0);
        QVERIFY(!model.index(0, 0).isValid());
    }

    void emptyModelTakesEveryOperation()
    {
        QMyTableItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SwitchRow(0, 1);
        model.SwapTable();
        model.UdpateTableRow(0, row({"1"}));
        model.DelItem(row({"1"}));
        // An equal record that the model does not own, passed by address.
        tagMyItemData foreign = row({"1"});
        model.DelItem(&foreign);
        model.DelItem(static_cast<tagMyItemData*>(nullptr));
        model.ModifyItem(row({"1"}), row({"2"}));   // adds the new row
        // The calls before ModifyItem had no row to act on, so the single row is the one it added
        // when it found no match.
        QCOMPARE(model.rowCount(), 1);
        model.CleanTable();
        QVERIFY(!model.HasCheckStation());
        QVERIFY(!model.removeRows(0, 1));
        // Removing zero rows is a valid request and succeeds, unlike the one row asked for above.
        QVERIFY(model.removeRows(0, 0));
        model.SetCurIndex(QModelIndex());
        QVERIFY(!model.curIndex().isValid());
        // A negative column count is taken as 0.
        model.SetColumnNum(-4);
        QCOMPARE(model.columnCount(), 0);
    }

    void removeRowsOutsideTheTableRemovesNothing_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("left");
        QTest::newRow("middle") << 1 << 1 << true << 2;
        QTest::newRow("all") << 0 << 3 << true << 0;
        // Row 2 exists but 2 + 2 = 4 passes the end at 3. The request is refused whole; the part
        // that would fit is not removed.
        QTest::newRow("past end") << 2 << 2 << false << 3;
        QTest::newRow("negative row") << -1 << 1 << false << 3;
        QTest::newRow("negative count") << 0 << -1 << false << 3;
        // 1 + INT_MAX does not fit an int, so a range check that adds the two values would
        // overflow and could let this through.
        QTest::newRow("huge count") << 1 << INT_MAX << false << 3;
    }
    void removeRowsOutsideTheTableRemovesNothing()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(int, left);
        QMyTableItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetColumnNum(1);
        for (const char* t : {"1", "2", "3"})
            model.AddItem(row({t}));
        QCOMPARE(model.removeRows(first, count), ok);
        QCOMPARE(model.rowCount(), left);
    }

    void dataHandsOutTheRowOnlyForRoleZero_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("edit") << int(Qt::EditRole) << false;
        QTest::newRow("tooltip") << int(Qt::ToolTipRole) << false;
        QTest::newRow("check") << int(Qt::CheckStateRole) << false;
        QTest::newRow("user") << int(Qt::UserRole) << false;
    }
    void dataHandsOutTheRowOnlyForRoleZero()
    {
        QFETCH(int, role);
        QFETCH(bool, valid);
        QMyTableItemModel model;
        model.SetColumnNum(2);
        model.AddItem(row({"1", "alice"}, true, true));
        // Column 1 is asked for, yet the variant holds the whole record; the column does not
        // select a text.
        const QVariant v = model.data(model.index(0, 1), role);
        QCOMPARE(v.isValid(), valid);
        if (valid) {
            QCOMPARE(QMetaType::typeName(v.userType()), "ST_MyItemData*");
            const tagMyItemData* p = v.value<ST_MyItemData*>();
            QVERIFY(p);
            QCOMPARE(*p, row({"1", "alice"}, true, true));
        }
        // Role 0 is the one that data() answers, and even there writing is refused and the stored
        // text stays.
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("new"), 0));
        QCOMPARE(rowAt(model, 0)->vecText.at(1), QStringLiteral("alice"));
    }

    void flagsAreSelectableButNotEditable()
    {
        QMyTableItemModel model;
        model.SetColumnNum(2);
        model.AddItem(row({"1", "a"}));
        const Qt::ItemFlags f = model.flags(model.index(0, 0));
        QVERIFY(f & Qt::ItemIsSelectable);
        QVERIFY(f & Qt::ItemIsEnabled);
        QVERIFY(!(f & Qt::ItemIsEditable));
        QVERIFY(!(f & Qt::ItemIsUserCheckable));
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    }

    void switchRowKeepsTheOrdinals()
    {
        QMyTableItemModel model;
        model.SetColumnNum(3);
        model.AddItem(row({"1", "alice", "x"}, true, false));
        model.AddItem(row({"2", "bob", "y"}, false, true));
        // The first text belongs to the position, while the other texts and both flags travel: 1
        // alice x and 2 bob y become 1 bob y and 2 alice x.
        model.SwitchRow(0, 1);
        QCOMPARE(*rowAt(model, 0), row({"1", "bob", "y"}, false, true));
        QCOMPARE(*rowAt(model, 1), row({"2", "alice", "x"}, true, false));
        model.SwitchRow(1, 5);   // outside: unchanged
        QCOMPARE(column(model, 1), QStringList({"bob", "alice"}));
    }

    void swapTableSortsDescendingAndRenumbers()
    {
        QMyTableItemModel model;
        model.SetColumnNum(2);
        model.AddItem(row({"1", "a"}));
        model.AddItem(row({"2", "b"}));
        model.AddItem(row({"3", "c"}));
        // The order turns to c, b, a, and the first column is then written anew as 1, 2, 3 rather
        // than moving with its row.
        model.SwapTable();
        QCOMPARE(column(model, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(column(model, 1), QStringList({"c", "b", "a"}));
    }

    void comparatorsIgnoreCaseAndMissingColumns()
    {
        QVERIFY(caseInsensitiveLessThan(row({"apple"}), row({"Banana"})));
        // Equal keys must give false in both comparators, since std::sort requires that no element
        // orders before its equal.
        QVERIFY(!caseInsensitiveLessThan(row({"APPLE"}), row({"apple"})));
        QVERIFY(!caseInsensitiveGreateThan(row({"APPLE"}), row({"apple"})));   // strict
        QVERIFY(caseInsensitiveGreateThan(row({"b"}), row({"A"})));
        // The second text decides here: a comes before B when case is ignored, although z in the
        // first text would say the opposite and a plain code comparison puts B first.
        QVERIFY(LessThanColumn1(row({"z", "a"}), row({"a", "B"})));
        QVERIFY(LessThanColumn2(row({"z"}), row({"a", "b", "c"})));   // missing = empty
        QVERIFY(!LessThanColumn2(row({"a", "b", "c"}), row({"z"})));
    }

    void swapTableWithEqualKeysStaysSound()
    {
        // Many equal keys: the descending sort needs a strict ordering.
        QMyTableItemModel model;
        model.SetColumnNum(1);
        for (int i = 0; i < 100; ++i)
            model.AddItem(row({QStringLiteral("same")}));
        model.AddItem(row({QStringLiteral("zzz")}));
        model.SwapTable();
        QCOMPARE(model.rowCount(), 101);
        // Renumbering replaces the sort keys, so the first column runs from 1 to 101 and neither
        // "same" nor "zzz" is left in it.
        QCOMPARE(rowAt(model, 0)->vecText.at(0), QStringLiteral("1"));
        QCOMPARE(rowAt(model, 100)->vecText.at(0), QStringLiteral("101"));
    }

    void delItemRemovesOnlyTheFirstEqualRow()
    {
        QMyTableItemModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.SetColumnNum(2);
        model.AddItem(row({"1", "dup"}));
        model.AddItem(row({"2", "other"}));
        model.AddItem(row({"1", "dup"}, false, true));   // differs by its flag
        model.AddItem(row({"1", "dup"}));
        // Forgets resets from the setup, so the count of 1 below belongs to DelItem alone.
        reset.clear();
        model.DelItem(row({"1", "dup"}));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        // Of the four rows, the first equal one is gone. The row that differs by its selected flag
        // did not match, and the second full match at the end was left in place.
        QCOMPARE(*rowAt(model, 0), row({"2", "other"}));
        QCOMPARE(*rowAt(model, 1), row({"1", "dup"}, false, true));
        QCOMPARE(*rowAt(model, 2), row({"1", "dup"}));

        // By address: exactly that row.
        auto* p = const_cast<tagMyItemData*>(rowAt(model, 1));
        model.DelItem(p);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(column(model, 1), QStringList({"other", "dup"}));
    }

    void addItemTellsViews()
    {
        QMyTableItemModel model;
        model.SetColumnNum(1);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.AddItem(row({"1"}));
        model.AddItem(row({"2"}));
        QCOMPARE(inserted.count(), 2);
        // Argument 1 of rowsInserted is the first new row, so the second append reports 1.
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);

        // A row handed out stays readable while more rows arrive.
        const tagMyItemData* pFirst = rowAt(model, 0);
        // Enough rows to make a growing container move its storage; if the records moved with it,
        // pFirst would dangle.
        for (int i = 0; i < 200; ++i)
            model.AddItem(row({QString::number(i + 3)}));
        QCOMPARE(pFirst->vecText.at(0), QStringLiteral("1"));
        // QVariant has no built-in text form for a custom pointer, so this needs a registered
        // conversion from the record pointer.
        QCOMPARE(model.data(model.index(0, 0), 0).toString(), QStringLiteral("1"));
    }

    void hasCheckStation()
    {
        QMyTableItemModel model;
        model.SetColumnNum(1);
        model.AddItem(row({"1"}));
        QVERIFY(!model.HasCheckStation());
        model.AddItem(row({"2"}, true));
        QVERIFY(model.HasCheckStation());
    }

    void delegatePaintsSelectedRowsInverted_data()
    {
        QTest::addColumn<bool>("rowSelected");
        QTest::addColumn<bool>("viewSelected");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<QColor>("background");
        QTest::newRow("plain") << false << false << false << QColor(Qt::black);
        QTest::newRow("row selected") << true << false << false << QColor(Qt::white);
        QTest::newRow("view selected") << false << true << false << QColor(Qt::white);
        // The mouse over the cell outweighs both kinds of selection and brings back the black
        // background.
        QTest::newRow("selected under mouse") << true << true << true << QColor(Qt::black);
    }
    void delegatePaintsSelectedRowsInverted()
    {
        QFETCH(bool, rowSelected);
        QFETCH(bool, viewSelected);
        QFETCH(bool, hover);
        QFETCH(QColor, background);
        QMyTableItemModel model;
        model.SetColumnNum(2);
        model.AddItem(row({"1", "W"}, false, rowSelected));
        QMyTableItemDelegate delegate;

        QImage img(120, 40, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QStyleOptionViewItem opt;
        // The cell covers x 10 to 109 and y 5 to 34, which leaves a red margin in the image to
        // reveal painting outside it.
        opt.rect = QRect(10, 5, 100, 30);
        if (viewSelected)
            opt.state |= QStyle::State_Selected;
        if (hover)
            opt.state |= QStyle::State_MouseOver;
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter p(&img);
            delegate.paint(&p, opt, model.index(0, 1));
        }
        const QColor ink = background == Qt::black ? QColor(Qt::white) : QColor(Qt::black);
        QCOMPARE(img.pixelColor(0, 0), QColor(Qt::red));      // outside the cell
        QCOMPARE(img.pixelColor(60, 8), background);           // inside, no text
        QCOMPARE(img.pixelColor(10, 5), ink);                  // outline corner
        QCOMPARE(img.pixelColor(109, 34), ink);
        // The text is drawn in the ink colour somewhere left of the middle.
        bool bInk = false;
        // One pixel of pure ink is enough, because glyph edges may be blended and the exact shape
        // depends on the font.
        for (int x = 15; x < 40 && !bInk; ++x)
            for (int y = 10; y < 30 && !bInk; ++y)
                bInk = img.pixelColor(x, y) == ink;
        QVERIFY(bInk);
    }

    void delegateIgnoresInvalidAndForeignIndexes()
    {
        QMyTableItemDelegate delegate;
        QImage img(20, 20, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QStandardItemModel other(1, 1);
        QStyleOptionViewItem opt;
        opt.rect = img.rect();
        {
            QPainter p(&img);
            delegate.paint(&p, opt, QModelIndex());
            QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
            delegate.paint(&p, opt, other.index(0, 0));   // no record: black cell only
        }
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::black));
        QWidget parent;
        // An index without a record still gets a line edit, not a null editor.
        QWidget* pEditor = delegate.createEditor(&parent, opt, other.index(0, 0));
        QVERIFY(qobject_cast<QLineEdit*>(pEditor));
        delegate.destroyEditor(pEditor, other.index(0, 0));
    }

    void editorWidensForLongText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cellWidth");
        QTest::newRow("fits") << QStringLiteral("ab") << 200;
        QTest::newRow("too long") << QStringLiteral("a rather long cell text here") << 40;
        QTest::newRow("empty") << QString() << 40;
    }
    void editorWidensForLongText()
    {
        QFETCH(QString, text);
        QFETCH(int, cellWidth);
        QMyTableItemModel model;
        model.SetColumnNum(2);
        model.AddItem(row({"1", text}));
        QMyTableItemDelegate delegate;
        QWidget parent;
        QStyleOptionViewItem opt;
        opt.rect = QRect(3, 4, cellWidth, 24);
        auto* pEdit = qobject_cast<QLineEdit*>(delegate.createEditor(&parent, opt, model.index(0, 1)));
        QVERIFY(pEdit);
        QCOMPARE(pEdit->parentWidget(), &parent);
        QCOMPARE(pEdit->text(), text);
        QCOMPARE(pEdit->pos(), QPoint(3, 4));
        QFont f;
        // The expected width is measured at this pixel size, so it has to agree with the font the
        // delegate measures with.
        f.setPixelSize(15);
        const int iTextWidth = QFontMetrics(f).horizontalAdvance(text);
        // The 30 is added only when the text is wider than the cell: a text measuring 180 in a
        // cell of 40 gives 210, while an empty text measures 0 and keeps 40. A text exactly as
        // wide as the cell does not widen it.
        const int expected = cellWidth < iTextWidth ? iTextWidth + 30 : cellWidth;
        QCOMPARE(pEdit->width(), expected);
        // Makes sure that the long row really took the widening branch, which the formula above
        // would not reveal.
        if (text.size() > 10)
            QVERIFY(pEdit->width() > cellWidth);

        // Closing the editor does not write into the table.
        pEdit->setText(QStringLiteral("changed"));
        // Becomes null when the editor is destroyed. The deletion may be deferred, so the last
        // check keeps the event loop running until then.
        QPointer<QWidget> guard(pEdit);
        delegate.destroyEditor(pEdit, model.index(0, 1));
        QCOMPARE(rowAt(model, 0)->vecText.at(1), text);
        QTRY_VERIFY(guard.isNull());
    }
};

ZEL_KIT_TEST_MAIN(TstQMyTableItemModel)
#include "tst_qmytableitemmodel.moc"
