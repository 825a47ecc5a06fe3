// The audio settings of a meeting, on their own: the stored device found in
// the lists (the system default and a real device sharing its id), the
// tests with their level meters, the toasts they give, the access answer
// that comes late, noise suppression and the speaking mode.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "Common/RtcHelper.h"
#include "Component/MeetingRoomCombox.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The stored device name that means the first row of either list. The tests compare it with the
// text the dialog writes back to the settings.
const QString kDefault = QStringLiteral("系统默认");

// The lists as the application core builds them: the system default first.
void giveMicrophones()
{
    // The default entry and 麦克风甲 both carry mic-a, so an id alone cannot tell row 0 from row 1;
    // mic-b occurs once.
    RtcHelper::instance()->m_vecMicDevices = {
        {"系统默认", "mic-a", 0, 0, {}}, {"麦克风甲", "mic-a", 1, 1, {}}, {"麦克风乙", "mic-b", 2, 2, {}}};
    // The list has to be in place before the signal: the tests look at the dialog's choice
    // straight after this call, with no wait between.
    emit QGlobalDataSignals::Instance().sigHadRefreshMicDevices();
}

void giveSpeakers()
{
    // Built like the microphones: spk-a stands in rows 0 and 1, spk-b only in row 2.
    RtcHelper::instance()->m_vecSpeakerDevices = {
        {"系统默认", "spk-a", 0, 0, {}}, {"扬声器甲", "spk-a", 1, 1, {}}, {"扬声器乙", "spk-b", 2, 2, {}}};
    emit QGlobalDataSignals::Instance().sigHadRefreshSpeakDevices();
}

// A row of an open combo list, clicked as the user does.
bool pickRow(MeetingRoomCombox* box, int row)
{
    // The first click opens the list and the second, sent to the list itself, picks the row. False
    // means that the list did not open in time or that the box did not end on the row.
    QTest::mouseClick(box, Qt::LeftButton);
    MeetingRoomComboxList* list = box->popupList();
    if (!list->isVisible() || !QTest::qWaitForWindowExposed(list, TestWaits::kHangMs))
        return false;
    // The rows get their places when painted.
    list->grab();
    // Rows are 32 pixels high below a 6 pixel margin, and 16 more reaches the middle of one: row 2
    // is clicked at y = 6 + 64 + 16 = 86.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 6 + 32 * row + 16));
    return box->currentIndex() == row;
}

} // namespace

// Every test gets a new dialog, hidden at first, that has already seen both lists with the system
// default stored. Two numberings meet here: the simulator's devices are 0 for the microphone and 1
// for the speaker, while the dialog's meters are 1 for the microphone and 0 for the speaker.
class TstAudioSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Declared after the user data and so destroyed before it, the same order that cleanup keeps.
    std::unique_ptr<MeetingMoreSettingsAudioSettingDlg> m_dlg;

    // Shows the dialog and waits until it is exposed. Returns null on a timeout, so callers check
    // the result before using it; m_dlg keeps the ownership.
    MeetingMoreSettingsAudioSettingDlg* shown()
    {
        m_dlg->show();
        return QTest::qWaitForWindowExposed(m_dlg.get(), TestWaits::kHangMs) ? m_dlg.get() : nullptr;
    }

private slots:
    void init()
    {
        // Made before a setting is written and released last in cleanup, so that it outlives the
        // dialog.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        CGlobal& settings = CGlobal::Instance();
        // Name and id are stored together, and before the dialog is built, so that the lists given
        // below match row 0 by both.
        settings.m_qstrMicName = kDefault;
        settings.m_qstrSpeakerName = kDefault;
        settings.SetAudioRealInputID("mic-a");
        settings.SetAudioRealOutputID("spk-a");
        // The dialog must exist before the lists are given, as a signal emitted earlier would not
        // reach it.
        m_dlg = std::make_unique<MeetingMoreSettingsAudioSettingDlg>();
        giveMicrophones();
        giveSpeakers();
        // Cleared last, so that the calls made while the lists were first taken in do not count in
        // a test.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The dialog goes first, so that it is no longer there to react while the toasts are
        // cleared and the remaining simulated work runs out.
        m_dlg.reset();
        ToastProbe::clearToasts();
        QVERIFY(ZelSim::settle());
        m_data.reset();
    }

    // Name and id together decide first, then the id alone, then the default at position 0. The
    // stored name follows the row that was found, so a name no longer in the list is overwritten.
    void theStoredDeviceIsFoundInTheList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("system default") << kDefault << "mic-a" << 0 << kDefault;
        // The id alone would already fit position 0; the name is what leads to position 1.
        QTest::newRow("real device sharing the default's id") << "麦克风甲" << "mic-a" << 1 << "麦克风甲";
        QTest::newRow("other device") << "麦克风乙" << "mic-b" << 2 << "麦克风乙";
        // Neither the name nor mic-old is in the list, so position 0 is taken and the default's
        // name replaces the stored one.
        QTest::newRow("gone: the system default") << "旧麦克风" << "mic-old" << 0 << kDefault;
        QTest::newRow("renamed: its id decides") << "改名了" << "mic-b" << 2 << "麦克风乙";
    }
    void theStoredDeviceIsFoundInTheList()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(int, position);
        QFETCH(QString, storedName);
        CGlobal& settings = CGlobal::Instance();
        settings.m_qstrMicName = name;
        settings.SetAudioRealInputID(id.toStdString());
        // The dialog has already settled on the default in init; giving the same list again makes
        // it look up the changed settings.
        giveMicrophones();
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded")).args.value(0).toInt(),
                 position);
        QCOMPARE(m_dlg->micBox()->currentIndex(), position);
        QCOMPARE(settings.m_qstrMicName, storedName);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalAudioInput")).args.value(0).toString(),
                 storedName);
    }

    // The second argument of the restart call is the mute flag. Going by the open record alone it
    // would be false; with no current meeting it has to be true.
    void outsideAMeetingTheMicrophoneStaysMuted()
    {
        // The local record of an ended meeting still says the microphone was open.
        QVERIFY(CGlobal::Instance().m_strCurMeetingID.empty());
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        QVERIFY(local);
        local->SetIdentity(1);
        local->SetOpenMic(true);
        CGlobal::Instance().m_qstrMicName = QStringLiteral("麦克风乙");
        CGlobal::Instance().SetAudioRealInputID("mic-b");
        giveMicrophones();
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded")).args,
                 (QVariantList{2, true}));
    }

    // Goes through the real popup, so the pick has to reach the engine, the simulated device and
    // the stored name alike.
    void pickingAnotherSpeakerInTheBoxSwitchesIt()
    {
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        QVERIFY(pickRow(dlg->speakerBox(), 2));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded")).args,
                 (QVariantList{2, false}));
        QCOMPARE(ZelSim::currentDevice(1), std::string("spk-b"));
        QCOMPARE(CGlobal::Instance().m_qstrSpeakerName, QStringLiteral("扬声器乙"));
    }

    // The rows fit level / 10 + 1 with a limit of nine, and nothing below 10: 35 gives 3 + 1 = 4
    // and 80 gives 8 + 1 = 9. The huge level checks the limit, the negative one the lower end.
    void microphoneLevelsLightTheMeter_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("lit");
        QTest::newRow("9: nothing") << 9 << 0;
        QTest::newRow("10: two") << 10 << 2;
        QTest::newRow("35: four") << 35 << 4;
        QTest::newRow("80: all") << 80 << 9;
        QTest::newRow("far too loud: all") << 2000000000 << 9;
        QTest::newRow("negative: nothing") << -40 << 0;
    }
    void microphoneLevelsLightTheMeter()
    {
        QFETCH(int, level);
        QFETCH(int, lit);
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        // The levels are set before the press, so that the test has them from its start.
        ZelSim::setTestLevels(0, {level}, 10, false);
        QTest::mouseClick(dlg->micTestButton(), Qt::LeftButton);
        QVERIFY(dlg->isMicTestRunning());
        QCOMPARE(dlg->micTestButton()->text(), QStringLiteral("停止测试"));
        QVERIFY(!dlg->micBox()->isEnabled());
        // While one test runs the other's button cannot be checked, which keeps the two from
        // running together.
        QVERIFY(!dlg->speakerTestButton()->isCheckable());
        QVERIFY(ZelSim::settle());
        // Index 1 is the microphone's meter although the simulator calls the microphone 0; the
        // speaker's meter has to stay dark.
        QCOMPARE(dlg->litSegments(1), lit);
        QCOMPARE(dlg->litSegments(0), 0);
    }

    // The row of the meter a device's test lights says which level it shows:
    // what comes in from the microphone, what goes out to the speaker.
    void eachMeterIsLabelledByItsDirection_data()
    {
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<QString>("label");
        QTest::newRow("microphone") << true << QStringLiteral("输入级别");
        QTest::newRow("speaker") << false << QStringLiteral("输出级别");
    }
    void eachMeterIsLabelledByItsDirection()
    {
        QFETCH(bool, microphone);
        QFETCH(QString, label);
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        ZelSim::setTestLevels(microphone ? 0 : 1, {80}, 10, false);
        QTest::mouseClick(microphone ? dlg->micTestButton() : dlg->speakerTestButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // Waits for the full meter, since its outline is put together below from the visible blue
        // labels.
        QTRY_COMPARE(dlg->litSegments(microphone ? 1 : 0), 9);
        // Labels may have different parents, so their places are compared in the dialog's own
        // coordinates.
        const auto placeOf = [dlg](const QWidget* w) { return QRect(w->mapTo(dlg, QPoint(0, 0)), w->size()); };
        QRect meter;
        for (const QLabel* l : dlg->findChildren<QLabel*>())
            if (l->isVisible() && l->property("css").toString() == QLatin1String("blue"))
                meter |= placeOf(l);
        QVERIFY(!meter.isEmpty());
        // The nearest text on the meter's left, in its row.
        const QLabel* beside = nullptr;
        // Leaves out labels that are hidden, empty, not wholly left of the meter or not crossing
        // its middle line. Of the rest the one reaching furthest right is the nearest.
        for (const QLabel* l : dlg->findChildren<QLabel*>()) {
            const QRect at = placeOf(l);
            if (!l->isVisible() || l->text().isEmpty() || at.right() >= meter.left() || at.top() > meter.center().y()
                || at.bottom() < meter.center().y())
                continue;
            if (!beside || at.right() > placeOf(beside).right())
                beside = l;
        }
        QVERIFY(beside);
        QCOMPARE(beside->text(), label);
        // The right text is not enough: it also has to fit the label's width, or the user would
        // see it cut off. The message gives both widths.
        QVERIFY2(QFontMetrics(beside->font()).horizontalAdvance(beside->text()) <= beside->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 px in %2 px").arg(QFontMetrics(beside->font()).horizontalAdvance(beside->text())).arg(beside->contentsRect().width())));
    }

    // Unlike the microphone's, this meter shows one segment even at zero or below. Above that the
    // same steps apply: 25 gives 2 + 1 = 3, and the limit is nine.
    void speakerLevelsLightTheMeter_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("lit");
        QTest::newRow("0: one") << 0 << 1;
        QTest::newRow("negative: one") << -7 << 1;
        QTest::newRow("25: three") << 25 << 3;
        QTest::newRow("far too loud: all") << 99999 << 9;
    }
    void speakerLevelsLightTheMeter()
    {
        QFETCH(int, level);
        QFETCH(int, lit);
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        // Has to exist before the press, because the hint is expected as soon as the test starts.
        ToastProbe::ShownToasts toasts;
        ZelSim::setTestLevels(1, {level}, 10, false);
        QTest::mouseClick(dlg->speakerTestButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::StartSpeakerDeviceTest")).args,
                 QVariantList{CGlobal::Instance().GetTestSpeakerAudioFile()});
        QCOMPARE(toasts.count(QStringLiteral("如果您无法听到声音，请切换扬声器")), 1);
        QVERIFY(!dlg->speakerBox()->isEnabled());
        QVERIFY(ZelSim::settle());
        QCOMPARE(dlg->litSegments(0), lit);
        // Stopped by a second press: the meter clears and the box is usable.
        QTest::mouseClick(dlg->speakerTestButton(), Qt::LeftButton);
        QVERIFY(!ZelSim::deviceTestRunning(1));
        QCOMPARE(dlg->litSegments(0), 0);
        QVERIFY(dlg->speakerBox()->isEnabled());
        QCOMPARE(dlg->speakerTestButton()->text(), QStringLiteral("检测扬声器"));
    }

    // The two rows sit on either side of the limit: a level of 2 counts as heard, 1 does not.
    void theMicrophoneTestTellsWhetherItHeardSomething_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("toast");
        QTest::newRow("heard") << 2 << "已检测到声音输入";
        QTest::newRow("silent") << 1 << "未检测到声音输入";
    }
    void theMicrophoneTestTellsWhetherItHeardSomething()
    {
        QFETCH(int, level);
        QFETCH(QString, toast);
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        ToastProbe::ShownToasts toasts;
        ZelSim::setTestLevels(0, {level}, 10, false);
        QTest::mouseClick(dlg->micTestButton(), Qt::LeftButton);
        QCOMPARE(toasts.count(QStringLiteral("请对着麦克风说话")), 1);
        // Lets the level arrive before the second press, which ends the test and gives the
        // verdict.
        QVERIFY(ZelSim::settle());
        QTest::mouseClick(dlg->micTestButton(), Qt::LeftButton);
        QVERIFY(!dlg->isMicTestRunning());
        QCOMPARE(toasts.count(toast), 1);
        // The sum makes sure that only one verdict was given, not the right one together with its
        // opposite.
        QCOMPARE(toasts.count(QStringLiteral("已检测到声音输入")) + toasts.count(QStringLiteral("未检测到声音输入")), 1);
        QVERIFY(dlg->speakerTestButton()->isCheckable());
        QVERIFY(dlg->micBox()->isEnabled());
    }

    void levelsReachNoHiddenWindow()
    {
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        ZelSim::setTestLevels(0, {80}, 10, true);
        QTest::mouseClick(dlg->micTestButton(), Qt::LeftButton);
        dlg->hide();
        // Hiding stopped the test and cleared the meter; nothing lights it again.
        QVERIFY(!ZelSim::deviceTestRunning(0));
        QVERIFY(ZelSim::settle());
        // A level sent by hand after the test has ended, as a late message would come. At 80 it
        // would light all nine segments if the dialog still took it.
        ZelSim::post(WM_MIC_TEST_VOLUME, 80);
        QVERIFY(ZelSim::settle());
        QCOMPARE(dlg->litSegments(1), 0);
        QVERIFY(!dlg->micTestButton()->isChecked());
        QCOMPARE(dlg->micTestButton()->text(), QStringLiteral("检测麦克风"));
    }

    // Hiding has to undo the lock that a running test puts on the other button and on its own box;
    // otherwise the dialog would come back with controls that do not respond.
    void hidingDuringATestLeavesBothTestsUsable()
    {
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        QTest::mouseClick(dlg->speakerTestButton(), Qt::LeftButton);
        QVERIFY(!dlg->micTestButton()->isCheckable());
        dlg->hide();
        QVERIFY(!ZelSim::deviceTestRunning(1));
        // Shows the same dialog object again, so dlg stays valid.
        QVERIFY(shown());
        QVERIFY(dlg->micTestButton()->isCheckable());
        QVERIFY(dlg->speakerBox()->isEnabled());
        QTest::mouseClick(dlg->micTestButton(), Qt::LeftButton);
        QVERIFY(dlg->micTestButton()->isChecked());
        QVERIFY(dlg->isMicTestRunning());
    }

    void aLateMicrophoneAccessAnswer_data()
    {
        QTest::addColumn<bool>("hideFirst");
        QTest::newRow("window still up: the test starts") << false;
        QTest::newRow("window gone: dropped") << true;
    }
    void aLateMicrophoneAccessAnswer()
    {
        QFETCH(bool, hideFirst);
        ZelSim::setAccessAuthorised(2, false);
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        // The delay leaves time to hide the window between the question and its answer.
        ZelSim::setDelay(QStringLiteral("PlatformOperateMac::GetMicAccess"), 50);
        QTest::mouseClick(dlg->micTestButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::callCount(QStringLiteral("PlatformOperateMac::GetMicAccess")), 1);
        if (hideFirst)
            dlg->hide();
        QVERIFY(ZelSim::settle());
        // The answer is passed on queued: taken here, dropped or acted on.
        QCoreApplication::processEvents();
        // An expected count of 0 passes at the first look, so the queued answer must have been
        // handled before this line; otherwise a test started wrongly would go unnoticed.
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartMicDeviceTest")), hideFirst ? 0 : 1);
        QCOMPARE(dlg->isMicTestRunning(), !hideFirst);
        QCOMPARE(ZelSim::deviceTestRunning(0), !hideFirst);
    }

    // The stored default stays at row 0, but the id behind it changes from mic-a to mic-c. The old
    // microphone is still listed at row 2, and the choice must follow the default instead of
    // staying with mic-a.
    void theDefaultChangingUnderARunningTestStopsIt()
    {
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        ToastProbe::ShownToasts toasts;
        QTest::mouseClick(dlg->micTestButton(), Qt::LeftButton);
        QVERIFY(dlg->isMicTestRunning());
        // Another microphone becomes the system's default.
        RtcHelper::instance()->m_vecMicDevices = {
            {"系统默认", "mic-c", 0, 0, {}}, {"新麦克风", "mic-c", 1, 1, {}}, {"麦克风甲", "mic-a", 2, 2, {}}};
        emit QGlobalDataSignals::Instance().sigHadRefreshMicDevices();
        QCOMPARE(toasts.count(QStringLiteral("默认设备已改变，检测已停止")), 1);
        QVERIFY(!dlg->isMicTestRunning());
        QVERIFY(!ZelSim::deviceTestRunning(0));
        QCOMPARE(ZelSim::currentDevice(0), std::string("mic-c"));
        QCOMPARE(dlg->micBox()->currentIndex(), 0);
    }

    // Without the row, the speaking mode's box and label both move up by 60 pixels (340 to 280,
    // 346 to 286), while the dialog keeps its size.
    void noiseSuppressionRow_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("offered") << true;
        QTest::newRow("not offered") << false;
    }
    void noiseSuppressionRow()
    {
        QFETCH(bool, offered);
        // Set before the dialog is shown, although it was built in init: showing it is what brings
        // the row up to date.
        ZelSim::setShowAINS(offered);
        CGlobal::Instance().SetIsOpenAINS(true);
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        QCOMPARE(dlg->aiBox()->isVisible(), offered);
        QCOMPARE(dlg->speakModeBox()->pos(), offered ? QPoint(84, 340) : QPoint(84, 280));
        QCOMPARE(dlg->speakModeLabel()->pos(), offered ? QPoint(20, 346) : QPoint(20, 286));
        // The setting is on in both cases, yet the engine is told to suppress noise only where the
        // row is offered.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetEnableAudioAiNs")).args, QVariantList{offered});
        QCOMPARE(dlg->size(), QSize(520, 402));
        if (!offered)
            return;
        QVERIFY(pickRow(dlg->aiBox(), 0));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetIsOpenAINS")).args, QVariantList{false});
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetEnableAudioAiNs")).args, QVariantList{false});
        QVERIFY(!CGlobal::Instance().IsOpenAINS());
    }

    void speakingMode()
    {
        CGlobal::Instance().SetAudioEnablePersonal(false);
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        // Row 1 stands for the personal mode being off, row 0 for it being on.
        QCOMPARE(dlg->speakModeBox()->currentIndex(), 1);
        // Drops the calls made while showing, so that the count at the end covers the two picks
        // alone.
        ZelSim::clearJournal();
        QVERIFY(pickRow(dlg->speakModeBox(), 0));
        QVERIFY(CGlobal::Instance().IsAudioEnablePersonal());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetAudioOption")).args, (QVariantList{4, true, 1}));
        // The same mode again sends nothing.
        QVERIFY(pickRow(dlg->speakModeBox(), 0));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::SetAudioOption")), 1);
    }

    // The first signal must take the dialog out of the picture and the second put it back; the two
    // recorded calls differ only in their middle argument, true and then false.
    void keptOutOfTheWhiteboardPictureWhileShown()
    {
        MeetingMoreSettingsAudioSettingDlg* dlg = shown();
        QVERIFY(dlg);
        emit QGlobalDataSignals::Instance().sigWBBtnPressSave(nullptr);
        emit QGlobalDataSignals::Instance().sigWBBtnPressSaveEnd();
        const QList<ZelSim::Call> calls = ZelSim::calls(QStringLiteral("GetCGWndIDByQWidgetPtr"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).args, (QVariantList{dlg->objectName(), true, false}));
        QCOMPARE(calls.at(1).args, (QVariantList{dlg->objectName(), false, false}));
        // Going back to the main window also has to close the settings.
        emit QGlobalDataSignals::Instance().sigShowMainWidget(0, QString());
        QVERIFY(!dlg->isVisible());
    }
};

ZEL_TEST_MAIN(TstAudioSettings)
#include "tst_audiosettings.moc"
