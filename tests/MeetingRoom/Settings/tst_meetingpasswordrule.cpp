// The meeting password rule of the host page and the field's validator:
// lengths by the server's limit, and pasted texts keeping their digits.
#include "MeetingRoom/Settings/MeetingPasswordRule.h"

#include "TestSupport.h"

#include <QtTest>

// Calls the password rule and the validator directly, with no room or dialog, from tables of
// limits and texts. The limit is the server's string: "2" allows 4 to 6 digits, the other values
// tried here exactly 4. An empty refusal means the text may be saved.
class TstMeetingPasswordRule : public QObject {
    Q_OBJECT
private slots:
    void saveRefusal_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // The empty text gets a message of its own, pointing to the switch, where "123" gets the
        // message about the length.
        QTest::newRow("empty") << "2" << "" << "如果想取消入会密码，请直接关闭入会密码开关";
        QTest::newRow("4-6: four") << "2" << "1234" << "";
        QTest::newRow("4-6: five") << "2" << "12345" << "";
        QTest::newRow("4-6: six") << "2" << "123456" << "";
        QTest::newRow("4-6: three") << "2" << "123" << "密码必须是4~6位数字";
        QTest::newRow("4-6: seven") << "2" << "1234567" << "密码必须是4~6位数字";
        QTest::newRow("4: four") << "" << "1234" << "";
        QTest::newRow("4: five") << "1" << "12345" << "密码必须是4位数字";
        QTest::newRow("4: three") << "3" << "123" << "密码必须是4位数字";
    }
    void saveRefusal()
    {
        QFETCH(QString, limit);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QCOMPARE(MeetingPasswordRule::saveRefusal(text, limit), refusal);
    }

    void limits()
    {
        QCOMPARE(MeetingPasswordRule::maxLength(QStringLiteral("2")), 6);
        QCOMPARE(MeetingPasswordRule::maxLength(QString()), 4);
        // "22" must count as an unknown limit: the whole string is compared, so containing a "2"
        // is not enough.
        QCOMPARE(MeetingPasswordRule::maxLength(QStringLiteral("22")), 4);
        QCOMPARE(MeetingPasswordRule::placeholder(QStringLiteral("2")), QStringLiteral("请设置4~6位数字密码"));
        QCOMPARE(MeetingPasswordRule::placeholder(QStringLiteral("0")), QStringLiteral("请设置4位数字密码"));
        QVERIFY(!MeetingPasswordRule::saveEnabled(3));
        QVERIFY(MeetingPasswordRule::saveEnabled(4));
        QVERIFY(MeetingPasswordRule::saveEnabled(6));
        QVERIFY(!MeetingPasswordRule::saveEnabled(7));
    }

    void validatorKeepsTheDigits_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("outPos");
        QTest::newRow("digits stay") << 6 << "1234" << 4 << "1234" << 4;
        QTest::newRow("pasted with blanks") << 6 << " 12 34\n" << 7 << "1234" << 4;
        // Full-width digits come out as their ASCII forms, not merely kept.
        QTest::newRow("full-width") << 6 << QString::fromUtf8("１２３４") << 4 << "1234" << 4;
        QTest::newRow("cut to the limit") << 4 << "123456" << 6 << "1234" << 4;
        // The cursor keeps its place among the digits: position 3 in "1a2b3" has "1a2" before it,
        // of which two digits survive, hence position 2.
        QTest::newRow("cursor among the digits") << 6 << "1a2b3" << 3 << "123" << 2;
        QTest::newRow("nothing usable") << 6 << "abc" << 3 << "" << 0;
        QTest::newRow("other scripts' digits dropped") << 6 << QString::fromUtf8("١٢٣٤") << 4 << "" << 0;
    }
    void validatorKeepsTheDigits()
    {
        QFETCH(int, max);
        QFETCH(QString, input);
        QFETCH(int, pos);
        QFETCH(QString, out);
        QFETCH(int, outPos);
        MeetingPasswordValidator validator(max);
        // validate() rewrites input and pos in place, so both are compared afterwards. The answer
        // is Acceptable even when nothing is left; a text that is too short is refused by the rule
        // when saving.
        QCOMPARE(validator.validate(input, pos), QValidator::Acceptable);
        QCOMPARE(input, out);
        QCOMPARE(pos, outPos);
    }
};

ZEL_TEST_MAIN(TstMeetingPasswordRule)
#include "tst_meetingpasswordrule.moc"
