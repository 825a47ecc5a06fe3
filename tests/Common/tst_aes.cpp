/*
 * Checks an AES class, QAESEncryption, against fixed cipher texts, its own round trips and
 * malformed input. Qt Test runs each slot ending in _data first to build a table, then calls the
 * slot of the same name without that ending once per row, which pulls its columns out with QFETCH.
 * Each test builds its own cipher object or calls the static functions, so tests share only the
 * constants and helpers at the top. Decoding leaves padding in place and removal is a second call,
 * so the two are checked both apart and chained. Refused input shows up as an empty byte array.
 */
#include "BaseTestSupport.h"

#include "Common/QAESEncryption.h"

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Yields the bytes 00, 01, 02 and so on, so countingBytes(16) is the key 000102...0f. The tests
// ask for at most 32 bytes; from 256 on the values would repeat.
QByteArray countingBytes(int n)
{
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i)
        out[i] = char(i);
    return out;
}

const char kSpKey[] = "2b7e151628aed2a6abf7158809cf4f3c";
const char kSpIv[] = "000102030405060708090a0b0c0d0e0f";
// Four whole 16-byte blocks, so a chaining mode has to carry its state across three block
// boundaries and no padding is needed.
const char kSpPlain[] = "6bc1bee22e409f96e93d7e117393172a"
                        "ae2d8a571e03ac9c9eb76fac45af8e51"
                        "30c81c46a35ce411e5fbc1191a0a52ef"
                        "f69f2445df4f9b17ad2b417be66c3710";

} // namespace

// A table slot and its test are paired by name alone, so rename both together. They must stay
// private slots, because Qt Test finds them through the meta-object.
class TestAes : public QObject {
    Q_OBJECT

private slots:
    void fipsBlockVectors_data();
    void fipsBlockVectors();
    void keyExpansion_data();
    void keyExpansion();
    void modeVectors_data();
    void modeVectors();
    void pkcs7MatchesReference();
    void paddingAppended_data();
    void paddingAppended();
    void roundTrip_data();
    void roundTrip();
    void pkcs7RemovalLeavesNonPadding_data();
    void pkcs7RemovalLeavesNonPadding();
    void zeroAndIsoRemoval_data();
    void zeroAndIsoRemoval();
    void badIvGivesEmpty_data();
    void badIvGivesEmpty();
    void badKeyGivesEmpty_data();
    void badKeyGivesEmpty();
    void partialBlockDecodeGivesEmpty();
};

void TestAes::fipsBlockVectors_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");
    // The enumerators are cast to int because a streamed value must have exactly the type declared
    // in addColumn. The test casts the int back to the enum.
    QTest::newRow("AES-128") << int(QAESEncryption::AES_128) << countingBytes(16)
                             << hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-192") << int(QAESEncryption::AES_192) << countingBytes(24)
                             << hex("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("AES-256") << int(QAESEncryption::AES_256) << countingBytes(32)
                             << hex("8ea2b7ca516745bfeafc49904b496089");
}

void TestAes::fipsBlockVectors()
{
    QFETCH(int, level);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    const QByteArray plain = hex("00112233445566778899aabbccddeeff");

    // The input is exactly one block and ZERO appends nothing to it, so the result can be compared
    // directly with a 16-byte vector.
    QAESEncryption aes{QAESEncryption::Aes(level), QAESEncryption::ECB, QAESEncryption::ZERO};
    QCOMPARE(aes.encode(plain, key).toHex(), cipher.toHex());
    QCOMPARE(aes.decode(cipher, key).toHex(), plain.toHex());
    // The static calls must agree with the object's encode and decode. ECB uses no IV, hence the
    // empty argument.
    QCOMPARE(QAESEncryption::Crypt(QAESEncryption::Aes(level), QAESEncryption::ECB, plain, key, {}, QAESEncryption::ZERO)
                 .toHex(),
             cipher.toHex());
    QCOMPARE(QAESEncryption::Decrypt(QAESEncryption::Aes(level), QAESEncryption::ECB, cipher, key, {}, QAESEncryption::ZERO)
                 .toHex(),
             plain.toHex());
}

void TestAes::keyExpansion_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("lastWord");
    // The length is 16 bytes for each round key, one more than the number of rounds: 16 * 11 = 176
    // for AES-128, 16 * 13 = 208 for AES-192 and 16 * 15 = 240 for AES-256.
    QTest::newRow("AES-128") << int(QAESEncryption::AES_128) << hex(kSpKey) << 176 << hex("b6630ca6");
    QTest::newRow("AES-192") << int(QAESEncryption::AES_192) << hex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b")
                             << 208 << hex("01002202");
    QTest::newRow("AES-256") << int(QAESEncryption::AES_256)
                             << hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4") << 240
                             << hex("706c631e");
}

void TestAes::keyExpansion()
{
    QFETCH(int, level);
    QFETCH(QByteArray, key);
    QFETCH(int, length);
    QFETCH(QByteArray, lastWord);

    const QByteArray expanded = QAESEncryption::ExpandKey(QAESEncryption::Aes(level), QAESEncryption::ECB, key);
    QCOMPARE(expanded.size(), length);
    // The schedule begins with the key itself, and each later word is derived from earlier ones.
    // Checking the start, the total length and the last four bytes therefore covers the chain
    // without listing every round key.
    QCOMPARE(expanded.left(key.size()).toHex(), key.toHex());
    QCOMPARE(expanded.right(4).toHex(), lastWord.toHex());
}

void TestAes::modeVectors_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("ECB") << int(QAESEncryption::ECB)
                         << hex("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                                "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4");
    QTest::newRow("CBC") << int(QAESEncryption::CBC)
                         << hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    QTest::newRow("CFB128") << int(QAESEncryption::CFB)
                            << hex("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
                                   "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6");
    // The first 16 bytes equal those of the CFB128 row, since both modes XOR the first block with
    // the encrypted IV. They part from the second block on, where CFB feeds back cipher text and
    // OFB feeds back its key stream.
    QTest::newRow("OFB") << int(QAESEncryption::OFB)
                         << hex("3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
                                "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e");
}

void TestAes::modeVectors()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, cipher);
    const QByteArray key = hex(kSpKey);
    const QByteArray iv = hex(kSpIv);
    const QByteArray plain = hex(kSpPlain);

    // ZERO padding adds nothing to whole blocks, so the vectors apply unchanged.
    QAESEncryption aes{QAESEncryption::AES_128, QAESEncryption::Mode(mode), QAESEncryption::ZERO};
    QCOMPARE(aes.encode(plain, key, iv).toHex(), cipher.toHex());
    QCOMPARE(aes.decode(cipher, key, iv).toHex(), plain.toHex());
}

void TestAes::pkcs7MatchesReference()
{
    // Reference cipher texts of a common crypto tool for AES-128-ECB with PKCS#7.
    const QByteArray key = countingBytes(16);
    QAESEncryption aes{QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::PKCS7};
    // Five bytes of text leave 11 to fill, so the block that gets encrypted is "hello" followed by
    // eleven bytes of 0x0b.
    QCOMPARE(aes.encode("hello", key).toHex(), QByteArray("5d8749e2af7531b2bf6661e9e5daf012"));

    // A text that already fills its block still gains a whole block of padding, sixteen bytes of
    // 0x10, so the cipher text is 32 bytes long.
    const QByteArray sixteen("0123456789abcdef");
    const QByteArray cipher = aes.encode(sixteen, key);
    QCOMPARE(cipher.toHex(), QByteArray("281567ab2f4cf0d73d3198225b8b8393954f64f2e4e86e9eee82d20216684899"));
    const QByteArray decoded = aes.decode(cipher, key);
    // All 32 bytes come back because decode does not strip padding; a caller has to remove it
    // afterwards.
    QCOMPARE(decoded.size(), 32);
    QCOMPARE(decoded.right(16), QByteArray(16, char(16)));
    QCOMPARE(QAESEncryption::RemovePadding(decoded, QAESEncryption::PKCS7), sixteen);
}

void TestAes::paddingAppended_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("tail");

    for (int length : {0, 1, 15, 16, 17, 31, 32}) {
        // Bytes missing to the next block boundary, with the outer % 16 turning 16 into 0 for
        // whole blocks. Length 17 gives 16 - 1 = 15, and length 16 gives (16 - 0) % 16 = 0.
        const int n = (16 - length % 16) % 16;
        QTest::addRow("zero/%d", length) << int(QAESEncryption::ZERO) << length << QByteArray(n, '\0');
        // When n is 0 only PKCS7 adds anything, a full block. The ZERO and ISO rows expect no
        // bytes at all, so their cipher text for length 0 is empty.
        QTest::addRow("pkcs7/%d", length) << int(QAESEncryption::PKCS7) << length
                                          << (n == 0 ? QByteArray(16, char(16)) : QByteArray(n, char(n)));
        QTest::addRow("iso/%d", length) << int(QAESEncryption::ISO) << length
                                        << (n == 0 ? QByteArray() : QByteArray(1, char(0x80)) + QByteArray(n - 1, '\0'));
    }
}

void TestAes::paddingAppended()
{
    QFETCH(int, padding);
    QFETCH(int, length);
    QFETCH(QByteArray, tail);

    const QByteArray key = countingBytes(16);
    // The filler 'x' is neither 0x00 nor 0x80, so ZERO and ISO removal cannot eat into the text
    // even when nothing was appended.
    const QByteArray text(length, 'x');
    QAESEncryption aes{QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::Padding(padding)};
    const QByteArray cipher = aes.encode(text, key);
    QCOMPARE(cipher.size(), length + tail.size());
    QCOMPARE(cipher.size() % 16, 0);
    const QByteArray decoded = aes.decode(cipher, key);
    QCOMPARE(decoded.toHex(), (text + tail).toHex());
    QCOMPARE(aes.removePadding(decoded), text);
}

// Crosses every level, mode and padding with seven texts: 3 * 4 * 3 * 7 = 252 rows.
void TestAes::roundTrip_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("padding");
    QTest::addColumn<QByteArray>("text");

    QByteArray longText;
    for (int i = 0; i < 1000; ++i)
        longText += char('a' + i % 26);
    const QList<QPair<const char*, QByteArray>> texts = {
        {"empty", QByteArray()},
        {"1 byte", QByteArray("A")},
        {"15 bytes", QByteArray(15, 'q')},
        {"16 bytes", QByteArray("0123456789ABCDEF")},
        {"17 bytes", QByteArray("0123456789ABCDEFG")},
        {"long", longText},
        {"CJK UTF-8", QStringLiteral("会议密码：安全第一").toUtf8()},
    };
    const char* levels[] = {"128", "192", "256"};
    const char* modes[] = {"ECB", "CBC", "CFB", "OFB"};
    const char* paddings[] = {"zero", "pkcs7", "iso"};
    // The loop indexes are streamed as the enum values themselves, so the name arrays must list
    // the levels, modes and paddings in the order of the enumerators, counted from 0.
    for (int l = 0; l < 3; ++l)
        for (int m = 0; m < 4; ++m)
            for (int p = 0; p < 3; ++p)
                for (const auto& t : texts)
                    QTest::addRow("%s/%s/%s/%s", levels[l], modes[m], paddings[p], t.first) << l << m << p << t.second;
}

void TestAes::roundTrip()
{
    QFETCH(int, level);
    QFETCH(int, mode);
    QFETCH(int, padding);
    QFETCH(QByteArray, text);

    // Turns the level index into a key length: 0 gives 16 bytes, 1 gives 24 and 2 gives 32.
    const QByteArray key = countingBytes(16 + 8 * level);
    const QByteArray iv = hex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    QAESEncryption aes{QAESEncryption::Aes(level), QAESEncryption::Mode(mode), QAESEncryption::Padding(padding)};
    const QByteArray cipher = aes.encode(text, key, iv);
    QCOMPARE(cipher.size() % 16, 0);
    // Very short texts are skipped because one or two bytes can turn up in cipher text by chance.
    if (text.size() >= 8)
        QVERIFY(!cipher.contains(text));
    QCOMPARE(aes.removePadding(aes.decode(cipher, key, iv)), text);

    // Another key must not give the text back.
    QByteArray otherKey = key;
    // Flips one bit of the first key byte, 0x00 to 0x01. Writing through operator[] detaches the
    // copy, so key keeps its value.
    otherKey[0] = char(otherKey.at(0) ^ 1);
    // Empty text is left out because ZERO and ISO encode it to nothing, which gives nothing back
    // under any key.
    if (!text.isEmpty())
        QVERIFY(aes.removePadding(aes.decode(cipher, otherKey, iv)) != text);
}

// PKCS7 removal reads the last byte as the number of bytes to drop. The rows cover counts that are
// zero or larger than the text, which must leave it untouched, and counts that fit.
void TestAes::pkcs7RemovalLeavesNonPadding_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The explicit length is needed because the constructor would otherwise stop at the first zero
    // byte and lose it.
    QTest::newRow("last 0x00") << QByteArray("abc\0", 4) << QByteArray("abc\0", 4);
    // Where char is signed, 0x80 and 0xff read as negative numbers. Read as unsigned they are 128
    // and 255, far above the four bytes present. Either way nothing may be removed.
    QTest::newRow("last 0x80") << QByteArray("abc\x80") << QByteArray("abc\x80");
    QTest::newRow("last 0xff") << QByteArray("abc\xff") << QByteArray("abc\xff");
    QTest::newRow("count above length") << QByteArray("ab\x05") << QByteArray("ab\x05");
    QTest::newRow("count equals length") << QByteArray("\x03\x03\x03") << QByteArray();
    QTest::newRow("count 1") << QByteArray("abc\x01") << QByteArray("abc");
    // The values of the removed bytes are not checked.
    QTest::newRow("unchecked bytes") << QByteArray("abcd\x03") << QByteArray("ab");
}

void TestAes::pkcs7RemovalLeavesNonPadding()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QAESEncryption::RemovePadding(text, QAESEncryption::PKCS7).toHex(), expected.toHex());
}

void TestAes::zeroAndIsoRemoval_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero trailing") << int(QAESEncryption::ZERO) << QByteArray("ab\0\0\0", 5) << QByteArray("ab");
    // ZERO removal cannot tell data from padding, so a text made only of zeros vanishes, and real
    // zero bytes at the end of a text would be lost too.
    QTest::newRow("zero all") << int(QAESEncryption::ZERO) << QByteArray(16, '\0') << QByteArray();
    QTest::newRow("zero none") << int(QAESEncryption::ZERO) << QByteArray("ab\0c", 4) << QByteArray("ab\0c", 4);
    QTest::newRow("iso marker") << int(QAESEncryption::ISO) << QByteArray("ab\x80\0\0", 5) << QByteArray("ab");
    QTest::newRow("iso marker last") << int(QAESEncryption::ISO) << QByteArray("ab\x80") << QByteArray("ab");
    // ISO removal strips the zeros only if a 0x80 stands before them. Here 0x01 does, so the
    // trailing zero stays as well.
    QTest::newRow("iso no marker") << int(QAESEncryption::ISO) << QByteArray("ab\x01\0", 4) << QByteArray("ab\x01\0", 4);
    // With no marker anywhere the zeros are kept, the opposite of the "zero all" row.
    QTest::newRow("iso all zero") << int(QAESEncryption::ISO) << QByteArray(4, '\0') << QByteArray(4, '\0');
    QTest::newRow("iso empty") << int(QAESEncryption::ISO) << QByteArray() << QByteArray();
}

void TestAes::zeroAndIsoRemoval()
{
    QFETCH(int, padding);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QAESEncryption::RemovePadding(text, QAESEncryption::Padding(padding)).toHex(), expected.toHex());
}

void TestAes::badIvGivesEmpty_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("iv");
    const char* names[] = {"CBC", "CFB", "OFB"};
    const int modes[] = {QAESEncryption::CBC, QAESEncryption::CFB, QAESEncryption::OFB};
    for (int i = 0; i < 3; ++i) {
        // A missing IV and lengths one below and one above the block size must all be refused, so
        // an IV is neither padded nor cut to fit.
        QTest::addRow("%s/none", names[i]) << modes[i] << QByteArray();
        QTest::addRow("%s/15", names[i]) << modes[i] << QByteArray(15, 'i');
        QTest::addRow("%s/17", names[i]) << modes[i] << QByteArray(17, 'i');
    }
}

void TestAes::badIvGivesEmpty()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, iv);
    const QByteArray key = countingBytes(16);
    QAESEncryption aes{QAESEncryption::AES_128, QAESEncryption::Mode(mode), QAESEncryption::PKCS7};
    QVERIFY(aes.encode("some text", key, iv).isEmpty());
    // The key is valid and 32 bytes are two whole blocks, so the IV is the only thing wrong with
    // this call.
    QVERIFY(aes.decode(QByteArray(32, 'c'), key, iv).isEmpty());

    // ECB needs no IV and ignores one of any length.
    QAESEncryption ecb{QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::PKCS7};
    QCOMPARE(ecb.encode("some text", key, iv), ecb.encode("some text", key));
}

void TestAes::badKeyGivesEmpty_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("keyLength");
    QTest::newRow("128/0") << int(QAESEncryption::AES_128) << 0;
    QTest::newRow("128/15") << int(QAESEncryption::AES_128) << 15;
    QTest::newRow("128/17") << int(QAESEncryption::AES_128) << 17;
    // 32 bytes would suit AES-256, as 16 and 24 in the rows below suit smaller levels. The key
    // length must match the chosen level, not just be some valid AES length.
    QTest::newRow("128/32") << int(QAESEncryption::AES_128) << 32;
    QTest::newRow("192/16") << int(QAESEncryption::AES_192) << 16;
    QTest::newRow("256/24") << int(QAESEncryption::AES_256) << 24;
    QTest::newRow("256/31") << int(QAESEncryption::AES_256) << 31;
}

void TestAes::badKeyGivesEmpty()
{
    QFETCH(int, level);
    QFETCH(int, keyLength);
    const QByteArray key = countingBytes(keyLength);
    const QByteArray iv(16, 'i');
    // Counting from ECB to OFB reaches all four modes only while their enumerators are consecutive
    // with these two at the ends. The 16-byte IV is valid, which leaves the key as the cause of
    // each empty result.
    for (int mode = QAESEncryption::ECB; mode <= QAESEncryption::OFB; ++mode) {
        QAESEncryption aes{QAESEncryption::Aes(level), QAESEncryption::Mode(mode), QAESEncryption::PKCS7};
        QVERIFY(aes.encode("some text", key, iv).isEmpty());
        QVERIFY(aes.decode(QByteArray(32, 'c'), key, iv).isEmpty());
        QVERIFY(aes.expandKey(key).isEmpty());
    }
}

void TestAes::partialBlockDecodeGivesEmpty()
{
    const QByteArray key = countingBytes(16);
    const QByteArray iv(16, 'i');
    for (int mode = QAESEncryption::ECB; mode <= QAESEncryption::OFB; ++mode) {
        QAESEncryption aes{QAESEncryption::AES_128, QAESEncryption::Mode(mode), QAESEncryption::PKCS7};
        const QByteArray cipher = aes.encode("twenty bytes of text", key, iv);
        // The text is 20 bytes and PKCS7 adds 12, giving two blocks to cut from.
        QCOMPARE(cipher.size(), 32);
        // Lengths on both sides of the first block boundary. 17 and 31 contain a complete block,
        // yet decode must return nothing rather than that block alone.
        for (int cut : {1, 15, 17, 31}) {
            const QByteArray partial = cipher.left(cut);
            QVERIFY2(aes.decode(partial, key, iv).isEmpty(), qPrintable(QStringLiteral("length %1").arg(cut)));
        }
        // Zero is a multiple of 16, so the partial-block cases above do not cover empty input.
        QVERIFY(aes.decode(QByteArray(), key, iv).isEmpty());
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class definition, or its meta-object code would be missing at link time.
ZEL_BASE_TEST_MAIN(TestAes)
#include "tst_aes.moc"
