// What the profile shows of the account's data (masked phone and mail, the
// company cut to its label) and the rule of a new password.
#include "TestSupport.h"

#include "MainUI/ProfileText.h"

// Runs the profile's text helpers over tables of inputs and expected results. Each test has a
// method ending in _data that fills the rows; QtTest then calls the test once per row and QFETCH
// reads the columns by name, so names and types must agree on both sides. The helpers get plain
// values, so no window, font or account is set up and the rows do not depend on each other.
class TstProfileText : public QObject {
    Q_OBJECT

private slots:
    void maskPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("whole");
        QTest::addColumn<QString>("shown");
        QTest::newRow("card, 11 digits") << "13812345678" << int(ProfileText::kCardPhoneWhole) << "138****5678";
        // Three characters stay in front, four stars cover the next four and the rest follows: 123
        // + **** + 8.
        QTest::newRow("card, 8 characters") << "12345678" << int(ProfileText::kCardPhoneWhole) << "123****8";
        QTest::newRow("card, 7 characters whole") << "1234567" << int(ProfileText::kCardPhoneWhole) << "1234567";
        // The second argument is the greatest length shown whole: seven characters stay as they
        // are on the card, but here the limit is one lower. Nothing follows the four covered
        // characters, so the text ends in stars.
        QTest::newRow("password, 7 characters") << "1234567" << int(ProfileText::kPasswordPhoneWhole) << "123****";
        QTest::newRow("password, 6 characters whole") << "123456" << int(ProfileText::kPasswordPhoneWhole) << "123456";
        QTest::newRow("empty") << "" << int(ProfileText::kCardPhoneWhole) << "";
        QTest::newRow("very long") << QString(10000, QLatin1Char('9')) << int(ProfileText::kCardPhoneWhole)
                                   << QStringLiteral("999****") + QString(10000 - 7, QLatin1Char('9'));
    }
    void maskPhone()
    {
        QFETCH(QString, phone);
        QFETCH(int, whole);
        QFETCH(QString, shown);
        QCOMPARE(ProfileText::maskPhone(phone, whole), shown);
    }

    void maskMail_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("shown");
        // Six stars stand between the first and last character before the @, however many they
        // replace: six in zhangsan, one in abc.
        QTest::newRow("long local part") << "zhangsan@example.com" << "z******n@example.com";
        QTest::newRow("@ at position 3") << "abc@x.cn" << "a******c@x.cn";
        QTest::newRow("@ at position 2 stays") << "ab@x.cn" << "ab@x.cn";
        QTest::newRow("no @ stays") << "zhangsan" << "zhangsan";
        QTest::newRow("only the first @ counts") << "abcd@e@f" << "a******d@e@f";
        QTest::newRow("empty") << "" << "";
    }
    void maskMail()
    {
        QFETCH(QString, mail);
        QFETCH(QString, shown);
        QCOMPARE(ProfileText::maskMail(mail), shown);
    }

    void cutCompany_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("charWidth");
        QTest::addColumn<QString>("shown");
        // A text is cut once its width reaches the label's: 149 in 150 stays, 150 in 150 is cut.
        // The cut rows fit label / charWidth - 2 kept characters: 150 / 12 = 12, less 2 gives 10.
        QTest::newRow("one pixel narrower: whole") << "甲乙丙丁" << 149 << 150 << 12 << "甲乙丙丁";
        QTest::newRow("as wide: cut") << QString(20, QChar(0x7532)) << 150 << 150 << 12
                                      << QString(10, QChar(0x7532)) + QStringLiteral("...");
        QTest::newRow("narrow label keeps nothing") << "甲乙丙" << 40 << 20 << 12 << "...";
        QTest::newRow("no character width") << "甲乙丙" << 40 << 20 << 0 << "...";
        // 48 / 12 - 2 leaves two UTF-16 units, which would end inside the surrogate pair after the
        // a; the whole pair goes instead.
        QTest::newRow("never half a pair")
            << (QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("bcd")) << 100 << 48 << 12
            << QStringLiteral("a...");
    }
    void cutCompany()
    {
        QFETCH(QString, company);
        QFETCH(int, width);
        QFETCH(int, label);
        QFETCH(int, charWidth);
        QFETCH(QString, shown);
        QCOMPARE(ProfileText::cutCompany(company, width, label, charWidth), shown);
    }

    void passwordKinds_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("six letters") << "abcdef" << false << "letter";
        QTest::newRow("six digits") << "123456" << false << "digit";
        // Mixed means at least two kinds. The names come in a fixed order, digit before letter,
        // although the letters come first here.
        QTest::newRow("letters and digits") << "abc123" << true << "digit letter";
        QTest::newRow("digits and symbols") << "123-45" << true << "digit other";
        QTest::newRow("symbols only") << "!@#$%^" << false << "other";
        QTest::newRow("other scripts' digits and letters") << QString::fromUtf8("\xD9\xA1\xD9\xA2\xCE\xB1\xCE\xB2")
                                                           << true << "digit letter";
        QTest::newRow("empty") << "" << false << "";
    }
    void passwordKinds()
    {
        QFETCH(QString, password);
        QFETCH(bool, mixed);
        QFETCH(QString, kinds);
        QCOMPARE(ProfileText::isPasswordMixed(password), mixed);
        QCOMPARE(ProfileText::classNames(ProfileText::passwordClasses(password)), kinds);
    }
};

ZEL_TEST_MAIN(TstProfileText)
#include "tst_profiletext.moc"
