// The application manager's upgrade work: the check, the offer and its
// answers, the download, the installation and the background download.
#include "ManagerTestSupport.h"

#include "Common/InstallerLauncher.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "Login/AppDlgBase.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUISettingUpgradePromptDlg.h"
#include "MainUI/MainUIUpgradeDownloadingDlg.h"
#include "MainUI/MainUiDlg.h"
#include "NorvaneAppManager.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <optional>
#include <utility>

using namespace ControllerTest;

namespace {

// Answers of the modal runner by dialog object name; kRun runs the dialog.
constexpr int kRun = -1;
// The answers are looked up by these names, so each must equal the dialog's objectName letter for
// letter. A name that differs finds no answer, and the dialog is then closed with 0.
const QString kOptional = QStringLiteral("mainui_NonForcedUpgradeDlg");
const QString kForced = QStringLiteral("mainui_ForocedUpgradeDlg");
const QString kDownload = QStringLiteral("MainUIUpgradeDownloadingDlg");
const QString kWizard = QStringLiteral("MainUISettingUpgradeWizardDlg");
const QString kPrompt = QStringLiteral("MainUISettingUpgradePromptDlg");
// Not a dialog: the journal entry under which the simulator records reported events.
const QString kReport = QStringLiteral("CZelAccountHelper::ReportUpgradeEvents");

// "code/value" of the upgrade events reported so far; those with value "2"
// are the download dialog's and the meeting's, left out unless asked for.
QStringList reports(bool withOthers = false)
{
    QStringList out;
    // Argument 1 is the event code and argument 2 its value, so code 16 with value 1 reads "16/1"
    // and code 08 with an empty value reads "08/".
    for (const ZelSim::Call& c : ZelSim::calls(kReport))
        if (withOthers || c.args.value(2).toString() != QLatin1String("2"))
            out << c.args.value(1).toString() + QLatin1Char('/') + c.args.value(2).toString();
    return out;
}

// Non-modal notices of the download dialog on screen.
QStringList noticeTexts()
{
    // Takes the text of every label in a visible box, so a box with several labels gives several
    // entries. Tests therefore look for a notice with contains() and do not compare the whole
    // list.
    QStringList out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    out << label->text();
    return out;
}

// Finds the download dialog whether it is visible or not, which matters because the background one
// is kept hidden. Returns null if none exists, and just the first one found if there are several.
MainUIUpgradeDownloadingDlg* backgroundDownload()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* dlg = qobject_cast<MainUIUpgradeDownloadingDlg*>(w))
            return dlg;
    return nullptr;
}

} // namespace

// All tests share one manager, built in initTestCase() and destroyed in cleanupTestCase(). init()
// therefore has to bring back the login, the settings, the manager's static flags and the records
// below before each test. Dialogs, process exits and installer starts are all caught by hooks, so
// a test sets its answers first, delivers an offer and then reads what the hooks recorded.
class TestAppManagerUpgrade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void chatEditionSkipsTheCheck_data();
    void chatEditionSkipsTheCheck();
    void checkWithoutUpgradeClearsPackages();
    void failedCheckCountsAsHandled();
    void offerAnswers_data();
    void offerAnswers();
    void downloadAndInstall_data();
    void downloadAndInstall();
    void onlyThePublishedPackageIsOpened_data();
    void onlyThePublishedPackageIsOpened();
    void downloadFailuresAreShownAndLogged_data();
    void downloadFailuresAreShownAndLogged();
    void garbledAnswersAreDropped_data();
    void garbledAnswersAreDropped();
    void offerDuringMeetingShowsNothing();
    void secondAnswerWhileOfferIsOpenIsDropped();
    void backgroundDownloadOffersInstallationOnce();
    void backgroundInstallLaterStaysSilent();
    void backgroundAppStoreReportsBeforeQuitting();
    void backgroundDownloadErrorIsOnlyLogged();
    void delayedCheckRunsWhenTheTimeIsUp();
    void delayedCheckWithoutManagerDoesNothing();
    void meetingEndChecksAgain_data();
    void meetingEndChecksAgain();
    void startMeetingScopeOfTheStartPanel();

private:
    // Sets what the dialog of this name returns for the rest of the test. Dialogs without an entry
    // return 0, which stands for closing them.
    void answer(const QString& dialog, int result) { m_answers[dialog] = result; }
    // Without a sha256 the digest is left to the simulator. An empty string is different: it is
    // passed on and stands for a service that published no digest.
    void deliverOffer(const std::string& version, int flag, std::optional<std::string> sha256 = std::nullopt);
    // One look of the download watch, as its timer does.
    void lookForDownload() { QVERIFY(QMetaObject::invokeMethod(m_manager->m_pUpgradeCheckTimer, "timeout")); }

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    NorvaneAppManager* m_manager = nullptr;
    QMap<QString, int> m_answers;
    QStringList m_shown;                 // object names of the dialogs run, finished form marked
    std::function<void(QDialog*)> m_whileShown;   // runs inside the answerer
    // Atomic because the exit hook may be called from another thread while the test reads the
    // count.
    std::atomic<int> m_exits{0};
    // Guards m_reportsAtFirstExit and makes counting an exit and recording the reports one step.
    QMutex m_exitMutex;
    // The reports at the moment of the first exit, which lets a test prove that an event was
    // reported before the program would have ended.
    QStringList m_reportsAtFirstExit;
    QStringList m_opened;                // packages handed to the installer
    // What the installer hook returns: false plays an installer that could not be started.
    bool m_openerStarts = true;
};

void TestAppManagerUpgrade::initTestCase()
{
    // The user data scope comes before the manager, so that the manager already works in this
    // folder when it starts.
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    // The hook takes the place of ending the process, so code after an exit goes on running in the
    // tests. Several tests have to stop the download watch themselves for that reason.
    ProcessExit::setHook([this](int) {
        QMutexLocker lock(&m_exitMutex);
        // The increment returns the old value, so only the first exit sees 0 and records the
        // reports. Later exits are counted but leave that record alone.
        if (m_exits++ == 0)
            m_reportsAtFirstExit = reports();
    });
    InstallerLauncher::setHook([this](const QString& path) {
        m_opened << path;
        return m_openerStarts;
    });
    freshState("demo", false);
    ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
    m_manager = new NorvaneAppManager(nullptr);
    // The hub must know the manager before it is initialized, because code that goes through
    // QGlobalData looks it up there.
    QGlobalData::Instance().m_pAppManager = m_manager;
    m_manager->norvaneInitialize();
    QVERIFY(ZelSim::settle());
    // The download watch looks often, so the tests need not wait long.
    m_manager->m_pUpgradeCheckTimer->start(50);
}

void TestAppManagerUpgrade::cleanupTestCase()
{
    // The manager goes first, while the hooks are still set, so that an exit or an installer start
    // during its destruction still ends in a hook. The hooks capture this and are removed before
    // the test object goes; the data folder is released last.
    ManagerTest::destroyManager(m_manager);
    InstallerLauncher::setHook({});
    ProcessExit::setHook({});
    m_data.reset();
}

void TestAppManagerUpgrade::init()
{
    freshState("demo", false);
    ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
    // Login is played to its end before the manager is told about it, so the main window is up
    // when the test starts.
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
    QVERIFY(m_manager->m_pMainUiDlg->isVisible());
    // Device type 0 counts as a desktop. The chat edition rows leave another type behind, with
    // which no check would run.
    CGlobal::Instance().SetDeviceType(0);
    CGlobal::Instance().SetOpenAutoDownloadUpgrade(false);
    // Choosing to install later stores today's date here. Left in place, it would carry over into
    // the following tests.
    CGlobal::Instance().SaveSetting(QStringLiteral("/user_data/sys_ver.ini"),
                                    QStringLiteral("update/ignore_install_time"), QString());
    // These flags are static and outlive each test. deliverOffer() waits for s_bHandleUpgrade, so
    // a value left true could end that wait before the answer has arrived.
    NorvaneAppManager::s_bHandleUpgrade = false;
    NorvaneAppManager::s_bClickCheckUpdate = false;
    NorvaneAppManager::s_bInstallNextTime = false;
    m_answers.clear();
    m_shown.clear();
    m_whileShown = nullptr;
    m_opened.clear();
    m_openerStarts = true;
    {
        // A kill thread from the test before may still be in the exit hook, so the count and the
        // list are reset under its lock.
        QMutexLocker lock(&m_exitMutex);
        m_exits = 0;
        m_reportsAtFirstExit.clear();
    }
    // Each modal dialog passes through here in three steps: its name is noted, m_whileShown runs,
    // and then the result is chosen. Unless the answer is kRun the dialog is never executed, so
    // its own buttons and timers do nothing by themselves.
    ModalRunner::setAnswerer([this](QDialog* dialog) {
        QString name = dialog->objectName();
        // The optional dialog is also used to offer a finished download. Only the noted name gets
        // the mark; the answer is still looked up by the plain object name, so one
        // answer(kOptional, ...) serves both forms.
        if (auto* optional = qobject_cast<mainui_NonForcedUpgradeDlg*>(dialog); optional && optional->isFinishedForm())
            name += QStringLiteral("(finished)");
        m_shown << name;
        // Runs before the answer is looked up and while the dialog still exists, so a test can
        // read the dialog, change settings or deliver messages as if the user were still looking
        // at it.
        if (m_whileShown)
            m_whileShown(dialog);
        const int result = m_answers.value(dialog->objectName(), 0);
        return result == kRun ? dialog->exec() : result;
    });
    // Comes last, so that the calls made by the login above do not count in the test.
    ZelSim::clearJournal();
}

void TestAppManagerUpgrade::cleanup()
{
    // m_whileShown may hold references to locals of the test that just ended. Without the answerer
    // no late dialog can call it.
    ModalRunner::clearAnswerer();
    // The watch timer runs on between tests; with the setting off it does not take up a background
    // download that a test left behind.
    CGlobal::Instance().SetOpenAutoDownloadUpgrade(false);
    // Notices are not modal and outlive their test. A leftover one would be found by noticeTexts()
    // in a later test.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            box->deleteLater();
    // deleteLater() only posts an event, so the deletions are delivered here and do not wait for
    // an event loop to come round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The library says what it offers, then answers the check with 2133.
void TestAppManagerUpgrade::deliverOffer(const std::string& version, int flag, std::optional<std::string> sha256)
{
    // The tests read m_shown and reports() right after this helper, so they rely on the flag
    // turning true only when the offer's dialogs are done. A wait that fails leaves only this
    // helper; the calling test goes on with its own checks.
    ZelSim::setUpgradeOffer(version, "修复了若干问题", flag, std::move(sha256));
    m_manager->CheckUpdate();
    QTRY_VERIFY(NorvaneAppManager::s_bHandleUpgrade);
}

void TestAppManagerUpgrade::chatEditionSkipsTheCheck_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("checked");
    QTest::newRow("chat edition 30") << 30 << false;
    QTest::newRow("chat edition 50") << 50 << false;
    QTest::newRow("desktop") << 0 << true;
}

void TestAppManagerUpgrade::chatEditionSkipsTheCheck()
{
    QFETCH(int, deviceType);
    QFETCH(bool, checked);
    CGlobal::Instance().SetDeviceType(deviceType);
    // The capture must exist before the check starts, or the line about the chat edition would be
    // missed.
    LogCapture log;
    m_manager->CheckUpdate();
    // The check is asked one event-loop turn later; settling delivers it.
    QVERIFY(ZelSim::settle());
    // If 0 is expected, this comparison passes at once. The settling before it is what gives an
    // unwanted check the time to show up.
    QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2")), checked ? 1 : 0);
    QCOMPARE(log.contains(QStringLiteral("ZELCHAT version don't check upgrade.")), !checked);
    // The chat edition leaves the flag as it was; a desktop check ends handled.
    QTRY_COMPARE(NorvaneAppManager::s_bHandleUpgrade, checked);
}

void TestAppManagerUpgrade::checkWithoutUpgradeClearsPackages()
{
    const QString upgrades = m_data->path() + QStringLiteral("/upgrades");
    // Makes the upgrades folder and a subfolder in one go. Together with the old package below
    // this shows that both folders and files are cleared, while the upgrades folder itself stays.
    QVERIFY(QDir().mkpath(upgrades + QStringLiteral("/old dir")));
    QFile old(upgrades + QStringLiteral("/QZelMeeting_0.9.deb"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QSignalSpy noUpdate(&QGlobalData::Instance(), &QGlobalData::sigNoUpdate);
    QSignalSpy info(&QGlobalData::Instance(), &QGlobalData::sigUpdateInfo);

    deliverOffer("1.0.0", 0);

    const ZelSim::Call check = ZelSim::lastCall(QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2"));
    QCOMPARE(check.args.value(0).toString(), QString::fromLatin1(NorvaneAppManager::s_szApplicationId));
    QCOMPARE(check.args.value(0).toString().size(), 33);
    QCOMPARE(check.args.value(1).toString(), CGlobal::Instance().GetZelMeetingVerCode());
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::SetShowNoUpdateFlag")).args, QVariantList{false});
    QCOMPARE(noUpdate.count(), 1);
    QCOMPARE(info.count(), 0);
    QVERIFY(m_shown.isEmpty());
    QVERIFY(QDir(upgrades).exists());
    // The filter leaves out "." and "..", without which the list would not be empty even for an
    // empty folder.
    QVERIFY(QDir(upgrades).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestAppManagerUpgrade::failedCheckCountsAsHandled()
{
    // The call itself returns an error, so no answer follows. The flag must turn true all the
    // same, or whoever waits for the check would wait without end.
    ZelSim::setResult(QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2"), 1);
    m_manager->CheckUpdate();
    QTRY_VERIFY(NorvaneAppManager::s_bHandleUpgrade);
    QVERIFY(m_shown.isEmpty());
    QVERIFY(reports().isEmpty());
}

// Answers of the offer: 0 closes it, 1 downloads, 2 skips the version, 3 is later and 100 hands
// over to the app store. The exits follow from the flag: closing an optional offer (1) goes on,
// closing a forced one (2) ends the program. A forced download ends it when cancelled (0) but not
// when it failed (2).
void TestAppManagerUpgrade::offerAnswers_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("offerAnswer");
    QTest::addColumn<int>("downloadAnswer");
    QTest::addColumn<QStringList>("expectedReports");
    QTest::addColumn<int>("exits");

    const QStringList accepted{QStringLiteral("16/1")};
    const QStringList refused{QStringLiteral("17/1")};
    QTest::newRow("optional, later") << 1 << 3 << 0 << refused << 0;
    QTest::newRow("optional, closed") << 1 << 0 << 0 << refused << 0;
    QTest::newRow("optional, skip version") << 1 << 2 << 0 << refused << 0;
    QTest::newRow("forced, closed") << 2 << 0 << 0 << refused << 1;
    QTest::newRow("optional, app store") << 1 << 100 << 0 << accepted << 1;
    QTest::newRow("forced, app store") << 2 << 100 << 0 << accepted << 1;
    QTest::newRow("optional, download cancelled") << 1 << 1 << 0 << accepted << 0;
    QTest::newRow("forced, download cancelled") << 2 << 1 << 0 << accepted << 1;
    QTest::newRow("forced, download failed") << 2 << 1 << 2 << accepted << 0;
}

// What each answer of the offer reports and whether the program ends; the
// report always comes before the end.
void TestAppManagerUpgrade::offerAnswers()
{
    QFETCH(int, flag);
    QFETCH(int, offerAnswer);
    QFETCH(int, downloadAnswer);
    QFETCH(QStringList, expectedReports);
    QFETCH(int, exits);
    // Both offers get the same answer, since the flag decides which of them appears.
    answer(kOptional, offerAnswer);
    answer(kForced, offerAnswer);
    answer(kDownload, downloadAnswer);
    // The gray window is shown and hidden once for the whole course, even when the download dialog
    // follows the offer.
    QSignalSpy gray(m_manager, &NorvaneAppManager::showGrayWindow);
    QSignalSpy ungray(m_manager, &NorvaneAppManager::hideGrayWindow);
    QSignalSpy info(&QGlobalData::Instance(), &QGlobalData::sigUpdateInfo);

    deliverOffer("2.0.0", flag);

    QStringList expectedDialogs{flag == 2 ? kForced : kOptional};
    if (offerAnswer == 1)
        expectedDialogs << kDownload;
    QCOMPARE(m_shown, expectedDialogs);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.first().value(0).toString(), QStringLiteral("2.0.0"));
    QCOMPARE(reports(), expectedReports);
    // The exit's kill runs on a thread of its own.
    QTRY_COMPARE(m_exits.load(), exits);
    if (exits)
        QCOMPARE(m_reportsAtFirstExit, expectedReports);
    QCOMPARE(gray.count(), 1);
    QCOMPARE(ungray.count(), 1);
    // The download dialog is only answered here and not run, so no package is ever finished and
    // nothing may reach the installer.
    QVERIFY(m_opened.isEmpty());
    if (offerAnswer == 1) {
        // The download is requested although the dialog never ran. Its target is built from the
        // offered version: 2.0.0 gives QZelMeeting_2.0.0.deb in the upgrades folder.
        const ZelSim::Call download = ZelSim::lastCall(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2"));
        QCOMPARE(download.args.value(1).toString(), m_data->path() + QStringLiteral("/upgrades/QZelMeeting_2.0.0.deb"));
    }
}

void TestAppManagerUpgrade::downloadAndInstall_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("wizardAnswer");
    QTest::addColumn<bool>("openerStarts");
    QTest::addColumn<QString>("packageName");   // the service's name, "" none
    QTest::addColumn<bool>("installed");

    QTest::newRow("optional, install now") << 1 << 1 << true << QString() << true;
    QTest::newRow("optional, installer fails") << 1 << 1 << false << QString() << false;
    QTest::newRow("optional, install later") << 1 << 0 << true << QString() << false;
    // The wizard answer plays no part in this row, because a forced upgrade installs without
    // asking.
    QTest::newRow("forced, no wizard") << 2 << 0 << true << QString() << true;
    // Only the last part of the service's name is used: "../../etc/pkg 2.0.deb" has to end up as
    // "pkg 2.0.deb" inside the upgrades folder.
    QTest::newRow("service name with folders") << 1 << 1 << true << QStringLiteral("../../etc/pkg 2.0.deb") << true;
}

// The download writes the package into the upgrades folder; the installer
// gets that path as it is (blanks and all), or the prompt says it failed.
void TestAppManagerUpgrade::downloadAndInstall()
{
    QFETCH(int, flag);
    QFETCH(int, wizardAnswer);
    QFETCH(bool, openerStarts);
    QFETCH(QString, packageName);
    QFETCH(bool, installed);
    answer(kOptional, 1);
    answer(kForced, 1);
    // The download dialog really runs here, so that the package is written and the dialog itself
    // decides its result.
    answer(kDownload, kRun);
    answer(kWizard, wizardAnswer);
    m_openerStarts = openerStarts;
    ZelSim::setUpgradePackage(packageName.toStdString());
    QString prompt;
    // The message is read while the prompt is on screen, since the dialog need not exist after the
    // offer is done.
    m_whileShown = [&prompt](QDialog* dialog) {
        if (auto* p = qobject_cast<MainUISettingUpgradePromptDlg*>(dialog))
            prompt = p->message();
    };

    deliverOffer("2.0.0", flag);

    const QString expectedPath = m_data->path() + QStringLiteral("/upgrades/") +
                                 (packageName.isEmpty() ? QStringLiteral("QZelMeeting_2.0.0.deb")
                                                        : QStringLiteral("pkg 2.0.deb"));
    QVERIFY(QFile::exists(expectedPath));
    const bool wizard = flag != 2;
    // "Install later" has wizard true and answer 0, so tried is false: nothing opened, no "08/"
    // reported, no exit. "Installer fails" has tried true, so "08/" is reported although the
    // program then goes on and shows the prompt.
    const bool tried = !wizard || wizardAnswer == 1;
    QCOMPARE(m_shown.contains(kWizard), wizard);
    QCOMPARE(m_opened, tried ? QStringList{expectedPath} : QStringList());
    QCOMPARE(reports().contains(QStringLiteral("08/")), tried);
    QTRY_COMPARE(m_exits.load(), installed ? 1 : 0);
    QCOMPARE(m_shown.contains(kPrompt), tried && !openerStarts);
    QCOMPARE(prompt, tried && !openerStarts ? QStringLiteral("安装失败，请稍后再试！") : QString());
    // Installing later is remembered for today.
    QString later;
    CGlobal::Instance().GetSettingStr(later, QStringLiteral("/user_data/sys_ver.ini"),
                                      QStringLiteral("update/ignore_install_time"), QString());
    QCOMPARE(later, tried ? QString() : QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(NorvaneAppManager::s_bInstallNextTime, !tried);
    // The download dialog reports its start once.
    QCOMPARE(reports(true).count(QStringLiteral("16/2")), 1);
}

void TestAppManagerUpgrade::onlyThePublishedPackageIsOpened_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("fault");
    QTest::newRow("changed package") << 1 << QStringLiteral("corrupt");
    QTest::newRow("changed package, forced") << 2 << QStringLiteral("corrupt");
    QTest::newRow("no digest published") << 1 << QStringLiteral("none");
    QTest::newRow("another digest") << 2 << QStringLiteral("other");
    QTest::newRow("digest not hex") << 1 << QStringLiteral("garbled");
    QTest::newRow("vanished package") << 1 << QStringLiteral("vanished");
}

// Right before the installer starts, the package must be the one the
// service published: otherwise nothing is opened, the file goes and the
// user is asked to try again later. The program runs on.
void TestAppManagerUpgrade::onlyThePublishedPackageIsOpened()
{
    QFETCH(int, flag);
    QFETCH(QString, fault);
    answer(kOptional, 1);
    answer(kForced, 1);
    answer(kDownload, kRun);
    answer(kWizard, 1);
    // Stays unset for the changed and the vanished package, where the simulator's own digest is
    // kept. The 64 letters "a" have the form of a SHA-256 value but fit another file, while the
    // garbled text is not hex at all.
    std::optional<std::string> digest;
    if (fault == QLatin1String("corrupt"))
        ZelSim::corruptUpgradePackage();
    else if (fault == QLatin1String("none"))
        digest = std::string();
    else if (fault == QLatin1String("other"))
        digest = std::string(64, 'a');
    else if (fault == QLatin1String("garbled"))
        digest = std::string("../../etc/passwd");
    const QString package = m_data->path() + QStringLiteral("/upgrades/QZelMeeting_2.0.0.deb");
    bool vanished = false;
    // The wizard stands between the finished download and the installer, so the package can be
    // removed there after it was written. This needs an optional offer, because a forced one shows
    // no wizard.
    m_whileShown = [&](QDialog* dialog) {
        if (fault == QLatin1String("vanished") && dialog->objectName() == kWizard)
            vanished = QFile::remove(package);
    };
    LogCapture log;

    deliverOffer("2.0.0", flag, digest);

    // Makes sure the removal really happened in the hook. Otherwise the check for a missing file
    // below would also pass if the package had never been written.
    QCOMPARE(vanished, fault == QLatin1String("vanished"));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!QFile::exists(package));
    QVERIFY2(noticeTexts().contains(QStringLiteral("下载出现问题，请稍后重试")), qPrintable(noticeTexts().join('|')));
    QVERIFY(!reports().contains(QStringLiteral("08/")));
    QCOMPARE(m_exits.load(), 0);
    // The prompt belongs to an installer that failed to start; here it is never tried, so the
    // notice alone informs the user.
    QVERIFY(!m_shown.contains(kPrompt));
    QVERIFY(log.contains(QStringLiteral("does not match the published digest")));
}

void TestAppManagerUpgrade::downloadFailuresAreShownAndLogged_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("notice");
    QTest::newRow("full disk") << QStringLiteral("full") << QStringLiteral("存储空间不足，请清理空间后再试");
    QTest::newRow("cannot start") << QStringLiteral("start")
                                  << QStringLiteral("初始化下载失败，安装程序是否已经在运行？请稍后重试");
    QTest::newRow("package check") << QStringLiteral("verify") << QStringLiteral("下载出现问题，请稍后重试");
}

// A download that fails tells the user once and the program goes on: no
// installation, no end, even for a forced upgrade.
void TestAppManagerUpgrade::downloadFailuresAreShownAndLogged()
{
    QFETCH(QString, failure);
    QFETCH(QString, notice);
    const QString upgrades = m_data->path() + QStringLiteral("/upgrades");
    QVERIFY(QDir().mkpath(upgrades));
    const QString package = upgrades + QStringLiteral("/QZelMeeting_2.0.0.deb");
    // A package left from an earlier test would make the link below fail, since QFile::link() does
    // not replace an existing file.
    QFile::remove(package);
    // On Linux each write to /dev/full fails with "no space left", so a link under the package's
    // name plays a full disk without filling one.
    if (failure == QLatin1String("full"))
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), package));
    else if (failure == QLatin1String("start"))
        ZelSim::setResult(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2"), 1);
    else
        ZelSim::setUpgradePackage({}, true);
    answer(kForced, 1);
    answer(kDownload, kRun);
    LogCapture log;

    deliverOffer("2.0.0", 2);

    // The wizard and the installer prompt must both be missing from this list: the failed download
    // ends the course.
    QCOMPARE(m_shown, (QStringList{kForced, kDownload}));
    QVERIFY2(noticeTexts().contains(notice), qPrintable(noticeTexts().join(QLatin1Char('|'))));
    QVERIFY(log.contains(QStringLiteral("[APP]download failed, error:")));
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_exits.load(), 0);
    QCOMPARE(reports(), QStringList{QStringLiteral("16/1")});
    // Removes the link itself and not its target. If it stayed, later downloads of version 2.0.0
    // would also run into the full disk.
    QFile::remove(package);
}

void TestAppManagerUpgrade::garbledAnswersAreDropped_data()
{
    // The version is kept as bytes, because a QString could not carry the broken UTF-8 unchanged
    // to the simulator.
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("flag");
    QTest::newRow("unknown flag") << QByteArray("2.0.0") << 7;
    QTest::newRow("negative flag") << QByteArray("2.0.0") << -1;
    QTest::newRow("no version") << QByteArray() << 1;
    // The version becomes part of the package's file name, so a path in it would point out of the
    // upgrades folder.
    QTest::newRow("folders in version") << QByteArray("../../2.0.0") << 1;
    QTest::newRow("broken UTF-8") << QByteArray("2.0\xff\xfe") << 2;
    // The explicit length of 5 counts "2.0", the NUL and the "x". Without it the array would end
    // at the NUL and hold the ordinary version 2.0.
    QTest::newRow("NUL in version") << QByteArray("2.0\0x", 5) << 1;
}

void TestAppManagerUpgrade::garbledAnswersAreDropped()
{
    QFETCH(QByteArray, version);
    QFETCH(int, flag);
    // With download as the answer, an offer shown by mistake would also leave a report and a
    // download call behind.
    answer(kOptional, 1);
    answer(kForced, 1);
    QSignalSpy info(&QGlobalData::Instance(), &QGlobalData::sigUpdateInfo);
    QSignalSpy noUpdate(&QGlobalData::Instance(), &QGlobalData::sigNoUpdate);
    LogCapture log;

    deliverOffer(version.toStdString(), flag);

    // A dropped answer gives neither of the two signals, so it counts neither as an upgrade nor as
    // "no update". The check is still handled, as deliverOffer() has waited for that.
    QVERIFY(log.contains(QStringLiteral("dropped")));
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(info.count(), 0);
    QCOMPARE(noUpdate.count(), 0);
    QVERIFY(reports().isEmpty());
    ZEL_COMPARE_CALLS("CZelAccountHelper::DownloadUpgradeFileV2", 0);
    QCOMPARE(m_exits.load(), 0);
}

// In a meeting the offer waits for another check; the check still counts as handled.
void TestAppManagerUpgrade::offerDuringMeetingShowsNothing()
{
    answer(kOptional, 1);
    controller()->EnterMeeting("100000001", "演示用户", "");
    QTRY_VERIFY_WITH_TIMEOUT(room() != nullptr, TestWaits::kHangMs);
    QVERIFY(ZelSim::settle());
    // Set as if the user had asked for the check, to show below that the flag is cleared even
    // though no offer appears.
    NorvaneAppManager::s_bClickCheckUpdate = true;
    QSignalSpy info(&QGlobalData::Instance(), &QGlobalData::sigUpdateInfo);
    LogCapture log;

    deliverOffer("2.0.0", 1);

    QVERIFY(log.contains(QStringLiteral("[APP]onSysUpdateEvent in meetingRoom return")));
    QVERIFY(m_shown.isEmpty());
    // The update information is still sent out once; only the dialog is held back.
    QCOMPARE(info.count(), 1);
    QVERIFY(!NorvaneAppManager::s_bClickCheckUpdate);
    QVERIFY(reports().isEmpty());
    closeRoom();
    // The controller is shared, so the room has to be gone before the next test starts.
    QTRY_VERIFY(room() == nullptr);
}

void TestAppManagerUpgrade::secondAnswerWhileOfferIsOpenIsDropped()
{
    answer(kOptional, 3);
    ZelSim::setUpgradeOffer("2.0.0", "", 1);
    bool repeated = false;
    LogCapture log;
    // Runs inside the first offer. The waits in it turn the event loop, so the second answer
    // arrives while the first is still being handled. Should a second offer open after all, the
    // guard stops the repetition and m_shown would hold two names.
    m_whileShown = [&repeated, &log](QDialog*) {
        if (repeated)
            return;
        repeated = true;
        ZelSim::post(WM_GETUPGRADEINFO_SUCCESS);
        QVERIFY(ZelSim::settle());
        // The second answer is handled while the offer is still up.
        QTRY_VERIFY(log.contains(QStringLiteral("[APP]onSysUpdateEvent while an upgrade offer is open, dropped")));
    };
    // The message is posted directly, without CheckUpdate(), so that the first and the second
    // answer arrive in the same way.
    ZelSim::post(WM_GETUPGRADEINFO_SUCCESS);
    QTRY_VERIFY(repeated);
    QTRY_VERIFY(NorvaneAppManager::s_bHandleUpgrade);
    QCOMPARE(m_shown, QStringList{kOptional});
    QCOMPARE(reports(), QStringList{QStringLiteral("17/1")});
}

// With background downloads the offer is not shown: the package is fetched
// and, once complete, installing it is offered once.
void TestAppManagerUpgrade::backgroundDownloadOffersInstallationOnce()
{
    CGlobal::Instance().SetOpenAutoDownloadUpgrade(true);
    answer(kOptional, 1);
    answer(kWizard, 1);
    // While the question is up, the watch keeps running but asks no second
    // time. Once installing, the process would be gone: no further look.
    bool looked = false;
    // std::exchange returns the old value, so the extra look happens only in the first dialog that
    // is not the wizard. It must add no entry to m_shown. Switching the setting off in the wizard
    // stops the watch before the caught exit, after which the test process lives on.
    m_whileShown = [this, &looked](QDialog* dialog) {
        if (dialog->objectName() == kWizard)
            CGlobal::Instance().SetOpenAutoDownloadUpgrade(false);
        else if (!std::exchange(looked, true))
            lookForDownload();
    };

    deliverOffer("2.1.0", 1);
    MainUIUpgradeDownloadingDlg* background = backgroundDownload();
    QVERIFY(background);
    QVERIFY(!background->isVisible());

    // The plain offer never appears: the first dialog is already the finished form, followed by
    // the wizard that starts the installation.
    QTRY_COMPARE_WITH_TIMEOUT(m_shown, QStringList{kOptional + QStringLiteral("(finished)")} << kWizard, TestWaits::kHangMs);
    const QString package = m_data->path() + QStringLiteral("/upgrades/QZelMeeting_2.1.0.deb");
    QCOMPARE(background->GetDownloadPath(), package);
    QCOMPARE(m_opened, QStringList{package});
    QCOMPARE(m_exits.load(), 1);
    QCOMPARE(reports(), (QStringList{QStringLiteral("16/1"), QStringLiteral("08/")}));
}

// "Install next time" of the finished download keeps the watch silent for
// the day, unless the user checks from the settings window.
void TestAppManagerUpgrade::backgroundInstallLaterStaysSilent()
{
    CGlobal::Instance().SetOpenAutoDownloadUpgrade(true);
    // The answerer returns 3 without running the dialog, so the click is needed to let the
    // button's own handler run and set s_bInstallNextTime.
    m_whileShown = [](QDialog* dialog) {
        if (auto* later = dialog->findChild<QPushButton*>(QStringLiteral("remindButton")))
            later->click();
    };
    answer(kOptional, 3);

    deliverOffer("2.2.0", 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_shown.size(), 1, TestWaits::kHangMs);
    QVERIFY(NorvaneAppManager::s_bInstallNextTime);
    lookForDownload();
    QCOMPARE(m_shown.size(), 1);
    // "16/1" comes from starting the background download and "17/1" from putting the installation
    // off.
    QCOMPARE(reports(), (QStringList{QStringLiteral("16/1"), QStringLiteral("17/1")}));

    // Plays the check from the settings window. The next look of the running watch asks again in
    // spite of the postponement and uses the flag up.
    NorvaneAppManager::s_bClickCheckUpdate = true;
    QTRY_COMPARE_WITH_TIMEOUT(m_shown.size(), 2, TestWaits::kHangMs);
    QVERIFY(!NorvaneAppManager::s_bClickCheckUpdate);
    QCOMPARE(m_exits.load(), 0);
}

// The store taking over a downloaded upgrade is an accepted upgrade, said
// before the program ends, and it ends once.
void TestAppManagerUpgrade::backgroundAppStoreReportsBeforeQuitting()
{
    CGlobal::Instance().SetOpenAutoDownloadUpgrade(true);
    answer(kForced, 100);
    // The process would be gone: no second look of the watch.
    m_whileShown = [](QDialog*) { CGlobal::Instance().SetOpenAutoDownloadUpgrade(false); };

    deliverOffer("2.4.0", 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_shown, QStringList{kForced}, TestWaits::kHangMs);
    QTRY_COMPARE(m_exits.load(), 1);
    // The first "16/1" belongs to the background download, the second to the store taking over.
    // Both must be there at the first exit.
    const QStringList expected{QStringLiteral("16/1"), QStringLiteral("16/1")};
    QCOMPARE(m_reportsAtFirstExit, expected);
    QCOMPARE(reports(), expected);
    QVERIFY(m_opened.isEmpty());
}

void TestAppManagerUpgrade::backgroundDownloadErrorIsOnlyLogged()
{
    CGlobal::Instance().SetOpenAutoDownloadUpgrade(true);
    // The second argument makes the check of the downloaded package fail, so the background
    // download ends in an error.
    ZelSim::setUpgradePackage({}, true);
    LogCapture log;

    deliverOffer("2.3.0", 2);
    const QString line = QStringLiteral("下载出现问题，请稍后重试, Download return error: ");
    // Logged on every look of the watch while the error lasts.
    QTRY_VERIFY_WITH_TIMEOUT(log.lines().filter(line).size() >= 2, TestWaits::kHangMs);
    // Nobody asked for this download, so its failure shows neither dialog nor notice, and even a
    // forced upgrade does not end the program.
    QVERIFY(m_shown.isEmpty());
    QVERIFY(noticeTexts().isEmpty());
    QCOMPARE(m_exits.load(), 0);
}

void TestAppManagerUpgrade::delayedCheckRunsWhenTheTimeIsUp()
{
    const QString check = QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2");
    ZelSim::setResult(check, 1);   // no answer, so no offer
    QGlobalData::Instance().Delay2CheckUpdate(0);
    // Even with a delay of 0 the check waits for the event loop, so nothing may have been called
    // yet.
    ZEL_COMPARE_CALLS("CZelAccountHelper::SetShowNoUpdateFlag", 0);
    QTRY_COMPARE(ZelSim::callCount(check), 1);
    ZEL_COMPARE_CALLS("CZelAccountHelper::SetShowNoUpdateFlag", 1);
}

// The manager is looked up when the timer fires, not when it is set.
void TestAppManagerUpgrade::delayedCheckWithoutManagerDoesNothing()
{
    QGlobalData& hub = QGlobalData::Instance();
    hub.Delay2CheckUpdate(0);
    // Taken away after the timer was set but before it can fire, which is the moment this test is
    // about.
    hub.m_pAppManager = nullptr;
    bool fired = false;
    QTimer::singleShot(0, &hub, [&fired] { fired = true; });   // runs after the check's timer
    QTRY_VERIFY(fired);
    // Given back before the settling, as the following tests and the hub need the manager again.
    hub.m_pAppManager = m_manager;
    QVERIFY(ZelSim::settle());
    ZEL_COMPARE_CALLS("CZelAccountHelper::SetShowNoUpdateFlag", 0);
    ZEL_COMPARE_CALLS("CZelAccountHelper::CheckUpdateVersionV2", 0);
}

void TestAppManagerUpgrade::meetingEndChecksAgain_data()
{
    QTest::addColumn<bool>("autoDownload");
    QTest::newRow("automatic download") << true;
    QTest::newRow("no automatic download") << false;
}

// Leaving a meeting with automatic downloads on looks for an upgrade again.
void TestAppManagerUpgrade::meetingEndChecksAgain()
{
    QFETCH(bool, autoDownload);
    const QString check = QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2");
    CGlobal::Instance().SetOpenAutoDownloadUpgrade(autoDownload);
    controller()->EnterMeeting("100000001", "演示用户", "");
    QTRY_VERIFY_WITH_TIMEOUT(room() != nullptr, TestWaits::kHangMs);
    QVERIFY(ZelSim::settle());
    ZelSim::setResult(check, 1);   // no answer, so no offer
    // Joining the meeting has calls of its own; clearing them here leaves only what the end of the
    // meeting causes.
    ZelSim::clearJournal();
    LogCapture log;

    room()->on_ExitMeeting(MEETING_END_LEAVE);
    QCOMPARE(log.contains(QStringLiteral("IsOpenAutoDownloadUpgrade: true")), autoDownload);
    // The check is put off to a later turn of the event loop, so it does not run inside the
    // handling of the exit.
    QCOMPARE(ZelSim::callCount(check), 0);   // not at once
    if (autoDownload)
        QTRY_COMPARE(ZelSim::callCount(check), 1);
    closeRoom();
    QTRY_VERIFY(room() == nullptr);
}

void TestAppManagerUpgrade::startMeetingScopeOfTheStartPanel()
{
    QGlobalData& hub = QGlobalData::Instance();
    MainUIMeetingStartWgt* start = m_manager->m_pMainUiDlg->getMainUiMeetingWgtPtr()->getMainUIMeetingStartWgtPtr();
    QCOMPARE(hub.GetCurStartMeetingScope(), start->GetMeetingScope());
    QCOMPARE(hub.GetCurStartMeetingScope(), 0);   // everyone may join
    // Without a manager there is no start panel to ask, and the hub falls back to 0, the same
    // scope as the panel's initial one.
    hub.m_pAppManager = nullptr;
    QCOMPARE(hub.GetCurStartMeetingScope(), 0);
    hub.m_pAppManager = m_manager;
}

ZEL_TEST_MAIN(TestAppManagerUpgrade)
#include "tst_appmanager_upgrade.moc"
