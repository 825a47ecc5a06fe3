// The device pickers of the meeting toolbar as the user meets them: the
// arrow opens the picker with one row per device and the stored choice
// marked, a picked row moves the media library to that device (through the
// audio settings for microphone and speaker) and stays marked, a device that
// goes away falls back to the system default, and the settings entry opens
// the audio or the video settings with the live preview.
#include "RoomFixture.h"
#include "WindowChecks.h"
#include "ToastProbe.h"
#include "WindowManagerDisplay.h"
#include "X11Session.h"

#include "Common/RtcHelper.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/WindowKind.h"
#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalDataSignals.h"
#include "mainui_setting_videodlg.h"

#include <QDateTime>
#include <QGuiApplication>

#include <memory>

using namespace ControllerTest;

namespace {

const QString kDefault = QStringLiteral("系统默认");

// The lists as the application core builds them from the service's
// devices: the system default first, carrying the first device's id.
void giveMicrophones(std::vector<RtcDeviceRecord> devices)
{
    std::vector<RtcDeviceRecord> list;
    if (!devices.empty())
        list.push_back({"系统默认", devices.front().id, 0, 0, {}});
    for (RtcDeviceRecord& d : devices) {
        d.index = int(list.size());
        list.push_back(d);
    }
    RtcHelper::instance()->m_vecMicDevices = list;
    emit QGlobalDataSignals::Instance().sigHadRefreshMicDevices();
}

void giveSpeakers(std::vector<RtcDeviceRecord> devices)
{
    std::vector<RtcDeviceRecord> list;
    if (!devices.empty())
        list.push_back({"系统默认", devices.front().id, 0, 0, {}});
    for (RtcDeviceRecord& d : devices) {
        d.index = int(list.size());
        list.push_back(d);
    }
    RtcHelper::instance()->m_vecSpeakerDevices = list;
    emit QGlobalDataSignals::Instance().sigHadRefreshSpeakDevices();
}

const char* arrowOf(const QString& kind)
{
    return kind == QLatin1String("mic") ? "toolButtonMic" : kind == QLatin1String("speaker") ? "toolButtonSpeaker"
                                                                                             : "toolButtonCamera";
}

QPoint rowCentre(int row) { return QPoint(100, 45 + 35 * row + 17); }

QVector<int> markedRows(const PopMenuDeviceList* pop)
{
    QVector<int> out;
    for (const auto& entry : pop->rows())
        if (entry.second.checked)
            out << entry.first;
    return out;
}

// IceWM told to give a newly mapped window that belongs to another (a
// utility window, a dialog) no focus, as a window manager may: the
// program's menus then never have the focus. False with why.
bool startNoFocusOnMap(X11Test::WindowManagerProcess& wm, const QString& display, QString* why)
{
    if (!wm.writeSettings(QStringLiteral("icewm/preferences"), "FocusOnMapTransient=0\nFocusOnMapTransientActive=0\n")) {
        *why = QStringLiteral("cannot write the preferences");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return wm.start(X11Test::WindowManager::IceWM, env, why);
}

} // namespace

class TstDevicePickers : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* joinRoom(bool camera = true)
    {
        RoomTest::Join how;
        how.camera = camera;
        how.before = [] {
            ZelSim::setDevices(2, {{"前置摄像头", "cam-a"}, {"USB 摄像头", "cam-b"}});
            return true;
        };
        if (!m_room.join(how))
            return nullptr;
        giveMicrophones({{"麦克风甲", "mic-a", 0, 0, {}}, {"麦克风乙", "mic-b", 0, 0, {}}});
        giveSpeakers({{"扬声器甲", "spk-a", 0, 0, {}}, {"扬声器乙", "spk-b", 0, 0, {}}});
        ZelSim::clearJournal();
        return m_room.room();
    }

    PopMenuDeviceList* picker(const QString& kind) const
    {
        MeetingRoomDialog* r = m_room.room();
        if (kind == QLatin1String("mic"))
            return r->GetPopMenuMicPtr();
        if (kind == QLatin1String("speaker"))
            return r->GetPopMenuSpeakPtr();
        return r->GetPopMenuCameraPtr();
    }

    // The user presses the arrow beside the device button.
    PopMenuDeviceList* openPicker(const QString& kind)
    {
        ToolbarButton* button = m_room.toolbar()->button(QLatin1String(arrowOf(kind)));
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(67, button->height() / 2));
        PopMenuDeviceList* pop = picker(kind);
        return pop->isVisible() ? pop : nullptr;
    }

    // Whether the X server shows w's window mapped where Qt places it: a
    // click aimed by Qt's idea of the place lands there.
    static bool placedAsQtSays(const X11Test::Probe& x, const QWidget* w)
    {
        const QWidget* window = w->window();
        const xcb_window_t id = xcb_window_t(window->winId());
        return x.viewable(id) && x.onScreen(id) == QRect(window->mapToGlobal(QPoint()), window->size());
    }

    // Why the last click on an arrow opened nothing.
    QString m_clickMissed;

    // The user's click on the arrow, made by the X server once the window
    // manager has put the arrow's window where the program sees it.
    PopMenuDeviceList* openByClick(const X11Test::Probe& x, const QString& kind)
    {
        ToolbarButton* button = m_room.toolbar()->button(QLatin1String(arrowOf(kind)));
        if (!button)
            return nullptr;
        const bool placed = QTest::qWaitFor(
            [&] {
                return placedAsQtSays(x, button) && x.windowManagerCaughtUp(TestWaits::kHangMs)
                    && placedAsQtSays(x, button);
            },
            TestWaits::kHangMs);
        if (!placed) {
            m_clickMissed = QStringLiteral("the arrow's window is not where the program places it");
            return nullptr;
        }
        // What the click reached, told when the picker does not open.
        struct PressWitness : QObject {
            QStringList reached;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
                    || e->type() == QEvent::MouseButtonDblClick)
                    reached << QStringLiteral("%1 on %2").arg(int(e->type())).arg(o->objectName());
                return false;
            }
        } witness;
        qApp->installEventFilter(&witness);
        const QPoint at = button->mapToGlobal(QPoint(67, button->height() / 2));
        if (!x.click(at)) {
            m_clickMissed = QStringLiteral("the X server made no click");
            return nullptr;
        }
        PopMenuDeviceList* pop = picker(kind);
        if (!QTest::qWaitFor([pop] { return pop->isVisible(); }, TestWaits::kHangMs)) {
            QString under;
            QDebug(&under) << QApplication::widgetAt(at);
            m_clickMissed = QStringLiteral("the picker did not open; the click at %1,%2 reached [%3], under it: %4, "
                                           "toolbar shown: %5")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(witness.reached.join(QStringLiteral(", ")), under)
                                .arg(m_room.toolbar()->isVisible());
            return nullptr;
        }
        return pop;
    }

    // The checks, in the child on the display of a window manager that
    // gives utility windows no focus.
    void pickersOnADesktopThatGivesThemNoFocus()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        X11Test::Probe x;
        QVERIFY(x.ok());
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QVERIFY(QTest::qWaitForWindowExposed(r, TestWaits::kHangMs));
        // The toolbar stays while the test looks (the clock stands still).
        m_room.toolbar()->setClock([] { return qint64(0); });
        const QPoint onVideo = r->mapToGlobal(QPoint(r->width() / 2, r->height() / 3));
        QTRY_VERIFY(r->isActiveWindow());
        // Whatever the window manager would do, the pickers take no focus.
        for (const char* kind : {"mic", "speaker"})
            WindowKind::setUp(picker(QLatin1String(kind)), WindowKind::Kind::Menu, QString(),
                              Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus, 8);

        PopMenuDeviceList* mic = openByClick(x, QStringLiteral("mic"));
        QVERIFY2(mic, qPrintable(m_clickMissed));
        QVERIFY(QTest::qWaitForWindowExposed(mic, TestWaits::kHangMs));
        QVERIFY(x.windowManagerCaughtUp(TestWaits::kHangMs));
        QVERIFY2(!mic->isActiveWindow() && r->isActiveWindow(), "the window manager gave the picker the focus");
        QVERIFY(x.click(onVideo));
        QTRY_VERIFY(!mic->isVisible());
        QTRY_VERIFY(!m_room.toolbar()->isMicArrowUp());
        // A press on the video area that no tile takes also hides the
        // toolbar, as the room does; the user's next press brings it back.
        if (!m_room.toolbar()->isVisible()) {
            QVERIFY(x.click(onVideo));
            QTRY_VERIFY(m_room.toolbar()->isVisible());
        }

        mic = openByClick(x, QStringLiteral("mic"));
        QVERIFY2(mic, qPrintable(m_clickMissed));
        PopMenuDeviceList* speaker = openByClick(x, QStringLiteral("speaker"));
        QVERIFY2(speaker, qPrintable(m_clickMissed));
        QTRY_VERIFY(!mic->isVisible());
        QVERIFY(speaker->isVisible());

        X11Test::OtherProgramWindow other(QRect(1400, 100, 400, 300));
        QTRY_VERIFY(x.managed(other.id()) && x.viewable(other.id()));
        QVERIFY(x.windowManagerCaughtUp(TestWaits::kHangMs));
        QVERIFY(x.click(other.centre()));
        QTRY_VERIFY(!speaker->isVisible());
        QTRY_VERIFY(!m_room.toolbar()->isSpeakArrowUp());
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void init()
    {
        CGlobal& settings = CGlobal::Instance();
        settings.m_qstrMicName = kDefault;
        settings.m_qstrSpeakerName = kDefault;
        settings.SetAudioRealInputID("mic-a");
        settings.SetAudioRealOutputID("spk-a");
        settings.m_qstrSelectCameraID = QStringLiteral("cam-a");
    }
    void cleanup()
    {
        ToastProbe::clearToasts();
        QVERIFY(m_room.close());
    }

    void arrowOpensThePickerWithTheStoredChoiceMarked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("microphone") << "mic" << 3 << QStringList{kDefault, "麦克风甲", "麦克风乙"};
        QTest::newRow("speaker") << "speaker" << 3 << QStringList{kDefault, "扬声器甲", "扬声器乙"};
        QTest::newRow("camera") << "camera" << 2 << QStringList{"前置摄像头", "USB 摄像头"};
    }
    void arrowOpensThePickerWithTheStoredChoiceMarked()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(QStringList, texts);
        QVERIFY(joinRoom());
        PopMenuDeviceList* pop = openPicker(kind);
        QVERIFY(pop);
        QCOMPARE(pop->size(), QSize(320, 100 + 35 * rows));
        QStringList shown;
        for (const auto& entry : pop->rows())
            shown << entry.second.text;
        QCOMPARE(shown, texts);
        QCOMPARE(pop->rows().at(1).rect.top(), 80);
        // The system default (or the stored camera) is marked, its twin with
        // the same id is not.
        QCOMPARE(markedRows(pop), QVector<int>{0});
        // Over the video its rounded corners show nothing but the picker.
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::backgroundShown(pop));
    }

    // An open picker keeps the idle toolbar shown: hiding it would close
    // the picker under the user's hand. Once it is closed, the idle toolbar hides.
    void anOpenPickerKeepsTheIdleToolbar()
    {
        QVERIFY(joinRoom());
        ToolBarWidget* toolbar = m_room.toolbar();
        auto clock = std::make_shared<qint64>(QDateTime::currentMSecsSinceEpoch());
        toolbar->setClock([clock] { return *clock; });
        toolbar->HidePopupTip();
        PopMenuDeviceList* pop = openPicker(QStringLiteral("mic"));
        QVERIFY(pop);
        toolbar->onTimerCheckHide();
        *clock += 5001;
        toolbar->onTimerCheckHide();
        QVERIFY(toolbar->isVisible());
        QVERIFY(pop->isVisible());
        pop->hide();
        *clock += 5001;
        toolbar->onTimerCheckHide();
        QVERIFY(!toolbar->isVisible());
    }

    // The user presses on the video, wherever the focus is, on the arrow
    // again or on the rest of its button: the open picker closes and its
    // arrow turns back down, so one click on it opens it again.
    void aPressClosesTheOpenPicker_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where");
        QTest::newRow("microphone, on the video") << "mic" << "video";
        QTest::newRow("speaker, on the video") << "speaker" << "video";
        QTest::newRow("camera, on the video") << "camera" << "video";
        QTest::newRow("microphone, on its arrow") << "mic" << "arrow";
        QTest::newRow("speaker, on its arrow") << "speaker" << "arrow";
        QTest::newRow("camera, on its arrow") << "camera" << "arrow";
        QTest::newRow("speaker, on its button beside the arrow") << "speaker" << "button";
        QTest::newRow("camera, on its button beside the arrow") << "camera" << "button";
    }
    void aPressClosesTheOpenPicker()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        PopMenuDeviceList* pop = openPicker(kind);
        QVERIFY(pop);
        ToolbarButton* button = m_room.toolbar()->button(QLatin1String(arrowOf(kind)));
        QVERIFY(button->isArrowUp());
        if (where == QLatin1String("video")) {
            const QPoint onVideo(r->width() / 2, r->height() / 3);
            QWidget* under = r->childAt(onVideo);
            QVERIFY(under);
            QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(r, onVideo));
        } else {
            const QPoint at = where == QLatin1String("arrow") ? button->arrowZone().center()
                                                              : QPoint(30, button->height() / 2);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
        }
        QVERIFY(!pop->isVisible());
        QTRY_VERIFY(!button->isArrowUp());
        QCOMPARE(openPicker(kind), pop);
        QVERIFY(button->isArrowUp());
    }

    // A second picker takes the place of the first, whose arrow turns down.
    void aSecondPickerReplacesTheFirst_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("microphone, then speaker") << "mic" << "speaker";
        QTest::newRow("camera, then microphone") << "camera" << "mic";
    }
    void aSecondPickerReplacesTheFirst()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(joinRoom());
        PopMenuDeviceList* one = openPicker(first);
        QVERIFY(one);
        PopMenuDeviceList* other = openPicker(second);
        QVERIFY(other);
        QVERIFY(!one->isVisible());
        QTRY_VERIFY(!m_room.toolbar()->button(QLatin1String(arrowOf(first)))->isArrowUp());
        QVERIFY(other->isVisible());
        QVERIFY(m_room.toolbar()->button(QLatin1String(arrowOf(second)))->isArrowUp());
    }

    // Some platforms activate every window that shows, a notice that takes
    // no focus as well: a toast coming while the picker is open leaves the
    // picker under the user's hand.
    void aNoticeLeavesTheOpenPickerOpen()
    {
        // The join names the devices in use, not the stored ones, in two
        // notices a moment later: the user opens the picker once they came
        // and went, so that it holds the activation when the notice below
        // comes, and their end (the hub then takes every toast away) leaves
        // that one be.
        const ToastProbe::ShownToasts shown;
        QVERIFY(joinRoom());
        QVERIFY(ToastProbe::joinDeviceToastsCameAndWent(shown, TestWaits::kHangMs));
        PopMenuDeviceList* pop = openPicker(QStringLiteral("speaker"));
        QVERIFY(pop);
        QTRY_VERIFY(pop->isActiveWindow());
        QVERIFY(ToastProbe::noticeShownAndActivated(QStringLiteral("主持人已开启全员静音")));
        QVERIFY(pop->isVisible());
        QVERIFY(m_room.toolbar()->isSpeakArrowUp());
    }

    // On a desktop whose window manager gives a new utility window no focus
    // the pickers never have it: a click on the video still closes the open
    // one, a second picker takes its place, and a click on another
    // program's window closes it. The checks run in a child of this test
    // on that desktop's display.
    void pickersCloseWithoutEverHavingTheFocus()
    {
        if (WindowManagerDisplay::isChild()) {
            pickersOnADesktopThatGivesThemNoFocus();
            return;
        }
        WindowManagerDisplay::Session desktop;
        if (!desktop.startServer(QSize(1920, 1080)))
            QSKIP(qPrintable(QStringLiteral("no X server for the window manager: ") + desktop.why()));
        X11Test::WindowManagerProcess wm;
        QString why;
        QVERIFY2(startNoFocusOnMap(wm, desktop.display(), &why), qPrintable(why));
        WindowManagerDisplay::runRowInChild(desktop, "TstDevicePickers");
    }

    // The room docks the toolbar again (after the join, when the display
    // mode changes): the picker the user opened stays open.
    void aPickerStaysOpenWhileTheToolbarDocks()
    {
        QVERIFY(joinRoom());
        PopMenuDeviceList* pop = openPicker(QStringLiteral("camera"));
        QVERIFY(pop);
        emit QGlobalDataSignals::Instance().sigSwitchDualMode(false);
        QVERIFY(m_room.toolbar()->isVisible());
        QVERIFY(pop->isVisible());
    }

    void pickingARowSwitchesTheAudioDevice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("call");
        QTest::newRow("microphone") << "mic" << "CZelRTCHelper::RTCReStartMicIfNeeded";
        QTest::newRow("speaker") << "speaker" << "CZelRTCHelper::ReStartSpeakerIfNeeded";
    }
    void pickingARowSwitchesTheAudioDevice()
    {
        QFETCH(QString, kind);
        QFETCH(QString, call);
        QVERIFY(joinRoom());
        const bool mic = kind == QLatin1String("mic");
        PopMenuDeviceList* pop = openPicker(kind);
        QVERIFY(pop);
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, rowCentre(2));
        // The audio settings moved the library to the entry at position 2.
        QCOMPARE(ZelSim::lastCall(call).args.value(0).toInt(), 2);
        QCOMPARE(ZelSim::currentDevice(mic ? 0 : 1), std::string(mic ? "mic-b" : "spk-b"));
        CGlobal& settings = CGlobal::Instance();
        QCOMPARE(mic ? settings.m_qstrMicName : settings.m_qstrSpeakerName,
                 mic ? QStringLiteral("麦克风乙") : QStringLiteral("扬声器乙"));
        QCOMPARE(ZelSim::lastCall(mic ? QStringLiteral("CGlobal::SaveLocalAudioInput")
                                      : QStringLiteral("CGlobal::SaveLocalAudioOutput"))
                     .args.value(0)
                     .toString(),
                 mic ? QStringLiteral("麦克风乙") : QStringLiteral("扬声器乙"));
        QVERIFY(pop->isVisible());
        QCOMPARE(markedRows(pop), QVector<int>{2});
        MeetingMoreSettingsAudioSettingDlg* audio = m_room.room()->GetAudioSettingDlgPtr();
        QCOMPARE((mic ? audio->micBox() : audio->speakerBox())->currentIndex(), 2);
    }

    void theMicrophoneSwitchKeepsAClosedMicrophoneClosed()
    {
        QVERIFY(joinRoom());
        CVideoCtrl* local = m_room.local();
        QVERIFY(local);
        PopMenuDeviceList* pop = openPicker(QStringLiteral("mic"));
        QVERIFY(pop);
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded")).args,
                 (QVariantList{1, !local->IsOpenMic()}));
    }

    void pickingTheMarkedRowAgainStoresNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("microphone") << "mic";
        QTest::newRow("speaker") << "speaker";
        QTest::newRow("camera") << "camera";
    }
    void pickingTheMarkedRowAgainStoresNothing()
    {
        QFETCH(QString, kind);
        QVERIFY(joinRoom());
        PopMenuDeviceList* pop = openPicker(kind);
        QVERIFY(pop);
        ZelSim::clearJournal();
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
        for (const char* save : {"CGlobal::SaveLocalAudioInput", "CGlobal::SaveLocalAudioOutput",
                                 "CGlobal::SaveLocalVideoSelectCamera", "CZelRTCHelper::ReStartCameraIfNeeded"})
            QCOMPARE(ZelSim::callCount(QLatin1String(save)), 0);
        QCOMPARE(markedRows(pop), QVector<int>{0});
    }

    void pickingACameraSwitchesIt()
    {
        QVERIFY(joinRoom());
        PopMenuDeviceList* pop = openPicker(QStringLiteral("camera"));
        QVERIFY(pop);
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ReStartCameraIfNeeded")).args, QVariantList{1});
        QCOMPARE(ZelSim::currentDevice(2), std::string("cam-b"));
        QCOMPARE(CGlobal::Instance().m_qstrSelectCameraID, QStringLiteral("cam-b"));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalVideoSelectCamera")).args,
                 QVariantList{QStringLiteral("cam-b")});
        QCOMPARE(markedRows(pop), QVector<int>{1});
    }

    void aVanishedMicrophoneFallsBackToTheSystemDefault()
    {
        QVERIFY(joinRoom());
        PopMenuDeviceList* pop = openPicker(QStringLiteral("mic"));
        QVERIFY(pop);
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, rowCentre(2));
        QCOMPARE(CGlobal::Instance().m_qstrMicName, QStringLiteral("麦克风乙"));
        // The second microphone is unplugged.
        giveMicrophones({{"麦克风甲", "mic-a", 0, 0, {}}});
        QCOMPARE(CGlobal::Instance().m_qstrMicName, kDefault);
        QCOMPARE(ZelSim::currentDevice(0), std::string("mic-a"));
        QCOMPARE(markedRows(pop), QVector<int>{0});
        QCOMPARE(pop->size(), QSize(320, 170));
        QCOMPARE(m_room.room()->GetAudioSettingDlgPtr()->micBox()->currentText(), kDefault);
    }

    void sameIdsAndSameNames()
    {
        QVERIFY(joinRoom());
        ZelSim::setDevices(2, {{"摄像头", "cam-x"}, {"摄像头", "cam-x"}});
        CGlobal::Instance().m_qstrSelectCameraID = QStringLiteral("cam-x");
        PopMenuDeviceList* camera = openPicker(QStringLiteral("camera"));
        QVERIFY(camera);
        QCOMPARE(markedRows(camera), (QVector<int>{0, 1}));
        QCOMPARE(camera->currentIndex(), 1);
        CGlobal::Instance().m_qstrSpeakerName = QStringLiteral("扬声器");
        giveSpeakers({{"扬声器", "spk-1", 0, 0, {}}, {"扬声器", "spk-2", 0, 0, {}}});
        QCOMPARE(markedRows(picker(QStringLiteral("speaker"))), QVector<int>{1});
    }

    // Before the user chose a camera, or after the chosen one went, the
    // engine films with the first (built-in) camera: that row is ticked and
    // nothing is stored for it.
    void theCameraInUseIsTickedWithoutAChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("none chosen yet") << QString();
        QTest::newRow("the chosen one unplugged") << QStringLiteral("cam-gone");
    }
    void theCameraInUseIsTickedWithoutAChoice()
    {
        QFETCH(QString, stored);
        QVERIFY(joinRoom());
        CGlobal::Instance().m_qstrSelectCameraID = stored;
        PopMenuDeviceList* camera = openPicker(QStringLiteral("camera"));
        QVERIFY(camera);
        QCOMPARE(markedRows(camera), QVector<int>{0});
        QCOMPARE(camera->currentIndex(), 0);
        QCOMPARE(CGlobal::Instance().m_qstrSelectCameraID, stored);
        ZEL_COMPARE_CALLS("CGlobal::SaveLocalVideoSelectCamera", 0);
        // Picking the second camera moves the tick.
        QTest::mouseClick(camera, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
        QCOMPARE(markedRows(camera), QVector<int>{1});
        QCOMPARE(CGlobal::Instance().m_qstrSelectCameraID, QStringLiteral("cam-b"));
    }

    void emptyListsLeaveOnlyTheSettingsEntry()
    {
        QVERIFY(joinRoom());
        giveMicrophones({});
        PopMenuDeviceList* pop = openPicker(QStringLiteral("mic"));
        QVERIFY(pop);
        QCOMPARE(pop->size(), QSize(320, 100));
        QCOMPARE(pop->currentIndex(), -1);
        QVERIFY(pop->rows().empty());
        QCOMPARE(m_room.room()->GetAudioSettingDlgPtr()->micBox()->count(), 0);
    }

    void aSaveWhoseDeviceLeftTheListStoresNothing()
    {
        QVERIFY(joinRoom());
        PopMenuDeviceList* pop = openPicker(QStringLiteral("mic"));
        QVERIFY(pop);
        // The list shrinks under the open picker before the core tells anyone.
        RtcHelper::instance()->m_vecMicDevices.resize(1);
        ZelSim::clearJournal();
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, rowCentre(2));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalAudioInput")), 0);
        QCOMPARE(CGlobal::Instance().m_qstrMicName, kDefault);
    }

    void namesAreShownAsPlainTextAndElided()
    {
        QVERIFY(joinRoom());
        const std::string markup = "<b>USB</b> 麦克风";
        const std::string longName(120, 'M');
        giveMicrophones({{markup, "mic-m", 0, 0, {}}, {longName, "mic-l", 0, 0, {}}});
        PopMenuDeviceList* pop = openPicker(QStringLiteral("mic"));
        QVERIFY(pop);
        QCOMPARE(pop->shownText(pop->rows().at(1)), QString::fromStdString(markup));
        const QString elided = pop->shownText(pop->rows().at(2));
        QVERIFY(elided.endsWith(QChar(0x2026)));
        QVERIFY(elided.size() < 120);
    }

    void settingsEntryOpensTheSettings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("microphone") << "mic";
        QTest::newRow("speaker") << "speaker";
        QTest::newRow("camera") << "camera";
    }
    void settingsEntryOpensTheSettings()
    {
        QFETCH(QString, kind);
        QVERIFY(joinRoom());
        PopMenuDeviceList* pop = openPicker(kind);
        QVERIFY(pop);
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, pop->settingsRect().center());
        const bool camera = kind == QLatin1String("camera");
        QWidget* shown = camera ? static_cast<QWidget*>(VideoSettingPopWindow::s_pInst)
                                : static_cast<QWidget*>(m_room.room()->GetAudioSettingDlgPtr());
        QVERIFY(shown->isVisible());
        // The picker closes once it has told the room.
        QTRY_VERIFY(!pop->isVisible());
        shown->hide();
    }

    void videoSettingsPreviewRunsWhileShown()
    {
        QVERIFY(joinRoom(false));
        CVideoCtrl* local = m_room.local();
        QVERIFY(local && !local->IsOpenCamera());
        PopMenuDeviceList* pop = openPicker(QStringLiteral("camera"));
        QVERIFY(pop);
        QTest::mouseClick(pop, Qt::LeftButton, Qt::NoModifier, pop->settingsRect().center());
        VideoSettingPopWindow* video = VideoSettingPopWindow::s_pInst;
        QVERIFY(video && video->isVisible());
        QCOMPARE(local->GetVideoCallback(), static_cast<IZelCloudRTCVideoRenderCallback*>(video->preview()));
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelRTCHelper::OpenCameraPreviewTest")) >= 1);
        // The user closes it with the title strip's close dot.
        ZelSim::clearJournal();
        QTest::mouseClick(video->titleStrip()->closeButton(), Qt::LeftButton);
        QVERIFY(!video->isVisible());
        QVERIFY(!local->GetVideoCallback());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::CloseCameraPreviewTest")), 1);
    }
};

ZEL_TEST_MAIN(TstDevicePickers)
#include "tst_devicepickers.moc"
