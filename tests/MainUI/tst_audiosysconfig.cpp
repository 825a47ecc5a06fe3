// The service's system configuration as the audio settings judge it: which
// program versions are offered AI noise suppression, and output enhancement's
// offer and default, for texts well formed, malformed and of wrong types.
#include "TestSupport.h"

#include "MainUI/AudioSysConfig.h"

using AudioSysConfig::judgeAins;
using AudioSysConfig::judgeAudioEnhance;

namespace {
// Two tables feed JSON texts to judgeAins and judgeAudioEnhance and compare the verdict with the
// values of the row. kVersion must match the "20301" inside those texts; rows with "20300" stand
// for a version that is not meant. The two judgements fail in opposite directions: a non-empty
// enhancement text that can't be read still leaves the feature offered, while noise suppression is
// offered only on entries read before the fault. An empty enhancement text has a test of its own,
// because it gives no judgement at all.
const QByteArray kVersion = "20301";

// A well-formed text larger than the service's settings can be: units
// repeated between an opening and a closing text past 64 KiB.
QByteArray oversized(const QByteArray& open, const QByteArray& unit, const QByteArray& close)
{
    // The result is valid JSON only when unit ends with a comma and close starts with a last
    // entry, as both callers arrange it.
    QByteArray text = open;
    // The loop stops at 65537 bytes or more, so the text is past the limit even before close is
    // added. An empty unit would keep it running forever.
    while (text.size() <= 64 * 1024)
        text += unit;
    return text + close;
}
} // namespace

class TstAudioSysConfig : public QObject {
    Q_OBJECT

private slots:
    void noiseSuppression_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("judged");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("readThrough");
        // Not read through either, so the last check of the test expects a reported problem here
        // too.
        QTest::newRow("empty leaves the offer") << QByteArray() << false << false << false;
        QTest::newRow("no entries") << QByteArray("[]") << true << false << true;
        // The offer needs three things together: type 5, a member named after the version, and
        // AINS equal to 1. The next three rows each break one of them and still count as read
        // through.
        QTest::newRow("offered") << QByteArray(R"([{"type":5,"20301":{"AINS":1}}])") << true << true << true;
        QTest::newRow("AINS 2") << QByteArray(R"([{"type":5,"20301":{"AINS":2}}])") << true << false << true;
        QTest::newRow("type 4") << QByteArray(R"([{"type":4,"20301":{"AINS":1}}])") << true << false << true;
        QTest::newRow("other version") << QByteArray(R"([{"type":5,"20300":{"AINS":1}}])") << true << false << true;
        // A missing type ends the reading, unlike the type 4 above, which is a valid entry that
        // merely doesn't apply.
        QTest::newRow("only entry lacks type") << QByteArray(R"([{"20301":{"AINS":1}}])") << true << false << false;
        // The first entry has already set the offer when the second stops the reading, so show
        // stays true beside readThrough false.
        QTest::newRow("entries before a typeless one count")
            << QByteArray(R"([{"type":5,"20301":{"AINS":1}},{"x":1}])") << true << true << false;
        QTest::newRow("not JSON") << QByteArray("[{") << true << false << false;
        QTest::newRow("an object") << QByteArray(R"({"type":5})") << true << false << false;
        // A type of the wrong kind is handled like a missing one.
        QTest::newRow("type as text") << QByteArray(R"([{"type":"5","20301":{"AINS":1}}])") << true << false << false;
        // Below the type the judgement is milder: a version member or an AINS value of the wrong
        // kind means no offer, but the text still counts as read through.
        QTest::newRow("version member not an object")
            << QByteArray(R"([{"type":5,"20301":1}])") << true << false << true;
        QTest::newRow("entry not an object") << QByteArray(R"([7])") << true << false << false;
        QTest::newRow("AINS as text") << QByteArray(R"([{"type":5,"20301":{"AINS":"1"}}])") << true << false << true;
        // 5.5 must not be cut down to 5, which would turn this row into an offer.
        QTest::newRow("fractional type") << QByteArray(R"([{"type":5.5,"20301":{"AINS":1}}])") << true << false
                                         << false;
        // Larger than settings can be: not read, so nothing is offered.
        QTest::newRow("larger than settings can be")
            << oversized("[", R"({"type":5,"20301":{"AINS":1}},)", R"({"type":4}])") << true << false << false;
    }
    void noiseSuppression()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, judged);
        QFETCH(bool, show);
        QFETCH(bool, readThrough);
        const AudioSysConfig::AinsVerdict v = judgeAins(json, kVersion);
        QCOMPARE(v.judged, judged);
        QCOMPARE(v.show, show);
        QCOMPARE(v.readThrough, readThrough);
        // Ties the two fields together: a text read through reports no problem, any other reports
        // at least one.
        QCOMPARE(v.problems.isEmpty(), readThrough);
    }

    // The type picks the platform: entries of type 3 apply when tv is false, those of type 8 when
    // it is true. A hideList match clears show, a special match inverts the default.
    void enhancement_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("readThrough");
        QTest::addColumn<int>("defaultValue");
        // Empty in its lists only; the text itself is complete and supplies the default of 1.
        const QByteArray empty = R"({"default":1,"hideList":[],"special":[]})";
        QTest::newRow("default on") << empty << false << true << true << 1;
        QTest::newRow("special inverts")
            << QByteArray(R"({"default":1,"hideList":[],"special":[{"type":3,"versioncode":["20301"]}]})") << false
            << true << true << 0;
        // Each matching code inverts once, so the default goes from 1 to 0 and back to 1.
        QTest::newRow("listed twice inverts twice")
            << QByteArray(R"({"default":1,"hideList":[],"special":[{"type":3,"versioncode":["20301","20301"]}]})")
            << false << true << true << 1;
        QTest::newRow("other version")
            << QByteArray(R"({"default":0,"hideList":[],"special":[{"type":3,"versioncode":["20300"]}]})") << false
            << true << true << 0;
        // Inverting swaps 0 and 1 only; the matching code leaves 7 as it is.
        QTest::newRow("values other than 0 and 1 stay")
            << QByteArray(R"({"default":7,"hideList":[],"special":[{"type":3,"versioncode":["20301"]}]})") << false
            << true << true << 7;
        // Hiding doesn't touch the default, which is still reported as 1.
        QTest::newRow("hidden")
            << QByteArray(R"({"default":1,"hideList":[{"type":3,"versioncode":["20301"]}],"special":[]})") << false
            << false << true << 1;
        QTest::newRow("television entry ignored on the desktop")
            << QByteArray(R"({"default":1,"hideList":[{"type":8,"versioncode":["20301"]}],"special":[]})") << false
            << true << true << 1;
        QTest::newRow("television entry on television")
            << QByteArray(R"({"default":1,"hideList":[{"type":8,"versioncode":["20301"]}],"special":[]})") << true
            << false << true << 1;
        QTest::newRow("desktop entry ignored on television")
            << QByteArray(R"({"default":1,"hideList":[{"type":3,"versioncode":["20301"]}],"special":[]})") << true
            << true << true << 1;
        // Each entry alone: none takes the type or the codes of the one before.
        QTest::newRow("typeless entry after an applying one")
            << QByteArray(R"({"default":1,"hideList":[{"type":3,"versioncode":["1"]},{"versioncode":["20301"]}],)"
                          R"("special":[]})")
            << false << true << true << 1;
        // The first entry turns 1 into 0. Had the second one kept its codes, it would invert again
        // and give 1.
        QTest::newRow("codeless entry after a listing one")
            << QByteArray(R"({"default":1,"hideList":[],"special":[{"type":3,"versioncode":["20301"]},{"type":3}]})")
            << false << true << true << 0;
        // With type 3 carried over from hideList, the special entry would apply and the default
        // would be 0 instead of 1.
        QTest::newRow("type taken across the lists")
            << QByteArray(R"({"default":1,"hideList":[{"type":3,"versioncode":["1"]}],)"
                          R"("special":[{"versioncode":["20301"]}]})")
            << false << true << true << 1;
        // In the rows that are not read through, the 0 in the last column is only a filler, as the
        // test compares the default just for texts read through.
        QTest::newRow("not JSON") << QByteArray("{") << false << true << false << 0;
        QTest::newRow("an array") << QByteArray("[]") << false << true << false << 0;
        QTest::newRow("no default") << QByteArray(R"({"hideList":[],"special":[]})") << false << true << false << 0;
        QTest::newRow("no hideList") << QByteArray(R"({"default":1,"special":[]})") << false << true << false << 0;
        QTest::newRow("no special") << QByteArray(R"({"default":1,"hideList":[]})") << false << true << false << 0;
        QTest::newRow("default as text") << QByteArray(R"({"default":"1","hideList":[],"special":[]})") << false
                                         << true << false << 0;
        QTest::newRow("hideList an object") << QByteArray(R"({"default":1,"hideList":{},"special":[]})") << false
                                            << true << false << 0;
        // The number 20301 is not the text "20301", so nothing matches and the feature stays
        // shown. Such codes are passed over without a problem being reported.
        QTest::newRow("codes not texts")
            << QByteArray(R"({"default":1,"hideList":[{"type":3,"versioncode":[20301,null]}],"special":[]})")
            << false << true << true << 1;
        // 1e300 is a valid JSON number but doesn't fit an int; it is reported as a problem, not
        // clamped to the largest value.
        QTest::newRow("huge default") << QByteArray(R"({"default":1e300,"hideList":[],"special":[]})") << false
                                      << true << false << 0;
        // Every entry here is well formed and names another version, so the size alone makes the
        // text count as not read through.
        QTest::newRow("larger than settings can be")
            << oversized(R"({"default":1,"special":[],"hideList":[)", R"({"type":3,"versioncode":["1"]},)",
                         R"({"type":3,"versioncode":["2"]}]})")
            << false << true << false << 0;
    }
    void enhancement()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, tv);
        QFETCH(bool, show);
        QFETCH(bool, readThrough);
        QFETCH(int, defaultValue);
        const AudioSysConfig::EnhanceVerdict v = judgeAudioEnhance(json, kVersion, tv);
        // Holds for every row, malformed texts included; only an empty text is left unjudged.
        QVERIFY(v.judged);
        QCOMPARE(v.show, show);
        QCOMPARE(v.readThrough, readThrough);
        // An unreadable text has no default to rely on, so a reported problem is expected in its
        // place.
        if (readThrough)
            QCOMPARE(v.defaultValue, defaultValue);
        else
            QVERIFY(!v.problems.isEmpty());
    }

    void noEnhancementTextIsNotJudged()
    {
        const AudioSysConfig::EnhanceVerdict v = judgeAudioEnhance(QByteArray(), kVersion, false);
        QVERIFY(!v.judged);
        QVERIFY(!v.show);
        // The whole list is compared, so the wording must match exactly and no second problem may
        // be added.
        QCOMPARE(v.problems,
                 QStringList{QStringLiteral("ParseAudioEnhance: m_strAudioEnhanceJs is null for no sys_config is update")});
    }
};

// The class is declared in a source file, so its moc output has to be included after it; without
// that the Q_OBJECT parts are undefined at link time.
ZEL_TEST_MAIN(TstAudioSysConfig)
#include "tst_audiosysconfig.moc"
