// The feedback-issues JSON as the feedback lists and the post-meeting form
// read it: categories of one type, cut for their cells, and the group names;
// bad input is logged and changes nothing.
#include "BaseTestSupport.h"

#include "Common/FeedbackIssues.h"

#include <QRegularExpression>

using FeedbackIssues::categories;

class TstFeedbackIssues : public QObject {
    Q_OBJECT
private slots:
    void categoriesOfOneType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        const QByteArray groups = R"([{"type":0,"list":["声音卡顿","画面模糊"]},
                                      {"type":1,"name":"音视频","list":["没有声音"]},
                                      {"type":0,"list":["其他"]}])";
        QTest::newRow("type 0 from every group, in order") << groups << 0 << QStringList{"声音卡顿", "画面模糊", "其他"};
        QTest::newRow("type 1") << groups << 1 << QStringList{"没有声音"};
        QTest::newRow("type without group") << groups << 2 << QStringList{};
        QTest::newRow("no type counts as 0") << QByteArray(R"([{"list":["a"]}])") << 0 << QStringList{"a"};
        QTest::newRow("fractional type counts as 0") << QByteArray(R"([{"type":1.5,"list":["a"]}])") << 0
                                                     << QStringList{"a"};
        QTest::newRow("text type counts as 0") << QByteArray(R"([{"type":"1","list":["a"]}])") << 0
                                               << QStringList{"a"};
        QTest::newRow("huge type counts as 0") << QByteArray(R"([{"type":1e300,"list":["a"]}])") << 0
                                               << QStringList{"a"};
        QTest::newRow("non-text categories skipped")
            << QByteArray(R"([{"type":0,"list":["a",5,null,{"x":1},["b"],"c"]}])") << 0 << QStringList{"a", "c"};
        QTest::newRow("list no array") << QByteArray(R"([{"type":0,"list":"a"}])") << 0 << QStringList{};
        QTest::newRow("non-object groups skipped") << QByteArray(R"([1,"x",null,{"type":0,"list":["a"]}])") << 0
                                                   << QStringList{"a"};
        QTest::newRow("9 characters whole") << QByteArray(R"([{"list":["123456789"]}])") << 0
                                            << QStringList{"123456789"};
        QTest::newRow("10 characters cut") << QByteArray(R"([{"list":["1234567890"]}])") << 0
                                           << QStringList{"123456789.."};
        QTest::newRow("markup stays text") << QByteArray(R"([{"list":["<b>x</b>"]}])") << 0
                                           << QStringList{"<b>x</b>"};
        QTest::newRow("cut never splits a pair") << QByteArray("[{\"list\":[\"12345678\xF0\x9F\x98\x80x\"]}]") << 0
                                                 << QStringList{"12345678.."};
    }
    void categoriesOfOneType()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        const std::optional<QStringList> got = categories(json, type);
        QVERIFY(got);
        QCOMPARE(*got, expected);
    }

    void unusableTextLeavesTheListAsItIs_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("log");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("no json") << QByteArray("[{") << QStringLiteral("jsonErr.error");
        QTest::newRow("object") << QByteArray(R"({"type":0,"list":["a"]})") << QStringLiteral("no array");
        QTest::newRow("text") << QByteArray(R"("a")") << QStringLiteral("jsonErr.error");
        // A valid list far larger than the service's settings: not parsed.
        QByteArray huge = R"([{"type":0,"list":[)";
        while (huge.size() < 70 * 1024)
            huge += R"("category",)";
        huge += R"("last"]}])";
        QTest::newRow("larger than settings can be") << huge << QStringLiteral("JSON text refused: larger than 65536 bytes");
    }
    void unusableTextLeavesTheListAsItIs()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, log);
        if (!log.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        QVERIFY(!categories(json, 0));
    }

    void manyCategoriesAreCappedWithALogLine()
    {
        QByteArray json = R"([{"type":0,"list":[)";
        for (int i = 0; i < 500; ++i)
            json += (i ? "," : "") + QByteArray::number(i).prepend('"').append('"');
        json += "]}]";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped: 400")));
        const std::optional<QStringList> got = categories(json, 0);
        QVERIFY(got);
        QCOMPARE(got->size(), FeedbackIssues::kMaxCategories);
        QCOMPARE(got->last(), QStringLiteral("99"));
    }

    void groupNames_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("audioVideo");
        QTest::addColumn<QString>("share");
        QTest::newRow("both") << QByteArray(R"([{"type":1,"name":"声音"},{"type":2,"name":"共享"},{"type":0,"name":"x"}])")
                              << QStringLiteral("声音") << QStringLiteral("共享");
        QTest::newRow("later wins") << QByteArray(R"([{"type":1,"name":"a"},{"type":1,"name":"b"}])")
                                    << QStringLiteral("b") << QString();
        QTest::newRow("9 characters cut to 8") << QByteArray(R"([{"type":2,"name":"123456789"}])") << QString()
                                               << QStringLiteral("12345678..");
        QTest::newRow("markup stays text") << QByteArray(R"([{"type":1,"name":"<i>a</i>"}])")
                                           << QStringLiteral("<i>a</i>") << QString();
        QTest::newRow("no name keeps the title") << QByteArray(R"([{"type":1,"name":5},{"type":2}])") << QString()
                                                 << QString();
    }
    void groupNames()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, audioVideo);
        QFETCH(QString, share);
        const std::optional<QMap<int, QString>> got = FeedbackIssues::groupNames(json);
        QVERIFY(got);
        QCOMPARE(got->value(1), audioVideo);
        QCOMPARE(got->value(2), share);
        QVERIFY(!got->contains(0));
    }

    void groupNamesOfUnusableTextAreLogged_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("log");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("[APP]feedback_issues is empty");
        QTest::newRow("no json") << QByteArray("nope") << QStringLiteral("[APP]jsonError.error");
        QTest::newRow("object") << QByteArray("{}") << QStringLiteral("[APP]jsonDoc isArray==false");
        QTest::newRow("larger than settings can be")
            << QByteArray("[") + QByteArray(70 * 1024, ' ') + QByteArray("]")
            << QStringLiteral("[APP]JSON text refused: larger than 65536 bytes");
    }
    void groupNamesOfUnusableTextAreLogged()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, log);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        QVERIFY(!FeedbackIssues::groupNames(json));
    }
};

ZEL_BASE_TEST_MAIN(TstFeedbackIssues)
#include "tst_feedbackissues.moc"
