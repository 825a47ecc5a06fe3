// The texts of the single-instance channel: routing, both URL schemes, the
// invitation a later instance builds, and the scheme URL on the command line.

#include "BaseTestSupport.h"

#include "SchemeUrl.h"

#include <QUrl>

// Makes the scoped enum storable in a QVariant, which addColumn() and QFETCH need for the kind
// column. It has to stand outside the class and ahead of the first use as a column type.
Q_DECLARE_METATYPE(SchemeUrl::Kind)

class TstSchemeUrl : public QObject {
    Q_OBJECT
private slots:
    void route_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SchemeUrl::Kind>("kind");
        QTest::newRow("raise") << "lumoraise" << SchemeUrl::Kind::Raise;
        QTest::newRow("raise in capitals") << "LUMORAISE" << SchemeUrl::Kind::Raise;
        QTest::newRow("raise inside other text") << "please lumoraise now" << SchemeUrl::Kind::Unsupported;
        // In a regular expression "$" also matches before a final line break, so a match rewritten
        // that way would let this row through.
        QTest::newRow("raise with line break") << "lumoraise\n" << SchemeUrl::Kind::Unsupported;
        QTest::newRow("invitation") << "lumoqzelmeeting://?roomid=1" << SchemeUrl::Kind::Lumo;
        // Routing ignores case, but parseLumo() refuses the same prefix in capitals. A text routed
        // as Lumo can therefore still yield no invitation, and a caller has to handle both
        // answers.
        QTest::newRow("invitation in capitals") << "LUMOQZELMEETING://?roomid=1" << SchemeUrl::Kind::Lumo;
        QTest::newRow("invitation not at the start") << "x lumoqzelmeeting://?roomid=1" << SchemeUrl::Kind::Unsupported;
        QTest::newRow("partner") << "kestrove://meeting?type=1" << SchemeUrl::Kind::Kestrove;
        QTest::newRow("other scheme") << "https://example.org/?roomid=1" << SchemeUrl::Kind::Unsupported;
        QTest::newRow("empty") << "" << SchemeUrl::Kind::Unsupported;
    }
    void route()
    {
        QFETCH(QString, text);
        QFETCH(SchemeUrl::Kind, kind);
        QCOMPARE(SchemeUrl::route(text), kind);
    }

    // Rows with ok = false leave the value columns empty, because parseLumo() returns before it
    // reads them.
    void parseLumo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("launchType");
        QTest::newRow("number and password") << "lumoqzelmeeting://?roomid=123456789&pwd=1234" << true
                                             << "123456789" << "1234" << "";
        // A key with an empty value is accepted. That differs from the row "part without value",
        // where the equals sign itself is absent and the whole text is refused.
        QTest::newRow("launch type") << "lumoqzelmeeting://?roomid=12&pwd=&launchtype=2" << true << "12" << "" << "2";
        QTest::newRow("keys in capitals") << "lumoqzelmeeting://?ROOMID=7&PwD=x" << true << "7" << "x" << "";
        // The query must be split before it is decoded. Decoded first, "a%26b" would become "a&b",
        // the password would end at "a", and the rest would be a part without an equals sign.
        QTest::newRow("encoded ampersand and CJK")
            << "lumoqzelmeeting://?roomid=55&pwd=a%26b%E4%BD%A0%E5%A5%BD" << true << "55" << QStringLiteral("a&b你好") << "";
        QTest::newRow("raw CJK") << QStringLiteral("lumoqzelmeeting://?roomid=55&pwd=你好") << true << "55"
                                 << QStringLiteral("你好") << "";
        // A part is divided at its first equals sign, so the later ones belong to the value.
        QTest::newRow("value with equals signs") << "lumoqzelmeeting://?roomid=9&pwd=ab==" << true << "9" << "ab==" << "";
        // Split at the ampersands, this query gives five parts: empty, roomid=9, empty, pwd=1,
        // empty. Empty parts are skipped, not refused.
        QTest::newRow("empty parts") << "lumoqzelmeeting://?&roomid=9&&pwd=1&" << true << "9" << "1" << "";
        QTest::newRow("later key wins") << "lumoqzelmeeting://?roomid=1&roomid=2" << true << "2" << "" << "";
        // A plus sign is not read as a blank, unlike in form encoding. A password typed with a
        // plus would otherwise come out changed.
        QTest::newRow("plus stays") << "lumoqzelmeeting://?roomid=1&pwd=a+b" << true << "1" << "a+b" << "";

        QTest::newRow("prefix in capitals") << "LUMOQZELMEETING://?roomid=1" << false << "" << "" << "";
        QTest::newRow("no question mark") << "lumoqzelmeeting://roomid=1" << false << "" << "" << "";
        QTest::newRow("no room number") << "lumoqzelmeeting://?pwd=1" << false << "" << "" << "";
        // One unknown key refuses the whole text; the valid room number beside it does not save
        // it.
        QTest::newRow("unknown key") << "lumoqzelmeeting://?roomid=1&cmd=rm" << false << "" << "" << "";
        // Keys are compared whole. A search for "roomid=" anywhere in the text would find it
        // inside "xroomid=1".
        QTest::newRow("key inside a longer key") << "lumoqzelmeeting://?xroomid=1" << false << "" << "" << "";
        QTest::newRow("part without value") << "lumoqzelmeeting://?roomid=1&pwd" << false << "" << "" << "";
        QTest::newRow("part without key") << "lumoqzelmeeting://?roomid=1&=2" << false << "" << "" << "";
        // The blank appears only after decoding, so the room number has to be checked in its
        // decoded form.
        QTest::newRow("number with blank") << "lumoqzelmeeting://?roomid=1%202" << false << "" << "" << "";
        QTest::newRow("number with semicolon") << "lumoqzelmeeting://?roomid=1;2" << false << "" << "" << "";
        QTest::newRow("line break in password") << "lumoqzelmeeting://?roomid=1&pwd=a%0Ab" << false << "" << "" << "";
        // The decoded value is "1" and a line break, the case that a pattern ending in "$" would
        // accept. The launch type has the same row below.
        QTest::newRow("line break after number") << "lumoqzelmeeting://?roomid=1%0A" << false << "" << "" << "";
        QTest::newRow("raw line break after number") << "lumoqzelmeeting://?roomid=1\n&pwd=2" << false << "" << ""
                                                     << "";
        QTest::newRow("line break after launch type") << "lumoqzelmeeting://?roomid=1&launchtype=2%0A" << false << ""
                                                      << "" << "";
        // These two bytes are not valid UTF-8. A lenient decoder would put replacement characters
        // in their place and return a password nobody typed.
        QTest::newRow("not UTF-8") << "lumoqzelmeeting://?roomid=1&pwd=%FF%FE" << false << "" << "" << "";
        QTest::newRow("long password") << "lumoqzelmeeting://?roomid=1&pwd=" + QString(65, QLatin1Char('a')) << false
                                       << "" << "" << "";
        // The 5000 ampersands add only empty parts, which are skipped, and both values are valid.
        // Only the length of the whole text is left as a reason to refuse it.
        QTest::newRow("long text") << "lumoqzelmeeting://?roomid=1&pwd=1" + QString(5000, QLatin1Char('&')) << false
                                   << "" << "" << "";
    }
    void parseLumo()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QString why;
        const std::optional<LumoInvite> invite = SchemeUrl::parseLumo(text, &why);
        QCOMPARE(bool(invite), ok);
        if (!ok) {
            // A refusal must come with a reason in the out parameter; the wording is left open.
            QVERIFY(!why.isEmpty());
            return;
        }
        QTEST(invite->roomId, "roomId");
        QTEST(invite->pwd, "pwd");
        QTEST(invite->launchType, "launchType");
    }

    // Refused rows carry 0 and empty texts as fillers, which parseKestrove() does not compare.
    void parseKestrove_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("meetingId");
        QTest::addColumn<QString>("meetingPwd");
        QTest::addColumn<QString>("sign");
        // Most rows share these two ids. Accepted rows must use exactly p1 and u1, since the test
        // compares with fixed texts and not with columns.
        const QString ids = QStringLiteral("thirdplatformid=p1&thirduserid=u1");
        // Each value is decoded after the split: "x%26y" gives "x&y" and "ab%3D%3D" gives "ab==".
        // The company code is accepted as a known key, but its value is not compared.
        QTest::newRow("full") << "kestrove://meeting?type=2&" + ids
                                     + "&companycode=c9&thirdusername=%E5%BC%A0%E4%B8%89&meetingid=123&meetingpwd=x%26y&sign=ab%3D%3D"
                              << true << 2 << QStringLiteral("张三") << "123" << "x&y" << "ab==";
        // A missing type counts as 1, whereas a type that is present but not a number refuses the
        // text, as the row "non-numeric type" shows.
        QTest::newRow("no type") << "kestrove://meeting?" + ids << true << 1 << "" << "" << "" << "";
        QTest::newRow("keys in capitals") << "kestrove://meeting?TYPE=3&ThirdPlatformId=p1&THIRDUSERID=u1" << true << 3
                                          << "" << "" << "" << "";
        QTest::newRow("non-numeric type") << "kestrove://meeting?type=two&" + ids << false << 0 << "" << "" << "" << "";
        QTest::newRow("no user id") << "kestrove://meeting?type=1&thirdplatformid=p1" << false << 0 << "" << "" << ""
                                    << "";
        QTest::newRow("unknown key") << "kestrove://meeting?" + ids + "&url=http" << false << 0 << "" << "" << "" << "";
        QTest::newRow("other path") << "kestrove://login?" + ids << false << 0 << "" << "" << "" << "";
        QTest::newRow("prefix in capitals") << "KESTROVE://meeting?" + ids << false << 0 << "" << "" << "" << "";
        QTest::newRow("control character in name") << "kestrove://meeting?" + ids + "&thirdusername=a%07" << false << 0
                                                    << "" << "" << "" << "";
        // A name turned round or partly hidden by format characters is refused as a control is.
        const QList<QPair<const char*, const char*>> formats{
            {"right-to-left override in name", "%E2%80%AEgpj.exe"},
            {"right-to-left isolate in name", "a%E2%81%A7b"},
            {"right-to-left mark in name", "a%E2%80%8F"},
            {"zero-width space in name", "%E6%9D%8E%E2%80%8B%E5%9B%9B"},
            {"soft hyphen in name", "a%C2%ADb"},
            {"tag character in name", "a%F3%A0%81%81"}};
        // The tag character is U+E0041, beyond the 16-bit range, so a QString holds it as two
        // surrogates. A check that looks at single QChars would not recognise it as a format
        // character.
        for (const auto& [row, name] : formats)
            QTest::newRow(row) << "kestrove://meeting?" + ids + "&thirdusername=" + name << false << 0 << "" << ""
                               << "" << "";
        // Markup is neither refused nor escaped: the name comes back with its tags, so whoever
        // displays it has to treat it as plain text.
        QTest::newRow("markup in name") << "kestrove://meeting?" + ids + "&thirdusername=%3Cb%3E%E6%9D%8E%3C%2Fb%3E"
                                        << true << 1 << QStringLiteral("<b>李</b>") << "" << "" << "";
    }
    void parseKestrove()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const std::optional<PartnerLaunch> launch = SchemeUrl::parseKestrove(text);
        QCOMPARE(bool(launch), ok);
        if (!ok)
            return;
        QTEST(launch->type, "type");
        QTEST(launch->thirdUserName, "userName");
        QTEST(launch->meetingId, "meetingId");
        QTEST(launch->meetingPwd, "meetingPwd");
        QTEST(launch->sign, "sign");
        // These two have no columns because the accepted rows all carry the same ids.
        QCOMPARE(launch->thirdPlatformId.toLower(), QStringLiteral("p1"));
        QCOMPARE(launch->thirdUserId, QStringLiteral("u1"));
    }

    void buildLumoInviteRoundTrip_data()
    {
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("pwd");
        QTest::newRow("digits") << "123456789" << "1234";
        QTest::newRow("ampersand") << "987654321" << "a&b";
        // Holds the characters that mean something in a query: an ampersand would end the value, a
        // hash would start the fragment, and a bare percent sign would look like an escape.
        QTest::newRow("everything") << "1" << QStringLiteral("&=?#%+ ;你好");
        QTest::newRow("empty password") << "42" << "";
    }
    void buildLumoInviteRoundTrip()
    {
        QFETCH(QString, roomId);
        QFETCH(QString, pwd);
        const QString url = SchemeUrl::buildLumoInvite(roomId, pwd);
        QVERIFY(url.startsWith(SchemeUrl::kLumoPrefix + QStringLiteral("roomid=")));
        const std::optional<LumoInvite> invite = SchemeUrl::parseLumo(url);
        QVERIFY(invite);
        QCOMPARE(invite->roomId, roomId);
        QCOMPARE(invite->pwd, pwd);
        // The desktop hands the URL over as a QUrl (file-open road).
        const std::optional<LumoInvite> viaQUrl = SchemeUrl::parseLumo(QUrl(url).toString());
        // QUrl::toString() by default undoes most percent escapes, so the text parsed here can
        // differ from the one that was built, for example with the Chinese characters raw. Both
        // forms must give the same password.
        QVERIFY(viaQUrl);
        QCOMPARE(viaQUrl->pwd, pwd);
    }

    void buildLumoInviteEncodesAmpersand()
    {
        // Compares with a fixed text, because the round trip alone would also pass if builder and
        // parser agreed on a different encoding.
        QCOMPARE(SchemeUrl::buildLumoInvite(QStringLiteral("123"), QStringLiteral("a&b")),
                 QStringLiteral("lumoqzelmeeting://?roomid=123&pwd=a%26b"));
    }

    // A secret ends at the next ampersand or at the end of the text. A mask that stopped at a
    // blank or a semicolon would leave "cdefg" readable in the rows below.
    void maskForLogHidesWholeSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("lumoqzelmeeting://?roomid=123&pwd=abcd&launchtype=1")
                               << QStringLiteral("lumoqzelmeeting://?roomid=123&pwd=***&launchtype=1");
        QTest::newRow("space in pwd") << QStringLiteral("lumoqzelmeeting://?roomid=123&pwd=ab cdefg&launchtype=1")
                                      << QStringLiteral("lumoqzelmeeting://?roomid=123&pwd=***&launchtype=1");
        // Key names are matched without regard to case, and the signature is hidden like a
        // password.
        QTest::newRow("semicolon in meetingPwd")
            << QStringLiteral("kestrove://meeting?thirdUserId=u&meetingPwd=ab;cdefg&sign=s1;s2")
            << QStringLiteral("kestrove://meeting?thirdUserId=u&meetingPwd=***&sign=***");
        QTest::newRow("percent-encoded pwd")
            << QStringLiteral("lumoqzelmeeting://?roomid=123&pwd=ab%20cdefg") << QStringLiteral("lumoqzelmeeting://?roomid=123&pwd=***");
        // The password "8" also occurs in the room number. Replacing the value wherever it appears
        // would turn 188 into "1******", so the mask has to go by key and position.
        QTest::newRow("short pwd, room number kept") << QStringLiteral("lumoqzelmeeting://?roomid=188&pwd=8")
                                                     << QStringLiteral("lumoqzelmeeting://?roomid=188&pwd=***");
        QTest::newRow("not a scheme") << QStringLiteral("lumoraise") << QStringLiteral("lumoraise");
    }

    void maskForLogHidesWholeSecrets()
    {
        QFETCH(QString, text);
        QTEST(SchemeUrl::maskForLog(text), "shown");
    }

    // Only the argument right after the program name counts. The same URL one place later, behind
    // "AutoStart", gives an empty string.
    void fromArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("url");
        QTest::newRow("invitation") << QStringList{"QZelMeeting", "lumoqzelmeeting://?roomid=1"}
                                    << "lumoqzelmeeting://?roomid=1";
        QTest::newRow("partner") << QStringList{"QZelMeeting", "kestrove://meeting?type=1"} << "kestrove://meeting?type=1";
        QTest::newRow("command-line invitation") << QStringList{"QZelMeeting", "ruzodozad:id=1;"} << "";
        QTest::newRow("second argument only") << QStringList{"QZelMeeting", "AutoStart", "lumoqzelmeeting://?roomid=1"}
                                              << "";
        QTest::newRow("none") << QStringList{"QZelMeeting"} << "";
    }
    void fromArguments()
    {
        QFETCH(QStringList, args);
        QTEST(SchemeUrl::fromArguments(args), "url");
    }
};

// The class with Q_OBJECT lives in a .cpp, so the moc output has to be included below it; without
// that the meta-object would not link.
ZEL_BASE_TEST_MAIN(TstSchemeUrl)
#include "tst_schemeurl.moc"
