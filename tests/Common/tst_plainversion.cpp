// Which server-offered versions may name the upgrade package file.
#include "BaseTestSupport.h"

#include "Common/InstallerLauncher.h"

// Each row pairs a version text with the answer expected from InstallerLauncher::isPlainVersion,
// covering its length limit, its first character and characters that would alter a file path.
class TstPlainVersion : public QObject {
    Q_OBJECT
private slots:
    void plain_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("plain");
        QTest::newRow("dotted") << QStringLiteral("2.10.3.1") << true;
        QTest::newRow("with build") << QStringLiteral("3.0.0-rc1+b7") << true;
        // The longest length accepted; the next row is one character over.
        QTest::newRow("64 characters") << QString(64, QLatin1Char('9')) << true;
        QTest::newRow("65 characters") << QString(65, QLatin1Char('9')) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("starts with a dot") << QStringLiteral(".1") << false;
        QTest::newRow("parent folder") << QStringLiteral("1..2") << false;
        QTest::newRow("slash") << QStringLiteral("1/2") << false;
        QTest::newRow("blank") << QStringLiteral("1 2") << false;
        // In many pattern dialects "$" also matches just before a final line break, so a check
        // anchored that way would let this through.
        QTest::newRow("trailing line break") << QStringLiteral("2.1\n") << false;
        QTest::newRow("line break inside") << QStringLiteral("2.1\n../x") << false;
    }
    void plain()
    {
        QFETCH(QString, version);
        QFETCH(bool, plain);
        QCOMPARE(InstallerLauncher::isPlainVersion(version), plain);
    }
};

ZEL_BASE_TEST_MAIN(TstPlainVersion)
#include "tst_plainversion.moc"
