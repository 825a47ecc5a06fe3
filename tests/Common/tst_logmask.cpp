// Secrets in log texts.
#include "TestSupport.h"

#include "Common/LogMask.h"

class TstLogMask : public QObject {
    Q_OBJECT

private slots:
    void maskText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QString>("masked");
        QTest::newRow("url") << "lumoqzelmeeting://?roomid=123&pwd=abc" << QStringList{}
                             << "lumoqzelmeeting://?roomid=123&pwd=***";
        QTest::newRow("invitation") << "ruzodozad:id=1;password=Xy;" << QStringList{} << "ruzodozad:id=1;password=***;";
        QTest::newRow("key case") << "PassWord=a b" << QStringList{} << "PassWord=*** b";
        QTest::newRow("token") << "x token=eyJ.a.b y" << QStringList{} << "x token=*** y";
        QTest::newRow("room number kept") << "roomid=987654321" << QStringList{} << "roomid=987654321";
        QTest::newRow("not a key suffix") << "nopwdfield=1" << QStringList{} << "nopwdfield=1";
        QTest::newRow("known secret with ampersand") << "ruzodozad:id=1;password=a&b;" << QStringList{"a&b"}
                                                     << "ruzodozad:id=1;password=***;";
        QTest::newRow("empty known secret ignored") << "id=1" << QStringList{""} << "id=1";
    }

    void maskText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, known);
        QFETCH(QString, masked);
        QCOMPARE(LogMask::maskText(text, known), masked);
    }

    void secretShowsOnlyPresence()
    {
        QCOMPARE(LogMask::secret(QStringLiteral("hunter2")), QStringLiteral("***"));
        QCOMPARE(LogMask::secret(QString()), QString());
        QCOMPARE(LogMask::secret(std::string("x")), QStringLiteral("***"));
    }
};

ZEL_TEST_MAIN(TstLogMask)
#include "tst_logmask.moc"
