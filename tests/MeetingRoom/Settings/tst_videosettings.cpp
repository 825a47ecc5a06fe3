// The video settings window on its own: the camera warmed up once, the
// layout around the preview, the camera choice with the library's answer
// whether to reopen, cameras coming and going (also device records that
// name another kind or none), mirror and clarity, and the camera access
// answer that comes late.
#include "TestSupport.h"

#include "Common/RtcHelper.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"
#include "mainui_setting_videodlg.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Opens the box's popup with a click and clicks the given row in it. The result only says that the
// row is current afterwards, so callers pick a row that is not current yet. It is false when the
// popup does not come up within kHangMs.
bool pickRow(MeetingRoomCombox* box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton);
    MeetingRoomComboxList* list = box->popupList();
    if (!list->isVisible() || !QTest::qWaitForWindowExposed(list, TestWaits::kHangMs))
        return false;
    // The rows get their places when painted.
    list->grab();
    // Rows are 32 px high below a 6 px margin, and the press goes to the middle of one: row 1
    // gives y = 6 + 32 + 16 = 54.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 6 + 32 * row + 16));
    return box->currentIndex() == row;
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// A switch is pressed on its indicator.
void press(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, box->height() / 2)); }

} // namespace

// Every test gets a fresh window from init(), but CGlobal and the warm-up last for the whole
// process. Qt Test runs the slots in the order they are declared, so the warm-up test has to stay
// ahead of any other that shows the window.
class TstVideoSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Declared after m_data, so the window is destroyed first even when cleanup() does not get to
    // reset it.
    std::unique_ptr<VideoSettingPopWindow> m_wnd;

    // Gives null when the window is not exposed in time; callers check the result with QVERIFY
    // before using it, since QVERIFY cannot be used in a function that returns a value.
    VideoSettingPopWindow* shown()
    {
        m_wnd->show();
        return QTest::qWaitForWindowExposed(m_wnd.get(), TestWaits::kHangMs) ? m_wnd.get() : nullptr;
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        // Both the devices and the stored camera id are in place before the window is built. The
        // stored camera is the second one, so selecting it can be told from merely showing the
        // first row.
        ZelSim::setDevices(2, {{"前置摄像头", "cam-a"}, {"USB 摄像头", "cam-b"}});
        CGlobal::Instance().m_qstrSelectCameraID = QStringLiteral("cam-b");
        m_wnd = std::make_unique<VideoSettingPopWindow>();
        // Calls made while the window was built are dropped, so the counts in a test start from
        // zero.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The window goes first, then the pending work is waited for, and the user data is
        // released last.
        m_wnd.reset();
        QVERIFY(ZelSim::settle());
        m_data.reset();
    }

    // First: the warm-up happens once in a process.
    void theFirstOpeningWarmsTheCameraUpOnce()
    {
        QVERIFY(shown());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StopLocalPreviewEx")), 1);
        m_wnd->hide();
        QVERIFY(shown());
        // The journal was not cleared in between, so a count still at 1 means that the second
        // showing started no preview.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")), 1);
    }

    void theLayoutFollowsTheCloseButton()
    {
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        QCOMPARE(wnd->size(), QSize(520, 481));
        QCOMPARE(wnd->preview()->geometry(), QRect(20, 62, 480, 270));
        // QRect::right() is left + width - 1, so the preview ends at 20 + 480 - 1 = 499. The
        // controls line up with that edge, and the labels below with its left edge at 20.
        QCOMPARE(wnd->cameraBox()->geometry().right(), 499);
        QCOMPARE(wnd->mirrorSwitch()->geometry().right(), 499);
        QCOMPARE(wnd->claritySwitch()->geometry().right(), 499);
        for (const char* name : {"lblInputVideo", "lblVideoMirroring", "labelVideoClarity"})
            QCOMPARE(wnd->findChild<QLabel*>(QLatin1String(name))->x(), 20);
        QVERIFY(wnd->titleStrip()->isVisible());
    }

    void theStoredCameraIsSelected()
    {
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        QCOMPARE(itemsOf(wnd->cameraBox()), (QStringList{"前置摄像头", "USB 摄像头"}));
        QCOMPARE(wnd->cameraBox()->currentIndex(), 1);
    }

    void choosingACamera()
    {
        // The library captures from the first camera; the stored one is the second.
        CZelRTCHelper* rtc = RtcHelper::instance();
        rtc->RefreshCameraListInfo();
        rtc->ReStartCameraIfNeeded(0);
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        QCOMPARE(wnd->cameraBox()->currentIndex(), 1);
        // Drops the restart request made above and whatever the opening caused, so only the picks
        // are counted.
        ZelSim::clearJournal();
        // The camera already in use: the request goes out, the library keeps it open.
        QVERIFY(pickRow(wnd->cameraBox(), 0));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded")).args, QVariantList{0});
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::OpenCurrentCameraDevice")), 0);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalVideoSelectCamera")).args,
                 QVariantList{QStringLiteral("cam-a")});
        // Another camera: the library asks to open it anew.
        QVERIFY(pickRow(wnd->cameraBox(), 1));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded")).args, QVariantList{1});
        // The count runs since the journal was cleared, so this one opening belongs to the second
        // pick alone.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::OpenCurrentCameraDevice")), 1);
        QCOMPARE(ZelSim::currentDevice(2), std::string("cam-b"));
        QCOMPARE(CGlobal::Instance().m_qstrSelectCameraID, QStringLiteral("cam-b"));
    }

    void theChosenCameraIsKeptByItsIdWhenTheListChanges()
    {
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        QVERIFY(pickRow(wnd->cameraBox(), 0));
        QCOMPARE(wnd->chosenCameraIndex(), 0);
        ZelSim::setDevices(2, {{"新摄像头", "cam-c"}, {"前置摄像头", "cam-a"}});
        emit QGlobalDataSignals::Instance().sigHadRefreshCameraDevices();
        // The new list puts cam-a second, so the index moves from 0 to 1 while the id stays the
        // same.
        QCOMPARE(wnd->chosenCameraIndex(), 1);
        QCOMPARE(wnd->chosenCameraId(), std::string("cam-a"));
        QCOMPARE(wnd->cameraBox()->currentText(), QStringLiteral("前置摄像头"));
        ZelSim::setDevices(2, {{"新摄像头", "cam-c"}});
        emit QGlobalDataSignals::Instance().sigHadRefreshCameraDevices();
        // -1 means that the chosen id is not in the list. The box falls back to its first row on
        // its own, so the two differ here.
        QCOMPARE(wnd->chosenCameraIndex(), -1);
        // Without the stored camera the first one shows.
        QCOMPARE(wnd->cameraBox()->currentText(), QStringLiteral("新摄像头"));
    }

    void deviceRecords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("camera plugged in") << 2 << true;
        QTest::newRow("microphone") << 0 << false;
        QTest::newRow("speaker") << 1 << false;
        QTest::newRow("unknown kind") << 77 << false;
        // -1 is this table's own mark for a message that carries no device record at all.
        QTest::newRow("no record") << -1 << false;
    }
    void deviceRecords()
    {
        QFETCH(int, kind);
        QFETCH(bool, refreshed);
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        // The list grows to three cameras for every kind, so a box still at two rows shows that
        // the message caused no refill.
        ZelSim::setDevices(2, {{"前置摄像头", "cam-a"}, {"USB 摄像头", "cam-b"}, {"新摄像头", "cam-c"}});
        ZelSim::clearJournal();
        if (kind < 0)
            ZelSim::post(WM_DEVICE_CHANGE, 0, 0);
        else
            ZelSim::postDeviceChange(kind, "dev-x", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::RefreshCameraListInfo")), refreshed ? 1 : 0);
        QCOMPARE(wnd->cameraBox()->count(), refreshed ? 3 : 2);
        // The stored camera stays selected.
        QCOMPARE(wnd->cameraBox()->currentText(), QStringLiteral("USB 摄像头"));
    }

    void noCameraLeavesTheBoxEmpty()
    {
        // The window already exists here; the list is emptied before it is shown, as showing it is
        // what fills the box.
        ZelSim::setDevices(2, {});
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        QCOMPARE(wnd->cameraBox()->count(), 0);
        QCOMPARE(wnd->cameraBox()->defaultText(), QStringLiteral("未检测到设备"));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded")), 0);
    }

    void mirrorAndClarity()
    {
        CGlobal::Instance().SetCameraMirror(false);
        CGlobal::Instance().SetVideoClarityFirst(false);
        // The window was built in init(), before these values were set, so it has to take them
        // over again.
        m_wnd->ResetForEndMeeting();
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        QVERIFY(!wnd->mirrorSwitch()->isChecked());
        press(wnd->mirrorSwitch());
        QVERIFY(CGlobal::Instance().IsCameraMirror());
        QVERIFY(ZelSim::localMirror());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalVideoCameraMirror")).args, QVariantList{true});
        press(wnd->claritySwitch());
        QVERIFY(CGlobal::Instance().IsVideoClarityFirst());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetVideoOption")).args,
                 (QVariantList{3, QString(), 1}));
        // A new meeting shows the stored values.
        CGlobal::Instance().SetCameraMirror(false);
        // Only the mirror value was put back, while clarity is still on from the press. The
        // switches must therefore come out different, which a plain reset of both would not give.
        wnd->ResetForEndMeeting();
        QVERIFY(!wnd->mirrorSwitch()->isChecked());
        QVERIFY(wnd->claritySwitch()->isChecked());
    }

    void aLateCameraAccessAnswer_data()
    {
        QTest::addColumn<bool>("hideFirst");
        QTest::newRow("window still up: the camera view opens") << false;
        QTest::newRow("window gone: dropped") << true;
    }
    void aLateCameraAccessAnswer()
    {
        QFETCH(bool, hideFirst);
        ZelSim::setAccessAuthorised(1, false);
        // The delay keeps the answer pending, so the checks right after show() see the question
        // asked and no camera list read yet.
        ZelSim::setDelay(QStringLiteral("PlatformOperateMac::GetCameraAccess"), 50);
        m_wnd->show();
        QCOMPARE(ZelSim::callCount(QStringLiteral("PlatformOperateMac::GetCameraAccess")), 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::RefreshCameraListInfo")), 0);
        // Hidden before any event is taken, so before the answer, however
        // slowly the window would come up.
        if (hideFirst)
            m_wnd->hide();
        else
            QVERIFY(QTest::qWaitForWindowExposed(m_wnd.get(), TestWaits::kHangMs));
        QVERIFY(ZelSim::settle());
        // The answer is passed on queued: taken here, dropped or acted on.
        QCoreApplication::processEvents();
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::RefreshCameraListInfo")), hideFirst ? 0 : 2);
        // The box is filled only once the answer is acted on, so a dropped answer leaves it
        // without rows.
        QCOMPARE(m_wnd->cameraBox()->count(), hideFirst ? 0 : 2);
    }

    void theCloseDotHidesTheWindow()
    {
        VideoSettingPopWindow* wnd = shown();
        QVERIFY(wnd);
        QTest::mouseClick(wnd->titleStrip()->closeButton(), Qt::LeftButton);
        QVERIFY(!wnd->isVisible());
        // Closing only hides: the instance pointer still names the window, which m_wnd owns and
        // deletes in cleanup().
        QVERIFY(VideoSettingPopWindow::s_pInst == wnd);
    }
};

ZEL_TEST_MAIN(TstVideoSettings)
#include "tst_videosettings.moc"
