// Settings files as Qt reads them: a value Qt would rebuild as a stored type
// (from a binary stream a damaged file can make ask for any amount of
// memory) is left out, however it is written; every other line is read as
// before.
#include "BaseTestSupport.h"

#include "Common/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

class TstSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void typedValuesLeftOut_data();
    void typedValuesLeftOut();
    void damagedStoredTypeIsNotRead_data();
    void damagedStoredTypeIsNotRead();
};

void TstSettingsFile::typedValuesLeftOut_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("kept");
    const QByteArray head = "[General]\nname=\\x8d75\\x5929\n";
    const auto row = [&](const char* name, const QByteArray& line, bool typed) {
        QTest::newRow(name) << head + line + "\nlast=1\n" << head + (typed ? QByteArray() : line) + "\nlast=1\n";
    };
    row("plain text", "sign=abc@def", false);
    row("escaped at sign", "sign=@@Variant(x)", false);
    row("stored type", "sign=@Variant(\\0\\0\\0\\n)", true);
    row("byte array", "key=@ByteArray(abc)", true);
    row("after blanks", "key=  @Rect(1 2 3 4)", true);
    row("quoted", "key=\"@Variant(x)\"", true);
    row("at sign in hex", "key=\\x40Variant(x)", true);
    row("at sign in long hex", "key=\\x0000040Variant(x)", true);
    row("at sign in octal", "key=\\0100Variant(x)", true);
    row("other escape first", "key=\\x41Variant(x)", false);
    row("list item", "key=a, @Variant(x)", true);
    row("comma inside quotes", "key=\"a, @Variant(x)\"", false);
    row("comma after a backslash", "key=a\\,@Variant(x)", true);
    row("joined line", "key=\\\n@Variant(x)", true);
    row("joined after a comma", "key=a,\\\r\n@Variant(x)", true);
    row("joined inside a text", "key=a\\\n,@Variant(x)", true);
    row("doubled backslash ends the line", "key=a\\\\\n@Variant(x)", false);
    row("no value", "key=", false);
    row("section", "[other]", false);
}

void TstSettingsFile::typedValuesLeftOut()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, kept);
    QCOMPARE(SettingsFile::withoutTypedValues(ini), kept);
}

void TstSettingsFile::damagedStoredTypeIsNotRead_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // A list whose count asks for all of memory.
    QTest::newRow("list of any length") << QByteArray("@Variant(\\0\\0\\0\\[Gx7f\\\\0\\x1)");
    QTest::newRow("in hex") << QByteArray("\\x40Variant(\\0\\0\\0\\[Gx7f\\\\0\\x1)");
}

void TstSettingsFile::damagedStoredTypeIsNotRead()
{
    QFETCH(QByteArray, damaged);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sys_security.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nbroken=" + damaged + "\npartnerCallbackSign=\xe7\xad\xbe\n");
    file.close();

    for (const SettingsFile::Codec codec : {SettingsFile::Codec::Qt, SettingsFile::Codec::Utf8}) {
        const SettingsFile::Reader ini(path, QString(), codec);
        QVERIFY(!ini.value(QStringLiteral("broken")).isValid());
        QVERIFY(!ini.contains(QStringLiteral("broken")));
        QVERIFY(ini.contains(QStringLiteral("partnerCallbackSign")));
        if (codec == SettingsFile::Codec::Utf8)
            QCOMPARE(ini.value(QStringLiteral("partnerCallbackSign")).toString(), QStringLiteral("签"));
    }
    // A change rewrites the file without it, and keeps the rest.
    QVERIFY(SettingsFile::change(path, [](QSettings& s) { s.setValue(QStringLiteral("other"), 1); }).ok);
    const SettingsFile::Reader after(path);
    QVERIFY(!after.contains(QStringLiteral("broken")));
    QCOMPARE(after.value(QStringLiteral("other")).toInt(), 1);
    QVERIFY(after.contains(QStringLiteral("partnerCallbackSign")));
    // Only the cleaned copies were made beside it, and they are gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sys_security.ini")});
}

ZEL_BASE_TEST_MAIN(TstSettingsFile)
#include "tst_settingsfile.moc"
