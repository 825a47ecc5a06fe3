#include "KitTestSupport.h"

#include "QGlobalFunc.h"

#include <string>

namespace {

std::string encode(const std::string& bytes)
{
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
}

} // namespace

class TestBase64 : public QObject {
    Q_OBJECT

private slots:
    void rfcVectors_data();
    void rfcVectors();
    void decodeWithoutPadding_data();
    void decodeWithoutPadding();
    void decodeStopsEarly_data();
    void decodeStopsEarly();
    void allByteValues();
    void agreesWithQt();
    void nullInput();
};

void TestBase64::rfcVectors_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
}

void TestBase64::rfcVectors()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);
    QCOMPARE(QByteArray::fromStdString(encode(plain.toStdString())), encoded);
    QCOMPARE(QByteArray::fromStdString(base64_decode(encoded.toStdString())), plain);
}

void TestBase64::decodeWithoutPadding_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("1 byte") << QByteArray("f");
    QTest::newRow("2 bytes") << QByteArray("fo");
    QTest::newRow("4 bytes") << QByteArray("foob");
    QTest::newRow("5 bytes") << QByteArray("fooba");
    QTest::newRow("binary") << QByteArray("\xff\x00\xfe\x01", 4);
}

void TestBase64::decodeWithoutPadding()
{
    QFETCH(QByteArray, plain);
    std::string encoded = encode(plain.toStdString());
    while (!encoded.empty() && encoded.back() == '=')
        encoded.pop_back();
    QCOMPARE(QByteArray::fromStdString(base64_decode(encoded)).toHex(), plain.toHex());
}

void TestBase64::decodeStopsEarly_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("blank") << QByteArray("Zm9v YmFy") << QByteArray("foo");
    QTest::newRow("line break") << QByteArray("Zm9v\nYmFy") << QByteArray("foo");
    QTest::newRow("after padding") << QByteArray("Zg==Zm9v") << QByteArray("f");
    QTest::newRow("byte above 0x7f") << QByteArray("Zm9v\xc3\xa4Zm9v") << QByteArray("foo");
    QTest::newRow("one leftover char") << QByteArray("Zm9vY") << QByteArray("foo");
    QTest::newRow("wholly invalid") << QByteArray("!!!!") << QByteArray();
    QTest::newRow("only padding") << QByteArray("====") << QByteArray();
    QTest::newRow("embedded NUL") << QByteArray("Zm9v\0YmFy", 9) << QByteArray("foo");
}

void TestBase64::decodeStopsEarly()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, plain);
    QCOMPARE(QByteArray::fromStdString(base64_decode(encoded.toStdString())), plain);
}

void TestBase64::allByteValues()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    for (size_t len = 0; len <= bytes.size(); len += 37) {
        const std::string part = bytes.substr(256 - len);
        QCOMPARE(base64_decode(encode(part)), part);
    }
    QCOMPARE(base64_decode(encode(bytes)), bytes);
}

void TestBase64::agreesWithQt()
{
    for (int len = 0; len < 70; ++len) {
        QByteArray bytes(len, '\0');
        for (int i = 0; i < len; ++i)
            bytes[i] = char((i * 131 + len * 17) & 0xff);
        const std::string ours = encode(bytes.toStdString());
        QCOMPARE(QByteArray::fromStdString(ours), bytes.toBase64());
        QCOMPARE(QByteArray::fromStdString(base64_decode(ours)), bytes);
    }
}

void TestBase64::nullInput()
{
    QCOMPARE(base64_encode(nullptr, 0), std::string());
    QCOMPARE(base64_encode(nullptr, 5), std::string());
    QCOMPARE(base64_decode(std::string()), std::string());
}

ZEL_KIT_TEST_MAIN(TestBase64)
#include "tst_base64.moc"
