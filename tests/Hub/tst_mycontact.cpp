// Contact records: avatar text, pinyin key and index letter derived from a
// name, the fallback chain of the address book, and copies.
#include "KitTestSupport.h"

#include "Common/mycontact.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <utility>

namespace {

// Qt may call a message handler from whichever thread logs, so each access to s_log takes this
// mutex.
QMutex s_logMutex;
QStringList s_log;

// Keeps the text alone and drops type and context, so expected lists hold bare messages. Nothing
// is passed on to the previous handler, so a message logged during a capture shows up in s_log
// only.
void captureHandler(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    QMutexLocker lock(&s_logMutex);
    s_log << msg;
}

// Empties the log in the same locked step that reads it, so each call returns just the messages
// that arrived since the last one.
QStringList takeLog()
{
    QMutexLocker lock(&s_logMutex);
    return std::exchange(s_log, {});
}

class ScopedCapture {
public:
    // The member initialiser installs the handler first, then the body discards what an earlier
    // capture left in s_log.
    ScopedCapture() : m_previous(qInstallMessageHandler(captureHandler)) { takeLog(); }
    // A failing QCOMPARE or QVERIFY returns from the test function at once; restoring in the
    // destructor covers that exit too.
    ~ScopedCapture() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row. The
// name-based tests compare derived fields with literal values, so a change to the derivation rules
// shows up as changed rows here.
class TstMyContact : public QObject {
    Q_OBJECT

private slots:
    void zhRange_data();
    void zhRange();
    void fromName_data();
    void fromName();
    void blankNameLogsAndStaysEmpty();
    void fallbackChain_data();
    void fallbackChain();
    void addressBookForm_data();
    void addressBookForm();
    void storedForms();
    void copiesCarryStateButNotSpareFields();
    void keysSortLatinThenCaretThenOthers();
};

// The rows sit on both sides of each end of the range, which fixes 0x4E00 and 0x9FA5 as inclusive
// bounds.
void TstMyContact::zhRange_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("U+4DFF") << 0x4DFF << false;
    QTest::newRow("U+4E00") << 0x4E00 << true;
    QTest::newRow("U+9FA5") << 0x9FA5 << true;
    QTest::newRow("U+9FA6") << 0x9FA6 << false;
    QTest::newRow("A") << int('A') << false;
}

void TstMyContact::zhRange()
{
    QFETCH(int, unit);
    QFETCH(bool, chinese);
    QCOMPARE(is_zh_ch(QChar(ushort(unit))), chinese);
}

void TstMyContact::fromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fullname");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("alphabet");

    QTest::newRow("Chinese, trimmed") << "  张三 " << "张三" << "张三" << "ZHANGSAN" << "Z";
    // The avatar text is the last two characters, but the index letter comes from the start of the
    // key: 娜娜 goes with O, not N.
    QTest::newRow("Chinese, four characters") << "欧阳娜娜" << "欧阳娜娜" << "娜娜" << "OUYANGNANA" << "O";
    QTest::newRow("Chinese, one character") << "曾" << "曾" << "曾" << "CENG" << "C";
    // A Latin letter inside a Chinese name reaches neither the avatar text nor the key.
    QTest::newRow("Chinese mixed with Latin") << "张a" << "张a" << "张" << "ZHANG" << "Z";
    // A key can therefore hold a character other than A to Z even for a purely Chinese name.
    QTest::newRow("u-umlaut keeps its colon") << "吕布" << "吕布" << "吕布" << "LU:BU" << "L";
    // At this length the key becomes the single caret, while the full name stays whole and the
    // avatar text is still the last two characters.
    QTest::newRow("Chinese, 65 characters") << QString(65, QChar(0x4E09)) << QString(65, QChar(0x4E09))
                                             << QString(2, QChar(0x4E09)) << "^" << "^";
    // U+4E06 lies inside the range that zhRange checks, so being Chinese by that test does not
    // guarantee a spelled key.
    QTest::newRow("Chinese, spelling not A-Z") << QString(QChar(0x4E06)) << QString(QChar(0x4E06))
                                                << QString(QChar(0x4E06)) << "^" << "^";
    // Two words give one initial each in their own case, whereas the key is upper-cased and keeps
    // the space.
    QTest::newRow("Latin, two words") << "john smith" << "john smith" << "js" << "JOHN SMITH" << "J";
    // The second space is kept in name and key, and the avatar text drops to the first character
    // alone.
    QTest::newRow("Latin, two spaces") << "John  Smith" << "John  Smith" << "J" << "JOHN  SMITH" << "J";
    // A leading digit replaces the whole key by the caret, yet the avatar text still takes both
    // initials.
    QTest::newRow("starts with a digit") << "007 Agent" << "007 Agent" << "0A" << "^" << "^";
    // The caret does not stand in for every non-letter: an underscore or an accented letter at the
    // start stays in the key.
    QTest::newRow("underscore") << "_max" << "_max" << "_" << "_MAX" << "_";
    QTest::newRow("accented") << "Émile" << "Émile" << "É" << "ÉMILE" << "É";
}

void TstMyContact::fromName()
{
    QFETCH(QString, name);
    QFETCH(QString, fullname);
    QFETCH(QString, surname);
    QFETCH(QString, pinyin);
    QFETCH(QString, alphabet);

    const MyContact c(name);
    QCOMPARE(c.fullname, fullname);
    QCOMPARE(c.surname, surname);
    QCOMPARE(c.pinyin, pinyin);
    QCOMPARE(c.alphabet, alphabet);

    // The display-name form of the address book record derives the same.
    const EnterpriseContact e(name);
    QCOMPARE(e.fullname, fullname);
    QCOMPARE(e.surname, surname);
    QCOMPARE(e.pinyin, pinyin);
    QCOMPARE(e.alphabet, alphabet);
    QCOMPARE(e.customerId, 0);
}

void TstMyContact::blankNameLogsAndStaysEmpty()
{
    ScopedCapture capture;
    const MyContact c(QStringLiteral("   "));
    QVERIFY(c.fullname.isEmpty() && c.surname.isEmpty() && c.pinyin.isEmpty() && c.alphabet.isEmpty());
    // Comparing the whole list also fails on a second, unexpected message. Taking the log here
    // leaves it empty for the check that follows.
    QCOMPARE(takeLog(), QStringList{QStringLiteral("[APP]fullname.isEmpty")});

    // The address book's form never logs.
    const MyContact quiet(QStringLiteral("  "), 12345, QString());
    QCOMPARE(takeLog(), QStringList());
    QCOMPARE(quiet.fullname, QStringLiteral("12345"));
}

// The order is trimmed name, then fallback text, then the id in decimal. With a blank name, id
// 12345 and "Guest", the full name is "Guest"; without the fallback it is "12345".
void TstMyContact::fallbackChain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("fullname");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("pinyin");

    QTest::newRow("name wins") << " 张三 " << 1 << "Guest" << "张三" << "张三" << "ZHANGSAN";
    QTest::newRow("blank name, id") << "" << 12345 << "" << "12345" << "1" << "^";
    QTest::newRow("blank name, fallback") << " " << 12345 << "Guest" << "Guest" << "G" << "GUEST";
    // The text starts with a minus sign, not a digit, so the key is "-42" itself and not the
    // caret.
    QTest::newRow("negative id") << "" << -42 << "" << "-42" << "-" << "-42";
}

void TstMyContact::fallbackChain()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QString, fallback);
    QFETCH(QString, fullname);
    QFETCH(QString, surname);
    QFETCH(QString, pinyin);

    const MyContact c(name, id, fallback);
    QCOMPARE(c.fullname, fullname);
    QCOMPARE(c.surname, surname);
    QCOMPARE(c.pinyin, pinyin);
    // The index letter needs no column of its own because it is the first character of the key,
    // the caret included.
    QCOMPARE(c.alphabet, pinyin.left(1));
}

void TstMyContact::addressBookForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("fullname");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("surnameUpper");
    QTest::addColumn<QString>("surnameLetter");

    QTest::newRow("Chinese") << "张三" << "" << "张三" << "ZHANGSAN" << "张三" << "Z";
    // Two letters differ here: the index letter O comes from the full name, while surnameLetter Y
    // comes from the shortened text 阳娜.
    QTest::newRow("Chinese, three characters") << "欧阳娜" << "" << "欧阳娜" << "OUYANGNA" << "阳娜" << "Y";
    // This form yields "J" where the name-only constructor gives "js" for the same name, and a
    // Latin name gets no surnameLetter.
    QTest::newRow("Latin") << "john smith" << "" << "john smith" << "JOHN SMITH" << "J" << "";
    // The fallback feeds full name and key only; both surname fields follow the empty name and
    // stay empty.
    QTest::newRow("empty name, fallback") << "" << "Desk" << "Desk" << "DESK" << "" << "";
}

void TstMyContact::addressBookForm()
{
    QFETCH(QString, name);
    QFETCH(QString, fallback);
    QFETCH(QString, fullname);
    QFETCH(QString, pinyin);
    QFETCH(QString, surnameUpper);
    QFETCH(QString, surnameLetter);

    const EnterpriseContact c(7, 9001, name, fallback, QStringLiteral("ignored"));
    QCOMPARE(c.memberValue, 7);
    QCOMPARE(c.customerId, 9001);
    // The name field never takes the fallback: in the "Desk" row it is empty although fullname is
    // "Desk".
    QCOMPARE(c.name, name.trimmed());
    QCOMPARE(c.fullname, fullname);
    QCOMPARE(c.pinyin, pinyin);
    QCOMPARE(c.alphabet, pinyin.left(1));
    QCOMPARE(c.surnameUpper, surnameUpper);
    QCOMPARE(c.surnameLetter, surnameLetter);
    QCOMPARE(c.fallbackName, fallback);
}

void TstMyContact::storedForms()
{
    // The four values do not fit each other on purpose of the check: deriving from "a b" would
    // give the key "A B", so "key" proves that the arguments are stored as given.
    const MyContact m(QStringLiteral("a b"), QStringLiteral("x"), QStringLiteral("Q"), QStringLiteral("key"));
    QCOMPARE(m.fullname, QStringLiteral("a b"));
    QCOMPARE(m.surname, QStringLiteral("x"));
    QCOMPARE(m.alphabet, QStringLiteral("Q"));
    QCOMPARE(m.pinyin, QStringLiteral("key"));

    const EnterpriseContact e(1, 2, QStringLiteral("李四"), QStringLiteral("li"), QStringLiteral("L"),
                              QStringLiteral("fb"), QStringLiteral("LISI"));
    QCOMPARE(e.name, QStringLiteral("李四"));
    QCOMPARE(e.surname, QStringLiteral("li"));
    // The upper-case text is still computed from the given surname, "li" to "LI", while surname
    // keeps its case.
    QCOMPARE(e.surnameUpper, QStringLiteral("LI"));
    QCOMPARE(e.surnameLetter, QStringLiteral("L"));
    QCOMPARE(e.pinyin, QStringLiteral("LISI"));
    QCOMPARE(e.fallbackName, QStringLiteral("fb"));

    const EnterpriseContact d;
    QCOMPARE(d.role, 3);
    QVERIFY(d.fullname.isEmpty() && d.pinyin.isEmpty());
    // A null QString also counts as empty, so both checks are needed to tell "" from a null
    // string.
    QVERIFY(!d.spareText.isNull());
    QVERIFY(d.spareText.isEmpty());
}

void TstMyContact::copiesCarryStateButNotSpareFields()
{
    // The values set below differ from those of a fresh record, so a field that a copy leaves out,
    // or a spare one that it carries, is noticed.
    EnterpriseContact src(3, 77, QStringLiteral("张三"), QStringLiteral("fb"), QString());
    src.userId = QStringLiteral("u77");
    src.role = 1;
    src.cameraOn = true;
    src.stateFlag = true;
    src.stateFlag4 = true;
    src.spareValue = 5;
    src.spareText = QStringLiteral("changed");
    src.spareText2 = QStringLiteral("changed2");
    src.spareValue2 = 6;

    const EnterpriseContact byRef(src);
    const EnterpriseContact byPtr(&src);
    // Declared first and assigned afterwards so that operator= runs; an initialiser would call the
    // copy constructor again.
    EnterpriseContact assigned;
    assigned = src;
    // The cast gives all three pointers one type, which the braced list needs because assigned is
    // not const.
    for (const EnterpriseContact* c : {&byRef, &byPtr, static_cast<const EnterpriseContact*>(&assigned)}) {
        QCOMPARE(c->customerId, 77);
        QCOMPARE(c->memberValue, 3);
        QCOMPARE(c->fullname, QStringLiteral("张三"));
        QCOMPARE(c->pinyin, QStringLiteral("ZHANGSAN"));
        QCOMPARE(c->alphabet, QStringLiteral("Z"));
        QCOMPARE(c->surname, QStringLiteral("张三"));
        QCOMPARE(c->surnameLetter, QStringLiteral("Z"));
        QCOMPARE(c->fallbackName, QStringLiteral("fb"));
        QCOMPARE(c->userId, QStringLiteral("u77"));
        QCOMPARE(c->role, 1);
        // stateFlag2 was never set in the source, so it must stay false next to its set
        // neighbours.
        QVERIFY(c->cameraOn && c->stateFlag && c->stateFlag4 && !c->stateFlag2);
        QCOMPARE(c->spareValue, 0);
        QCOMPARE(c->spareText, QStringLiteral(""));
        QVERIFY(c->spareText2.isEmpty());
        QCOMPARE(c->spareValue2, 0);
    }

    // The typed null selects the pointer constructor, which must yield an empty record.
    const EnterpriseContact fromNull(static_cast<const EnterpriseContact*>(nullptr));
    QCOMPARE(fromNull.customerId, 0);
    QVERIFY(fromNull.fullname.isEmpty());

    // Deleting through the base pointer runs the whole destructor (ASan checks).
    MyContact* base = new EnterpriseContact(src);
    delete base;
}

// QString's operator< compares code values, not locale order: & (0x26), A to Z, ^ (0x5E), _
// (0x5F). "007" has the key "^" and so lands after ZHANGSAN but before _MAX, while &CO comes ahead
// of all letters.
void TstMyContact::keysSortLatinThenCaretThenOthers()
{
    QStringList keys;
    for (const char* n : {"张三", "007", "anna", "_max", "&co", "Bo"})
        keys << MyContact(QString::fromUtf8(n)).pinyin;
    std::sort(keys.begin(), keys.end());
    QCOMPARE(keys, (QStringList{"&CO", "ANNA", "BO", "ZHANGSAN", "^", "_MAX"}));
}

ZEL_KIT_TEST_MAIN(TstMyContact)
#include "tst_mycontact.moc"
