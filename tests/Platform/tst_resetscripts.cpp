// The permission reset scripts beside the program: they need the application
// id and never fail their caller when the desktop has nothing to reset.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class TstResetScripts : public QObject {
    Q_OBJECT

    static int run(const QString& script, const QStringList& args, const QProcessEnvironment& env,
                   QString* err = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + script, args);
        if (!p.waitForFinished(30000))
            return -1;
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    void exitCodes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("bus");    // "none": no session bus; "nogdbus": gdbus not on PATH
        QTest::addColumn<int>("code");
        for (const char* s : {"resetSysConf.sh", "resetScreenAuth.sh"}) {
            const QString script = QLatin1String(s);
            QTest::newRow(qPrintable(script + " no id")) << script << QStringList{} << "none" << 2;
            QTest::newRow(qPrintable(script + " empty id")) << script << QStringList{QString()} << "none" << 2;
            QTest::newRow(qPrintable(script + " no bus")) << script << QStringList{"com.norvane.kestrove"} << "none"
                                                          << 0;
            QTest::newRow(qPrintable(script + " no gdbus")) << script << QStringList{"com.norvane.kestrove"}
                                                            << "nogdbus" << 0;
            // An id that looks like an option or carries shell text is only an argument.
            QTest::newRow(qPrintable(script + " odd id")) << script << QStringList{"--help; touch pwned"} << "none"
                                                          << 0;
        }
    }

    void exitCodes()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, args);
        QFETCH(QString, bus);
        QFETCH(int, code);
        QTemporaryDir cwd;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        if (bus == QLatin1String("nogdbus"))
            env.insert(QStringLiteral("PATH"), cwd.path());   // sh finds no gdbus there
        QString err;
        QCOMPARE(run(script, args, env, &err), code);
        if (code == 2)
            QVERIFY2(err.contains(QStringLiteral("usage:")), qPrintable(err));
        QVERIFY(!QFile::exists(cwd.path() + QStringLiteral("/pwned")));
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    }
};

ZEL_TEST_MAIN(TstResetScripts)
#include "tst_resetscripts.moc"
