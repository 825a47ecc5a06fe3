// The Audio settings page, reached from the main window: the stored devices
// found in the lists, choices stored, the two tests with their meters and
// toasts, one test at a time, tests stopped when the page goes, microphone
// access answered late or refused, the tip bubble owned by the page, and the
// processing rows as the service's configuration offers them.
#include "SettingsWindowFixture.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "Component/MessageTip.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "MainUI/SettingTipBubble.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
// This is also the name in row 0 of both device lists below, so a stored name equal to it selects
// the default row and not a particular device.
const QString kDefault = QStringLiteral("系统默认");
// The type here is a JSON number. unreadableConfigurationIsSurvived() passes the same field as a
// string, and there the noise suppression row stays hidden.
const std::string kAinsOffered = R"([{"type":5,"10000":{"AINS":1}}])";
// With "default" at 1 the enhancement is applied as on and its box shows row 1, as long as the
// user has made no choice.
const std::string kEnhanceOn = R"({"default":1,"hideList":[],"special":[]})";

// The lists as the application core builds them: the system default first.
void giveMicrophones()
{
    // Rows 0 and 1 share the id mic-a on purpose: an id alone cannot tell the system default from
    // the device behind it, so the name has to decide.
    RtcHelper::instance()->m_vecMicDevices = {
        {"系统默认", "mic-a", 0, 0, {}}, {"麦克风甲", "mic-a", 1, 1, {}}, {"麦克风乙", "mic-b", 2, 2, {}}};
}

// The argument changes the id behind row 0 and leaves the names and the other rows alone.
// aChangedDefaultStopsItsTest() uses this to move the default from spk-a to spk-b while row 0
// stays selected.
void giveSpeakers(const std::string& defaultId = "spk-a")
{
    RtcHelper::instance()->m_vecSpeakerDevices = {{"系统默认", defaultId, 0, 0, {}},
                                                  {"扬声器甲", "spk-a", 1, 1, {}},
                                                  {"扬声器乙", "spk-b", 2, 2, {}}};
}

// Gives the first pixel row below the widget. QRect::bottom() would be one less, so the row gaps
// checked against this value are exact pixel distances.
int bottomOf(const QWidget* w) { return w->y() + w->height(); }
} // namespace

// Drives the page inside a real settings window against the ZelSim simulator. Each case gets fresh
// user data, device lists and window from init(), changes settings or simulator answers as it
// needs, then reaches the page through openAudio(). Results are read from the widgets, from
// CGlobal, from toasts and from the simulator's journal of calls. Device kinds in ZelSim are 0 for
// the microphone and 1 for the speaker, while litSegments() counts the other way round: 0 is the
// speaker's meter and 1 the microphone's.
class TstMainUiSettingAudio : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Declared after m_data so that it is destroyed first; the window must not outlive the user
    // data it works on. cleanup() keeps the same order.
    std::unique_ptr<SettingsWindowFixture> m_window;

    // Returns null when the window does not open or the chosen page has another type, so callers
    // verify the pointer before use. The page is built on its first show, which means that
    // settings and device lists meant for its construction must be in place before this call.
    MainUi_Setting_AudioWgt* openAudio()
    {
        if (!m_window->open())
            return nullptr;
        return qobject_cast<MainUi_Setting_AudioWgt*>(m_window->choose(MainUISettingWgt::NavAudio));
    }
    // Away to another page and back.
    void showAgain()
    {
        // Leaving hides the page and returning shows the same object again, so page pointers held
        // by a test stay valid. The hide stops running tests, and the show is when the enhancement
        // row is brought up to date.
        m_window->choose(MainUISettingWgt::NavGeneral);
        m_window->choose(MainUISettingWgt::NavAudio);
    }

private slots:
    // The order matters: the main window already sends stored audio choices to the media helper
    // when it starts, so the scenario, the settings and the device lists come before it.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        CGlobal& settings = CGlobal::Instance();
        settings.m_qstrMicName = kDefault;
        settings.m_qstrSpeakerName = kDefault;
        // These ids match row 0 of the lists, so a case that changes nothing starts on the system
        // default with a consistent name and id.
        settings.SetAudioRealInputID("mic-a");
        settings.SetAudioRealOutputID("spk-a");
        giveMicrophones();
        giveSpeakers();
        m_window = std::make_unique<SettingsWindowFixture>();
        // Cleared last, so that counts and last calls in a test do not include what the window did
        // while starting.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The window goes first, while the simulator and the user data it may still use on its way
        // down exist.
        m_window.reset();
        // A toast left over from one case could otherwise satisfy, or spoil, a toastShows() check
        // in the next.
        ToastProbe::clearToasts();
        ZelSim::reset();
        m_data.reset();
    }

    // Name and id are matched together, then the id alone, and if neither is found the page falls
    // back to row 0. The stored name is rewritten to that of the row chosen.
    void theStoredSpeakerIsFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("system default") << kDefault << "spk-a" << 0 << kDefault;
        // The id spk-a fits rows 0 and 1; the name settles it on row 1. Matching by id alone would
        // turn the user's explicit choice into the system default.
        QTest::newRow("a device sharing the default's id") << "扬声器甲" << "spk-a" << 1 << "扬声器甲";
        // No row bears the old name, but spk-b belongs to row 2 alone, so that row is taken and
        // its present name replaces the stored one.
        QTest::newRow("id matches, name differs") << "旧名字" << "spk-b" << 2 << "扬声器乙";
        QTest::newRow("device gone") << "扬声器丙" << "spk-c" << 0 << kDefault;
    }
    void theStoredSpeakerIsFound()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(int, row);
        QFETCH(QString, storedAfter);
        CGlobal& settings = CGlobal::Instance();
        // Set before openAudio(), because the lookup takes place when the page is built and shown.
        settings.m_qstrSpeakerName = name;
        settings.SetAudioRealOutputID(id.toStdString());
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QCOMPARE(page->speakerBox()->count(), 3);
        QCOMPARE(page->speakerBox()->currentIndex(), row);
        QCOMPARE(settings.m_qstrSpeakerName, storedAfter);
        // The row found is also passed on to the media helper, so the list and the device in use
        // agree.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded")).args.value(0).toInt(), row);
    }

    void choicesAreStored()
    {
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        // Row 2 is spk-b, which differs from the initial spk-a, so the id in the settings and the
        // simulator's current device both have to change.
        QVERIFY(pickRow(page->speakerBox(), 2));
        // Row 1 has the same id as the default row, so here it is the stored name that shows the
        // choice was taken.
        QVERIFY(pickRow(page->micBox(), 1));
        CGlobal& settings = CGlobal::Instance();
        QCOMPARE(settings.m_qstrSpeakerName, QStringLiteral("扬声器乙"));
        QCOMPARE(settings.GetAudioRealOutputID(), std::string("spk-b"));
        QCOMPARE(ZelSim::currentDevice(1), std::string("spk-b"));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalAudioOutput")).args,
                 QVariantList{QStringLiteral("扬声器乙")});
        QCOMPARE(settings.m_qstrMicName, QStringLiteral("麦克风甲"));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalAudioInput")).args,
                 QVariantList{QStringLiteral("麦克风甲")});
    }

    void emptyListsShowNoDevice()
    {
        // Emptied after init() filled them but before the page exists, so the page meets the empty
        // lists while it is being built. It must neither restart a speaker nor save a name, which
        // keeps the user's stored choice for when devices return.
        RtcHelper::instance()->m_vecSpeakerDevices.clear();
        RtcHelper::instance()->m_vecMicDevices.clear();
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QCOMPARE(page->speakerBox()->count(), 0);
        QCOMPARE(page->micBox()->count(), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded")), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalAudioOutput")), 0);
    }

    void speakerTestDrivesItsMeter_data()
    {
        // The level is what the simulator reports during the test and lit is the number of meter
        // segments expected: 35 lights four, 100 lights nine, and 5 is too low to light one.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("lit");
        QTest::newRow("35") << 35 << 4;
        QTest::newRow("100") << 100 << 9;
        QTest::newRow("5") << 5 << 0;
    }
    void speakerTestDrivesItsMeter()
    {
        QFETCH(int, level);
        QFETCH(int, lit);
        ZelSim::setTestLevels(1, {level}, 10, true);
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QTest::mouseClick(page->speakerTestButton(), Qt::LeftButton);
        QCOMPARE(page->speakerTestButton()->text(), QStringLiteral("停止测试"));
        // The list is locked while the test runs, so the device under test cannot be swapped by a
        // choice in it.
        QVERIFY(!page->speakerBox()->isEnabled());
        QVERIFY(ZelSim::deviceTestRunning(1));
        QTRY_VERIFY(ToastProbe::toastShows(QStringLiteral("如果您无法听到声音，请切换扬声器")));
        QVERIFY(ZelSim::settle());
        // Retried, since the level reaches the meter through events. The checks after the stop
        // below are immediate: the click itself must clear the meter and unlock the list.
        QTRY_COMPARE(page->litSegments(0), lit);
        QTest::mouseClick(page->speakerTestButton(), Qt::LeftButton);
        QCOMPARE(page->speakerTestButton()->text(), QStringLiteral("检测扬声器"));
        QVERIFY(page->speakerBox()->isEnabled());
        QVERIFY(!ZelSim::deviceTestRunning(1));
        QCOMPARE(page->litSegments(0), 0);
    }

    void microphoneTestTellsWhetherItHeardTheUser_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<bool>("heard");
        QTest::addColumn<int>("lit");
        // A level of 1 does not count as a voice, so the verdict does not simply ask for a level
        // above zero. The 25 in the next row does count, and lights three segments.
        QTest::newRow("silence") << QList<int>{0, 1} << false << 0;
        QTest::newRow("voice") << QList<int>{0, 25} << true << 3;
    }
    void microphoneTestTellsWhetherItHeardTheUser()
    {
        QFETCH(QList<int>, levels);
        QFETCH(bool, heard);
        QFETCH(int, lit);
        ZelSim::setTestLevels(0, levels, 10, false);
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QTest::mouseClick(page->micTestButton(), Qt::LeftButton);
        QVERIFY(ZelSim::deviceTestRunning(0));
        QVERIFY(!page->micBox()->isEnabled());
        QTRY_VERIFY(ToastProbe::toastShows(QStringLiteral("请对着麦克风说话")));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartMicDeviceTest")), 1);
        QTRY_COMPARE(page->litSegments(1), lit);
        // The positive verdict appears while the test is still running. The negative one can be
        // given only after the stop, which is why it is checked below the second click.
        QCOMPARE(ToastProbe::toastShows(QStringLiteral("已检测到声音输入")), heard);
        QTest::mouseClick(page->micTestButton(), Qt::LeftButton);
        QVERIFY(!ZelSim::deviceTestRunning(0));
        QVERIFY(page->micBox()->isEnabled());
        QCOMPARE(ToastProbe::toastShows(QStringLiteral("未检测到声音输入")), !heard);
    }

    // Starting either test stops the other, checked in both directions. The stopped test's button
    // must also return to its unchecked state, or the next click on it would be taken as a stop.
    void oneTestAtATime()
    {
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QTest::mouseClick(page->micTestButton(), Qt::LeftButton);
        QTest::mouseClick(page->speakerTestButton(), Qt::LeftButton);
        QVERIFY(ZelSim::deviceTestRunning(1));
        QVERIFY(!ZelSim::deviceTestRunning(0));
        QVERIFY(!page->micTestButton()->isChecked());
        QCOMPARE(page->micTestButton()->text(), QStringLiteral("检测麦克风"));
        QTest::mouseClick(page->micTestButton(), Qt::LeftButton);
        QVERIFY(ZelSim::deviceTestRunning(0));
        QVERIFY(!ZelSim::deviceTestRunning(1));
        QVERIFY(!page->speakerTestButton()->isChecked());
    }

    // Stopping by a click in silence reports that no sound was heard. Leaving the page ends the
    // test through another path that must withhold this verdict, yet still reset the button and
    // unlock both lists.
    void leavingThePageStopsTheTestsQuietly()
    {
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QTest::mouseClick(page->micTestButton(), Qt::LeftButton);
        showAgain();
        QVERIFY(!ZelSim::deviceTestRunning(0));
        QVERIFY(!page->micTestButton()->isChecked());
        QCOMPARE(page->micTestButton()->text(), QStringLiteral("检测麦克风"));
        QVERIFY(page->micBox()->isEnabled());
        QVERIFY(page->speakerBox()->isEnabled());
        QVERIFY(!ToastProbe::toastShows(QStringLiteral("未检测到声音输入")));
    }

    // The system default moved to another device under a running test.
    void aChangedDefaultStopsItsTest()
    {
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QTest::mouseClick(page->speakerTestButton(), Qt::LeftButton);
        giveSpeakers("spk-b");
        // The new list has no effect on the page until this signal announces it. The checks that
        // follow do not wait, so the test must be stopped by the time emit returns.
        emit QGlobalDataSignals::Instance().sigHadRefreshSpeakDevices();
        QVERIFY(!ZelSim::deviceTestRunning(1));
        QVERIFY(!page->speakerTestButton()->isChecked());
        // The selection stays on row 0 with an unchanged name; it is the id behind the row, now
        // spk-b, that makes the running test obsolete.
        QCOMPARE(page->speakerBox()->currentIndex(), 0);
        QTRY_VERIFY(ToastProbe::toastShows(QStringLiteral("默认设备已改变，检测已停止")));
    }

    void microphoneAccessIsAskedFor_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("refused") << false;
    }
    void microphoneAccessIsAskedFor()
    {
        QFETCH(bool, granted);
        // Access is not yet given, so the click has to ask; the next line sets the answer. Access
        // kind 2 stands for the microphone here, unlike device kind 0 in deviceTestRunning().
        ZelSim::setAccessAuthorised(2, false);
        ZelSim::setAccessGranted(2, granted);
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QTest::mouseClick(page->micTestButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("PlatformOperateMac::GetMicAccess")), 1);
        // Compared after settle(), because the test may begin only once the answer has arrived,
        // not on the click itself.
        QCOMPARE(ZelSim::deviceTestRunning(0), granted);
        // A refusal leaves the button as it was before the click.
        QCOMPARE(page->micTestButton()->isChecked(), granted);
        QCOMPARE(page->micTestButton()->text(), granted ? QStringLiteral("停止测试") : QStringLiteral("检测麦克风"));
        QCOMPARE(page->micBox()->isEnabled(), !granted);
    }

    void aLateAccessAnswerIsDropped_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("page left") << false;
        QTest::newRow("window gone") << true;
    }
    void aLateAccessAnswerIsDropped()
    {
        QFETCH(bool, deleted);
        ZelSim::setAccessAuthorised(2, false);
        // The delay leaves time for the page to be hidden or deleted between the click and the
        // answer. In the deleted case the answer must not reach the dead page, and page must not
        // be used after the reset.
        ZelSim::setDelay(QStringLiteral("PlatformOperateMac::GetMicAccess"), 200);
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QTest::mouseClick(page->micTestButton(), Qt::LeftButton);
        if (deleted)
            m_window.reset();
        else
            m_window->choose(MainUISettingWgt::NavGeneral);
        // Lets the delayed answer arrive before the checks; without this, a count of zero would
        // only show that nothing had come yet.
        QVERIFY(ZelSim::settle());
        QVERIFY(!ZelSim::deviceTestRunning(0));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartMicDeviceTest")), 0);
    }

    // The bubble is a window of its own, shown over the icon, and goes with the page.
    void theTipBubbleGoesWithThePage()
    {
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QLabel* icon = page->tipIcon(2);
        QVERIFY(icon && icon->isVisible());
        // Sent straight to the icon, so the test does not depend on where the real pointer is. The
        // last argument is the global position, which must match the icon's place on the screen.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(icon->mapToGlobal(QPoint(4, 4))));
        QApplication::sendEvent(icon, &enter);
        // A QPointer turns null when its object is deleted, which lets the last line of the test
        // check that the bubble, although a top-level window, is destroyed with the page.
        QPointer<MessageTip> bubble = page->tipBubble()->bubble();
        QVERIFY(bubble->isVisible());
        QVERIFY(bubble->isWindow());
        QCOMPARE(bubble->tipsContents(), QStringLiteral("本端一人发言请选单人模式，多人发言选多人模式"));
        // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the row below
        // it: the bubble ends exactly where the icon begins.
        QCOMPARE(bubble->geometry().bottom() + 1, icon->mapToGlobal(QPoint()).y());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(icon, &leave);
        QVERIFY(!bubble->isVisible());
        m_window.reset();
        QVERIFY(bubble.isNull());
    }

    // Noise suppression follows a configuration at once, the enhancement
    // row on the next show; the speaking mode sits below the last row shown.
    void rowsFollowTheServicesConfiguration()
    {
        ZelSim::setSysConfig("[]", "");
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!page->aiLabel()->isVisible());
        showAgain();
        QVERIFY(!page->enhanceLabel()->isVisible());
        // With both optional rows hidden, the speaking mode moves up to 34 pixels below the input
        // level row, leaving no gap where they would be.
        QCOMPARE(page->speakModeLabel()->y(), bottomOf(page->inputLevelLabel()) + 34);
        QCOMPARE(page->speakModeBox()->y(), page->speakModeLabel()->y() - 6);

        ZelSim::clearJournal();
        ZelSim::setSysConfig(kAinsOffered, kEnhanceOn);
        QVERIFY(ZelSim::settle());
        // The page is already showing when this configuration arrives: noise suppression appears
        // without a new show, while enhancement is still hidden until showAgain() below.
        QVERIFY(page->aiLabel()->isVisible());
        QVERIFY(!page->enhanceLabel()->isVisible());
        // The service's default is applied, not stored as the user's.
        QVERIFY(ZelSim::sysAudioEnhance());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SetIsOpenAudioEnhance")), 0);
        showAgain();
        QVERIFY(page->enhanceLabel()->isVisible());
        QCOMPARE(page->enhanceBox()->currentIndex(), 1);
        // The offsets form a chain, enhancement 34 below noise suppression and speaking mode 34
        // below enhancement, so hiding or showing one row moves those under it.
        QCOMPARE(page->enhanceLabel()->y(), bottomOf(page->aiLabel()) + 34);
        QCOMPARE(page->speakModeLabel()->y(), bottomOf(page->enhanceLabel()) + 34);
        QVERIFY(page->tipIcon(1)->isVisible());
        QCOMPARE(page->tipIcon(1)->x(), page->enhanceLabel()->x() + page->enhanceLabel()->width() + 4);
    }

    // The user's choice of enhancement is stored, applied, and shown next time.
    void theEnhancementChoiceIsStoredAndApplied()
    {
        ZelSim::setSysConfig(kAinsOffered, kEnhanceOn);
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QVERIFY(ZelSim::settle());
        // The enhancement row appears only on a show that follows the configuration, so the page
        // must be left and entered again before its box can be used.
        showAgain();
        QVERIFY(page->enhanceBox()->isVisible());
        QVERIFY(pickRow(page->enhanceBox(), 0));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetIsOpenAudioEnhance")).args, QVariantList{false});
        QVERIFY(!ZelSim::sysAudioEnhance());
        showAgain();
        QCOMPARE(page->enhanceBox()->currentIndex(), 0);
        // Checked again after the new show, as filling the box from the stored choice must not
        // switch the enhancement back on.
        QVERIFY(!ZelSim::sysAudioEnhance());
        // A later configuration does not override the user.
        ZelSim::setSysConfig(kAinsOffered, kEnhanceOn);
        // The same configuration, with its default of 1, arrives a second time; the stored false
        // has to win over it.
        QVERIFY(ZelSim::settle());
        QVERIFY(!ZelSim::sysAudioEnhance());
    }

    void noiseSuppressionChoiceIsStoredAndApplied()
    {
        ZelSim::setSysConfig(kAinsOffered, "");
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        QVERIFY(ZelSim::settle());
        QVERIFY(page->aiBox()->isVisible());
        // Row 0 is off. The choice must reach both the stored setting and the media helper, which
        // are checked separately.
        QVERIFY(pickRow(page->aiBox(), 0));
        QVERIFY(!CGlobal::Instance().IsOpenAINS());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetEnableAudioAiNs")).args, QVariantList{false});
    }

    void theSpeakingModeIsSent()
    {
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        // Row 1 is the starting mode and row 0 the personal one, so row and flag run opposite
        // ways: row 0 stores true and sends 1 as the last argument, row 1 sends 0.
        QCOMPARE(page->speakModeBox()->currentIndex(), 1);
        QVERIFY(pickRow(page->speakModeBox(), 0));
        QVERIFY(CGlobal::Instance().IsAudioEnablePersonal());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetAudioOption")).args, (QVariantList{4, true, 1}));
        QVERIFY(pickRow(page->speakModeBox(), 1));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetAudioOption")).args, (QVariantList{4, true, 0}));
    }

    // The page is built on its first show, but what its rows hand to the
    // media helper goes from the main window's start on: the stored speaking
    // mode and noise suppression at once, a configuration as it arrives.
    void theProcessingChoicesGoOutBeforeThePageIsShown()
    {
        // init() has already started a window with the initial settings. It is dropped so that the
        // new one starts with the values stored below.
        m_window.reset();
        CGlobal::Instance().SetAudioEnablePersonal(true);
        CGlobal::Instance().SetIsOpenAINS(false);
        ZelSim::clearJournal();
        m_window = std::make_unique<SettingsWindowFixture>();
        // Shows that the calls checked next cannot come from the page, which does not exist yet.
        QVERIFY(m_window->main->findChildren<MainUi_Setting_AudioWgt*>().isEmpty());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetAudioOption")).args, (QVariantList{4, true, 1}));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetEnableAudioAiNs")).args, QVariantList{false});

        CGlobal::Instance().SetIsOpenAINS(true);
        // Cleared after the setting changed, so the true found below must have been sent in
        // response to the configuration.
        ZelSim::clearJournal();
        ZelSim::setSysConfig(kAinsOffered, kEnhanceOn);
        QVERIFY(ZelSim::settle());
        QVERIFY(m_window->main->findChildren<MainUi_Setting_AudioWgt*>().isEmpty());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetEnableAudioAiNs")).args, QVariantList{true});
        QVERIFY(ZelSim::sysAudioEnhance());
        QVERIFY(CGlobal::Instance().IsShowAINS());

        // Shown at last, the page offers what arrived meanwhile.
        MainUi_Setting_AudioWgt* page = openAudio();
        // The page did not exist when the configuration came, so its rows must be built from state
        // kept elsewhere: both optional rows visible, noise suppression on row 1, and the stored
        // personal mode on row 0.
        QVERIFY(page);
        QVERIFY(page->aiLabel()->isVisible());
        QCOMPARE(page->aiBox()->currentIndex(), 1);
        QVERIFY(page->enhanceLabel()->isVisible());
        QCOMPARE(page->speakModeBox()->currentIndex(), 0);
    }

    // Texts that cannot be read hide noise suppression and leave enhancement
    // offered, with nothing applied from them; nothing breaks.
    void unreadableConfigurationIsSurvived()
    {
        MainUi_Setting_AudioWgt* page = openAudio();
        QVERIFY(page);
        ZelSim::clearJournal();
        // Both texts are well-formed JSON with values of the wrong type: a string where the type
        // is a number, a word where the default is 1, and a number where hideList is an array. A
        // parser that checks syntax alone would let them through.
        ZelSim::setSysConfig(R"([{"type":"5"}])", R"({"default":"on","hideList":7})");
        QVERIFY(ZelSim::settle());
        QVERIFY(!page->aiLabel()->isVisible());
        QVERIFY(CGlobal::Instance().IsShowAudioEnhance());
        // The journal was cleared after the page opened, so this counts only what the unreadable
        // texts caused.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::EnableSysAudioEnhance")), 0);
        showAgain();
        QVERIFY(page->enhanceLabel()->isVisible());
    }
};

ZEL_TEST_MAIN(TstMainUiSettingAudio)
#include "tst_mainuisettingaudio.moc"
