// The upgrade download dialog: where the package goes, how the progress is
// counted and shown, what cancelling and closing report, that Escape ends
// nothing, and downloads that fail or never end. Under the program's own
// application object, which holds back every Escape.
#include "TestSupport.h"

#include "../App/MessageCapture.h"

#include "CGlobal.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/mainui_ForocedUpgradeDlg.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "MainUI/MainUIUpgradeDownloadingDlg.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataSignals.h"
#include "QMyGlobalApplication.h"
#include "ZelMeetingDLL.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <algorithm>
#include <memory>

namespace {

QStringList reports()
{
    QStringList out;
    for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("CZelAccountHelper::ReportUpgradeEvents")))
        out << c.args.value(1).toString() + QLatin1Char('/') + c.args.value(2).toString();
    return out;
}

} // namespace

class TstUpgradeDownload : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        CGlobal::Instance().SetOpenAutoDownloadUpgrade(false);
        ZelSim::setUpgradeOffer("9.1.0", "", 1);
        ZelSim::clearJournal();
    }
    void cleanup() { m_data.reset(); }

    // Only the base name of the service's file name is used, always inside
    // the folder; an argument-like name stays a file there.
    void packagePath_data()
    {
        QTest::addColumn<QString>("serviceName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("none") << QString() << QStringLiteral("QZelMeeting_9.1.0.deb");
        QTest::newRow("plain") << QStringLiteral("pkg 9.1.deb") << QStringLiteral("pkg 9.1.deb");
        QTest::newRow("folders") << QStringLiteral("../../etc/cron.d/pkg.deb") << QStringLiteral("pkg.deb");
        QTest::newRow("absolute") << QStringLiteral("/usr/bin/pkg") << QStringLiteral("pkg");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("QZelMeeting_9.1.0.deb");
        QTest::newRow("ends in slash") << QStringLiteral("dir/") << QStringLiteral("QZelMeeting_9.1.0.deb");
        QTest::newRow("option-like") << QStringLiteral("--help") << QStringLiteral("--help");
    }
    void packagePath()
    {
        QFETCH(QString, serviceName);
        QFETCH(QString, fileName);
        const QString dir = QStringLiteral("/data/upgrades");
        QCOMPARE(MainUIUpgradeDownloadingDlg::packagePath(dir, serviceName, QStringLiteral("9.1.0")),
                 dir + QLatin1Char('/') + fileName);
    }
    // Also a version unfit for a file name (refused before) cannot lead out.
    void packagePathOfAnUnfitVersion()
    {
        const QString dir = QStringLiteral("/data/upgrades");
        QCOMPARE(MainUIUpgradeDownloadingDlg::packagePath(dir, QString(), QStringLiteral("../../x/9")),
                 dir + QStringLiteral("/9.deb"));
    }

    // The sums are taken in 64 bits: a resumed download past 4 GiB does not
    // wrap, and a zero size divides nothing.
    void percent_data()
    {
        QTest::addColumn<uint>("part");
        QTest::addColumn<uint>("position");
        QTest::addColumn<uint>("size");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << 0u << 50u << 100u << 50;
        QTest::newRow("resumed") << 100u << 50u << 100u << 75;
        QTest::newRow("sums past 32 bits") << 4000000000u << 500000000u << 1000000000u << 90;
        QTest::newRow("position beyond size") << 0u << 300u << 100u << 100;
        QTest::newRow("zero size") << 10u << 5u << 0u << -1;
        QTest::newRow("zero position") << 10u << 0u << 5u << -1;
        QTest::newRow("largest") << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu << 100;
    }
    void percent()
    {
        QFETCH(uint, part);
        QFETCH(uint, position);
        QFETCH(uint, size);
        QFETCH(int, percent);
        QCOMPARE(MainUIUpgradeDownloadingDlg::percent(part, position, size), percent);
    }

    // The progress rises in steps as the library reports them, counting the
    // parts of earlier transfers; the start is reported once.
    void progressRisesToCompletion()
    {
        ZelSim::setUpgradeProgress(4, 700, 4000000000u, 1000000000u);
        MainUIUpgradeDownloadingDlg dlg;
        QSignalSpy finished(&dlg, &QDialog::finished);
        auto* bar = dlg.findChild<QSlider*>(QStringLiteral("hsProgress"));
        // Every step the bar shows, kept as it shows: on a busy machine a
        // look at the bar may come only after the last step.
        QList<int> shown;
        connect(bar, &QSlider::valueChanged, &dlg, [&shown](int value) { shown << value; });
        dlg.startDownload("9.1.0");
        dlg.open();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, TestWaits::kHangMs);
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [](int v) { return v > 80 && v < 100; }),
                 qPrintable(QStringLiteral("steps shown: %1").arg(QVariant::fromValue(shown).toStringList().join(u' '))));
        QVERIFY2(std::is_sorted(shown.cbegin(), shown.cend()), "the bar went back");
        QCOMPARE(finished.first().value(0).toInt(), 1);
        QCOMPARE(bar->value(), 100);
        QCOMPARE(reports().count(QStringLiteral("16/2")), 1);
        QCOMPARE(CZelAccountHelper::GetInstance()->m_nDownloadPart.load(), 0u);
        QVERIFY(QFile::exists(dlg.GetDownloadPath()));
        QVERIFY(dlg.GetDownloadPath().startsWith(m_data->path() + QStringLiteral("/upgrades/")));
    }

    // 0 the cancel button, 1 the title strip's close, 2 the window system's close.
    void leavingCancelsOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("title strip close") << 1;
        QTest::newRow("window system's close") << 2;
    }
    void leavingCancelsOnce()
    {
        QFETCH(int, way);
        ZelSim::setSilent(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2"));
        MainUIUpgradeDownloadingDlg dlg;
        QSignalSpy finished(&dlg, &QDialog::finished);
        dlg.startDownload("9.1.0");
        dlg.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        if (way == 2) {
            // As the window manager closes a window: through reject.
            QVERIFY(dlg.close());
        } else {
            QPushButton* b = way == 1
                                 ? dlg.findChild<WidgetMacTitle*>()->findChild<QPushButton*>(QStringLiteral("pushButton_close"))
                                 : dlg.findChild<QPushButton*>(QStringLiteral("pbCancelDownload"));
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().value(0).toInt(), 0);
        QCOMPARE(reports(), QStringList{QStringLiteral("17/2")});
        ZEL_COMPARE_CALLS("CZelAccountHelper::CancelDownloadUpgrade", 1);
    }

    // The application holds back Escape everywhere: the download goes on,
    // nothing is cancelled or reported, and only the hub hears the key.
    void escapeEndsNothing()
    {
        ZelSim::setSilent(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2"));
        MainUIUpgradeDownloadingDlg dlg;
        QSignalSpy finished(&dlg, &QDialog::finished);
        QSignalSpy escapes(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigPressKeyEsc);
        dlg.startDownload("9.1.0");
        dlg.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(escapes.size(), 1);
        QVERIFY(dlg.isVisible());
        QVERIFY(finished.isEmpty());
        QVERIFY(reports().isEmpty());
        ZEL_COMPARE_CALLS("CZelAccountHelper::CancelDownloadUpgrade", 0);
        // Without the application's filter the dialog would have cancelled.
        QVERIFY(qobject_cast<QMyGlobalApplication*>(QCoreApplication::instance()));
    }

    // Nor does Escape answer an offer: it stays up, nothing is recorded.
    void escapeAnswersNoOffer_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("optional") << false;
        QTest::newRow("forced") << true;
    }
    void escapeAnswersNoOffer()
    {
        QFETCH(bool, forced);
        ZelSim::setUpgradeOffer("9.1.0", "1. 更快", forced ? 2 : 1);
        std::unique_ptr<QDialog> offer;
        if (forced)
            offer = std::make_unique<mainui_ForocedUpgradeDlg>();
        else
            offer = std::make_unique<mainui_NonForcedUpgradeDlg>(nullptr, false, false);
        QSignalSpy finished(offer.get(), &QDialog::finished);
        QSignalSpy escapes(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigPressKeyEsc);
        offer->open();
        QVERIFY(QTest::qWaitForWindowExposed(offer.get(), TestWaits::kHangMs));
        QTest::keyClick(offer.get(), Qt::Key_Escape);
        QCOMPARE(escapes.size(), 1);
        QVERIFY(offer->isVisible());
        QVERIFY(finished.isEmpty());
        QString stored;
        CGlobal::Instance().GetSettingStr(stored, QStringLiteral("/user_data/sys_ver.ini"),
                                          QStringLiteral("update/ignore_install_time"), QString());
        QVERIFY(stored.isEmpty());
        offer->hide();
    }

    // A download that never moves is said in the log after a minute of
    // polls; the dialog stays usable.
    void stalledDownloadIsLogged()
    {
        ZelSim::setSilent(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2"));
        MainUIUpgradeDownloadingDlg dlg;
        dlg.startDownload("9.1.0");
        MessageCapture log;
        for (int i = 0; i < 60; ++i)
            dlg.CheckDownloadProcess();
        QVERIFY(log.contains(QStringLiteral("[APP]download has made no progress for 60 s")));
        QCOMPARE(dlg.progress(), 0);
        QVERIFY(dlg.findChild<QPushButton*>(QStringLiteral("pbCancelDownload"))->isEnabled());
    }

    // A version unfit for a file name downloads nothing and fails at once.
    void unusableVersionFails()
    {
        MainUIUpgradeDownloadingDlg dlg;
        QSignalSpy finished(&dlg, &QDialog::finished);
        dlg.startDownload("../../9.1.0");
        dlg.open();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, TestWaits::kHangMs);
        QCOMPARE(finished.first().value(0).toInt(), 2);
        ZEL_COMPARE_CALLS("CZelAccountHelper::DownloadUpgradeFileV2", 0);
        QVERIFY(dlg.GetDownloadPath().isEmpty());
    }

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
};

ZEL_PROGRAM_TEST_MAIN(TstUpgradeDownload)
#include "tst_upgradedownload.moc"
