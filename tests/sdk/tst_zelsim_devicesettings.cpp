// The media helper's device settings in the simulated service: switching the
// devices in use, the camera's answer whether to reopen, the device tests'
// level scripts (2087, 2088) and the settings kept across a restart.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "ZelMeetingDLL.h"
#include "ZelSim.h"

namespace {
// Keeps arrival order, so a whole level script can be compared in one go. The cast goes through
// intptr_t so that a negative level such as -3 comes back as -3 after travelling in the message
// parameter.
QVector<int> levelsOf(const MsgRecorder& rec, int id)
{
    QVector<int> out;
    for (const MsgRecorder::Msg& m : rec.msgs)
        if (m.id == id)
            out.append(int(intptr_t(m.w)));
    return out;
}
} // namespace

// Device kinds are plain numbers throughout: 0 is the microphone, 1 the speaker, 2 the camera. The
// tests rely on the ids that init hands out, so a change there has to be carried into the expected
// values below.
class TstZelSimDeviceSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // QTest runs this before each data row as well, so a row starts from these lists and not from
    // what the row before it selected.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        ZelSim::setDevices(0, {{"麦克风甲", "mic-a"}, {"麦克风乙", "mic-b"}});
        ZelSim::setDevices(1, {{"扬声器甲", "spk-a"}});
        ZelSim::setDevices(2, {{"摄像头甲", "cam-a"}, {"摄像头乙", "cam-b"}});
    }
    void cleanup()
    {
        // The simulator is reset while the scoped user data still exists; only then is the data
        // let go.
        ZelSim::reset();
        m_data.reset();
    }

    void switchesMoveTheDeviceInUse_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // Position 0 is the system default entry, which carries the id of a real device, so mic-a
        // is expected and not an empty id.
        QTest::newRow("system default") << 0 << "mic-a";
        QTest::newRow("second device") << 2 << "mic-b";
        // The list below has three entries, so 2 is the last valid position and 3 the first one
        // outside. Both positions outside must leave an empty id instead of some neighbouring
        // device.
        QTest::newRow("past the end") << 3 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void switchesMoveTheDeviceInUse()
    {
        QFETCH(int, position);
        QFETCH(QString, expected);
        // Takes the helper that already exists and creates one only when the static pointer is
        // null, so the test does not depend on which test ran first.
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        // The list as the client builds it: the system default first.
        rtc->m_vecMicDevices = {{"系统默认", "mic-a", 0, 0, {}}, {"麦克风甲", "mic-a", 1, 1, {}},
                                {"麦克风乙", "mic-b", 2, 2, {}}};
        // The position counts in m_vecMicDevices, not in the service's own list: 2 means mic-b
        // here, although the service was given only two microphones.
        rtc->RTCReStartMicIfNeeded(position, true);
        // The service and the helper's own member must agree, also when the position was refused.
        QCOMPARE(QString::fromStdString(ZelSim::currentDevice(0)), expected);
        QCOMPARE(QString::fromStdString(rtc->m_strCurMicId), expected);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded")).args,
                 (QVariantList{position, true}));
    }

    void cameraAnswersWhetherToReopen()
    {
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        // The refresh copies the service's camera list without putting a system default in front,
        // so index 1 is cam-b, unlike the microphone positions above.
        rtc->RefreshCameraListInfo();
        QCOMPARE(int(rtc->m_vecCameraDevices.size()), 2);
        QCOMPARE(rtc->m_vecCameraDevices[1].id, std::string("cam-b"));
        // True tells the caller that the camera in use changed and has to be reopened.
        QVERIFY(rtc->ReStartCameraIfNeeded(1));
        QVERIFY(!rtc->ReStartCameraIfNeeded(1));   // the same camera stays open
        QVERIFY(!rtc->ReStartCameraIfNeeded(5));
        QCOMPARE(ZelSim::currentDevice(2), std::string("cam-b"));
        // Position 0 would be a real change to cam-a, but the forced result makes the call fail:
        // the answer is false and cam-b stays in use.
        ZelSim::setResult(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded"), 1);
        QVERIFY(!rtc->ReStartCameraIfNeeded(0));
        QCOMPARE(ZelSim::currentDevice(2), std::string("cam-b"));
        // With no camera left the refresh must empty the vector and not keep the two old entries.
        ZelSim::setDevices(2, {});
        rtc->RefreshCameraListInfo();
        QVERIFY(rtc->m_vecCameraDevices.empty());
    }

    void testsPostTheirLevelScript_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("microphone, 2087") << 0;
        QTest::newRow("speaker, 2088") << 1;
    }
    void testsPostTheirLevelScript()
    {
        QFETCH(int, kind);
        MsgRecorder rec;
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        // The values -3 and 120000 are there to show that levels arrive as scripted, neither
        // clamped nor dropped. The last argument decides whether the script repeats; with false
        // these four levels are posted once.
        ZelSim::setTestLevels(kind, {5, -3, 120000, 40}, 10, false);
        kind == 0 ? rtc->StartMicDeviceTest() : rtc->StartSpeakerDeviceTest(QStringLiteral("ring.wav"));
        QVERIFY(ZelSim::deviceTestRunning(kind));
        const int id = kind == 0 ? WM_MIC_TEST_VOLUME : WM_SPEAKER_TEST_VOLUME;
        // The levels come with time, so the count is polled first and the contents are compared
        // only when four have arrived.
        QTRY_COMPARE_WITH_TIMEOUT(levelsOf(rec, id).size(), 4, TestWaits::kHangMs);
        QCOMPARE(levelsOf(rec, id), (QVector<int>{5, -3, 120000, 40}));
        for (const MsgRecorder::Msg& m : rec.msgs)
            QVERIFY(m.onMainThread);
        kind == 0 ? rtc->StopMicDeviceTest() : rtc->StopSpeakerDeviceTest();
        QVERIFY(!ZelSim::deviceTestRunning(kind));
        // Settling comes before the check for absence, so that a message still on its way would be
        // recorded and seen.
        QVERIFY(ZelSim::settle());
        // The other kind's message never came.
        QVERIFY(levelsOf(rec, kind == 0 ? WM_SPEAKER_TEST_VOLUME : WM_MIC_TEST_VOLUME).isEmpty());
    }

    void aStoppedTestPostsNoMore()
    {
        MsgRecorder rec;
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        ZelSim::setTestLevels(0, {30}, 10, true);
        rtc->StartMicDeviceTest();
        // The script holds a single level, so a second message proves that it repeats and would go
        // on without the stop.
        QTRY_VERIFY_WITH_TIMEOUT(levelsOf(rec, WM_MIC_TEST_VOLUME).size() >= 2, TestWaits::kHangMs);
        rtc->StopMicDeviceTest();
        QVERIFY(ZelSim::settle());
        // Counted after settling, so a level already under way when the test was stopped belongs
        // to this number and not to a later one.
        const int after = levelsOf(rec, WM_MIC_TEST_VOLUME).size();
        // The speaker's script ticks on the same service clock: once it has
        // posted several levels, a microphone script still running would have too.
        ZelSim::setTestLevels(1, {40}, 10, true);
        rtc->StartSpeakerDeviceTest(QStringLiteral("ring.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(levelsOf(rec, WM_SPEAKER_TEST_VOLUME).size() >= 5, TestWaits::kHangMs);
        rtc->StopSpeakerDeviceTest();
        QVERIFY(ZelSim::settle());
        QCOMPARE(levelsOf(rec, WM_MIC_TEST_VOLUME).size(), after);
    }

    // The names, the camera id and the mirror flag need their Save call to be kept. The two audio
    // switches set last have none here and must still be found after the reset, which plays the
    // restart.
    void choicesOutliveARestart()
    {
        CGlobal& settings = CGlobal::Instance();
        settings.m_qstrMicName = QStringLiteral("麦克风乙");
        settings.SaveLocalAudioInput();
        settings.m_qstrSpeakerName = QStringLiteral("扬声器甲");
        settings.SaveLocalAudioOutput();
        settings.m_qstrSelectCameraID = QStringLiteral("cam-b");
        settings.SaveLocalVideoSelectCamera();
        settings.SetCameraMirror(true);
        settings.SaveLocalVideoCameraMirror();
        settings.SetIsOpenAINS(false);
        settings.SetAudioEnablePersonal(true);
        ZelSim::reset();
        // The instance is asked for again after the reset; the values are read from this one and
        // not through the earlier reference.
        CGlobal& again = CGlobal::Instance();
        QCOMPARE(again.m_qstrMicName, QStringLiteral("麦克风乙"));
        QCOMPARE(again.m_qstrSpeakerName, QStringLiteral("扬声器甲"));
        QCOMPARE(again.m_qstrSelectCameraID, QStringLiteral("cam-b"));
        QVERIFY(again.IsCameraMirror());
        QVERIFY(!again.IsOpenAINS());
        QVERIFY(again.IsAudioEnablePersonal());
    }

    void mirrorAndNoiseSuppressionReachTheService()
    {
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        rtc->GetRTCEngine()->SetLocalVideoMirror(true);
        QVERIFY(ZelSim::localMirror());
        // The call is logged under the engine interface's name, not the helper's, and exactly
        // once.
        QCOMPARE(ZelSim::callCount(QStringLiteral("IZelCloudRTCEngine::SetLocalVideoMirror")), 1);
        QVERIFY(CGlobal::Instance().IsShowAINS());
        // The settings object must follow the service's switch at the next question, so an answer
        // given earlier may not be remembered.
        ZelSim::setShowAINS(false);
        QVERIFY(!CGlobal::Instance().IsShowAINS());
    }
};

ZEL_TEST_MAIN(TstZelSimDeviceSettings)
#include "tst_zelsim_devicesettings.moc"
