// What the account log-in page makes of the account store's JSON text,
// whatever the file held.
#include "TestSupport.h"

#include "Login/SavedAccountHistory.h"

namespace {
// The tests pass this in as the current time, so ages are exact and do not depend on the clock.
constexpr qint64 kNow = 1700000000;
using History = QList<QPair<QString, QString>>;
} // namespace

class TstSavedAccountHistory : public QObject {
    Q_OBJECT

private slots:
    // The accounts column holds the expected names in their order. The parsed column tells whether
    // the text was accepted as a JSON object at all. An empty list with parsed true means that the
    // text was fine and its entries were left out.
    void fromStoreJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("empty text") << QString() << QStringList() << false;
        QTest::newRow("not JSON") << QStringLiteral("{account0:") << QStringList() << false;
        // Valid JSON, but the store's text has to be an object, so this counts as not parsed.
        QTest::newRow("array") << QStringLiteral("[1,2]") << QStringList() << false;
        QTest::newRow("trailing garbage") << QStringLiteral("{} x") << QStringList() << false;
        QTest::newRow("empty object") << QStringLiteral("{}") << QStringList() << true;
        QTest::newRow("one") << QStringLiteral(R"({"account0":"a","password0":"p","logintime0":"1699999000"})")
                             << QStringList{"a"} << true;
        // The password key is absent. A slot needs its three keys to count, although an empty
        // password is accepted in other rows.
        QTest::newRow("a key missing") << QStringLiteral(R"({"account0":"a","logintime0":"1699999000"})")
                                       << QStringList() << true;
        // Values of another type read as empty text and the slot stays, so one account with an
        // empty name is listed. An empty time does not drop an entry; a text such as "soon" does.
        QTest::newRow("values not strings")
            << QStringLiteral(R"({"account0":5,"password0":[],"logintime0":{}})") << QStringList{""} << true;
        // A time that is no number reads as 0: long past.
        QTest::newRow("time not a number")
            << QStringLiteral(R"({"account0":"a","password0":"","logintime0":"soon"})") << QStringList() << true;
        QTest::newRow("time in the future")
            << QStringLiteral(R"({"account0":"a","password0":"","logintime0":"99999999999"})") << QStringList{"a"} << true;
        // 24 digits do not fit into 64 bits, so the time reads as no number and the entry is
        // dropped. The two values in the rows after this one still fit an unsigned 64-bit number
        // and are kept.
        QTest::newRow("time too large for 64 bits")
            << QStringLiteral(R"({"account0":"a","password0":"","logintime0":"999999999999999999999999"})")
            << QStringList() << true;
        // Beyond the signed range: still in the future, and no overflow on the way.
        QTest::newRow("time at 2^63")
            << QStringLiteral(R"({"account0":"a","password0":"","logintime0":"9223372036854775808"})")
            << QStringList{"a"} << true;
        QTest::newRow("time at the unsigned maximum")
            << QStringLiteral(R"({"account0":"a","password0":"","logintime0":"18446744073709551615"})")
            << QStringList{"a"} << true;
        // Kept up to three days (259,200 s) old, not a second more.
        QTest::newRow("three days exactly")
            << QStringLiteral(R"({"account0":"a","password0":"","logintime0":"1699740800"})") << QStringList{"a"} << true;
        // 1700000000 - 1699740799 = 259,201 seconds, one more than the limit.
        QTest::newRow("a second over three days")
            << QStringLiteral(R"({"account0":"a","password0":"","logintime0":"1699740799"})") << QStringList() << true;
        // The entry is one second old and complete, so its slot number is the only reason to leave
        // it out.
        QTest::newRow("slot 15 is not read")
            << QStringLiteral(R"({"account15":"x","password15":"","logintime15":"1699999999"})") << QStringList() << true;
        // Slot 9 is one second old and slot 3 ten seconds, and the result lists slot 9 first. The
        // empty slots before and between them do not end the reading.
        QTest::newRow("gaps are skipped")
            << QStringLiteral(R"({"account3":"c","password3":"","logintime3":"1699999990",)"
                              R"("account9":"d","password9":"","logintime9":"1699999999"})")
            << QStringList{"d", "c"} << true;
    }
    void fromStoreJson()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, accounts);
        QFETCH(bool, parsed);
        QString why;
        const History history = SavedAccountHistory::fromStoreJson(json, kNow, &why);
        QStringList names;
        for (const auto& entry : history)
            names << entry.first;
        QCOMPARE(names, accounts);
        // The reason text is filled in only when the text was refused, so an empty one stands for
        // success.
        QCOMPARE(why.isEmpty(), parsed);
    }

    void longTextsStayWhole()
    {
        const QString big(100000, QLatin1Char('z'));
        // Both %1 marks are replaced by one arg() call, so account and password are 100,000
        // characters each. The time is left empty, which keeps the entry whatever kNow is.
        const QString json = QStringLiteral(R"({"account0":"%1","password0":"%1","logintime0":""})").arg(big);
        const History history = SavedAccountHistory::fromStoreJson(json, kNow);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().first.size(), big.size());
    }
};

ZEL_TEST_MAIN(TstSavedAccountHistory)
#include "tst_savedaccounthistory.moc"
