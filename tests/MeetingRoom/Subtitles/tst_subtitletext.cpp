// The subtitle box's text rules and its list of shown lines, without a window.
#include "TestSupport.h"

#include "HubFont.h"
#include "MeetingRoom/Subtitles/SubtitleLines.h"
#include "MeetingRoom/Subtitles/SubtitleText.h"

#include <QTextDocument>

using namespace SubtitleText;

namespace {

// The word ids in the order the lines are kept, so that one comparison checks both which lines are
// there and how they are sorted.
QStringList ids(const SubtitleLines& lines)
{
    QStringList out;
    for (const SubtitleLineEntry& e : lines.entries())
        out << e.qstrWordID;
    return out;
}

} // namespace

// Most tests come in pairs: a _data slot fills a table, and the slot of the same name runs once
// for each row and fetches the columns by name. A new case is a new row; a renamed column has to
// be renamed in both slots.
class TstSubtitleText : public QObject {
    Q_OBJECT

private slots:
    void namesAreCutInTheMiddle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("six characters whole") << "欧阳晨潮小明" << "欧阳晨潮小明";
        // The limit of 6 decides whether a name is cut, not how long the result is: seven
        // characters become the first three, three dots and the last one, which is seven
        // characters again.
        QTest::newRow("seven characters cut") << "欧阳晨潮小明同" << "欧阳晨...同";
        QTest::newRow("latin") << "Alexandra" << "Ale...a";
        QTest::newRow("empty") << "" << "";
    }
    void namesAreCutInTheMiddle()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(TruncateWithMiddleEllipsis(name, 6), shown);
    }

    void chineseWrapsByCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("perLine");   // characters of "中" that fit
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("three a line") << "一二三四五六七" << 3 << "一二三\n四五六\n七";
        // A mark that would begin a line is hung on the one before, past the width: "一二三。" holds
        // four characters where three fit. The count then starts afresh with 四.
        QTest::newRow("full stop stays on the line before") << "一二三。四" << 3 << "一二三。\n四";
        QTest::newRow("all four marks") << "一二三、四五六：七八九？十" << 3 << "一二三、\n四五六：\n七八九？\n十";
        QTest::newRow("fits") << "一二" << 3 << "一二";
        QTest::newRow("empty") << "" << 3 << "";
    }
    void chineseWrapsByCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, perLine);
        QFETCH(QString, wrapped);
        const QFontMetrics fm(MakeDefaultFont(20));
        // Measured in the font the wrapping uses, so the expected breaks don't depend on its pixel
        // sizes. The width is exactly perLine characters: a line that fills it to the last pixel
        // still has to fit.
        const int width = fm.horizontalAdvance(QString(perLine, QChar(0x4E2D)));
        QCOMPARE(wrapText(text, width, fm), wrapped);
    }

    void englishWrapsByWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("two words a line") << "ab cd ef gh" << "ab cd\nef gh";
        // A word wider than the line is neither cut nor joined by its neighbours: it gets a line
        // of its own though it overruns the width. The spaces at the breaks are dropped.
        QTest::newRow("a long word on its own line") << "ab abcdefghijklmnop cd" << "ab\nabcdefghijklmnop\ncd";
        QTest::newRow("trimmed") << "ab" << "ab";
    }
    void englishWrapsByWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        const QFontMetrics fm(MakeDefaultFont(20));
        // Room for "ab cd " but not for a third word.
        const int width = fm.horizontalAdvance(QStringLiteral("ab")) * 2 + fm.horizontalAdvance(QLatin1Char(' ')) * 2;
        QCOMPARE(wrapTextEN(text, width, fm), wrapped);
    }

    void lastLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("tail");
        QTest::newRow("fewer") << "a" << 2 << "a";
        // The break between the kept lines stays, and none is left in front of them.
        QTest::newRow("last two") << "a\nb\nc" << 2 << "b\nc";
        QTest::newRow("last one") << "a\nb\nc" << 1 << "c";
        QTest::newRow("empty lines kept") << "a\n\nc" << 2 << "c";
    }
    void lastLines()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, tail);
        QCOMPARE(getLastNLines(text, n), tail);
    }

    // Names and words come from other attendees: markup in them is shown as text.
    void markupOfALineEscapesNamesAndWords()
    {
        const QString name = QStringLiteral("<b>王</b>:");
        const QString words = QStringLiteral("<img src=x> & <a href='y'>点</a>");
        const QString second = QStringLiteral("<i>hi</i>");
        QTextDocument doc;
        // The markup is parsed as rich text and read back plain. An escaped tag comes back letter
        // for letter, while a live one would be consumed by the parser and missing from the text.
        // Text escaped twice would show its entities and fail as well.
        doc.setHtml(lineMarkup(name, words, &second, 20));
        const QString shown = doc.toPlainText();
        QVERIFY2(shown.contains(name), qPrintable(shown));
        QVERIFY2(shown.contains(words), qPrintable(shown));
        QVERIFY2(shown.contains(second), qPrintable(shown));
        // toHtml() writes out the parsed document, in which escaped brackets remain entities.
        // Finding an opening tag here would mean that a real image or link had been made.
        QVERIFY(!doc.toHtml().contains(QLatin1String("<img")));
        QVERIFY(!doc.toHtml().contains(QLatin1String("<a href")));
    }

    void markupRowsAndColours()
    {
        const QString second = QStringLiteral("hello");
        const QString both = lineMarkup(QStringLiteral("甲:"), QStringLiteral("你好"), &second, 24);
        // The second text is passed by pointer: given, it adds a row of its own; null, as further
        // down, it leaves a single row.
        QCOMPARE(both.count(QStringLiteral("<tr>")), 2);
        QCOMPARE(both.count(QStringLiteral("#3994FF")), 2);
        QVERIFY(both.contains(QLatin1String("#FFBE32")));
        QVERIFY(both.contains(QLatin1String("font-size: 24px")));
        const QString one = lineMarkup(QStringLiteral("甲:"), QStringLiteral("一\n二"), nullptr, 16);
        QCOMPARE(one.count(QStringLiteral("<tr>")), 1);
        // A raw newline is mere white space in HTML, so the breaks in wrapped text have to become
        // br elements to be seen.
        QVERIFY(one.contains(QStringLiteral("一<br>二")));
    }

    // ---- the shown lines ----

    void linesFollowUtterancesAndSpeakers_data()
    {
        QTest::addColumn<QStringList>("messages");   // "word:user:time"
        QTest::addColumn<int>("cap");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<qint64>>("times");
        QTest::newRow("same word id: one line, latest time")
            << QStringList{"w1:a:100", "w1:a:900"} << 3 << QStringList{"w1"} << QList<qint64>{900};
        // Traced: speaker a has w1 on show and now says w3, so w1 goes and w3 is appended behind
        // w2. Two lines are left although the cap of 3 was not reached.
        QTest::newRow("a speaker's next utterance replaces the line and goes last")
            << QStringList{"w1:a:1", "w2:b:2", "w3:a:3"} << 3 << QStringList{"w2", "w3"} << QList<qint64>{2, 3};
        QTest::newRow("the cap pushes out the oldest")
            << QStringList{"w1:a:1", "w2:b:2", "w3:c:3", "w4:d:4"} << 3 << QStringList{"w2", "w3", "w4"}
            << QList<qint64>{2, 3, 4};
        // The cap counts as at least 1: with 0 the second line still pushes out the first, and the
        // newest stays.
        QTest::newRow("a bad cap keeps one line")
            << QStringList{"w1:a:1", "w2:b:2"} << 0 << QStringList{"w2"} << QList<qint64>{2};
    }
    void linesFollowUtterancesAndSpeakers()
    {
        QFETCH(QStringList, messages);
        QFETCH(int, cap);
        QFETCH(QStringList, shown);
        QFETCH(QList<qint64>, times);
        SubtitleLines lines;
        for (const QString& m : messages) {
            const QStringList p = m.split(QLatin1Char(':'));
            // The messages are written word, user, time, but add() takes the time before the user,
            // hence p[2] ahead of p[1].
            lines.add(p[0], p[2].toLongLong(), p[1], cap);
        }
        QCOMPARE(ids(lines), shown);
        QList<qint64> got;
        for (const SubtitleLineEntry& e : lines.entries())
            got << e.i64TS;
        QCOMPARE(got, times);
    }

    void linesExpireAtTheirStay()
    {
        SubtitleLines lines;
        lines.add(QStringLiteral("w1"), 1000, QStringLiteral("a"), 3);
        lines.add(QStringLiteral("w2"), 3000, QStringLiteral("b"), 3);
        // At 5999 w1 has been up for 4999 ms and stays; at 6000 it reaches the full 5000 and goes,
        // while w2 has had only 3000. The result says whether a line was taken out. The checks
        // share one list, so their order counts.
        QVERIFY(!lines.expire(1000 + 4999, 5000));
        QCOMPARE(ids(lines), (QStringList{"w1", "w2"}));
        QVERIFY(lines.expire(1000 + 5000, 5000));
        QCOMPARE(ids(lines), QStringList{"w2"});
        // The same bound for w2, counted from its own time: 4999 ms at 7999, 5000 at 8000.
        QVERIFY(!lines.expire(7999, 5000));
        QVERIFY(lines.expire(8000, 5000));
        QVERIFY(lines.entries().isEmpty());
    }
};

ZEL_TEST_MAIN(TstSubtitleText)
#include "tst_subtitletext.moc"
