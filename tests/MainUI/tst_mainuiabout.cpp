// The About pages: what they show, the user's upgrade check, the release
// notes as text, and which page the settings window shows after the
// library's upgrade information.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/Toast.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUISettingAboutFrm.h"
#include "MainUI/MainUISettingWgt.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

namespace {

using ToastProbe::toastTexts;

} // namespace

// Each test puts one About page or the whole settings window on fresh user data, drives it by a
// hub signal, a mouse click or a message of the simulated library, and reads back its widgets, the
// toasts and the journal of library calls. The state these share is process-wide (CGlobal, the
// static click flag, ZelSim), so init sets it anew before every test and data row, and cleanup
// drops the toasts. A test that needs other values sets them before it builds its page.
class TstMainUiAbout : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        CGlobal::Instance().SetDeviceType(0);
        CGlobal::Instance().SetOpenAutoDownloadUpgrade(false);
        // Static, and cleanup leaves it alone: without this line the "desktop" row would hand its
        // true to "chat edition 30", which expects false.
        NorvaneAppManager::s_bClickCheckUpdate = false;
        ZelSim::setSilent(QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2"));
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // upgradeButtonChecks looks for its hint among all toasts, so one left from "auto download
        // running" would fail the row after it, which expects none.
        ToastProbe::clearToasts();
        m_data.reset();
    }

    void plainPageShowsTheInstalledVersion()
    {
        MainUISettingAboutFrm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, TestWaits::kHangMs));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("labelKesLink"))->text(), CGlobal::Instance().GetAppName());
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_version"))->text(),
                 QStringLiteral("版本号：") + QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName()));
        QVERIFY(!page.findChild<QPushButton*>(QStringLiteral("updatePushButton"))->isVisible());
        auto* icon = page.findChild<QLabel*>(QStringLiteral("label_icon"));
        // Whole-number division: a page 801 wide with an icon 100 wide gives 701 / 2 = 350. The
        // position is final only after layout, hence the wait for exposure above.
        QCOMPARE(icon->x(), (page.width() - icon->width()) / 2);
        // Raised by hand so that the signal has something to take back. The check follows the emit
        // directly, so the flag has to fall during the emit, not in a later turn of the event
        // loop.
        NorvaneAppManager::s_bClickCheckUpdate = true;
        emit QGlobalDataSignals::Instance().sigNoUpdate();
        QVERIFY(!NorvaneAppManager::s_bClickCheckUpdate);
    }

    // The notes are text, whatever the service put in them; a second
    // offer replaces the first.
    void newVersionPageShowsNotesAsText()
    {
        MainUISettingAbout2Wgt page;
        auto* box = page.findChild<QTextEdit*>(QStringLiteral("textEditUpdateInfo"));
        // An older offer comes first: if the page appended instead of replacing, 旧 would still
        // stand in the text compared below.
        emit QGlobalDataSignals::Instance().sigUpdateInfo(QStringLiteral("9.0.0"), QStringLiteral("旧"));
        // The tags would vanish from toPlainText if they were read as HTML, and the %1 would be
        // swallowed if the notes went through a later arg() call.
        const QString notes = QStringLiteral("<img src=\"file:///etc/hostname\"><b>粗</b> %1");
        emit QGlobalDataSignals::Instance().sigUpdateInfo(QStringLiteral("9.1.0"), notes);
        const QString running = QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName());
        // arg() binds before the +, so only the template's %1 is filled with the running version
        // and the one in the notes stays as it is.
        QCOMPARE(box->toPlainText(), QStringLiteral("版本号：%1 -> 9.1.0\n更新内容：\n").arg(running) + notes);
        QVERIFY(box->isReadOnly());
    }

    // Device types 30 and 50 ask for nothing, whatever the download switch says. On device type 0
    // the check is made in each case, and the hint is added only while the automatic download is
    // on and not yet finished.
    void upgradeButtonChecks_data()
    {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<bool>("autoDownload");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hint");
        QTest::newRow("desktop") << 0 << false << false << true << false;
        QTest::newRow("chat edition 30") << 30 << true << false << false << false;
        QTest::newRow("chat edition 50") << 50 << false << false << false << false;
        QTest::newRow("auto download running") << 0 << true << false << true << true;
        QTest::newRow("auto download finished") << 0 << true << true << true << false;
    }
    void upgradeButtonChecks()
    {
        QFETCH(int, deviceType);
        QFETCH(bool, autoDownload);
        QFETCH(bool, finished);
        QFETCH(bool, checked);
        QFETCH(bool, hint);
        CGlobal::Instance().SetDeviceType(deviceType);
        CGlobal::Instance().SetOpenAutoDownloadUpgrade(autoDownload);
        // Brings the library to a finished download before the page exists; settle() lets the
        // download run to its end first.
        if (finished) {
            ZelSim::setUpgradeProgress(1, 0);
            CZelAccountHelper::GetInstance()->DownloadUpgradeFileV2(
                "app", QFile::encodeName(m_data->path() + QStringLiteral("/pkg")).toStdString());
            QVERIFY(ZelSim::settle());
        }
        // From here on the journal holds only what the page and the click cause, not the download
        // made above.
        ZelSim::clearJournal();
        MainUISettingAbout2Wgt page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, TestWaits::kHangMs));
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbUpgrade")), Qt::LeftButton);

        QCOMPARE(NorvaneAppManager::s_bClickCheckUpdate, checked);
        QStringList calls;
        const QStringList checkCalls{QStringLiteral("SetShowNoUpdateFlag"), QStringLiteral("SetCheckUpdateByManual"),
                                     QStringLiteral("CheckUpdateVersionV2")};
        // The prefix "CZelAccountHelper::" is 19 characters long, so mid(19) leaves the bare
        // method name. Other calls of the helper are passed over, and the three wanted ones are
        // written as name(first argument) in the order they were made.
        for (const ZelSim::Call& c : ZelSim::journal())
            if (c.name.startsWith(QLatin1String("CZelAccountHelper::")) && checkCalls.contains(c.name.mid(19)))
                calls << c.name.mid(19) + QLatin1Char('(') + c.args.value(0).toString() + QLatin1Char(')');
        // The lists are compared in order: both flags have to be set before the request goes out.
        const QStringList expected{QStringLiteral("SetShowNoUpdateFlag(false)"),
                                   QStringLiteral("SetCheckUpdateByManual(true)"),
                                   QStringLiteral("CheckUpdateVersionV2(") +
                                       QString::fromLatin1(NorvaneAppManager::s_szApplicationId) + QLatin1Char(')')};
        QCOMPARE(calls, checked ? expected : QStringList());
        if (checked)
            QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2")).args.value(1).toString(),
                     CGlobal::Instance().GetZelMeetingVerCode());
        // Compared with hint in both directions, so a hint shown where none belongs fails as well.
        QCOMPARE(toastTexts().contains(QStringLiteral("已开启自动下载，请下载完成后按提示升级")), hint);
    }

    // The library's upgrade information picks the About page: a version the
    // user skipped or no update keeps the plain one. It is shown on the next
    // visit, not under the user's eyes.
    void settingsWindowPicksTheAboutPage_data()
    {
        // The rows name flag 1 optional, 2 forced and 0 no update. The offer is 9.1.0 throughout:
        // a skipped 8.0.0 does not match it and the new page comes, while a skipped 9.1.0 keeps
        // the plain page even with flag 2.
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<bool>("newVersionPage");
        QTest::newRow("optional") << 1 << QString() << true;
        QTest::newRow("forced") << 2 << QStringLiteral("8.0.0") << true;
        QTest::newRow("no update") << 0 << QString() << false;
        QTest::newRow("skipped optional") << 1 << QStringLiteral("9.1.0") << false;
        QTest::newRow("skipped forced") << 2 << QStringLiteral("9.1.0") << false;
    }
    void settingsWindowPicksTheAboutPage()
    {
        QFETCH(int, flag);
        QFETCH(QString, skipped);
        QFETCH(bool, newVersionPage);
        // Written before the window is built and the offer arrives, so the choice of the page
        // finds it. Rows without a skipped version store an empty string.
        CGlobal::Instance().SaveSetting(QStringLiteral("/user_data/sys_ver.ini"), QStringLiteral("update/skip_version"),
                                        skipped);
        MainUISettingWgt window;
        window.resize(860, 602);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaits::kHangMs));
        // The starting point is the plain page, so a new-version page seen later is due to the
        // offer.
        QVERIFY(qobject_cast<MainUISettingAboutFrm*>(window.aboutPageInUse()));

        // The offer has to be in place before the message is posted, since the message only
        // announces it.
        ZelSim::setUpgradeOffer("9.1.0", "说明", flag);
        ZelSim::post(WM_GETUPGRADEINFO_SUCCESS);
        // The rows that expect the plain page would pass the next check at once, as that page is
        // already in use; settling first gives the message its chance to change it.
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(qobject_cast<MainUISettingAbout2Wgt*>(window.aboutPageInUse()) != nullptr, newVersionPage);
        // Hiding and showing makes the next visit, on which the page picked above may appear.
        window.hide();
        window.show();
        // Chosen anew from another item, the About item shows the page in use.
        QTest::mouseClick(window.navButton(MainUISettingWgt::NavGeneral), Qt::LeftButton);
        QTest::mouseClick(window.navButton(MainUISettingWgt::NavAbout), Qt::LeftButton);
        QVERIFY(window.aboutPageInUse()->isVisible());
    }

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
};

ZEL_TEST_MAIN(TstMainUiAbout)
#include "tst_mainuiabout.moc"
