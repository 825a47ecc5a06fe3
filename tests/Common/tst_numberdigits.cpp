// A number's digits written by hand read as Qt's number texts do.
#include "BaseTestSupport.h"

#include "Common/NumberDigits.h"

#include <limits>

// Each row gives one number to a routine that writes digits into the caller's buffer and returns
// the end of the text. The slot builds a string from that range and compares it with
// QString::number. Decimal rows are signed and hex rows unsigned, each set reaching the limits of
// its 64-bit type.
class TstNumberDigits : public QObject {
    Q_OBJECT

private slots:
    void decimal_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("one digit") << qint64(7);
        QTest::newRow("ten") << qint64(10);
        QTest::newRow("five digits") << qint64(99999);
        QTest::newRow("minus one") << qint64(-1);
        QTest::newRow("negative, two digits") << qint64(-40);
        QTest::newRow("largest int") << qint64(std::numeric_limits<int>::max());
        QTest::newRow("smallest int") << qint64(std::numeric_limits<int>::min());
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        // This value has no positive counterpart in 64 bits, so simply negating it would overflow.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
    }

    void decimal()
    {
        QFETCH(qint64, n);
        char text[NumberDigits::kMaxDecimal];
        const char* end = NumberDigits::decimal(text, n);
        // The length is end - text, so the check needs no terminating zero.
        QCOMPARE(QString::fromLatin1(text, int(end - text)), QString::number(n));
    }

    void hex_data()
    {
        QTest::addColumn<quint64>("n");
        QTest::newRow("zero") << quint64(0);
        QTest::newRow("fifteen") << quint64(15);
        // The first value with two hex digits: 15 is "f", 16 is "10".
        QTest::newRow("sixteen") << quint64(16);
        QTest::newRow("an address") << quint64(0x46d9c80);
        QTest::newRow("largest") << std::numeric_limits<quint64>::max();
    }

    void hex()
    {
        QFETCH(quint64, n);
        char text[NumberDigits::kMaxHex];
        const char* end = NumberDigits::hex(text, n);
        // Base 16 gives lower-case letters and no prefix, so hex() must do the same.
        QCOMPARE(QString::fromLatin1(text, int(end - text)), QString::number(n, 16));
    }
};

ZEL_BASE_TEST_MAIN(TstNumberDigits)
#include "tst_numberdigits.moc"
