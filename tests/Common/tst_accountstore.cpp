/*
 * Exercises the local account store: saved accounts with enciphered passwords, the last account
 * used, a separate private set and the privacy consent. Each test starts on a fresh user-data
 * folder, fills the INI files through the store's functions or as raw text, and checks both what
 * the store returns and what the file then holds. The cipher key comes from sys_security.ini, or
 * is the built-in one if that file gives none, and a change there counts from the next call on.
 * Tests that use cipher texts made with kTestKey therefore have to write that key first.
 */
#include "TestSupport.h"

#include "Common/QAESEncryption.h"
#include "Common/utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A deployment key the tests know; the built-in key is only checked through
// cipher texts made by an independent tool.
const QByteArray kTestKey("Ovr1dE-key-16byt");

using AccountMap = QMap<qint64, QPair<QString, QString>>;

// Lets a test choose the padding bytes itself, to see how reading reacts to wrong ones. The input
// has to be a multiple of 16 bytes, otherwise zeros would be added to it.
QString crafted(const QByteArray& plainBlocks)
{
    // Whole blocks with ZERO padding: the bytes are enciphered exactly as given.
    return QString::fromLatin1(
        QAESEncryption(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::ZERO).encode(plainBlocks, kTestKey).toBase64());
}

// Counts up from account0 and ends at the first number that is absent. Passwords are appended at
// the same step, so both lists share their indexes, and a missing password becomes an empty text.
// The caller's list is not cleared first.
QStringList accountsOf(const QString& json, QStringList* passwords = nullptr)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    QStringList out;
    for (int i = 0; o.contains(QStringLiteral("account%1").arg(i)); ++i) {
        out << o.value(QStringLiteral("account%1").arg(i)).toString();
        if (passwords)
            *passwords << o.value(QStringLiteral("password%1").arg(i)).toString();
    }
    return out;
}

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_messages;
// Keeps the text and passes nothing on, so messages do not show in the test output while this is
// installed.
void captureMessages(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    g_messages << msg;
}

} // namespace

class TestAccountStore : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() and cleanup() can make and drop the folder around each test.
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    QString filePath(const char* name) const { return m_data->path() + QStringLiteral("/user_data/") + QLatin1String(name); }
    // Replaces the whole file. A QVERIFY that fails here leaves this helper and not the calling
    // test, which goes on but is recorded as failed.
    void writeRaw(const char* name, const QByteArray& content) const
    {
        // A fresh user-data folder need not have this subfolder yet.
        QDir().mkpath(m_data->path() + QStringLiteral("/user_data"));
        QFile f(filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A file that cannot be opened reads as empty, the same as one without content.
    QByteArray readRaw(const char* name) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads past the store, so a test sees the stored form and not the deciphered one. Keys
    // without a group belong to [General]. A missing key gives an empty text, so it looks the same
    // as an empty value.
    QString iniValue(const char* name, const QString& key) const
    {
        QSettings ini(filePath(name), QSettings::IniFormat);
        return ini.value(key).toString();
    }
    // Rewrites the security file as a whole. Without a scramble key no such line is written and
    // the built-in one stays in force.
    void useTestKeys(const QByteArray& aesKey = kTestKey, const QByteArray& scrambleKey = QByteArray()) const
    {
        QByteArray content = "accountStoreKey=" + aesKey + "\n";
        if (!scrambleKey.isEmpty())
            content += "legacyScrambleKey=" + scrambleKey + "\n";
        writeRaw("sys_security.ini", content);
    }
    // Reads through the store and returns the names in slot order. The map is the store's second
    // result, with the log-in time as its key.
    QStringList listAccounts(QStringList* passwords = nullptr, AccountMap* mapOut = nullptr) const
    {
        AccountMap map;
        const QString json = GetLocalAccountList(map);
        if (mapOut)
            *mapOut = map;
        return accountsOf(json, passwords);
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void emptyPasswordStaysEmpty();
    void storedLength_data();
    void storedLength();
    void roundTrip_data();
    void roundTrip();
    void builtInKeyKnownAnswers_data();
    void builtInKeyKnownAnswers();
    void keysFromSecuritySettings();
    void badKeySettingFallsBack_data();
    void badKeySettingFallsBack();
    void undecryptableReadsEmpty_data();
    void undecryptableReadsEmpty();
    void legacyScramble_data();
    void legacyScramble();
    void legacyValuesStillRead_data();
    void legacyValuesStillRead();
    void addNewAndExisting();
    void exactAccountCompare();
    void rememberOffClearsPassword();
    void gapStopsWalk();
    void fullSetReplacesOldest();
    void fullSetThroughApi();
    void sameLoginTime();
    void jsonShape();
    void privateSetSeparate();
    void lastAccount();
    void corruptedAccountFile_data();
    void corruptedAccountFile();
    void emptyAccountIgnored();
    void consentRead_data();
    void consentRead();
    void consentWrite();
    void noPasswordLogged();
    void accountFileOwnerOnly_data();
    void accountFileOwnerOnly();
    void plantedLinkIsNotWrittenThrough_data();
    void plantedLinkIsNotWrittenThrough();
};

// Empty passes through unchanged in both directions. Enciphering it would give one block of pure
// padding, 24 characters, and an account without a password would look as if it had one.
void TestAccountStore::emptyPasswordStaysEmpty()
{
    QCOMPARE(AesEncryption(QString()), QString());
    QCOMPARE(AesDecryption(QString()), QString());
    QVERIFY(AddLocalAccount(QStringLiteral("alice"), QString()));
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("password0")), QString());
    QStringList passwords;
    QCOMPARE(listAccounts(&passwords), QStringList{QStringLiteral("alice")});
    QCOMPARE(passwords, QStringList{QString()});
}

// Padding adds 1 to 16 bytes to fill the block, and Base64 turns every 3 bytes begun into 4
// characters. So 15 bytes become 16 and then 24 characters; 16 bytes become 32 and then 44; 32
// bytes become 48 and then 64.
void TestAccountStore::storedLength_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("length");
    QTest::newRow("1 byte") << QStringLiteral("a") << 24;
    QTest::newRow("15 bytes") << QStringLiteral("123456789012345") << 24;
    QTest::newRow("16 bytes") << QStringLiteral("1234567890123456") << 44;
    QTest::newRow("31 bytes") << QString(31, QLatin1Char('x')) << 44;
    QTest::newRow("32 bytes") << QString(32, QLatin1Char('x')) << 64;
    // The size is counted in UTF-8 bytes: these characters take 3 each, so five still fit one
    // block and six do not.
    QTest::newRow("CJK 5 chars = 15 bytes") << QStringLiteral("会议室密码") << 24;
    QTest::newRow("CJK 6 chars = 18 bytes") << QStringLiteral("会议室的密码") << 44;
}

void TestAccountStore::storedLength()
{
    QFETCH(QString, password);
    QFETCH(int, length);
    QCOMPARE(AesEncryption(password).size(), length);
}

void TestAccountStore::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    QTest::newRow("1 byte") << QStringLiteral("z");
    QTest::newRow("15 bytes") << QStringLiteral("pass-word-15byt");
    QTest::newRow("16 bytes") << QStringLiteral("pass-word-16byte");
    QTest::newRow("17 bytes") << QStringLiteral("pass-word-17bytes");
    // 303 bytes, which with one byte of padding make 19 blocks.
    QTest::newRow("long") << QString(300, QLatin1Char('L')) + QStringLiteral("end");
    QTest::newRow("CJK UTF-8") << QStringLiteral("密码：会议123");
    // Characters with a meaning in INI files. What is stored is Base64, so they must come back
    // unharmed.
    QTest::newRow("INI specials") << QStringLiteral("a=b;c,d \"e\" \\f #g [h]");
}

// Goes both ways twice: through the two functions alone, then through the account file.
void TestAccountStore::roundTrip()
{
    QFETCH(QString, password);
    QCOMPARE(AesDecryption(AesEncryption(password)), password);

    QVERIFY(AddLocalAccount(QStringLiteral("carol"), password));
    QStringList passwords;
    QCOMPARE(listAccounts(&passwords), QStringList{QStringLiteral("carol")});
    QCOMPARE(passwords, QStringList{password});

    const QString stored = iniValue("sys_accfg.ini", QStringLiteral("password0"));
    QCOMPARE(stored.isEmpty(), password.isEmpty());
    // Very short passwords are left out, since a single letter such as "z" can turn up in the file
    // by chance.
    if (password.size() >= 4) {
        QVERIFY(stored != password);
        QVERIFY(!readRaw("sys_accfg.ini").contains(password.toUtf8()));
    }
}

// Fixed cipher texts catch a change of key, mode or padding, which a round trip would miss because
// both directions would change together.
void TestAccountStore::builtInKeyKnownAnswers_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("stored");
    QTest::newRow("3 bytes") << QStringLiteral("abc") << QStringLiteral("N1Feft6LJwLQOyKuQ0M4Ys==");
    QTest::newRow("16 bytes") << QStringLiteral("0123456789abcdef")
                              << QStringLiteral("ZZXaJJBB19zOkkd0j21YXj/x8izgNo8NjxdWNqBmhpY=");
    QTest::newRow("CJK") << QStringLiteral("密码123") << QStringLiteral("N18yMe9CYrok00WdkRPsyQ==");
}

void TestAccountStore::builtInKeyKnownAnswers()
{
    // Files of earlier versions must keep decrypting with the default key.
    QFETCH(QString, password);
    QFETCH(QString, stored);
    QCOMPARE(AesEncryption(password), stored);
    QCOMPARE(AesDecryption(stored), password);

    // An empty security file changes nothing.
    writeRaw("sys_security.ini", "[other]\nx=1\n");
    QCOMPARE(AesEncryption(password), stored);
}

void TestAccountStore::keysFromSecuritySettings()
{
    // Taken before the key file is written, so that it is made with the built-in key.
    const QString builtInAbc = AesEncryption(QStringLiteral("abc"));
    useTestKeys(kTestKey, "xyz");

    // This text is "abc" under kTestKey; the tests further down use it as their known good value.
    QCOMPARE(AesEncryption(QStringLiteral("abc")), QStringLiteral("aHA+PlF+vmLp6b3lMSc2dl=="));
    QCOMPARE(AesDecryption(QStringLiteral("aHA+PlF+vmLp6b3lMSc2dl==")), QStringLiteral("abc"));
    // What the built-in key wrote does not decrypt under another key.
    QCOMPARE(AesDecryption(builtInAbc), QString());

    QString text = QStringLiteral("abc");
    EncryptionStr(text);
    // Each character is XORed with the key character at its place: 0x61 with 0x78 gives 0x19, 0x62
    // with 0x79 gives 0x1b, 0x63 with 0x7a gives 0x19.
    QCOMPARE(text.toLatin1().toHex(), QByteArray("191b19"));
    QByteArray bytes("abc");
    EncryptionStr(bytes);
    QCOMPARE(bytes.toHex(), QByteArray("191b19"));

    // The file is read as UTF-8: eight two-byte letters make a 16-byte key.
    const QByteArray utf8Key = QStringLiteral("ääääääää").toUtf8();
    QCOMPARE(utf8Key.size(), 16);
    useTestKeys(utf8Key);
    // Worked out with the cipher class directly, so it does not depend on how the store reads its
    // key.
    const QByteArray expected =
        QAESEncryption(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::PKCS7).encode("abc", utf8Key).toBase64();
    QCOMPARE(AesEncryption(QStringLiteral("abc")), QString::fromLatin1(expected));
}

// A key has to be exactly 16 bytes in UTF-8. The last row has 16 characters, but its "ä" takes two
// bytes, so counting characters would wrongly accept it.
void TestAccountStore::badKeySettingFallsBack_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("15 bytes") << QByteArray("Ovr1dE-key-16by");
    QTest::newRow("17 bytes") << QByteArray("Ovr1dE-key-16byte");
    QTest::newRow("16 chars, 17 UTF-8 bytes") << QStringLiteral("Ovr1dE-key-16bäx").toUtf8();
}

void TestAccountStore::badKeySettingFallsBack()
{
    QFETCH(QByteArray, key);
    useTestKeys(key);
    // Has to be announced before the call. It is also a check: the test fails if this warning does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("accountStoreKey.*built-in key")));
    // The same text as in the built-in key's known answers, so the rejected key was neither cut
    // nor filled up to length.
    QCOMPARE(AesEncryption(QStringLiteral("abc")), QStringLiteral("N1Feft6LJwLQOyKuQ0M4Ys=="));
}

// Good padding is a last byte n from 1 to 16, with the last n bytes all equal to n. The rows break
// this rule, the Base64, the block size, the text encoding or the key, one at a time.
void TestAccountStore::undecryptableReadsEmpty_data()
{
    QTest::addColumn<QString>("stored");
    // Made by crafted() like the bad ones but with correct padding. It shows that the other rows
    // fail for their own defect and not because of how they are built.
    QTest::newRow("valid control") << crafted(QByteArray("abcdefghijklm\x03\x03\x03"));
    QTest::newRow("garbage Base64") << QStringLiteral("!!!!not*base64!!!!");
    // Without the blank this is the good value for "abc". A lenient Base64 decoder would skip the
    // blank and accept it.
    QTest::newRow("Base64 with a blank") << QStringLiteral("aHW+HcA+ xyCx3v4qFIt2iw==");
    QTest::newRow("15 cipher bytes") << QString::fromLatin1(QByteArray(15, 'c').toBase64());
    QTest::newRow("17 cipher bytes") << QString::fromLatin1(QByteArray(17, 'c').toBase64());
    // The last 4 characters are cut off, which leaves 15 bytes: still correct Base64, but no whole
    // block.
    QTest::newRow("truncated value") << QStringLiteral("aHW+HcA+xyCx3v4qFIt2");
    // The size is given because the text ends in a zero byte, which would otherwise be taken for
    // its end.
    QTest::newRow("padding byte 0") << crafted(QByteArray("abcdefghijklmno\0", 16));
    // 0x11 is 17, one more than a block can hold as padding.
    QTest::newRow("padding byte 17") << crafted(QByteArray("abcdefghijklmno\x11"));
    QTest::newRow("padding byte 0x80") << crafted(QByteArray("abcdefghijklmno\x80"));
    // The last byte asks for three bytes of value 3, but the one before it is 2.
    QTest::newRow("inconsistent padding") << crafted(QByteArray("abcdefghijklmn\x02\x03"));
    // The padding is right, 13 bytes of value 13. What remains is three bytes that are not UTF-8.
    QTest::newRow("invalid UTF-8") << crafted(QByteArray("\xff\xfe\xfd\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d"));
    QTest::newRow("wrong key") << QStringLiteral("N1Feft6LJwLQOyKuQ0M4Ys==");
}

void TestAccountStore::undecryptableReadsEmpty()
{
    QFETCH(QString, stored);
    useTestKeys();
    // The row's name selects the expected value, so renaming "valid control" means changing it
    // here too.
    const QString expected = QTest::currentDataTag() == QLatin1String("valid control") ? QStringLiteral("abcdefghijklm")
                                                                                       : QString();
    QCOMPARE(AesDecryption(stored), expected);

    // The same value in a slot reads the same and leaves the neighbours alone.
    writeRaw("sys_accfg.ini",
             "[General]\naccount0=first\npassword0=aHA+PlF+vmLp6b3lMSc2dl==\nlogintime0=1\n"
             "account1=second\npassword1=" + stored.toLatin1() + "\nlogintime1=2\n"
             "account2=third\npassword2=aHA+PlF+vmLp6b3lMSc2dl==\nlogintime2=3\n");
    QStringList passwords;
    QCOMPARE(listAccounts(&passwords), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    QCOMPARE(passwords, (QStringList{QStringLiteral("abc"), expected, QStringLiteral("abc")}));
}

// Expected bytes for the built-in scramble key. The 15-character row is the longest and starts
// with the bytes of the "abc" row, as the scrambling goes by position.
void TestAccountStore::legacyScramble_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("scrambledHex");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("35132f");
    QTest::newRow("pass1234") << QByteArray("pass1234") << QByteArray("24103f1c5c605260");
    QTest::newRow("15 chars") << QByteArray("abcdefghijklmno") << QByteArray("35132f0b0834063c182604013f0f3b");
}

void TestAccountStore::legacyScramble()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, scrambledHex);

    QString text = QString::fromLatin1(plain);
    EncryptionStr(text);
    QCOMPARE(text.toLatin1().toHex(), scrambledHex);
    // Scrambling is its own inverse: the second pass brings the plain text back.
    EncryptionStr(text);
    QCOMPARE(text, QString::fromLatin1(plain));

    QByteArray bytes = plain;
    EncryptionStr(bytes);
    QCOMPARE(bytes.toHex(), scrambledHex);
    EncryptionStr(bytes);
    QCOMPARE(bytes, plain);
}

// Covers each length from 1 to 15. Scrambling keeps the length, while an AES value has at least 24
// characters.
void TestAccountStore::legacyValuesStillRead_data()
{
    QTest::addColumn<int>("length");
    for (int n = 1; n <= 15; ++n)
        QTest::addRow("%d chars", n) << n;
}

void TestAccountStore::legacyValuesStillRead()
{
    QFETCH(int, length);
    // Scrambled values as an older version wrote them (position-wise, so a prefix
    // of the 15-character value is the value of the prefix).
    const QByteArray plain = QByteArray("abcdefghijklmno").left(length);
    const QByteArray scrambled = QByteArray::fromHex("35132f0b0834063c182604013f0f3b").left(length);
    {
        QDir().mkpath(m_data->path() + QStringLiteral("/user_data"));
        // Written with QSettings and not as raw text, because scrambled values contain control
        // characters that need escaping. The block ends its life, and so writes the file out,
        // before the store reads it.
        QSettings ini(filePath("sys_accfg.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("account0"), QStringLiteral("old"));
        // Latin-1 turns each byte into one character of the same value, so nothing changes on the
        // way.
        ini.setValue(QStringLiteral("password0"), QString::fromLatin1(scrambled));
        ini.setValue(QStringLiteral("logintime0"), QStringLiteral("1500000000"));
        ini.setValue(QStringLiteral("account1"), QStringLiteral("new"));
        // Made with the built-in key, which is in force as this test writes no security file. Old
        // and new forms thus stand side by side in one file.
        ini.setValue(QStringLiteral("password1"), QStringLiteral("N1Feft6LJwLQOyKuQ0M4Ys=="));
        ini.setValue(QStringLiteral("logintime1"), QStringLiteral("1600000000"));
    }
    QStringList passwords;
    AccountMap map;
    QCOMPARE(listAccounts(&passwords, &map), (QStringList{QStringLiteral("old"), QStringLiteral("new")}));
    QCOMPARE(passwords, (QStringList{QString::fromLatin1(plain), QStringLiteral("abc")}));
    // The map has to carry the unscrambled password as well as the JSON text.
    QCOMPARE(map.value(1500000000).second, QString::fromLatin1(plain));
}

// The result tells the two cases apart: true when an account was added, false when an existing one
// was updated in its slot.
void TestAccountStore::addNewAndExisting()
{
    QVERIFY(AddLocalAccount(QStringLiteral("alice"), QStringLiteral("pw-one")));
    QVERIFY(AddLocalAccount(QStringLiteral("bob"), QStringLiteral("pw-two")));
    const QString aliceTime = iniValue("sys_accfg.ini", QStringLiteral("logintime0"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A few seconds of leeway, as the clock is read after the account was added.
    QVERIFY(qAbs(aliceTime.toLongLong() - now) <= 5);

    // Make the old time recognisable, then update: slot and account stay.
    {
        QSettings ini(filePath("sys_accfg.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("logintime0"), QStringLiteral("100"));
    }
    QVERIFY(!AddLocalAccount(QStringLiteral("alice"), QStringLiteral("pw-three")));
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("account0")), QStringLiteral("alice"));
    // Not merely different from 100: the update must set a time no earlier than the one read
    // above.
    QVERIFY(iniValue("sys_accfg.ini", QStringLiteral("logintime0")).toLongLong() >= now);
    // An update must not open a third slot.
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("account2")), QString());

    QStringList passwords;
    QCOMPARE(listAccounts(&passwords), (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
    QCOMPARE(passwords, (QStringList{QStringLiteral("pw-three"), QStringLiteral("pw-two")}));
}

// Names that differ in case, in a trailing blank or by being a prefix are separate accounts. Only
// the repeated "Alice" is an update.
void TestAccountStore::exactAccountCompare()
{
    QVERIFY(AddLocalAccount(QStringLiteral("alice"), QString()));
    QVERIFY(AddLocalAccount(QStringLiteral("Alice"), QString()));
    QVERIFY(AddLocalAccount(QStringLiteral("alice "), QString()));
    QVERIFY(AddLocalAccount(QStringLiteral("alic"), QString()));
    QVERIFY(!AddLocalAccount(QStringLiteral("Alice"), QString()));
    QCOMPARE(listAccounts(),
             (QStringList{QStringLiteral("alice"), QStringLiteral("Alice"), QStringLiteral("alice "), QStringLiteral("alic")}));
}

// Saving an account again with an empty password removes the remembered one instead of keeping it.
void TestAccountStore::rememberOffClearsPassword()
{
    QVERIFY(AddLocalAccount(QStringLiteral("dave"), QStringLiteral("remembered")));
    QVERIFY(!AddLocalAccount(QStringLiteral("dave"), QString()));
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("password0")), QString());
    QStringList passwords;
    listAccounts(&passwords);
    QCOMPARE(passwords, QStringList{QString()});
}

// Slots are read from 0 up to the first empty name. Slot 3 is empty here, so slot 4 is not listed
// although it is filled.
void TestAccountStore::gapStopsWalk()
{
    writeRaw("sys_accfg.ini",
             "[General]\naccount0=a0\nlogintime0=10\naccount1=a1\nlogintime1=11\naccount2=a2\nlogintime2=12\n"
             "account3=\naccount4=a4\npassword4=\nlogintime4=14\n");
    AccountMap map;
    QCOMPARE(listAccounts(nullptr, &map), (QStringList{QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")}));
    QCOMPARE(map.size(), 3);

    // "a4" is beyond the gap, so it counts as new and fills slot 3.
    QVERIFY(AddLocalAccount(QStringLiteral("a4"), QString()));
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("account3")), QStringLiteral("a4"));
    // Slot 4 is left as it was, with its own time, so the name now stands in both slots.
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("account4")), QStringLiteral("a4"));
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("logintime4")), QStringLiteral("14"));
}

// The set holds 15 accounts. Slot 7 gets the time 5 and the others 1000 and up, so the oldest is
// neither the first nor the last slot, and replacing by position would be noticed.
void TestAccountStore::fullSetReplacesOldest()
{
    QByteArray content = "[General]\n";
    for (int i = 0; i < 15; ++i) {
        const int time = i == 7 ? 5 : 1000 + i;
        // The first arg() fills each "%1" in the line, the second the "%2".
        content += QStringLiteral("account%1=user%1\npassword%1=aHA+PlF+vmLp6b3lMSc2dl==\nlogintime%1=%2\n").arg(i).arg(time).toLatin1();
    }
    writeRaw("sys_accfg.ini", content);
    // The slots hold "abc" enciphered with kTestKey, so without this they would read as empty.
    useTestKeys();

    QVERIFY(AddLocalAccount(QStringLiteral("newcomer"), QStringLiteral("fresh")));
    QStringList passwords;
    const QStringList accounts = listAccounts(&passwords);
    QCOMPARE(accounts.size(), 15);
    for (int i = 0; i < 15; ++i) {
        // The newcomer takes over slot 7 in place and the others keep their numbers.
        QCOMPARE(accounts.at(i), i == 7 ? QStringLiteral("newcomer") : QStringLiteral("user%1").arg(i));
        QCOMPARE(passwords.at(i), i == 7 ? QStringLiteral("fresh") : QStringLiteral("abc"));
    }
    // A sixteenth slot would be account15, as counting starts at 0.
    QVERIFY(!QSettings(filePath("sys_accfg.ini"), QSettings::IniFormat).contains(QStringLiteral("account15")));

    // Now present, so only updated.
    QVERIFY(!AddLocalAccount(QStringLiteral("newcomer"), QString()));
    QCOMPARE(listAccounts().size(), 15);
}

// Twenty log-ins for 15 places. They can fall into the same second, so the test does not say which
// ones give way; it checks the number, that the last one is there, that no name occurs twice and
// that names and passwords still belong together.
void TestAccountStore::fullSetThroughApi()
{
    for (int i = 0; i < 20; ++i)
        AddLocalAccount(QStringLiteral("user%1").arg(i), QStringLiteral("pw%1").arg(i));
    QStringList passwords;
    const QStringList accounts = listAccounts(&passwords);
    QCOMPARE(accounts.size(), 15);
    QVERIFY(accounts.contains(QStringLiteral("user19")));
    QCOMPARE(QSet<QString>(accounts.begin(), accounts.end()).size(), 15);
    // Cuts "user" off the name, so "user19" has to go with "pw19".
    for (int i = 0; i < 15; ++i)
        QCOMPARE(passwords.at(i), QStringLiteral("pw") + accounts.at(i).mid(4));
    QVERIFY(!QSettings(filePath("sys_accfg.ini"), QSettings::IniFormat).contains(QStringLiteral("account15")));
}

// The log-in time is the map's key, so of two accounts with the same time the later slot replaces
// the earlier. The JSON text goes by slot number and still has both.
void TestAccountStore::sameLoginTime()
{
    writeRaw("sys_accfg.ini", "[General]\naccount0=first\nlogintime0=777\naccount1=second\nlogintime1=777\n");
    AccountMap map;
    QCOMPARE(listAccounts(nullptr, &map), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QCOMPARE(map.size(), 1);
    QCOMPARE(map.value(777).first, QStringLiteral("second"));
}

// Pins the exact text: keys in alphabetical order, as a QJsonObject sorts them, and the log-in
// time as a string and not a number.
void TestAccountStore::jsonShape()
{
    useTestKeys();
    writeRaw("sys_accfg.ini", "[General]\naccount0=alice\npassword0=aHA+PlF+vmLp6b3lMSc2dl==\nlogintime0=1700000000\n");
    AccountMap map;
    QCOMPARE(GetLocalAccountList(map),
             QStringLiteral("{\"account0\":\"alice\",\"logintime0\":\"1700000000\",\"password0\":\"abc\"}"));
    QCOMPARE(map.size(), 1);
    QCOMPARE(map.value(1700000000), qMakePair(QStringLiteral("alice"), QStringLiteral("abc")));

    QFile::remove(filePath("sys_accfg.ini"));
    map.clear();
    // Without a file the answer is an empty object, not an empty text.
    QCOMPARE(GetLocalAccountList(map), QStringLiteral("{}"));
    QVERIFY(map.isEmpty());
}

// Both sets are in the same file, the private one under the PrivateAccount group with its own
// numbering from 0. The same name in both must not count as known or overwrite the other's
// password.
void TestAccountStore::privateSetSeparate()
{
    QVERIFY(AddLocalAccount(QStringLiteral("alice"), QStringLiteral("ordinary-pw")));
    QVERIFY(globalAddPrivateAccount(QStringLiteral("alice"), QString()));
    QVERIFY(globalAddPrivateAccount(QStringLiteral("ent-user"), QString()));
    // Now "alice" is in the private set too, so this is an update.
    QVERIFY(!globalAddPrivateAccount(QStringLiteral("alice"), QString()));

    QStringList passwords;
    QCOMPARE(listAccounts(&passwords), QStringList{QStringLiteral("alice")});
    QCOMPARE(passwords, QStringList{QStringLiteral("ordinary-pw")});
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("PrivateAccount/account0")), QStringLiteral("alice"));
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("PrivateAccount/account1")), QStringLiteral("ent-user"));
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("PrivateAccount/password0")), QString());

    globalUpdateLastPrivateAccount(QStringLiteral("ent-user"), QString());
    QCOMPARE(globalGetLastPrivateAccount(), QStringLiteral("ent-user"));
    // The private last account must not show up as the ordinary one; further down the same is
    // checked the other way round.
    QCOMPARE(GetLastAccount(), QString());
    UpdateLastAccount(QStringLiteral("alice"), QString());
    QCOMPARE(GetLastAccount(), QStringLiteral("alice"));
    QCOMPARE(globalGetLastPrivateAccount(), QStringLiteral("ent-user"));
}

void TestAccountStore::lastAccount()
{
    QCOMPARE(GetLastAccount(), QString());
    QCOMPARE(globalGetLastPrivateAccount(), QString());

    UpdateLastAccount(QStringLiteral("bob"), QStringLiteral("secret-pw"));
    QCOMPARE(GetLastAccount(), QStringLiteral("bob"));
    const QString stored = iniValue("sys_accfg.ini", QStringLiteral("lastpassword"));
    // Comparing cipher texts works because this mode uses no random part: the same text under the
    // same key gives the same result.
    QCOMPARE(stored, AesEncryption(QStringLiteral("secret-pw")));
    QCOMPARE(AesDecryption(stored), QStringLiteral("secret-pw"));
    QVERIFY(!readRaw("sys_accfg.ini").contains("secret-pw"));

    // An empty password clears the stored one and leaves the name.
    UpdateLastAccount(QStringLiteral("bob"), QString());
    QCOMPARE(iniValue("sys_accfg.ini", QStringLiteral("lastpassword")), QString());
    QCOMPARE(GetLastAccount(), QStringLiteral("bob"));
}

// In the rows built by middle(), slot 1 is damaged between two good ones. The neighbours must read
// as before, and slot 1 must lose no more than its unreadable part.
void TestAccountStore::corruptedAccountFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<QStringList>("passwords");

    const QByteArray good = "aHA+PlF+vmLp6b3lMSc2dl==";
    const QByteArray head = "[General]\naccount0=first\npassword0=" + good + "\nlogintime0=1\n";
    const QByteArray tail = "account2=third\npassword2=" + good + "\nlogintime2=3\n";
    const QStringList three{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    const QString abc = QStringLiteral("abc");
    auto middle = [&](const QByteArray& slot1) { return head + slot1 + tail; };

    QTest::newRow("garbage Base64") << middle("account1=second\npassword1=%%%garbage%%%!!!!*\nlogintime1=2\n") << three
                                    << QStringList{abc, QString(), abc};
    // 20 bytes of correct Base64, but not a multiple of the 16-byte block.
    QTest::newRow("non-16-multiple") << middle("account1=second\npassword1=" + QByteArray(20, 'c').toBase64() + "\nlogintime1=2\n")
                                     << three << QStringList{abc, QString(), abc};
    QTest::newRow("bad padding") << middle("account1=second\npassword1="
                                           + crafted(QByteArray("abcdefghijklmn\x02\x03")).toLatin1() + "\nlogintime1=2\n")
                                 << three << QStringList{abc, QString(), abc};
    QTest::newRow("missing password") << middle("account1=second\nlogintime1=2\n") << three << QStringList{abc, QString(), abc};
    // Without a time the account is still listed, with its password.
    QTest::newRow("missing login time") << middle("account1=second\npassword1=" + good + "\n") << three
                                        << QStringList{abc, abc, abc};
    QTest::newRow("text login time") << middle("account1=second\npassword1=" + good + "\nlogintime1=yesterday\n") << three
                                     << QStringList{abc, abc, abc};
    QTest::newRow("junk lines") << middle("this line has no equals sign\n\x01\x02\xff\xfe junk\naccount1=second\n=\n= value without key\n") << three
                                << QStringList{abc, QString(), abc};
    // QSettings takes an unquoted comma as separating list entries; the name must still come back
    // in one piece.
    QTest::newRow("unquoted commas") << middle("account1=second, part\n") << QStringList{QStringLiteral("first"), QStringLiteral("second, part"), QStringLiteral("third")}
                                     << QStringList{abc, QString(), abc};
    // These are the scrambled bytes 35 13 2f of "abc", the middle one in INI escape form. The AES
    // values in the neighbouring slots use another scheme, so the form is told apart slot by slot.
    QTest::newRow("legacy and AES mixed") << middle("account1=second\npassword1=5\\x13/\n") << three
                                          << QStringList{abc, QStringLiteral("abc"), abc};
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
    QByteArray binary(512, '\0');
    // A repeatable pattern beginning 13, 110, 207. As 97 is odd, 256 steps pass through all byte
    // values, so the 512 bytes contain each of them twice.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 97 + 13) & 0xff);
    QTest::newRow("binary file") << binary << QStringList() << QStringList();
}

void TestAccountStore::corruptedAccountFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, accounts);
    QFETCH(QStringList, passwords);
    useTestKeys();
    writeRaw("sys_accfg.ini", content);

    QStringList readPasswords;
    QCOMPARE(listAccounts(&readPasswords), accounts);
    QCOMPARE(readPasswords, passwords);

    // A new log-in is added behind them and loses none of them.
    QVERIFY(AddLocalAccount(QStringLiteral("newcomer"), QStringLiteral("pw-new")));
    // Needed because accountsOf() appends; the passwords of the first reading would otherwise come
    // first.
    readPasswords.clear();
    QCOMPARE(listAccounts(&readPasswords), accounts + QStringList{QStringLiteral("newcomer")});
    QCOMPARE(readPasswords, passwords + QStringList{QStringLiteral("pw-new")});

    // The last account must also be storable in a file that was damaged.
    UpdateLastAccount(QStringLiteral("newcomer"), QStringLiteral("pw-new"));
    QCOMPARE(GetLastAccount(), QStringLiteral("newcomer"));
}

// An account without a name is refused with a warning. Stored, it would look like the gap that
// ends the list.
void TestAccountStore::emptyAccountIgnored()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty account")));
    QVERIFY(!AddLocalAccount(QString(), QStringLiteral("pw")));
    // Either outcome is allowed: no file at all, or one without a password slot.
    QVERIFY(!QFile::exists(filePath("sys_accfg.ini")) || !readRaw("sys_accfg.ini").contains("password0"));
    QVERIFY(AddLocalAccount(QStringLiteral("real"), QString()));
    QCOMPARE(listAccounts(), QStringList{QStringLiteral("real")});
}

// Consent has to be stated: only "true" under the top-level key counts, and whatever is missing,
// empty or unreadable means no.
void TestAccountStore::consentRead_data()
{
    QTest::addColumn<bool>("writeFile");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("missing file") << false << QByteArray() << false;
    QTest::newRow("missing key") << true << QByteArray("[update]\nignore_install_time=5\n") << false;
    QTest::newRow("true") << true << QByteArray("[General]\nacceptedprivacy=true\n") << true;
    QTest::newRow("false") << true << QByteArray("[General]\nacceptedprivacy=false\n") << false;
    QTest::newRow("empty value") << true << QByteArray("[General]\nacceptedprivacy=\n") << false;
    QTest::newRow("garbage value") << true << QByteArray("[General]\nacceptedprivacy=garbage\n") << false;
    // Inside a group the key is report/acceptedprivacy, a different one.
    QTest::newRow("other group") << true << QByteArray("[report]\nacceptedprivacy=true\n") << false;
    // Given with its size, because the content begins with a zero byte.
    QTest::newRow("binary file") << true << QByteArray("\x00\xff\x10\x80=true\n", 10) << false;
}

void TestAccountStore::consentRead()
{
    QFETCH(bool, writeFile);
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    if (writeFile)
        writeRaw("sys_ver.ini", content);
    // Expects this exact debug line, with the path and the value read, and has to be set before
    // the call. The test fails if the line differs or does not come.
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QStringLiteral("fullPath:%1,value:%2").arg(filePath("sys_ver.ini"), accepted ? "true" : "false")));
    QCOMPARE(IsAcceptedPrivacy(), accepted);
}

// The file is shared with other settings, so changing the consent must leave their groups as they
// are.
void TestAccountStore::consentWrite()
{
    writeRaw("sys_ver.ini", "[update]\nignore_install_time=123\n[report]\nid=r-1\n");
    QVERIFY(!IsAcceptedPrivacy());
    UpdateAcceptedPrivacy(true);
    QVERIFY(IsAcceptedPrivacy());
    QCOMPARE(iniValue("sys_ver.ini", QStringLiteral("acceptedprivacy")), QStringLiteral("true"));
    UpdateAcceptedPrivacy(false);
    QVERIFY(!IsAcceptedPrivacy());
    QCOMPARE(iniValue("sys_ver.ini", QStringLiteral("acceptedprivacy")), QStringLiteral("false"));
    QCOMPARE(iniValue("sys_ver.ini", QStringLiteral("update/ignore_install_time")), QStringLiteral("123"));
    QCOMPARE(iniValue("sys_ver.ini", QStringLiteral("report/id")), QStringLiteral("r-1"));

    // Written into a fresh user-data directory, folder included.
    QDir(m_data->path() + QStringLiteral("/user_data")).removeRecursively();
    // The writing has to create the missing folder itself.
    UpdateAcceptedPrivacy(true);
    QVERIFY(IsAcceptedPrivacy());
}

// Sends a password through the writing and reading functions and then searches the messages they
// produced. The checks come after the old handler is back, as a check failing earlier would return
// and leave the capturing one installed.
void TestAccountStore::noPasswordLogged()
{
    const QString secret = QStringLiteral("S3cr3t-Pa55word");
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);

    // Nine bytes, so it is refused with a warning; that warning must not quote the key.
    useTestKeys("short-key");
    AddLocalAccount(QStringLiteral("erin"), secret);
    UpdateLastAccount(QStringLiteral("erin"), secret);
    globalAddPrivateAccount(QStringLiteral("erin"), secret);
    AccountMap map;
    GetLocalAccountList(map);
    IsAcceptedPrivacy();
    // A value that cannot be deciphered, to include what is logged on failure.
    AesDecryption(QStringLiteral("not-a-valid-value-at-all"));

    qInstallMessageHandler(previous);
    QVERIFY(!g_messages.isEmpty()); // the key warning and the consent line did arrive
    for (const QString& m : qAsConst(g_messages)) {
        QVERIFY2(!m.contains(secret), qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("short-key")), qPrintable(m));
    }
    // Shows that the password really passed through the store, so the search above was not an
    // empty one.
    QCOMPARE(map.value(map.firstKey()).second, secret);
}

// Four ways of writing, each with no file, with a file others may read and with one others may
// write: 12 rows.
void TestAccountStore::accountFileOwnerOnly_data()
{
    QTest::addColumn<int>("write"); // 0 add, 1 last account, 2 private add, 3 private last account
    QTest::addColumn<int>("before"); // permissions of an existing file, -1 for none
    for (int write = 0; write < 4; ++write) {
        const QByteArray name = QByteArray("write ") + QByteArray::number(write);
        QTest::newRow(name + " new file") << write << -1;
        QTest::newRow(name + " was 0644") << write << 0644;
        QTest::newRow(name + " was 0666") << write << 0666;
    }
}

// Whatever the file was before, after a write only its owner may read and write it.
void TestAccountStore::accountFileOwnerOnly()
{
    QFETCH(int, write);
    QFETCH(int, before);
    const QByteArray path = QFile::encodeName(filePath("sys_accfg.ini"));
    if (before >= 0) {
        writeRaw("sys_accfg.ini", "[General]\naccount0=old\n");
        // Set explicitly, since the mode a new file gets depends on the umask.
        QCOMPARE(::chmod(path.constData(), mode_t(before)), 0);
    }
    // Whatever the process's umask lets through.
    const mode_t previous = ::umask(0);
    switch (write) {
    case 0: AddLocalAccount(QStringLiteral("alice"), QStringLiteral("pw-1")); break;
    case 1: UpdateLastAccount(QStringLiteral("alice"), QStringLiteral("pw-1")); break;
    case 2: globalAddPrivateAccount(QStringLiteral("alice"), QStringLiteral("pw-1")); break;
    default: globalUpdateLastPrivateAccount(QStringLiteral("alice"), QStringLiteral("pw-1")); break;
    }
    ::umask(previous);
    struct stat st {};
    QCOMPARE(::stat(path.constData(), &st), 0);
    // The mask keeps the set-user, set-group and sticky bits besides the permissions, so those
    // must be off too.
    QCOMPARE(int(st.st_mode & 07777), 0600);
    // Still the store's file, with what was written.
    QVERIFY(readRaw("sys_accfg.ini").contains("alice"));
}

// The writers of the two files: the four account writers share sys_accfg.ini, the consent has
// sys_ver.ini.
void TestAccountStore::plantedLinkIsNotWrittenThrough_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<QString>("file");
    QTest::newRow("add") << 0 << "sys_accfg.ini";
    QTest::newRow("last") << 1 << "sys_accfg.ini";
    QTest::newRow("private add") << 2 << "sys_accfg.ini";
    QTest::newRow("private last") << 3 << "sys_accfg.ini";
    QTest::newRow("consent") << 4 << "sys_ver.ini";
}

// A link planted in the settings file's place is not written through: what
// it points to stays as it was, and the store's own file takes the link's
// place (Qt's writer would replace the file behind the link).
void TestAccountStore::plantedLinkIsNotWrittenThrough()
{
    QFETCH(int, write);
    QFETCH(QString, file);
    QVERIFY(QDir().mkpath(m_data->path() + QStringLiteral("/user_data")));
    const QString victim = m_data->path() + QStringLiteral("/victim.txt");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep\n");
    }
    const QString link = m_data->path() + QStringLiteral("/user_data/") + file;
    // The first argument is what the link points to, the second is where the link is made.
    QVERIFY(QFile::link(victim, link));
    switch (write) {
    case 0: QVERIFY(AddLocalAccount(QStringLiteral("alice"), QStringLiteral("pw-1"))); break;
    case 1: UpdateLastAccount(QStringLiteral("alice"), QStringLiteral("pw-1")); break;
    case 2: QVERIFY(globalAddPrivateAccount(QStringLiteral("alice"), QStringLiteral("pw-1"))); break;
    case 3: globalUpdateLastPrivateAccount(QStringLiteral("alice"), QStringLiteral("pw-1")); break;
    default: UpdateAcceptedPrivacy(true); break;
    }
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep\n"));
    const QFileInfo own(link);
    // isSymLink() looks at the entry itself and does not follow it, so false means that a real
    // file has taken the link's place.
    QVERIFY(!own.isSymLink());
    QVERIFY(own.isFile());
    QCOMPARE(own.ownerId(), ::geteuid());
    // The new file must also hold what was written: the consent in one case, the account name in
    // the others.
    if (write == 4)
        QVERIFY(IsAcceptedPrivacy());
    else
        QVERIFY(readRaw(qPrintable(file)).contains("alice"));
}

ZEL_TEST_MAIN(TestAccountStore)
#include "tst_accountstore.moc"
