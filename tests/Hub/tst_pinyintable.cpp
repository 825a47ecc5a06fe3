// The pinyin table the program carries, its loading, and the spelling of
// names built on it.
#include "KitTestSupport.h"

#include "Common/PinYinTable.h"
#include "QGlobalData.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Takes UTF-16 code units by number, so a test can name a character that is hard to tell apart in
// an editor. One value gives one QChar, so text({0x4E00, 0x4E06, 0x4E09}) is three characters
// long.
QString text(std::initializer_list<ushort> units)
{
    QString s;
    for (ushort u : units)
        s.append(QChar(u));
    return s;
}

// Returns the raw bytes of the table's JSON text, or an empty array when the resource cannot be
// opened. Callers therefore check for emptiness before they compare anything.
QByteArray resourceText()
{
    // Must come before the open: a path starting with ":/" is looked up among the registered
    // resources.
    initPinyinResources();
    QFile file(QStringLiteral(":/Resources/pinyin.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the first one needs a process in
// which the shared table does not exist yet. A test that touches PinYinTable::shared() must not be
// placed above it.
class TstPinYinTable : public QObject {
    Q_OBJECT

private slots:
    // Runs first: nothing has built the table yet.
    void readersRightAfterStartSeeTheWholeTable();

    void resourceHasOneCompactKeyPerCharacterInCodeOrder();
    void builtInTableIsTheParsedResource();
    void everyReadingHasTheDocumentedForm();
    void fixedReadings_data();
    void fixedReadings();
    void spelling_data();
    void spelling();
    void spellingLengthLimit();
    void textThatDoesNotParseGivesAnEmptyTable();
    void keysOutsideTheRangeAreSkipped();
};

// Lets six threads and the calling thread ask for spellings at the same moment, so that the first
// use of the table happens under contention.
void TstPinYinTable::readersRightAfterStartSeeTheWholeTable()
{
    QVERIFY2(!PinYinTable::isSharedBuilt(), "this test must run before anything builds the table");

    // Readers start the moment the hub exists, on other threads and on this
    // one; every one of them must see the complete table.
    QGlobalData::Instance();
    // Ten characters, spelled ZHANG SAN DING BU CENG OU YANG NA NA YU. 丁, 不 and 曾 have several
    // readings, and U+9FA5 is the last character of the range, so a table that is only partly
    // filled would show.
    const QString name = QStringLiteral("张三丁不曾欧阳娜娜") + QChar(0x9FA5);
    const QString expected = QStringLiteral("ZHANGSANDINGBUCENGOUYANGNANAYU");

    constexpr int kReaders = 6;
    // Start gate: the threads spin until it opens, so that the ones already running are released
    // together instead of one by one as they are created.
    std::atomic<bool> go{false};
    // Threads count mismatches here instead of using QCOMPARE, which on failure would merely
    // return from the lambda. The main thread checks the sum after the threads have ended.
    std::atomic<int> wrong{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kReaders; ++i) {
        threads.emplace_back(QThread::create([&] {
            while (!go.load())
                QThread::yieldCurrentThread();
            if (QGlobalData::FindChinesePinYin(name) != expected)
                ++wrong;
            // 0x9FA5 - 0x4E00 + 1 = 20902, one entry for every code in the range. A smaller size
            // would mean that the reader saw a table still being filled.
            if (PinYinTable::shared().size() != 20902)
                ++wrong;
        }));
        threads.back()->start();
    }
    go.store(true);
    const QString here = QGlobalData::FindChinesePinYin(name);
    // The limit of 30 seconds turns a deadlock during building into a failed check instead of a
    // test that hangs.
    for (auto& t : threads)
        QVERIFY(t->wait(30000));

    QCOMPARE(here, expected);
    QCOMPARE(wrong.load(), 0);
    QVERIFY(PinYinTable::isSharedBuilt());
    QVERIFY(!QGlobalData::s_qstrPinYin.isEmpty());
}

// Checks the text itself and not just what parsing makes of it, because a parser would accept
// other spacing and another key order.
void TstPinYinTable::resourceHasOneCompactKeyPerCharacterInCodeOrder()
{
    const QByteArray bytes = resourceText();
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains(' ') && !bytes.contains('\n') && !bytes.contains('\t'));

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject holds one entry per distinct key. Together with the loop below, which finds
    // 20902 different keys, this leaves no room for a key outside the range.
    QCOMPARE(doc.object().size(), 20902);

    // Keys appear exactly in code order: each next key is found after the last.
    const QString s = QString::fromUtf8(bytes);
    int pos = 0;
    for (uint cp = 0x4E00; cp <= 0x9FA5; ++cp) {
        // The quotes and the colon are part of the search, so the character is matched as a key
        // and not inside some value.
        const QString key = QLatin1Char('"') + QChar(ushort(cp)) + QStringLiteral("\":");
        // indexOf gives -1 for a missing key and pos starts at 0, so the one check below catches
        // both missing and misplaced keys.
        const int at = s.indexOf(key, pos);
        QVERIFY2(at >= pos, qPrintable(QStringLiteral("key U+%1 out of order").arg(cp, 4, 16)));
        // Continuing behind the key just found enforces the order and keeps the whole loop to a
        // single pass over the text.
        pos = at + key.size();
    }
    QCOMPARE(QGlobalData::s_qstrPinYin, s);
}

// Compares three tables: one parsed from the resource, one unpacked from the compact form, and the
// shared one that the program uses.
void TstPinYinTable::builtInTableIsTheParsedResource()
{
    // Start-up takes the table pre-built at build time: it must be exactly
    // what parsing the resource's text gives.
    const QByteArray bytes = resourceText();
    QVERIFY(!bytes.isEmpty());
    QString error;
    int parsedKeys = -1;
    const PinYinTable parsed = PinYinTable::fromJson(bytes, &error, &parsedKeys);
    QVERIFY(error.isEmpty());
    int builtInKeys = -1;
    const PinYinTable builtIn = PinYinTable::fromCompact(&builtInKeys);
    // This is the number of keys read, which can be larger than the number kept:
    // keysOutsideTheRangeAreSkipped() has 5 keys and a size of 2.
    QCOMPARE(builtInKeys, parsedKeys);
    QCOMPARE(builtIn.size(), parsed.size());
    const PinYinTable& shared = PinYinTable::shared();
    QCOMPARE(shared.size(), parsed.size());
    // Goes one code beyond the range at both ends, so an off-by-one in either table's bounds is
    // found as well.
    for (uint cp = PinYinTable::kFirst - 1; cp <= PinYinTable::kLast + 1u; ++cp) {
        const QChar ch = QChar(ushort(cp));
        // Compared apart from the value, since a character with an empty value and a character
        // that is not in the table both give an empty string.
        QCOMPARE(builtIn.contains(ch), parsed.contains(ch));
        QCOMPARE(builtIn.value(ch), parsed.value(ch));
        QCOMPARE(shared.contains(ch), parsed.contains(ch));
        QCOMPARE(shared.value(ch), parsed.value(ch));
    }
    QCOMPARE(QGlobalData::s_qstrPinYin, QString::fromUtf8(bytes));
}

void TstPinYinTable::everyReadingHasTheDocumentedForm()
{
    const PinYinTable& table = PinYinTable::shared();
    QCOMPARE(table.size(), 20902);
    // One or more letters, where "u:" stands as a unit, then a tone digit from 1 to 5. "lu:3" and
    // "ding1" match; "en" does not, as it has no digit.
    const QRegularExpression form(QStringLiteral("^(?:[a-z]|u:)+[1-5]$"));
    int withoutTone = 0;
    int withReadings = 0;
    for (uint cp = PinYinTable::kFirst; cp <= PinYinTable::kLast; ++cp) {
        const QChar ch = QChar(ushort(cp));
        QVERIFY(table.contains(ch));
        const QString value = table.value(ch);
        // Some characters are in the table without a reading. They must be passed over here,
        // because splitting an empty string gives one empty part, which would fail the pattern.
        if (value.isEmpty())
            continue;
        ++withReadings;
        const QStringList readings = value.split(QLatin1Char(','));
        QVERIFY(readings.size() <= 8);
        for (const QString& r : readings) {
            // The single exception to the pattern, tied to both the reading and its character, so
            // that another reading without a tone still fails.
            if (r == QLatin1String("en") && ch == QChar(0x55EF)) {
                ++withoutTone;
                continue;
            }
            QVERIFY2(form.match(r).hasMatch(), qPrintable(QStringLiteral("U+%1: %2").arg(cp, 4, 16).arg(r)));
        }
    }
    // Exactly one, so the test also notices when the exception is no longer needed.
    QCOMPARE(withoutTone, 1);
    // Keeps the loop from passing on a table whose values are nearly all empty.
    QVERIFY(withReadings > 20000);
}

// The readings column holds the whole value as stored, with its commas. An empty string appears
// both for U+4E06, which is in the table, and for characters outside the range.
void TstPinYinTable::fixedReadings_data()
{
    QTest::addColumn<QString>("ch");
    QTest::addColumn<QString>("readings");
    QTest::newRow("U+4E00 first of the range") << text({0x4E00}) << "yi1";
    QTest::newRow("ding, two readings") << QStringLiteral("丁") << "ding1,zheng1";
    QTest::newRow("bu, three readings") << QStringLiteral("不") << "bu4,bu2,fou3";
    QTest::newRow("empty value") << text({0x4E06}) << "";
    QTest::newRow("lu u-umlaut") << QStringLiteral("吕") << "lu:3";
    QTest::newRow("nu u-umlaut") << QStringLiteral("女") << "nu:3";
    QTest::newRow("en without tone") << QStringLiteral("嗯") << "en";
    QTest::newRow("ceng before zeng") << QStringLiteral("曾") << "ceng2,zeng1";
    QTest::newRow("U+9FA5 last of the range") << text({0x9FA5}) << "yu4";
    QTest::newRow("U+9FA6 after the range") << text({0x9FA6}) << "";
    QTest::newRow("U+4DFF before the range") << text({0x4DFF}) << "";
    QTest::newRow("Latin letter") << QStringLiteral("A") << "";
}

void TstPinYinTable::fixedReadings()
{
    QFETCH(QString, ch);
    QFETCH(QString, readings);
    const PinYinTable& table = PinYinTable::shared();
    QCOMPARE(table.value(ch), readings);
    // Tells the two kinds of empty value apart: U+4E06 must be contained although it has no
    // reading, while U+9FA6, U+4DFF and "A" must not be.
    QCOMPARE(table.contains(ch.at(0)), ch.at(0).unicode() >= 0x4E00 && ch.at(0).unicode() <= 0x9FA5);
}

// The rows follow one rule: per character take the first reading, drop its last character, which
// is normally the tone digit, and write the rest in capitals.
void TstPinYinTable::spelling_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spelling");
    QTest::newRow("common name") << QStringLiteral("张三") << "ZHANGSAN";
    QTest::newRow("four characters") << QStringLiteral("欧阳娜娜") << "OUYANGNANA";
    QTest::newRow("first reading of a polyphone") << QStringLiteral("丁") << "DING";
    QTest::newRow("polyphone 曾") << QStringLiteral("曾") << "CENG";
    QTest::newRow("range start") << text({0x4E00}) << "YI";
    QTest::newRow("range end") << text({0x9FA5}) << "YU";
    QTest::newRow("outside the range") << text({0x9FA6}) << "";
    QTest::newRow("empty value adds nothing") << text({0x4E00, 0x4E06, 0x4E09}) << "YISAN";
    // "lu:3" loses the 3 and becomes "LU:"; the colon is not removed.
    QTest::newRow("tone dropped, colon kept") << QStringLiteral("吕") << "LU:";
    // "en" has no tone digit, so dropping the last character takes the n and leaves "E".
    QTest::newRow("last character dropped even without tone") << QStringLiteral("嗯") << "E";
    QTest::newRow("Latin name") << QStringLiteral("john smith") << "";
    // The letter and the digit have no entry and add nothing, and they do not stop the characters
    // after them: ZHANG + SAN.
    QTest::newRow("mixed") << QStringLiteral("张a三1") << "ZHANGSAN";
    QTest::newRow("empty") << QString() << "";
}

void TstPinYinTable::spelling()
{
    QFETCH(QString, name);
    QFETCH(QString, spelling);
    QCOMPARE(QGlobalData::FindChinesePinYin(name), spelling);
    // The hub's own reach gives the same.
    QCOMPARE(QGlobalData::Instance().FindChinesePinYin(name), spelling);
}

// Up to 64 characters are spelled; a longer name gives an empty string and not a shortened
// spelling.
void TstPinYinTable::spellingLengthLimit()
{
    const QString name64 = QString(64, QChar(0x4E09));   // 三 x 64
    QCOMPARE(QGlobalData::FindChinesePinYin(name64), QString(QStringLiteral("SAN")).repeated(64));
    QCOMPARE(QGlobalData::FindChinesePinYin(name64 + QChar(0x4E09)), QString());
    // The limit counts the characters of the name, not those that can be spelled: "a" would add
    // nothing, yet as the 65th character it empties the result.
    QCOMPARE(QGlobalData::FindChinesePinYin(name64 + QLatin1Char('a')), QString());
}

void TstPinYinTable::textThatDoesNotParseGivesAnEmptyTable()
{
    // An object that is never closed, valid JSON whose top level is an array, and no text at all.
    for (const QByteArray& bad : {QByteArray("{\"一\":\"yi1\""), QByteArray("[\"yi1\"]"), QByteArray()}) {
        QString error;
        int keys = -1;
        const PinYinTable table = PinYinTable::fromJson(bad, &error, &keys);
        QVERIFY2(!error.isEmpty(), bad.constData());
        QVERIFY(table.isEmpty());
        // Starting from -1, a 0 shows that the count was written on the failing path too.
        QCOMPARE(keys, 0);
        QCOMPARE(table.value(QChar(0x4E00)), QString());
        QCOMPARE(table.firstReading(QChar(0x4E00)), QString());
    }
}

void TstPinYinTable::keysOutsideTheRangeAreSkipped()
{
    QString error;
    int keys = 0;
    // "A" and "龦" lie outside the range and "一丁" is two characters long, so of the five keys just
    // "一" and "丁" are kept.
    const PinYinTable table = PinYinTable::fromJson(
        QStringLiteral("{\"一\":\"yi1\",\"A\":\"a1\",\"一丁\":\"x1\",\"龦\":\"y1\",\"丁\":\"ding1,zheng1\"}").toUtf8(),
        &error, &keys);
    QVERIFY(error.isEmpty());
    // The count covers the keys that were skipped, while size() covers the ones kept.
    QCOMPARE(keys, 5);
    QCOMPARE(table.size(), 2);
    QCOMPARE(table.value(QStringLiteral("一")), QStringLiteral("yi1"));
    // The first reading still has its tone digit here; dropping it belongs to the spelling of
    // names.
    QCOMPARE(table.firstReading(QChar(0x4E01)), QStringLiteral("ding1"));
    QCOMPARE(table.value(QStringLiteral("A")), QString());
    // A lookup with two characters finds nothing, even though both of them have entries of their
    // own.
    QCOMPARE(table.value(QStringLiteral("一丁")), QString());
    // U+4E02 lies within the range but had no key, so being in the range is not enough to be
    // contained.
    QVERIFY(!table.contains(QChar(0x4E02)));
}

ZEL_KIT_TEST_MAIN(TstPinYinTable)
#include "tst_pinyintable.moc"
