// The check-in texts of the library read into rows: the keys each text
// knows, values of other types, times that are no time, texts that are no
// JSON object, and what the log may hold of them.
#include "MeetingRoom/Attendees/CheckInText.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QtTest>

namespace {
// The uuids are deliberately unsorted, one entry is a plain number, and the start time has a
// fraction, so a single text covers order, skipping and rounding.
const char kList[] = "{\"creator_uuid\":\"u1\",\"sign_code\":\"123456\",\"sign_short_url\":\"http://s/1\","
                     "\"sign_start_time\":1765700000000.4,\"sign_list\":[{\"uuid\":\"u3\",\"nick\":\"C\"},"
                     "{\"uuid\":\"u1\",\"nick\":\"A\",\"type\":1},7,{\"uuid\":\"u2\",\"nick\":\"B\"}]}";

// Formats in the local time zone, so the expected texts hold on a machine in any zone.
QString timeOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm:ss")); }
} // namespace

class TstCheckInText : public QObject {
    Q_OBJECT

private slots:
    void attendee_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readType");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("type");
        // The number of notes the reader should leave, one for each value it refuses.
        QTest::addColumn<int>("notes");
        const qint64 t = 1765700000000;
        QTest::newRow("whole") << QStringLiteral(R"({"uuid":"u2","nick":"李四","contact":"138","device_type":2,"time":%1,"type":1})").arg(t)
                               << true << "u2" << "李四" << "138" << 2 << timeOf(t) << 1 << 0;
        // With readType off the type in the text is passed over without a note and stays 0. The
        // absent keys show the defaults: empty texts and device 5.
        QTest::newRow("type not read") << QStringLiteral(R"({"uuid":"u2","type":1})") << false << "u2" << "" << "" << 5
                                       << "" << 0 << 0;
        QTest::newRow("absent keys keep the defaults") << "{}" << true << "" << "" << "" << 5 << "" << 0 << 0;
        // Keys must match exactly: another case or a trailing space makes a different key, which
        // is ignored without a note.
        QTest::newRow("unknown keys ignored") << QStringLiteral(R"({"UUID":"x","nick ":"y"})") << true << "" << ""
                                              << "" << 5 << "" << 0 << 0;
        QTest::newRow("fraction rounded") << QStringLiteral(R"({"time":%1.6})").arg(t) << true << "" << "" << ""
                                          << 5 << timeOf(t + 1) << 0 << 0;
        QTest::newRow("texts of another type") << QStringLiteral(R"({"uuid":5,"nick":[],"contact":{}})") << true << ""
                                               << "" << "" << 5 << "" << 0 << 3;
        // A value of the wrong type is not treated like an absent one: the device becomes 0 here,
        // not the default 5. The text "2" is not converted, and 1.5 is not rounded to a type.
        QTest::newRow("numbers of another type") << QStringLiteral(R"({"device_type":"2","type":1.5})") << true << ""
                                                 << "" << "" << 0 << "" << 0 << 2;
        QTest::newRow("time no number") << QStringLiteral(R"({"time":"12:00"})") << true << "" << "" << "" << 5 << ""
                                        << 0 << 1;
        // 1e300 does not fit into a 64-bit integer, and converting such a double is undefined in
        // C++, so the range has to be checked before the conversion.
        QTest::newRow("time huge") << QStringLiteral(R"({"time":1e300})") << true << "" << "" << "" << 5 << "" << 0 << 1;
        // This is the first millisecond of the year 10000 in UTC, one past the last time with a
        // four-digit year.
        QTest::newRow("time past year 9999") << QStringLiteral(R"({"time":253402300800000})") << true << "" << "" << ""
                                             << 5 << "" << 0 << 1;
        // The number is whole but larger than a 32-bit int can hold, so it is refused with a note
        // and gives 0.
        QTest::newRow("device huge") << QStringLiteral(R"({"device_type":99999999999})") << true << "" << "" << ""
                                     << 0 << "" << 0 << 1;
        // A peer's name and contact held to what the service allows a name.
        const QString longName(300, QChar(0x738B));
        // The limit is 255 bytes of UTF-8, not 255 characters: this character takes three bytes,
        // so 85 of them remain, while 255 digits do. Cutting leaves no note.
        QTest::newRow("long name and contact cut")
            << QStringLiteral(R"({"nick":"%1","contact":"%2"})").arg(longName, QString(400, QLatin1Char('1'))) << true
            << "" << QString(85, QChar(0x738B)) << QString(255, QLatin1Char('1')) << 5 << "" << 0 << 0;
        // The reader neither strips nor escapes markup, so whoever displays the name has to show
        // it as plain text.
        QTest::newRow("markup kept as text") << QStringLiteral(R"({"nick":"<b>王</b>"})") << true << "" << "<b>王</b>"
                                             << "" << 5 << "" << 0 << 0;
    }
    void attendee()
    {
        QFETCH(QString, text);
        QFETCH(bool, readType);
        tagCheckInItem item;
        QStringList notes;
        // True means the text was a JSON object; it holds even when every value inside was
        // refused, and only the notes tell of those.
        QVERIFY(CheckInText::readAttendee(text, item, readType, &notes));
        QTEST(item.qstrUuid, "uuid");
        QTEST(item.qstrNick, "nick");
        QTEST(item.qstrContact, "contact");
        QTEST(item.iDeviceType, "deviceType");
        QTEST(item.qstrTime, "time");
        QTEST(item.iType, "type");
        // QTEST needs the same type as the column, and the type of size() depends on the Qt
        // version, hence the cast.
        QTEST(int(notes.size()), "notes");
    }

    void noObjectReadsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("array") << QStringLiteral(R"([{"uuid":"u2"}])");
        QTest::newRow("string") << QStringLiteral(R"("uuid")");
        // The closing brace is missing; what was complete up to there must not be used. The next
        // case is a whole object with something after it, which is refused as well.
        QTest::newRow("cut") << QStringLiteral(R"({"uuid":"u2")");
        QTest::newRow("trailing") << QStringLiteral(R"({"uuid":"u2"} x)");
        QTest::newRow("null") << QStringLiteral("null");
    }
    void noObjectReadsNothing()
    {
        QFETCH(QString, text);
        tagCheckInItem item;
        // A value set beforehand shows that a refused text leaves the item untouched, rather than
        // resetting it.
        item.qstrUuid = QStringLiteral("kept");
        QVERIFY(!CheckInText::readAttendee(text, item, true));
        QCOMPARE(item.qstrUuid, QStringLiteral("kept"));
        CheckInText::List list;
        QVERIFY(!CheckInText::readList(text, list));
        QVERIFY(list.rows.empty());
    }

    void listInOrder()
    {
        const QString text = QString::fromUtf8(kList);
        CheckInText::List list;
        QStringList notes;
        QVERIFY(CheckInText::readList(text, list, &notes));
        QCOMPARE(list.creator.value_or(""), std::string("u1"));
        QCOMPARE(list.code.value_or(""), std::string("123456"));
        QCOMPARE(list.shortUrl.value_or(QString()), QStringLiteral("http://s/1"));
        // The fraction .4 is rounded down to the whole millisecond.
        QCOMPARE(list.startTime.value_or(0), qint64(1765700000000));
        // Of four entries the number 7 is dropped, and the rest close up in the order of the text.
        // A mismatch ends the test here, before the indexing below could run past the end.
        QCOMPARE(int(list.rows.size()), 3);
        QCOMPARE(list.rows[0].qstrUuid, QStringLiteral("u3"));
        QCOMPARE(list.rows[1].iType, 1);
        QCOMPARE(list.rows[2].qstrNick, QStringLiteral("B"));
        QCOMPARE(notes.size(), 1);   // the entry that is no object
    }

    void listWithoutRowsOrBadHeader()
    {
        CheckInText::List list;
        QStringList notes;
        // Three values of the wrong type give three notes, yet the text is an object and the call
        // succeeds.
        QVERIFY(CheckInText::readList(QStringLiteral(R"({"sign_list":{},"sign_start_time":"x","creator_uuid":1})"), list,
                                      &notes));
        QVERIFY(list.rows.empty());
        // The two header fields differ: a bad start time stays unset, while a bad creator is set
        // to an empty string. An unset one would give "none" in the next check.
        QVERIFY(!list.startTime);
        QCOMPARE(list.creator.value_or("none"), std::string());
        QCOMPARE(notes.size(), 3);
    }

    void logHoldsNoContact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("attendee") << QStringLiteral(R"({"uuid":"u2","contact":"13800138000"})") << "13800138000";
        QTest::newRow("spaced") << QStringLiteral(R"({"contact" :  "li@example.com"})") << "li@example.com";
        // The value contains an escaped quote. Ending it at the first quote character would leave
        // the number behind it in the log.
        QTest::newRow("escaped quote") << QStringLiteral("{\"contact\":\"a\\\"13800138000\"}") << "13800138000";
        QTest::newRow("number") << QStringLiteral(R"({"contact":13800138000})") << "13800138000";
        // The string is never closed, so this is not valid JSON, and hiding the contact cannot
        // depend on the text being parsed.
        QTest::newRow("cut text") << QStringLiteral("{\"contact\":\"13800138000") << "13800138000";
        // Both contacts begin with 13900, so one search finds either of them, also when only the
        // first was hidden.
        QTest::newRow("in the list") << QStringLiteral(R"({"sign_list":[{"contact":"139001"},{"contact":"139002"}]})")
                                     << "13900";
    }
    void logHoldsNoContact()
    {
        QFETCH(QString, text);
        QFETCH(QString, hidden);
        const QString logged = CheckInText::forLog(text);
        QVERIFY2(!logged.contains(hidden), qPrintable(logged));
    }

    void logKeepsTheRest()
    {
        // Hiding the contact must not cost the log its use: uuid and name stay as written, without
        // added spaces, and the Chinese name is not turned into escapes.
        const QString logged = CheckInText::forLog(QStringLiteral(R"({"uuid":"u2","nick":"李四","contact":"x"})"));
        QVERIFY(logged.contains(QStringLiteral("\"uuid\":\"u2\"")));
        QVERIFY(logged.contains(QStringLiteral("李四")));
    }
};

ZEL_TEST_MAIN(TstCheckInText)
#include "tst_checkintext.moc"
