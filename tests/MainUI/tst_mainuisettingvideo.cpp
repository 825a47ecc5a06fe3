// The Video settings page, reached from the main window: the preview runs
// while the settings are shown, the camera list marks the stored camera, a
// choice is stored and restarts the preview, the switches apply at once,
// cameras coming and going, and camera access asked for and answered late.
#include "SettingsWindowFixture.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "MainUI/MainUISettingVideoWgt.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"
#include "mainui_setting_videodlg.h"

#include <QCheckBox>

namespace {
// Both names must match the journal letter for letter. Otherwise previewCalls() would stay empty,
// and the checks that expect no calls would pass without proving anything.
const QString kStart = QStringLiteral("CZelRTCHelper::StartLocalPreviewEx");
const QString kStop = QStringLiteral("CZelRTCHelper::StopLocalPreviewEx");

// The preview calls in order: "start" and "stop".
QStringList previewCalls()
{
    QStringList out;
    // Other calls are skipped, so a comparison fixes the number and order of starts and stops
    // since the journal was last cleared, whatever else was called in between.
    for (const ZelSim::Call& c : ZelSim::journal()) {
        if (c.name == kStart)
            out << QStringLiteral("start");
        else if (c.name == kStop)
            out << QStringLiteral("stop");
    }
    return out;
}
} // namespace

class TstMainUiSettingVideo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<SettingsWindowFixture> m_window;

    // The page is made when it is first chosen, so this call, not the building of the window,
    // fills the camera list and starts the preview. Devices, the stored camera and camera access
    // have to be set before it. Gives nullptr if the window or the page is not to be had.
    MainUISettingVideoWgt* openVideo()
    {
        if (!m_window->open())
            return nullptr;
        return qobject_cast<MainUISettingVideoWgt*>(m_window->choose(MainUISettingWgt::NavVideo));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        // Kind 2 is the camera; the rows of camerasComingAndGoing_data() use 0 for the microphone.
        // These two cameras are what the tests' row numbers refer to: cam-a is row 0 and cam-b is
        // row 1.
        ZelSim::setDevices(2, {{"摄像头甲", "cam-a"}, {"摄像头乙", "cam-b"}});
        m_window = std::make_unique<SettingsWindowFixture>();
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // Does nothing if the test has already deleted the window, as the "window gone" row does.
        m_window.reset();
        ZelSim::reset();
        m_data.reset();
    }

    void theStoredCameraIsMarked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("row");
        QTest::newRow("second camera") << QStringLiteral("cam-b") << 1;
        // No listed camera has this id, so the box falls back to row 0, while the stored id stays
        // "cam-x": a camera that is plugged in again can still be found by it.
        QTest::newRow("camera gone") << QStringLiteral("cam-x") << 0;
    }
    void theStoredCameraIsMarked()
    {
        QFETCH(QString, stored);
        QFETCH(int, row);
        CGlobal::Instance().m_qstrSelectCameraID = stored;
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        QCOMPARE(page->cameraBox()->count(), 2);
        QCOMPARE(page->cameraBox()->currentIndex(), row);
        // Filling the list neither stores nor switches anything.
        QCOMPARE(CGlobal::Instance().m_qstrSelectCameraID, stored);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalVideoSelectCamera")), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded")), 0);
        // A single start with no stop before it: marking the row while the list is filled must not
        // pass for a user's choice, which would restart the preview.
        QCOMPARE(previewCalls(), QStringList{QStringLiteral("start")});
        // The local attendee record may speak: the preview is published too.
        QCOMPARE(ZelSim::lastCall(kStart).args, (QVariantList{true, true, true}));
        QVERIFY(page->preview()->isOnLocalPreview());
    }

    void aChosenCameraIsStoredAndPreviewed()
    {
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        // Opening the page has already started the preview; dropping that start leaves just the
        // restart to compare below.
        ZelSim::clearJournal();
        QVERIFY(pickRow(page->cameraBox(), 1));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalVideoSelectCamera")).args,
                 QVariantList{QStringLiteral("cam-b")});
        QCOMPARE(ZelSim::currentDevice(2), std::string("cam-b"));
        // The order matters: the running preview ends before the one with the new camera begins.
        QCOMPARE(previewCalls(), (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
        QCOMPARE(page->chosenCameraIndex(), 1);
        QCOMPARE(page->chosenCameraId(), std::string("cam-b"));
    }

    // Another refresh of the helper's list left fewer cameras than the box
    // shows: a row past the list is not read.
    void aRowPastTheHelpersListIsIgnored()
    {
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        ZelSim::setDevices(2, {{"摄像头甲", "cam-a"}});
        // The helper now knows one camera, but the page is not told, so its box still offers two
        // rows.
        RtcHelper::instance()->RefreshCameraListInfo();
        ZelSim::clearJournal();
        QTest::mouseClick(page->cameraBox(), Qt::LeftButton);
        // Rendering the list makes any pending layout happen before a position inside it is
        // clicked.
        page->cameraBox()->popupList()->grab();
        // The sum gives y = 54, which has to fall on the second row. A change to the list's row
        // height or spacing moves that target, and this position must then follow.
        QTest::mouseClick(page->cameraBox()->popupList(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(page->cameraBox()->popupList()->width() / 2, 6 + 32 + 16));
        // The box itself does move to row 1, but the helper's list ends at row 0, so no camera is
        // switched and no id is stored.
        QCOMPARE(page->cameraBox()->currentIndex(), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded")), 0);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalVideoSelectCamera")), 0);
        QVERIFY(CGlobal::Instance().m_qstrSelectCameraID.isEmpty());
    }

    void withoutCamerasTheListIsEmpty()
    {
        // Replaces the two cameras from init(), and must come before the page is opened and fills
        // its list.
        ZelSim::setDevices(2, {});
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        QCOMPARE(page->cameraBox()->count(), 0);
        // The preview is started even when there is no camera to choose.
        QCOMPARE(previewCalls(), QStringList{QStringLiteral("start")});
    }

    // The page waits for its first show; the saved mirror is in force from
    // the main window's start.
    void theSavedMirrorIsInForceBeforeThePageIsShown()
    {
        // The window from init() was built before the mirror was switched on, so it is thrown away
        // and a new one is built with the setting in place.
        m_window.reset();
        CGlobal::Instance().SetCameraMirror(true);
        ZelSim::clearJournal();
        m_window = std::make_unique<SettingsWindowFixture>();
        // Proves that the page does not exist yet, so the mirror call checked next cannot have
        // come from it.
        QVERIFY(m_window->main->findChildren<MainUISettingVideoWgt*>().isEmpty());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("IZelCloudRTCEngine::SetLocalVideoMirror")).args, QVariantList{true});
        QVERIFY(ZelSim::localMirror());
        QVERIFY(previewCalls().isEmpty());
    }

    void switchesApplyAtOnce()
    {
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        QTest::mouseClick(page->mirrorSwitch(), Qt::LeftButton);
        QVERIFY(ZelSim::localMirror());
        QVERIFY(CGlobal::Instance().IsCameraMirror());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalVideoCameraMirror")).args, QVariantList{true});
        ZelSim::clearJournal();
        QTest::mouseClick(page->claritySwitch(), Qt::LeftButton);
        QVERIFY(CGlobal::Instance().IsVideoClarityFirst());
        // value() gives an empty variant, read as 0, when the call has fewer arguments, so a
        // shortened call fails the comparison instead of reading past the list.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetVideoOption")).args.value(2).toInt(), 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetVideoOption")).args.value(0).toInt(), 3);
    }

    // Other settings pages keep the preview; leaving the settings ends it.
    void leavingTheSettingsStopsThePreview()
    {
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        m_window->choose(MainUISettingWgt::NavAudio);
        QCOMPARE(previewCalls(), QStringList{QStringLiteral("start")});
        m_window->leave();
        // The journal was not cleared in between, so the first start is still listed and leave()
        // has added exactly one stop.
        QCOMPARE(previewCalls(), (QStringList{QStringLiteral("start"), QStringLiteral("stop")}));
        QVERIFY(!page->preview()->isOnLocalPreview());
    }

    void camerasComingAndGoing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<bool>("shown");
        // Tells whether the page takes up the change: the kind must be the camera, the message
        // must carry a record, and the page must be the one shown. Each of the other rows breaks
        // one of these conditions.
        QTest::addColumn<bool>("picked");
        QTest::newRow("camera while shown") << 2 << true << true << true;
        QTest::newRow("camera while hidden") << 2 << true << false << false;
        QTest::newRow("microphone") << 0 << true << true << false;
        QTest::newRow("no record") << 2 << false << true << false;
    }
    void camerasComingAndGoing()
    {
        QFETCH(int, kind);
        QFETCH(bool, withRecord);
        QFETCH(bool, shown);
        QFETCH(bool, picked);
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        if (!shown)
            m_window->choose(MainUISettingWgt::NavGeneral);
        // The third camera is in the list before the message goes out, so a page that reacts finds
        // three cameras and one that ignores the message stays at two.
        ZelSim::setDevices(2, {{"摄像头甲", "cam-a"}, {"摄像头乙", "cam-b"}, {"摄像头丙", "cam-c"}});
        ZelSim::clearJournal();
        if (withRecord)
            ZelSim::postDeviceChange(kind, "cam-c", 0);
        else
            ZelSim::post(WM_DEVICE_CHANGE, 0, 0);
        // The message is posted, not handled on the spot, so the checks wait until it has been
        // dealt with. Without this the rows expecting no change would pass too early.
        QVERIFY(ZelSim::settle());
        QCOMPARE(page->cameraBox()->count(), picked ? 3 : 2);
        const QStringList restarted{QStringLiteral("stop"), QStringLiteral("start")};
        QCOMPARE(previewCalls(), picked ? restarted : QStringList());
    }

    void cameraAccessIsAskedFor_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("refused") << false;
    }
    void cameraAccessIsAskedFor()
    {
        QFETCH(bool, granted);
        // Access is numbered apart from devices: the camera is 1 here but 2 in setDevices(). This
        // line sets the state found on opening, the next one the answer to the request.
        ZelSim::setAccessAuthorised(1, false);
        ZelSim::setAccessGranted(1, granted);
        MainUISettingVideoWgt* page = openVideo();
        QVERIFY(page);
        // Checked before settle(): opening the page asks at once and exactly once, whatever the
        // answer turns out to be.
        QCOMPARE(ZelSim::callCount(QStringLiteral("PlatformOperateMac::GetCameraAccess")), 1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(previewCalls(), granted ? QStringList{QStringLiteral("start")} : QStringList());
        // Two cameras are present in both rows, but the list stays empty after a refusal.
        QCOMPARE(page->cameraBox()->count(), granted ? 2 : 0);
    }

    // The answer comes after the page was left, or went: it starts nothing.
    void aLateAccessAnswerIsDropped_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("page left") << false;
        QTest::newRow("window gone") << true;
    }
    void aLateAccessAnswerIsDropped()
    {
        QFETCH(bool, deleted);
        ZelSim::setAccessAuthorised(1, false);
        // Keeps the answer on its way while the page is left or the window deleted; an answer that
        // came sooner could rightly start the preview.
        ZelSim::setDelay(QStringLiteral("PlatformOperateMac::GetCameraAccess"), 200);
        QVERIFY(openVideo());
        if (deleted)
            m_window.reset();
        else
            m_window->choose(MainUISettingWgt::NavGeneral);
        // Lets the delayed answer arrive before the starts are counted, since a count of zero
        // taken earlier would prove nothing.
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(kStart), 0);
    }
};

ZEL_TEST_MAIN(TstMainUiSettingVideo)
#include "tst_mainuisettingvideo.moc"
