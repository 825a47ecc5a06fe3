// The stand-in's upgrade service: the published digest, a changed package,
// the transfer in steps with the part of earlier transfers, the installation
// kind and the journalled store and manual-check calls.
#include "TestSupport.h"

#include "PlatformOperateMac.h"
#include "ZelMeetingDLL.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <memory>

namespace {

// The start values are what a poll leaves behind if the library writes nothing. An error of -1
// keeps that apart from the 0 that the cancel test expects.
struct Download {
    unsigned position = 0;
    unsigned fileSize = 0;
    int error = -1;
    bool verifyError = false;
    bool complete = false;
};

// Each call reads the transfer anew, and two polls in a row may differ. A test that needs several
// matching fields keeps one result and does not poll again.
Download poll()
{
    Download d;
    CZelAccountHelper::GetInstance()->GetUpdateDownloadInfo(d.position, d.fileSize, d.error, d.verifyError,
                                                            d.complete);
    return d;
}

// Lower-case hex, 64 characters for the 32 bytes of the digest, the form in which it is published.
// A file that cannot be opened gives an empty array.
QByteArray sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace

class TstZelSimUpgrade : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Returns while the transfer may still be running; the caller waits with settle() or by
    // polling. The file lies in the test's own data directory, and encodeName() turns its path
    // into the bytes the file system uses.
    QString download()
    {
        const QString path = m_data->path() + QStringLiteral("/pkg.deb");
        CZelAccountHelper::GetInstance()->DownloadUpgradeFileV2("app", QFile::encodeName(path).toStdString());
        return path;
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void digestIsPublishedWithTheOffer_data()
    {
        QTest::addColumn<bool>("corrupt");
        // The flag changes the package and not the published digest, so only comparing the two can
        // tell these rows apart.
        QTest::newRow("genuine") << false;
        QTest::newRow("changed on the way") << true;
    }
    void digestIsPublishedWithTheOffer()
    {
        QFETCH(bool, corrupt);
        ZelSim::setUpgradeOffer("3.0.0", "说明", 1);
        ZelSim::corruptUpgradePackage(corrupt);
        // Read before the download starts, so the digest cannot have been worked out from the file
        // received.
        const std::string published = CZelAccountHelper::GetInstance()->GetUpdateFileSha256();
        QCOMPARE(int(published.size()), 64);
        const QString path = download();
        QVERIFY(ZelSim::settle());
        QVERIFY(poll().complete);   // the library's own check passes either way
        // True on both sides for the genuine package and false on both for the changed one, so a
        // digest that follows the corrupted file would fail too.
        QCOMPARE(sha256Of(path) == QByteArray::fromStdString(published), !corrupt);
    }

    void digestCanBeWithheldOrScripted()
    {
        // Passing an empty digest differs from leaving the argument out: the first withholds it,
        // while the second publishes the package's own, as the last offer here shows.
        ZelSim::setUpgradeOffer("3.0.0", "", 1, std::string());
        QCOMPARE(CZelAccountHelper::GetInstance()->GetUpdateFileSha256(), std::string());
        ZelSim::setUpgradeOffer("3.0.0", "", 1, std::string("abc"));
        QCOMPARE(CZelAccountHelper::GetInstance()->GetUpdateFileSha256(), std::string("abc"));
        // A new offer without a digest publishes the package's again.
        ZelSim::setUpgradeOffer("3.0.1", "", 1);
        QCOMPARE(int(CZelAccountHelper::GetInstance()->GetUpdateFileSha256().size()), 64);
    }

    // The position rises step by step to the reported size; the part of
    // earlier transfers is published on the helper.
    void transferGoesInSteps()
    {
        // Four steps over a size of 4000 put the first position at 1000 and the last at 4000. The
        // 7000 from earlier transfers is not mixed into the position and shows only in
        // m_nDownloadPart.
        ZelSim::setUpgradeProgress(4, 300, 7000, 4000);
        download();
        QCOMPARE(CZelAccountHelper::GetInstance()->m_nDownloadPart.load(), 7000u);
        QList<unsigned> seen;
        // The macro evaluates its expression again and again, so the lambda both collects
        // positions and says whether to stop. The outer parentheses keep its commas from being
        // read as macro arguments.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     const Download d = poll();
                                     // Skips the 0 from before the first step and repeats of the
                                     // same position. With repeats gone, the is_sorted check below
                                     // amounts to a strict rise.
                                     if (d.position && (seen.isEmpty() || seen.last() != d.position))
                                         seen << d.position;
                                     return d.complete;
                                 }()), TestWaits::kHangMs);
        QCOMPARE(seen.first(), 1000u);
        QCOMPARE(seen.last(), 4000u);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(poll().fileSize, 4000u);
    }

    void cancelEndsTheSteps()
    {
        ZelSim::setUpgradeProgress(3, 200);
        const QString path = download();
        // Waits for at least one step, so the cancel strikes a transfer under way and not one
        // still to begin.
        QTRY_VERIFY(poll().position > 0);
        CZelAccountHelper::GetInstance()->CancelDownloadUpgrade();
        QVERIFY(ZelSim::settle());
        const Download d = poll();
        // Cancelling is not reported as a failure: the error is 0, the position falls back to 0
        // and the partial file is removed.
        QVERIFY(!d.complete && d.position == 0 && d.error == 0);
        QVERIFY(!QFile::exists(path));
    }

    void installationKind_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("default") << QByteArray(R"({"upgrade": {"version": "2.0.0", "flag": 1}})") << QByteArray();
        QTest::newRow("store") << QByteArray(R"({"upgrade": {"upgradeType": "2"}})") << QByteArray("2");
    }
    void installationKind()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(QByteArray, type);
        QString error;
        QVERIFY2(ZelSim::loadScenario(scenario, &error), qPrintable(error));
        QCOMPARE(CZelSignalHelper::GetInstance()->GetMacUpgradeType(), type.toStdString());
        // Counted here, while the call above is still the only one; the comparison after
        // setUpgradeType() makes another.
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetMacUpgradeType", 1);
        // A kind set by the test replaces what the scenario said, and the next call answers with
        // it.
        ZelSim::setUpgradeType("1");
        QCOMPARE(CZelSignalHelper::GetInstance()->GetMacUpgradeType(), std::string("1"));
    }

    void scenarioOfferIsAnswered()
    {
        QString error;
        // In a raw string the backslash reaches the JSON parser, which turns it into a line break.
        // The notes therefore equal the ordinary literal "a\nb" further down.
        QVERIFY2(ZelSim::loadScenario(R"({"upgrade": {"version": "2.0.0", "flag": 2, "notes": "a\nb",
                                          "fileName": "x.deb", "sha256": ""}})",
                                      &error),
                 qPrintable(error));
        std::string version, notes;
        // Starts at a value the scenario does not use, so the 2 checked below must have been
        // written by the call.
        int flag = -1;
        bool fromSetting = true;
        CZelAccountHelper::GetInstance()->GetUpdateInfomation(version, notes, flag, fromSetting);
        QCOMPARE(version, std::string("2.0.0"));
        QCOMPARE(notes, std::string("a\nb"));
        QCOMPARE(flag, 2);
        QCOMPARE(CZelAccountHelper::GetInstance()->GetUpdateFileName(), std::string("x.deb"));
        QCOMPARE(CZelAccountHelper::GetInstance()->GetUpdateFileSha256(), std::string());
        // A key the loader does not know fails the whole load, and the error names it, so a
        // misspelt scenario cannot pass silently.
        QVERIFY(!ZelSim::loadScenario(R"({"upgrade": {"nonsense": 1}})", &error));
        QVERIFY(error.contains(QStringLiteral("nonsense")));
    }

    void storeAndManualCheckAreJournalled()
    {
        // Neither call returns anything to check, so the journal is what shows that they arrived.
        PlatformOperateMac::Get()->OpenAppStore();
        CZelAccountHelper::GetInstance()->SetCheckUpdateByManual(true);
        ZEL_COMPARE_CALLS("PlatformOperateMac::OpenAppStore", 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::SetCheckUpdateByManual")).args, QVariantList{true});
    }
};

ZEL_TEST_MAIN(TstZelSimUpgrade)
#include "tst_zelsim_upgrade.moc"
