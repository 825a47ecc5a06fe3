// The stand-in's upgrade download, device lists and changes, access answers
// and platform figures.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "PlatformOperateMac.h"
#include "ZelMeetingDLL.h"

#include <QDir>
#include <QFile>

namespace {

// Holds one answer of GetUpdateDownloadInfo. The error starts at -1, which no case expects, so an
// error of 0 in a check was written by the library and is not a leftover default.
struct Download {
    unsigned position = 0;
    unsigned fileSize = 0;
    int error = -1;
    bool verifyError = false;
    bool complete = false;
};

// Passes the fields as output arguments and returns them as one snapshot, so the state before and
// after a cancel can be compared.
Download poll()
{
    Download d;
    CZelAccountHelper::GetInstance()->GetUpdateDownloadInfo(d.position, d.fileSize, d.error, d.verifyError,
                                                            d.complete);
    return d;
}

} // namespace

// Scripts an answer through ZelSim, calls the library as a client would and checks what comes
// back. The asynchronous cases settle first, while device lists and platform figures are read
// directly after the script is set.
class TstZelSimPlatform : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // The folder set by the figures test is temporary and is gone when that test returns.
        // Clearing the root here, even after a failed check, keeps later tests from reading a
        // removed path.
        ZelSim::setProcRoot({});
        m_data.reset();
    }

    void offerIsScripted()
    {
        std::string version, desc;
        // Starts at -1 so that the 0 expected without an offer shows that the call wrote it.
        int flag = -1;
        bool fromSetting = true;
        CZelAccountHelper::GetInstance()->GetUpdateInfomation(version, desc, flag, fromSetting);
        QCOMPARE(flag, 0);
        ZelSim::setUpgradeOffer("3.0.0", "说明", 2);
        CZelAccountHelper::GetInstance()->GetUpdateInfomation(version, desc, flag, fromSetting);
        QCOMPARE(version, std::string("3.0.0"));
        QCOMPARE(desc, std::string("说明"));
        QCOMPARE(flag, 2);
    }

    // Each row names a target that downloadEnds() turns into a file path or a script, followed by
    // the three state values expected once the download has ended.
    void downloadEnds_data()
    {
        QTest::addColumn<QString>("target");   // "ok", "full", "nodir", "verify", "scripted"
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("verifyError");
        QTest::addColumn<bool>("complete");
        QTest::newRow("written") << "ok" << 0 << false << true;
        QTest::newRow("full disk") << "full" << 6 << false << false;
        QTest::newRow("missing folder") << "nodir" << 1 << false << false;
        // A failed package check is not a download error: error stays 0, verifyError is set and
        // complete stays false.
        QTest::newRow("package check fails") << "verify" << 0 << true << false;
        // Ends in the same state as the full disk, error 6, but here the number is scripted and no
        // write has to fail.
        QTest::newRow("scripted error") << "scripted" << 6 << false << false;
    }

    void downloadEnds()
    {
        QFETCH(QString, target);
        QFETCH(int, error);
        QFETCH(bool, verifyError);
        QFETCH(bool, complete);
        // The space in the file name checks that the path gets through unchanged, both to the disk
        // and to the recorded arguments.
        QString path = m_data->path() + QStringLiteral("/pkg 1.deb");
        // Writes to /dev/full fail on Linux with "no space left", so a link to it gives a real
        // write error without filling a disk.
        if (target == QLatin1String("full"))
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
        else if (target == QLatin1String("nodir"))
            path = m_data->path() + QStringLiteral("/missing/pkg.deb");
        else if (target == QLatin1String("verify"))
            ZelSim::setUpgradePackage({}, true);
        else if (target == QLatin1String("scripted"))
            ZelSim::setResult(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2"), 6);

        CZelAccountHelper::GetInstance()->DownloadUpgradeFileV2("app", QFile::encodeName(path).toStdString());
        QVERIFY(ZelSim::settle());

        const Download d = poll();
        QCOMPARE(d.error, error);
        QCOMPARE(d.verifyError, verifyError);
        QCOMPARE(d.complete, complete);
        // A package that failed its check stays on disk, hence the "or". For the full disk row
        // isFile() is false, because the link leads to a device and not to a regular file.
        QCOMPARE(QFileInfo(path).isFile() && QFileInfo(path).size() > 0, complete || verifyError);
        if (complete)
            QVERIFY(d.position == d.fileSize && d.fileSize > 0);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2")).args,
                 (QVariantList{QStringLiteral("app"), path}));

        // Cancelling clears the outcome of every row: the full disk row goes from error 6 to 0,
        // and the written row is no longer complete.
        CZelAccountHelper::GetInstance()->CancelDownloadUpgrade();
        const Download after = poll();
        QVERIFY(!after.complete && after.error == 0 && !after.verifyError);
    }

    void deviceListsFollowTheService()
    {
        // The object is used through the static pointer and deleted through it at the end, so this
        // new is matched by exactly one delete.
        new CZelRTCHelper;
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper;
        QVERIFY(rtc->HasMic() && rtc->HasSpeaker() && rtc->HasCamera());
        // Type 0 is read back through the microphone list and type 2 through HasCamera(). An empty
        // list means there is no such device.
        ZelSim::setDevices(0, {{"甲", "a"}, {"乙", "b"}});
        ZelSim::setDevices(2, {});
        IZelDeviceCollection* mics = rtc->GetMicDevicesList();
        QCOMPARE(mics->GetCount(), 2);
        QCOMPARE(mics->GetDeviceName(1), std::string("乙"));
        QCOMPARE(mics->GetDeviceId(0), std::string("a"));
        // An index past the end of the two entries gives an empty string, so callers need not
        // check the range first.
        QCOMPARE(mics->GetDeviceId(5), std::string());
        QVERIFY(!rtc->HasCamera());
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::GetSpeakerDevicesList"), 1);
        // A scripted non-zero result makes the call return null instead of a list, which a caller
        // has to tell apart from an empty list.
        QVERIFY(!rtc->GetSpeakerDevicesList());
        delete rtc;
    }

    // Keeps the pointer from the recorded message and reads it after two more rounds of queued
    // work, so a free placed behind the message would have run by then.
    void deviceChangeRecordOutlivesItsMessage()
    {
        MsgRecorder rec;
        ZelSim::postDeviceChange(1, "spk-9", 4);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_DEVICE_CHANGE});
        const auto* change = reinterpret_cast<const ZelDeviceChangeInfo*>(rec.msgs.first().w);
        QVERIFY(change);
        // Receivers may read it again later: whatever was queued behind the
        // message has run by now.
        QVERIFY(ZelSim::settle());
        QCoreApplication::processEvents();
        QCOMPARE(change->device_type, 1);
        QCOMPARE(change->device_id, std::string("spk-9"));
        QCOMPARE(change->state, 4);
    }

    void accessAnswersFollowTheSystem()
    {
        ZelSim::setAccessGranted(1, false);
        // An int instead of a bool, with -1 for no answer yet, so a callback that does not run
        // cannot pass for a refusal.
        int camera = -1;
        int mic = -1;
        PlatformOperateMac::Get()->GetCameraAccess([&camera](bool granted) { camera = granted; });
        PlatformOperateMac::Get()->GetMicAccess([&mic](bool granted) { mic = granted; });
        // The callbacks write to local variables by reference, so they must have run before this
        // function returns.
        QVERIFY(ZelSim::settle());
        QCOMPARE(camera, 0);
        QCOMPARE(mic, 1);
    }

    void figuresComeFromTheProcRoot()
    {
        QTemporaryDir proc;
        QDir(proc.path()).mkpath(QStringLiteral("self"));
        ZelSim::setProcRoot(proc.path());
        // Opening with WriteOnly empties an existing file, so each later "stat" replaces the one
        // before. The file is closed when the lambda returns, so its text is on disk before the
        // next read.
        const auto write = [&proc](const char* name, const QByteArray& text) {
            QFile f(proc.path() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("meminfo", "MemTotal: 8388608 kB\nMemAvailable: 2097152 kB\n");
        write("self/status", "VmRSS: 102400 kB\n");
        PlatformOperateMac* p = PlatformOperateMac::Get();
        // The files count in kB and the results come in larger units: 8388608 kB is 8 GB, 8388608
        // - 2097152 = 6291456 kB is 6144 MB in use, and 102400 kB is 100 MB.
        QCOMPARE(p->getPhysicalMemory(), qint64(8));
        QCOMPARE(p->getSysMemoryUsage(), qint64(6144));
        QCOMPARE(p->getSelfProcessMemory(), qint64(100));

        // Counters that go back give no new idle figure.
        PlatformOperateMac::s_iCPUIdleUsage = 100;
        write("stat", "cpu 100 0 100 800\n");
        p->getAllCPUUsage();
        // The idle share comes from the difference between two readings. The total goes from 1000
        // to 2000 and idle from 800 to 1700, so 900 of 1000 gives 90.
        write("stat", "cpu 150 0 150 1700\n");
        p->getAllCPUUsage();
        QCOMPARE(PlatformOperateMac::s_iCPUIdleUsage, 90);
        write("stat", "cpu 10 0 10 10\n");
        p->getAllCPUUsage();
        QCOMPARE(PlatformOperateMac::s_iCPUIdleUsage, 90);

        QFile::remove(proc.path() + QStringLiteral("/meminfo"));
        // Has to be announced before the call that warns. QtTest also fails the test if the
        // warning does not come, so both the warning and the result of 0 are checked.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[SDK\\]cannot read .*meminfo")));
        QCOMPARE(p->getPhysicalMemory(), qint64(0));
    }
};

ZEL_TEST_MAIN(TstZelSimPlatform)
#include "tst_zelsim_platform.moc"
