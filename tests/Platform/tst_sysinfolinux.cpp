/*
 * Checks the memory and CPU percentages of SysInfo, once against the running system and otherwise
 * against a temporary folder that stands in for /proc. The fake tests write meminfo or stat, hand
 * the folder to SysInfoLinux and compare the result with a figure worked out by hand. CPU load is
 * the difference between two samples, so those tests rewrite stat between init(), or a first
 * cpuLoadAverage(), and the next reading. Unusable input is expected to give 0.0.
 */
#include "TestSupport.h"

#include "Platform/SysInfo.h"
#include "Platform/SysInfoLinux.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TstSysInfoLinux : public QObject {
    Q_OBJECT

private:
    // The file is closed when the helper returns, so the data is on disk before SysInfoLinux opens
    // it. Truncating keeps a shorter second sample free of leftovers from the first.
    static void writeFile(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

private slots:
    void realFiguresWithinRange()
    {
        SysInfo& info = SysInfo::Instance();
        const double mem = info.memoryUsed();
        QVERIFY2(mem > 0.0 && mem <= 100.0, qPrintable(QString::number(mem)));
        // This holds only while nothing has sampled the shared instance before, so this test has
        // to stay ahead of any other that uses SysInfo::Instance().
        QCOMPARE(info.cpuLoadAverage(), 0.0); // no earlier sample yet
        info.init();
        // Volatile keeps the compiler from dropping the loop, whose purpose is to use CPU time
        // between the two samples.
        volatile double sink = 0;
        for (int i = 0; i < 2000000; ++i)
            sink = sink + i;
        const double cpu = info.cpuLoadAverage();
        QVERIFY2(cpu >= 0.0 && cpu <= 100.0, qPrintable(QString::number(cpu)));
    }

    void memoryFromFakeProc_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<double>("expected");
        // Used is total minus available: (1000 - 750) / 1000 is 25 %. MemFree is there to be
        // ignored; using it would give 99 %.
        QTest::newRow("quarter used") << QByteArray("MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 750 kB\n") << 25.0;
        // MemFree steps in when MemAvailable is absent: (1000 - 500) / 1000 is 50 %.
        QTest::newRow("no MemAvailable") << QByteArray("MemTotal: 1000 kB\nMemFree: 500 kB\n") << 50.0;
        QTest::newRow("all used") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 0 kB\n") << 100.0;
        // The plain formula would give -100 %, so the result is held at 0.
        QTest::newRow("available above total") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 2000 kB\n") << 0.0;
        QTest::newRow("zero total") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << 0.0;
        QTest::newRow("garbage") << QByteArray("MemTotal: lots\n") << 0.0;
        QTest::newRow("empty") << QByteArray() << 0.0;
    }

    void memoryFromFakeProc()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(double, expected);
        QTemporaryDir proc;
        writeFile(proc.filePath(QStringLiteral("meminfo")), meminfo);
        SysInfoLinux info(nullptr, proc.path());
        QCOMPARE(info.memoryUsed(), expected);
    }

    // In the first row user, nice and system grow by 50, 10 and 40, and idle by 100, so 100 of 200
    // ticks were busy. The fifth field grows by 4 and must stay out of the sum, or the result
    // would not be 50.
    void cpuFromFakeProc_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<double>("expected");
        // Fields: user nice system idle ...
        QTest::newRow("half busy") << QByteArray("cpu  100 0 100 800 5 0\n") << QByteArray("cpu  150 10 140 900 9 0\n") << 50.0;
        // No ticks passed, so the total to divide by is zero.
        QTest::newRow("same tick") << QByteArray("cpu  100 0 100 800\n") << QByteArray("cpu  100 0 100 800\n") << 0.0;
        QTest::newRow("all idle") << QByteArray("cpu  1 2 3 4\n") << QByteArray("cpu  1 2 3 104\n") << 0.0;
        QTest::newRow("counters went back") << QByteArray("cpu  500 0 0 500\n") << QByteArray("cpu  100 0 0 600\n") << 0.0;
        QTest::newRow("second unreadable") << QByteArray("cpu  1 2 3 4\n") << QByteArray("intr 5\n") << 0.0;
    }

    void cpuFromFakeProc()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(double, expected);
        QTemporaryDir proc;
        const QString stat = proc.filePath(QStringLiteral("stat"));
        writeFile(stat, first);
        SysInfoLinux info(nullptr, proc.path());
        info.init();
        writeFile(stat, second);
        QCOMPARE(info.cpuLoadAverage(), expected);
    }

    void firstLoadWithoutInitIsZeroThenReal()
    {
        QTemporaryDir proc;
        const QString stat = proc.filePath(QStringLiteral("stat"));
        writeFile(stat, "cpu  0 0 0 0\n");
        SysInfoLinux info(nullptr, proc.path());
        // The first call has nothing to compare with, but it must keep its sample: the next one
        // then sees 30 busy ticks out of 100.
        QCOMPARE(info.cpuLoadAverage(), 0.0);
        writeFile(stat, "cpu  30 0 0 70\n");
        QCOMPARE(info.cpuLoadAverage(), 30.0);
    }

    void missingProcFilesAreHarmless()
    {
        SysInfoLinux info(nullptr, QStringLiteral("/nonexistent-proc-root"));
        info.init();
        QCOMPARE(info.memoryUsed(), 0.0);
        QCOMPARE(info.cpuLoadAverage(), 0.0);
    }
};

ZEL_TEST_MAIN(TstSysInfoLinux)
#include "tst_sysinfolinux.moc"
