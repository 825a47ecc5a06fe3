// The General settings page, reached from the main window: its switches are
// applied and stored at once, voice activation is refused without a speaker
// and dual-screen mode without a second display, a speaker change refreshes
// the page while it is shown, and the tip icons explain themselves.
#include "SettingsWindowFixture.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "Component/MessageTip.h"
#include "MainUI/MainUISettingGeneralFrm.h"
#include "MainUI/SettingTipBubble.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include "QGlobalDataSignals.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// The device list belongs to a singleton and outlasts a test, so it is emptied before it is
// filled. Nothing is announced to an open page, which lets tests change the speakers behind its
// back and then decide whether a message follows.
void giveSpeakers(bool any)
{
    RtcHelper::instance()->m_vecSpeakerDevices.clear();
    if (any)
        RtcHelper::instance()->m_vecSpeakerDevices = {{"系统默认", "spk-a", 0, 0, {}}, {"扬声器甲", "spk-a", 1, 1, {}}};
}

// Collects the first argument of every journalled call of that name, in order. Comparing with
// QVariantList{true} thus checks two things at once, that there was exactly one call and that it
// passed true; no call gives an empty list.
QVariantList argsOf(const QString& call)
{
    QVariantList out;
    for (const ZelSim::Call& c : ZelSim::calls(call))
        out << c.args.value(0);
    return out;
}
} // namespace

class TstMainUiSettingGeneral : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<SettingsWindowFixture> m_window;

    // Takes the page the settings open with and chooses none, so a different first page makes the
    // cast fail and gives null.
    MainUISettingGeneralFrm* openGeneral()
    {
        MainUISettingWgt* settings = m_window->open();
        if (!settings)
            return nullptr;
        return qobject_cast<MainUISettingGeneralFrm*>(settings->currentPage());
    }

    // The General page after its own first refresh, a second after it was
    // built: the speaker comes only after the page is shown, so the voice
    // activation switch turns on by that refresh alone. Later checks can no
    // longer meet the refresh half-way. Voice activation is stored on.
    MainUISettingGeneralFrm* openGeneralAfterItsFirstRefresh()
    {
        // The setting is on while no speaker exists, so the page has to show the switch off.
        // Turning on later can then come only from a refresh that finds the speaker.
        CGlobal::Instance().SetOpenVoiceActivate(true);
        giveSpeakers(false);
        MainUISettingGeneralFrm* page = openGeneral();
        // A switch that is on already would end the wait below at once without any refresh having
        // run, so this counts as a failure.
        if (!page || page->voiceActivationSwitch()->isChecked())
            return nullptr;
        giveSpeakers(true);
        // Waiting runs the event loop, which the page's delayed refresh needs; after kHangMs the
        // helper gives up and returns null.
        if (!QTest::qWaitFor([page] { return page->voiceActivationSwitch()->isChecked(); }, TestWaits::kHangMs))
            return nullptr;
        return page;
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        // Puts the speakers back for each test, since others leave the list empty and cleanup()
        // does not touch it. It comes before the window, so that the page finds them from the
        // start.
        giveSpeakers(true);
        m_window = std::make_unique<SettingsWindowFixture>();
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        m_window.reset();
        ToastProbe::clearToasts();
        ZelSim::reset();
        m_data.reset();
    }

    void theGeneralPageComesFirstAndShowsTheSettings()
    {
        CGlobal& settings = CGlobal::Instance();
        // Set before the window opens, so the page has to read them while it is built.
        // Picture-in-picture and dual-screen mode are left alone and show the defaults of fresh
        // user data.
        settings.SetOpenVoiceActivate(true);
        settings.SetEnable1080(true);
        settings.SetFeedBackEnable(true);
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        QVERIFY(page->voiceActivationSwitch()->isChecked());
        QVERIFY(page->hdVideoSwitch()->isChecked());
        QVERIFY(!page->picInPicSwitch()->isChecked());
        QVERIFY(!page->dualScreenSwitch()->isChecked());
        QVERIFY(page->experienceSwitch()->isChecked());
        // The switches sit right-aligned on their rows, 56 px apart.
        QCOMPARE(page->experienceSwitch()->y(), 270);
        // The expected right edge is 147 + 374 = 521 px.
        QCOMPARE(page->voiceActivationSwitch()->x() + page->voiceActivationSwitch()->width(), 147 + 374);
    }

    void switchesAreAppliedAndStoredAtOnce()
    {
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        // These four start switched off in fresh user data, so one click each turns them on.
        // Dual-screen mode is left out because it depends on the displays and has its own test.
        QTest::mouseClick(page->voiceActivationSwitch(), Qt::LeftButton);
        QTest::mouseClick(page->hdVideoSwitch(), Qt::LeftButton);
        QTest::mouseClick(page->picInPicSwitch(), Qt::LeftButton);
        QTest::mouseClick(page->experienceSwitch(), Qt::LeftButton);
        CGlobal& settings = CGlobal::Instance();
        QVERIFY(settings.IsOpenVoiceActivate());
        // One entry, not merely a last value: a click that saved twice would fail here.
        QCOMPARE(argsOf(QStringLiteral("CGlobal::SaveLocalGeneralVoiceActivate")), QVariantList{true});
        QVERIFY(settings.IsEnable1080());
        // The capture resolution follows at once.
        QCOMPARE(argsOf(QStringLiteral("CZelRTCHelper::SetLocalRes")), QVariantList{true});
        QVERIFY(settings.IsPicInPicHide());
        QVERIFY(settings.m_bFeedBackEnable);
        // The stored switches are read back from the store.
        settings.m_bFeedBackEnable = false;
        // Both values are spoiled in memory first, so that finding them true again proves they
        // came from the store.
        settings.SetOpenVoiceActivate(false);
        QVERIFY(CGlobal::Instance(true).m_bFeedBackEnable);
        // Voice activation is read by its own call before it is checked, whereas the feedback
        // switch is expected right after Instance(true).
        settings.LoadLocalGeneralVoiceActivate();
        QVERIFY(settings.IsOpenVoiceActivate());
    }

    // The HD-video and picture-in-picture choices outlive a restart: the
    // next settings window shows them as the user left them.
    void hdVideoAndPictureInPictureSurviveARestart()
    {
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        // Both must start off, or the clicks below would turn them off and the test would show
        // nothing about a stored choice.
        QVERIFY(!page->hdVideoSwitch()->isChecked());
        QVERIFY(!page->picInPicSwitch()->isChecked());
        QTest::mouseClick(page->hdVideoSwitch(), Qt::LeftButton);
        QTest::mouseClick(page->picInPicSwitch(), Qt::LeftButton);
        // The first window is gone before the settings are loaded anew. The user data of init()
        // stays, so the second window can show the choices only if they were stored there.
        m_window.reset();
        // The library starts anew, as at the program's next start.
        CGlobal& restarted = CGlobal::Instance(true);
        QVERIFY(restarted.IsEnable1080());
        QVERIFY(restarted.IsPicInPicHide());
        m_window = std::make_unique<SettingsWindowFixture>();
        page = openGeneral();
        QVERIFY(page);
        QVERIFY(page->hdVideoSwitch()->isChecked());
        QVERIFY(page->picInPicSwitch()->isChecked());
    }

    void voiceActivationNeedsASpeaker()
    {
        CGlobal::Instance().SetOpenVoiceActivate(true);
        // A stored "on" together with no speaker is the case of interest: the page shows the
        // switch off but must leave the setting as it is.
        giveSpeakers(false);
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        QVERIFY(!page->voiceActivationSwitch()->isChecked());
        // The setter called above is itself journalled, so without clearing here the count of 0
        // below could not hold.
        ZelSim::clearJournal();
        QTest::mouseClick(page->voiceActivationSwitch(), Qt::LeftButton);
        QVERIFY(!page->voiceActivationSwitch()->isChecked());
        QTRY_VERIFY(ToastProbe::toastShows(QStringLiteral("打开失败，请接入扬声器后重试")));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SetOpenVoiceActivate")), 0);
        // The refusal concerns the switch alone. The stored wish stays on and can show again once
        // a speaker is there.
        QVERIFY(CGlobal::Instance().IsOpenVoiceActivate());
    }

    void dualScreenNeedsASecondDisplay_data()
    {
        QTest::addColumn<bool>("second");
        QTest::newRow("one display") << false;
        QTest::newRow("two displays") << true;
    }
    void dualScreenNeedsASecondDisplay()
    {
        QFETCH(bool, second);
        // The display is added before the window opens. It starts at x = 1920 and so lies beside
        // an area of that width at the origin, not over it.
        if (second)
            QVERIFY(ZelSim::addScreen(QRect(1920, 0, 1280, 800), QRect(1920, 0, 1280, 760)));
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        QTest::mouseClick(page->dualScreenSwitch(), Qt::LeftButton);
        // One expectation serves both rows: with a second display the click sticks, without one
        // the switch falls back to off, the mode stays off and nothing is saved.
        QCOMPARE(page->dualScreenSwitch()->isChecked(), second);
        QCOMPARE(CGlobal::Instance().IsDoubleScreenMode(), second);
        QCOMPARE(argsOf(QStringLiteral("CGlobal::SaveLocalDoubleScreenMode")),
                 second ? QVariantList{true} : QVariantList());
        if (!second) {
            // The toast is polled for, as it need not be up when the click returns. The rest of
            // the test needs the mode on, so this row ends here.
            QTRY_VERIFY(ToastProbe::toastShows(QStringLiteral("未检测到扩展屏设备")));
            return;
        }
        // Turning it off always succeeds and is stored.
        QTest::mouseClick(page->dualScreenSwitch(), Qt::LeftButton);
        QVERIFY(!CGlobal::Instance().IsDoubleScreenMode());
        // The journal was not cleared in between, so the list holds the save of the first click
        // and then that of the second.
        QCOMPARE(argsOf(QStringLiteral("CGlobal::SaveLocalDoubleScreenMode")), (QVariantList{true, false}));
    }

    // A speaker coming or going refreshes the switches while the page is
    // shown; other devices, other changes and a message without its record
    // do not (and harm nothing).
    void speakerChangesRefreshTheShownPage_data()
    {
        // As the rows name them, kind 0 is a microphone, 1 a speaker and 2 a camera, while state 0
        // means added and 1 removed. Only kind 1 with state 0 or 1 refreshes the page.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("speaker added") << 1 << 0 << true << true;
        QTest::newRow("speaker removed") << 1 << 1 << true << true;
        QTest::newRow("other change kind") << 1 << 2 << true << false;
        QTest::newRow("microphone") << 0 << 0 << true << false;
        QTest::newRow("camera") << 2 << 0 << true << false;
        QTest::newRow("no record") << 1 << 0 << false << false;
    }
    void speakerChangesRefreshTheShownPage()
    {
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(bool, withRecord);
        QFETCH(bool, refreshed);
        // Starting after the page's own delayed refresh matters: were it still pending, it could
        // turn the switch off in the rows that expect no change.
        MainUISettingGeneralFrm* page = openGeneralAfterItsFirstRefresh();
        QVERIFY(page);
        // The switch is on and the speaker now missing, so a refresh is visible as the switch
        // going off. For the microphone row refreshed is false and the switch must still be on.
        giveSpeakers(false);
        if (withRecord)
            ZelSim::postDeviceChange(kind, "spk-a", state);
        else
            ZelSim::post(WM_DEVICE_CHANGE, 0, 0);
        // The posted message has to be handled before the check; otherwise the rows expecting no
        // refresh would pass simply because nothing had arrived yet.
        QVERIFY(ZelSim::settle());
        QCOMPARE(page->voiceActivationSwitch()->isChecked(), !refreshed);
    }

    void aHiddenPageWaitsForItsNextShow()
    {
        MainUISettingGeneralFrm* page = openGeneralAfterItsFirstRefresh();
        QVERIFY(page);
        m_window->choose(MainUISettingWgt::NavStorage);
        QVERIFY(!page->isVisible());
        giveSpeakers(false);
        ZelSim::postDeviceChange(1, "spk-a", 1);
        QVERIFY(ZelSim::settle());
        // The speaker is gone and announced as gone, yet the switch keeps its old state, which
        // shows that the hidden page passed the message over.
        QVERIFY(page->voiceActivationSwitch()->isChecked());
        // The same page object comes back, and its switch is right immediately after the choice,
        // without waiting for a message or a timer.
        QCOMPARE(m_window->choose(MainUISettingWgt::NavGeneral), page);
        QVERIFY(!page->voiceActivationSwitch()->isChecked());
    }

    void tipIconsExplainThemselves()
    {
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        QLabel* icon = page->voiceActivationTipIcon();
        // The event takes the position within the icon and on the screen. Sending it directly
        // makes the test independent of the real mouse pointer.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(icon->mapToGlobal(QPoint(4, 4))));
        QApplication::sendEvent(icon, &enter);
        MessageTip* bubble = page->tipBubble()->bubble();
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->tipsContents(), QStringLiteral("开启语音激励后，发言方的窗口将优先显示"));
        // Mapping the bubble's own origin gives screen coordinates whether it is a window or a
        // child, which makes it comparable with the icon's mapped position.
        const QRect onScreen(bubble->mapToGlobal(QPoint()), bubble->size());
        const QPoint iconTop = icon->mapToGlobal(QPoint(icon->width() / 2, 0));
        // QRect::bottom() is the last row inside the rectangle: with top 100 and height 30 it is
        // 129. Adding 1 gives the first row below, so the bubble has to touch the icon's upper
        // edge without a gap.
        QCOMPARE(onScreen.bottom() + 1, iconTop.y());
        // Halving widths in whole pixels can shift a centre by one, hence the tolerance.
        QVERIFY(qAbs(onScreen.center().x() - iconTop.x()) <= 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(icon, &leave);
        QVERIFY(!bubble->isVisible());
    }

    // Automatic start, the close behaviour and automatic download have rows
    // the page builds but never shows; nobody can press them, so their slots
    // are called here by name.
    void hiddenRowsApplyAndStoreTheirSetting_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariant>("journalled");
        QTest::newRow("automatic start on") << "checkBoxAutoStart" << "on_checkBoxAutoStart_clicked" << true
                                            << "CGlobal::SaveLocalGeneralAutoStartup" << QVariant(true);
        QTest::newRow("automatic start off") << "checkBoxAutoStart" << "on_checkBoxAutoStart_clicked" << false
                                             << "CGlobal::SaveLocalGeneralAutoStartup" << QVariant(false);
        // The switch means "hide on close", the setting "exit on close".
        QTest::newRow("hide on close") << "checkBoxMiniOrExit" << "on_checkBoxMiniOrExit_clicked" << true
                                       << "CGlobal::SetMiniOrExit" << QVariant(false);
        QTest::newRow("exit on close") << "checkBoxMiniOrExit" << "on_checkBoxMiniOrExit_clicked" << false
                                       << "CGlobal::SetMiniOrExit" << QVariant(true);
        QTest::newRow("automatic download on") << "chkAutoDownload" << "on_chkAutoDownload_clicked" << true
                                               << "CGlobal::SaveLocalGeneralAutoDownloadUpgrade" << QVariant(true);
        QTest::newRow("automatic download off") << "chkAutoDownload" << "on_chkAutoDownload_clicked" << false
                                                << "CGlobal::SaveLocalGeneralAutoDownloadUpgrade" << QVariant(false);
    }
    void hiddenRowsApplyAndStoreTheirSetting()
    {
        QFETCH(QString, box);
        QFETCH(QString, slot);
        QFETCH(bool, checked);
        QFETCH(QString, call);
        QFETCH(QVariant, journalled);
        CGlobal& settings = CGlobal::Instance();
        // All three settings start so that each box shows the opposite of the tested state. For
        // the close behaviour that means passing checked itself, because the box shows the setting
        // reversed.
        settings.SetAutoStartup(!checked);
        settings.SetMiniOrExit(checked);
        settings.SetOpenAutoDownloadUpgrade(!checked);
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        auto* sw = page->findChild<QCheckBox*>(box);
        QVERIFY(sw);
        QVERIFY(!sw->isVisible());
        // isVisible() is also false when merely a parent is not shown; isHidden() proves that the
        // box itself was hidden.
        QVERIFY(sw->isHidden());
        // The page shows what the settings hold.
        QCOMPARE(sw->isChecked(), !checked);
        ZelSim::clearJournal();
        // The slot gets the new state as its argument and the box is not toggled. invokeMethod
        // returns false for a name it cannot find, so a renamed slot fails here.
        QVERIFY(QMetaObject::invokeMethod(page, slot.toLatin1().constData(), Q_ARG(bool, checked)));
        QCOMPARE(argsOf(call), QVariantList{journalled});
        // Only the row under test may change its setting. With checkBoxAutoStart and checked =
        // true, automatic start becomes true while automatic download stays false and exit on
        // close stays true.
        QCOMPARE(settings.m_bAutoStartup, box == QLatin1String("checkBoxAutoStart") ? checked : !checked);
        QCOMPARE(settings.m_bCloseExitApp, box == QLatin1String("checkBoxMiniOrExit") ? !checked : checked);
        QCOMPARE(settings.IsOpenAutoDownloadUpgrade(), box == QLatin1String("chkAutoDownload") ? checked : !checked);
        if (box != QLatin1String("checkBoxMiniOrExit"))
            QCOMPARE(CGlobal::Instance(true).m_bAutoStartup, settings.m_bAutoStartup);
    }

    void hiddenRowsStayHidden()
    {
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        const QStringList hidden{"checkBoxMiniOrExit", "labelMiniOrExit", "lineMiniOrExit", "labelAutoStart",
                                 "checkBoxAutoStart", "lineAutoStart", "labelNetCheck", "pushButtonNetCheck",
                                 "lineAutoDownload", "chkAutoDownload", "lineEndQuestion", "lbAutoDownloadUpgrade"};
        for (const QString& name : hidden) {
            auto* w = page->findChild<QWidget*>(name);
            // Each name is looked up before it is used, so a removed or renamed widget is reported
            // by name and not by a crash.
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(w->isHidden(), qPrintable(name));
        }
        QCOMPARE(page->findChild<QLabel*>("labelMiniOrExit")->text(), QStringLiteral("关闭程序时将Kestrove会议隐藏在任务栏"));
        QCOMPARE(page->findChild<QLabel*>("labelAutoStart")->text(), QStringLiteral("开机自动启动"));
        QCOMPARE(page->findChild<QLabel*>("lbAutoDownloadUpgrade")->text(), QStringLiteral("有更新时自动下载安装包"));
        QCOMPARE(page->findChild<QLabel*>("labelNetCheck")->text(), QStringLiteral("网络检测"));
        // Automatic download follows the experience question, the network
        // check below it.
        QCOMPARE(page->findChild<QWidget*>("lineAutoDownload")->y(), 366);
        // The label starts 384 - 366 = 18 px below the separating line checked just before.
        QCOMPARE(page->findChild<QWidget*>("labelNetCheck")->y(), 384);
        auto* button = page->findChild<QWidget*>("pushButtonNetCheck");
        auto* download = page->findChild<QWidget*>("chkAutoDownload");
        // The button and the switch may differ in width, so their right edges are compared and not
        // their positions.
        QCOMPARE(button->x() + button->width(), download->x() + download->width());
    }

    // The hidden network-check row asks for the network check, from its
    // label as from its button.
    void theHiddenNetworkCheckRowAsksForTheCheck()
    {
        MainUISettingGeneralFrm* page = openGeneral();
        QVERIFY(page);
        QSignalSpy asked(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigNetCheck);
        auto* label = page->findChild<QLabel*>("labelNetCheck");
        QVERIFY(label);
        // A press without a release is enough for the label. sendEvent reaches it although the row
        // is hidden.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &press);
        QCOMPARE(asked.count(), 1);
        // The signal hands over the page itself, as a QWidget pointer; the cast gives QCOMPARE the
        // same type on both sides.
        QCOMPARE(asked.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(page));
        // click() works on a hidden button, so the row needs no showing first.
        page->findChild<QPushButton*>("pushButtonNetCheck")->click();
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.at(1).at(0).value<QWidget*>(), static_cast<QWidget*>(page));
    }
};

ZEL_TEST_MAIN(TstMainUiSettingGeneral)
#include "tst_mainuisettinggeneral.moc"
