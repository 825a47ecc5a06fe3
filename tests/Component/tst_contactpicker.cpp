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
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A contact with its texts given as they are (name, key letter, key).
EnterpriseContact* contact(int id, const QString& name, const QString& pinyin)
{
    return new EnterpriseContact(3, id, name, name.left(1), pinyin.left(1), QString(), pinyin);
}

QList<EnterpriseContact*>& hubList()
{
    return QGlobalData::Instance().m_lstEnterpriseContact;
}

void setHub(const QList<EnterpriseContact*>& records)
{
    qDeleteAll(hubList());
    hubList() = records;
    QGlobalData::SortContactsByKey(hubList());
}

QStringList shownTexts(const ContactList& picker)
{
    QStringList out;
    const ContactListModel* m = picker.model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r).data().toString();
    return out;
}

QPushButton* letterButton(ContactList& picker, const QString& letter)
{
    for (QPushButton* b : picker.indexBar()->findChildren<QPushButton*>())
        if (b->text() == letter)
            return b;
    return nullptr;
}

int rowOf(const ContactList& picker, const QString& text)
{
    return shownTexts(picker).indexOf(text);
}

} // namespace

Q_DECLARE_METATYPE(QList<EnterpriseContact*>*)

class TstContactPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QList<EnterpriseContact*>*>(); }
    void init() { setHub({}); }
    void cleanupTestCase() { setHub({}); }

    void groupsUnderLettersWithPositions()
    {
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
        const int top = ys.first();
        for (int& y : ys)
            y -= top;
        QCOMPARE(ys, (QList<int>{0, 21, 68, 89, 136, 157}));
    }

    void keysOutsideAToZAreListedUnderHash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pinyin");
        QTest::newRow("digit key") << "1号会议室" << "^";
        QTest::newRow("accented") << "Émile" << "ÉMILE";
        QTest::newRow("punctuation") << "_ops" << "_OPS";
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
        QCOMPARE(shownTexts(picker), (QStringList{"A", "ANNA", "#", name}));
        QVERIFY(picker.indexLetters().contains("#"));
        picker.searchField()->setText(name);
        QVERIFY(shownTexts(picker).contains(name));
        QVERIFY(picker.noResultLabel()->isHidden());
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("middle of a key") << "nn" << QStringList{"ANNA"};
        QTest::newRow("lower-case key") << "an" << QStringList{"ANNA", "Two  Blanks", "张三"};
        QTest::newRow("initials do not match") << "zs" << QStringList{};
        QTest::newRow("key prefix") << "zhangs" << QStringList{"张三"};
        QTest::newRow("name character") << "张" << QStringList{"张三"};
        QTest::newRow("latin by key") << "smi" << QStringList{"John Smith"};
        QTest::newRow("key without blanks") << "johns" << QStringList{"John Smith"};
        QTest::newRow("name with its blank") << "John S" << QStringList{"John Smith"};
        QTest::newRow("blank kept in the text") << "john s" << QStringList{};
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
        QCOMPARE(changed.count(), 1);
        QStringList names;
        for (const QString& t : shownTexts(picker))
            if (t.size() > 1)
                names << t;
        QCOMPARE(names, found);
        QCOMPARE(picker.noResultLabel()->isVisible() || !picker.noResultLabel()->isHidden(), found.isEmpty());
        QVERIFY(picker.indexBar()->isHidden());
        picker.searchField()->clear();
        QCOMPARE(picker.model()->rowCount(), 4 + 4);
        QVERIFY(!picker.indexBar()->isHidden());
        QVERIFY(picker.noResultLabel()->isHidden());
    }

    void selectionMakesChipsAndSurvivesSearch()
    {
        QList<EnterpriseContact*> records;
        for (int i = 0; i < 7; ++i)
            records << contact(10 + i, QStringLiteral("A%1").arg(i), QStringLiteral("A%1").arg(i));
        setHub(records);
        ContactList picker;
        picker.setContactList();
        for (int i = 0; i < 6; ++i)
            picker.toggleRow(rowOf(picker, QStringLiteral("A%1").arg(i)));
        QCOMPARE(picker.selectedNumLabel()->text(), QStringLiteral("已选择（6人）"));
        QCOMPARE(picker.getSelectedContactList()->size(), 6);
        QCOMPARE(picker.chipsFrame()->height(), 160);
        QCOMPARE(picker.chipOf(15)->pos(), QPoint(0, 80));
        QCOMPARE(picker.chipOf(14)->pos(), QPoint(300, 0));

        picker.toggleRow(rowOf(picker, "A5"));
        QCOMPARE(picker.selectedNumLabel()->text(), QStringLiteral("已选择（5人）"));
        QVERIFY(!picker.chipOf(15));
        QCOMPARE(picker.chipsFrame()->height(), 80);

        picker.searchField()->setText("A1");
        const QModelIndex row = picker.model()->index(rowOf(picker, "A1"));
        QCOMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // A header toggles nothing.
        picker.toggleRow(0);
        QCOMPARE(picker.getSelectedContactList()->size(), 5);
    }

    void copiesOutliveTheHubRecords()
    {
        setHub({contact(1, "ANNA", "ANNA"), contact(2, "BO", "BO")});
        ContactList picker;
        picker.setContactList();
        picker.toggleRow(rowOf(picker, "BO"));
        picker.searchField()->setText("A");
        // The hub drops and replaces its records without telling the picker.
        setHub({contact(3, "CAROL", "CAROL")});
        QCOMPARE(picker.model()->index(rowOf(picker, "ANNA")).data().toString(), QStringLiteral("ANNA"));
        picker.searchField()->clear();
        QCOMPARE(shownTexts(picker), (QStringList{"A", "ANNA", "B", "BO"}));
        QCOMPARE(picker.getSelectedContactList()->first()->fullname, QStringLiteral("BO"));
        picker.setContactList();
        QCOMPARE(shownTexts(picker), (QStringList{"C", "CAROL"}));
        QCOMPARE(picker.getSelectedContactList()->size(), 1);
    }

    void preselectionReplacesTheSelection()
    {
        setHub({contact(1, "ANNA", "ANNA"), contact(2, "BO", "BO")});
        ContactList picker;
        picker.setContactList();
        picker.toggleRow(rowOf(picker, "ANNA"));
        QList<EnterpriseContact*> wanted{contact(2, "BO", "BO"), contact(2, "BO", "BO")};
        picker.setSelectedContactList(&wanted);
        qDeleteAll(wanted);
        QCOMPARE(picker.getSelectedContactList()->size(), 1);
        QCOMPARE(picker.model()->index(rowOf(picker, "BO")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(picker.model()->index(rowOf(picker, "ANNA")).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!picker.chipOf(1));
        QVERIFY(picker.chipOf(2));
    }

    void letterClickScrollsToItsGroup()
    {
        QList<EnterpriseContact*> records;
        for (int i = 0; i < 40; ++i) {
            records << contact(100 + i, QStringLiteral("A%1").arg(i), QStringLiteral("A%1").arg(i));
            records << contact(200 + i, QStringLiteral("B%1").arg(i), QStringLiteral("B%1").arg(i));
        }
        setHub(records);
        ContactList picker;
        picker.resize(700, 439);
        picker.show();
        picker.setContactList();
        picker.searchField()->setText("A1");
        QPushButton* b = letterButton(picker, "B");
        QVERIFY(b);
        b->click();
        QVERIFY(picker.searchField()->text().isEmpty());
        const QRect header = picker.listView()->visualRect(picker.model()->index(picker.model()->headerRow("B")));
        QCOMPARE(header.top(), 0);
    }

    void emptyHubLeavesThePickerEmpty()
    {
        ContactList picker;
        picker.setContactList();
        QCOMPARE(picker.model()->rowCount(), 0);
        QVERIFY(picker.indexLetters().isEmpty());
    }

    void hubSortKeepsEqualKeysInOrder()
    {
        QList<EnterpriseContact*> list{contact(1, "c", "C"), contact(2, "a1", "A"), contact(3, "b", "B"),
                                       contact(4, "a2", "A"), contact(5, "z", "^")};
        QGlobalData::SortContactsByKey(list);
        QStringList names;
        for (const EnterpriseContact* c : list)
            names << c->fullname;
        QCOMPARE(names, (QStringList{"a1", "a2", "b", "c", "z"}));
        qDeleteAll(list);
    }

    void windowForwardsOkAndCancel()
    {
        setHub({contact(1, "ANNA", "ANNA")});
        MainUIContactListFrm window;
        window.addContactsList();
        window.show();
        QSignalSpy finished(&window, &MainUIContactListFrm::contactSelectFinished);
        QSignalSpy cancelled(&window, &MainUIContactListFrm::contactSelectCancel);
        window.findChild<QPushButton*>("pushButtonOK")->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().value<QList<EnterpriseContact*>*>(),
                 window.contactList()->getSelectedContactList());
        QVERIFY(window.isVisible());
        window.findChild<QPushButton*>("pushButtonCancel")->click();
        QCOMPARE(cancelled.count(), 1);
        emit window.macTitle()->myClickMacButton(0, nullptr);
        QCOMPARE(cancelled.count(), 2);
        emit window.macTitle()->myClickMacButton(1, nullptr);
        QCOMPARE(cancelled.count(), 2);
    }
};

ZEL_KIT_TEST_MAIN(TstContactPicker)
#include "tst_contactpicker.moc"
