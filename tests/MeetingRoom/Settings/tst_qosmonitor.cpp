// The meeting quality monitor in a joined room: opened from the title bar's
// network pop-up, its figures from the library's statistics, the automatic
// choice of the loudest and the largest video, an attendee chosen in the
// picker, and what the room's events change; a joined meeting reporting its
// connection by itself.
#include "RoomFixture.h"
#include "ShowProbe.h"
#include "WindowChecks.h"

#include "Component/MessageTip.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "MeetingRoom/Settings/DlgQosUserSearch.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Settings/PopNetInfoDlg.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "ZelSim.h"
#include "PlatformOperateMac.h"

#include <QAbstractButton>
#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

using namespace ControllerTest;

namespace {

// A rectangle as a failure message shows it.
QString rectText(const QRect& r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The local user is u1; u12's id holds u1's.
const char kQosScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u1", "nickname": "本人", "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "质量周会", "owner": "u9", "started": true,
               "attendees": [ { "userId": "u9", "nickname": "赵主持", "role": 1, "mic": true, "camera": true },
                              { "userId": "u12", "nickname": "Anna", "mic": true, "camera": true },
                              { "userId": "u3", "nickname": "听众甲", "identity": 0 },
                              { "userId": "u4", "nickname": "<b>粗体</b>", "mic": true, "camera": false } ] } ]
})";

ZelSim::StreamFigures figures(uint32_t w, uint32_t h, uint32_t fr, uint32_t vb, uint32_t ab, uint32_t level)
{
    ZelSim::StreamFigures f;
    f.width = w;
    f.height = h;
    f.frameRate = fr;
    f.videoBitrate = vb;
    f.audioBitrate = ab;
    f.audioLevel = level;
    return f;
}

QStringList texts(std::initializer_list<QLabel*> labels)
{
    QStringList out;
    for (QLabel* label : labels)
        out << label->text();
    return out;
}

const QStringList kFiveEmpty{"-", "-", "-", "-", "-"};

} // namespace

class TstQosMonitor : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* join()
    {
        RoomTest::Join how;
        how.scenario = kQosScenario;
        return m_room.join(how) ? m_room.room() : nullptr;
    }
    WindowTitleWidget* title() const { return m_room.room()->GetMeetingRoomTitlePtr(); }
    DlgQosMonitor* monitor() const { return m_room.room()->GetQosMonitorPtr(); }
    const DlgQosMonitor::Form& form() const { return monitor()->form(); }
    stQosStatistic& qos() const { return QGlobalData::Instance().m_stQosStatistic; }

    // The title bar's network button, then the pop-up's quality button.
    bool openMonitor()
    {
        QTest::mouseClick(title()->signalButton(), Qt::LeftButton);
        PopNetInfoDlg* pop = title()->netInfoDlg();
        if (!QTest::qWaitFor([pop] { return pop->isVisible(); }, TestWaits::kHangMs))
            return false;
        QTest::mouseClick(pop->qosMonitorButton(), Qt::LeftButton);
        // The user acts on the monitor once it holds the focus.
        return !pop->isVisible() && QTest::qWaitForWindowActive(monitor(), TestWaits::kHangMs);
    }

    // Opens the picker, filters by the text and presses the row of the name.
    bool choose(const QString& search, const QString& name)
    {
        DlgQosUserSearch* picker = monitor()->picker();
        QTest::mouseClick(form().btnArrowDown, Qt::LeftButton);
        if (!picker->isVisible() || !QTest::qWaitForWindowActive(picker, TestWaits::kHangMs))
            return false;
        listAttendeeWgt* list = picker->list();
        const auto painted = [list, name]() -> const QosPersonData* {
            list->grab();
            for (const QosPersonData& row : list->paintedRows())
                if (row.qstrName == name)
                    return &row;
            return nullptr;
        };
        // The whole list first: a search keeps the rows it found when its
        // text changed, so it finds the attendee only once the monitor's
        // rebuild has listed them.
        picker->searchEdit()->selectAll();
        QTest::keyClick(picker->searchEdit(), Qt::Key_Backspace);
        if (!QTest::qWaitFor([&] { return painted() != nullptr; }, TestWaits::kHangMs))
            return false;
        TestSupport::typeText(picker->searchEdit(), search);
        if (!painted())
            return false;
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, painted()->rcRow.center());
        return !picker->isVisible() && form().lbAttendeeName->text() == name;
    }

    bool post(const std::string& user, const ZelSim::StreamFigures& f)
    {
        ZelSim::postUserStatistics(user, f);
        return ZelSim::settle();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // The hub keeps figures across meetings: every test starts without any.
    void init()
    {
        QGlobalData::Instance().ClearRTCStatisticInfo();
        qos().stLocalMain = ZelCloudRTCLocalStatistics();
        qos().stLocalSub = ZelCloudRTCLocalStatistics();
        qos().stRemoteSub = ZelCloudRTCRemoteStatistics();
    }
    void cleanup() { QVERIFY(m_room.close()); }

    // The pop-up shows the connection's figures; its quality button opens
    // the monitor with the overall figures.
    void popupShowsNetworkAndOpensMonitor()
    {
        QVERIFY(join());
        stNetStats net;
        net.netType = 1;
        net.rtt = 35;
        net.upBandwidth = 2000;
        net.downBandwidth = 4000;
        net.upLossRate = 2;
        net.downLossRate = 3;
        ZelSim::postNetStats(net);
        QVERIFY(ZelSim::settle());
        QTest::mouseClick(title()->signalButton(), Qt::LeftButton);
        PopNetInfoDlg* pop = title()->netInfoDlg();
        QTRY_VERIFY(pop->isVisible());
        QCOMPARE(texts({pop->titleLabel(), pop->delayLabel(), pop->lossUpLabel(), pop->lossDownLabel()}),
                 (QStringList{"网络连接正常", "35 ms", "2%", "3%"}));
        // New figures while it is open: the disconnected state, figures kept.
        net.netType = 0;
        net.rtt = 80;
        ZelSim::postNetStats(net);
        QVERIFY(ZelSim::settle());
        QCOMPARE(texts({pop->titleLabel(), pop->delayLabel()}), (QStringList{"网络连接断开", "80 ms"}));

        QTest::mouseClick(pop->qosMonitorButton(), Qt::LeftButton);
        QVERIFY(!pop->isVisible());
        QTRY_VERIFY(monitor()->isVisible());
        QCOMPARE(texts({form().lbNetwork, form().lbNetwork_val, form().lbPortUp, form().lbPortDown, form().lbLossUp,
                        form().lbLossDown}),
                 (QStringList{"网络（未联网）", "延迟 80ms", "2000kbps", "4000kbps", "2%", "3%"}));
        qos().iMemTotal = 16896;
        qos().iMemSysUsed = 10752;
        qos().iMemSelf = 512;
        qos().iCpuSelfUsage = 7;
        qos().iCpuTotalUsage = 41;
        ZelSim::postUserStatistics("u12", figures(640, 360, 15, 500, 30, 20));
        QVERIFY(ZelSim::settle());
        QCOMPARE(texts({form().lbMemory_val, form().lbProcessMem, form().lbOtherMem, form().lbProcessCpu,
                        form().lbOtherCpu}),
                 (QStringList{"17GB", "512 M", "10 GB", "7%", "41%"}));
        QVERIFY(form().lbCPU_val->text().endsWith(QStringLiteral("-core")));
        // The close button hides it.
        QTest::mouseClick(form().pushButtonClose, Qt::LeftButton);
        QVERIFY(!monitor()->isVisible());
    }

    // On a click-to-focus desktop the room takes the focus right after the
    // click on the signal icon showed the pop-up: the pop-up stays, and a
    // click outside it closes it, as a pop-up's does.
    void popupStaysWhenTheRoomTakesTheFocus()
    {
        MeetingRoomDialog* room = join();
        QVERIFY(room);
        PopNetInfoDlg* pop = title()->netInfoDlg();
        QTest::mouseClick(title()->signalButton(), Qt::LeftButton);
        QTRY_VERIFY(pop->isVisible());
        // The desktop first hands the pop-up the focus it asked for, then
        // gives it to the room the user clicked.
        pop->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(pop->isActiveWindow(), TestWaits::kHangMs);
        room->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() == room->windowHandle(), TestWaits::kHangMs);
        QVERIFY(pop->isVisible());
        // A click on the room's title, away from the pop-up and the icon.
        auto* duration = title()->findChild<QLabel*>(QStringLiteral("labelMeetingDuration"));
        QVERIFY(duration);
        const QPoint at = room->mapFromGlobal(duration->mapToGlobal(duration->rect().center()));
        QVERIFY(!pop->geometry().contains(room->mapToGlobal(at)));
        QTest::mouseClick(room->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(!pop->isVisible());
        // And the icon opens it again.
        QTest::mouseClick(title()->signalButton(), Qt::LeftButton);
        QTRY_VERIFY(pop->isVisible());
        pop->close();
    }

    // With the side panel open the room is wider than the screen's right
    // edge allows: the pop-up stays whole on the screen, "会议质量" with it.
    void popupStaysOnTheScreenWithTheSidePanel()
    {
        MeetingRoomDialog* room = join();
        QVERIFY(room);
        const QRect avail = room->screen()->availableGeometry();
        room->move(avail.right() - room->frameGeometry().width() + 1, room->y());
        auto* attendees = room->findChild<QAbstractButton*>(QStringLiteral("toolButtonAttendee"));
        QVERIFY(attendees);
        QTRY_VERIFY(attendees->isVisible());
        QTest::mouseClick(attendees, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(room->form()->toolbarWidget->isAttendChecked(), TestWaits::kHangMs);
        PopNetInfoDlg* pop = title()->netInfoDlg();
        QTest::mouseClick(title()->signalButton(), Qt::LeftButton);
        QTRY_VERIFY(pop->isVisible());
        QVERIFY2(avail.contains(pop->geometry()),
                 qPrintable(QStringLiteral("%1 outside %2").arg(rectText(pop->geometry()), rectText(avail))));
        QPushButton* quality = pop->qosMonitorButton();
        QVERIFY(avail.contains(QRect(quality->mapToGlobal(QPoint(0, 0)), quality->size())));
        // Still under the icon's bar, not over it.
        QVERIFY(pop->y() >= title()->signalButton()->mapToGlobal(QPoint(0, title()->signalButton()->height())).y());
        pop->close();
        QTest::mouseClick(attendees, Qt::LeftButton);
        QTRY_VERIFY(!room->form()->toolbarWidget->isAttendChecked());
    }

    // The attendee picker opens below its selector, not over it, its list
    // in line with the selector.
    void pickerOpensBelowItsSelector()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        DlgQosUserSearch* picker = monitor()->picker();
        QWidget* selector = form().wgtAttendeeSelector;
        QTest::mouseClick(form().btnArrowDown, Qt::LeftButton);
        QTRY_VERIFY(picker->isVisible());
        const QRect box(selector->mapToGlobal(QPoint(0, 0)), selector->size());
        QVERIFY2(!picker->geometry().intersects(box),
                 qPrintable(QStringLiteral("%1 over %2").arg(rectText(picker->geometry()), rectText(box))));
        QCOMPARE(picker->list()->mapToGlobal(QPoint(0, 0)).x(), box.x());
        picker->hide();
        QTest::mouseClick(form().pushButtonClose, Qt::LeftButton);
    }

    // A busy window manager catching up with earlier requests hands the
    // focus to the monitor and straight back: the picker stays. The focus
    // going to the monitor and staying there closes it.
    void pickerStaysThroughAFocusPassingBy()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        DlgQosUserSearch* picker = monitor()->picker();
        QTest::mouseClick(form().btnArrowDown, Qt::LeftButton);
        QVERIFY(picker->isVisible() && QTest::qWaitForWindowActive(picker, TestWaits::kHangMs));
        QWindowSystemInterface::handleWindowActivated(monitor()->windowHandle());
        QWindowSystemInterface::handleWindowActivated(picker->windowHandle());
        QWindowSystemInterface::flushWindowSystemEvents();
        // What the picker made of them done too: timers due at once fire in turn.
        bool done = false;
        QTimer::singleShot(0, this, [&done] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(QApplication::activeWindow(), picker);
        QVERIFY(picker->isVisible());
        QWindowSystemInterface::handleWindowActivated(monitor()->windowHandle());
        QTRY_VERIFY(!picker->isVisible());
        QTest::mouseClick(form().pushButtonClose, Qt::LeftButton);
    }

    // A working meeting reports its connection by itself: the pop-up and the
    // monitor show it connected, the figures follow the reports.
    void joinedMeetingReportsItsConnection()
    {
        RoomTest::Join how;
        how.scenario = kQosScenario;
        how.before = [] {
            ZelSim::setNetworkReportInterval(100);
            return true;
        };
        QVERIFY(m_room.join(how));
        QTest::mouseClick(title()->signalButton(), Qt::LeftButton);
        PopNetInfoDlg* pop = title()->netInfoDlg();
        QTRY_VERIFY(pop->isVisible());
        QTRY_COMPARE(pop->titleLabel()->text(), QStringLiteral("网络连接正常"));
        QTRY_VERIFY(pop->delayLabel()->text().endsWith(QStringLiteral(" ms")));
        QTest::mouseClick(pop->qosMonitorButton(), Qt::LeftButton);
        QTRY_VERIFY(monitor()->isVisible());
        QTRY_COMPARE(form().lbNetwork->text(), QStringLiteral("网络（有线）"));
        const int reports = ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateAppNetStats"));
        QTRY_VERIFY(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UpdateAppNetStats")) > reports);
        ZelSim::setNetworkReportInterval(0);
        QTest::mouseClick(form().pushButtonClose, Qt::LeftButton);
    }

    // Every text of the monitor and the pop-up fits its label with usual figures.
    void textsFit()
    {
        QVERIFY(join());
        stNetStats net;
        net.netType = 2;
        net.rtt = 135;
        net.upBandwidth = 20000;
        net.downBandwidth = 10000;
        net.upLossRate = 12;
        net.downLossRate = 99;
        ZelSim::postNetStats(net);
        QVERIFY(openMonitor());
        qos().iMemTotal = 65536;
        qos().iMemSelf = 1536;
        qos().iMemSysUsed = 30000;
        ZelSim::postLocalStatistics(figures(1920, 1080, 30, 2500, 128, 100));
        QVERIFY(post("u12", figures(1920, 1080, 30, 2500, 128, 100)));
        QVERIFY(choose(QStringLiteral("an"), QStringLiteral("Anna")));
        QStringList problems = WindowChecks::clippedTexts(monitor());
        PopNetInfoDlg* pop = title()->netInfoDlg();
        pop->showAndAutoHide();
        problems << WindowChecks::clippedTexts(pop);
        m_room.room()->m_bRtcConnectionLost = true;
        pop->updateData();
        problems << WindowChecks::clippedTexts(pop);
        m_room.room()->m_bRtcConnectionLost = false;
        ZEL_VERIFY_NO_PROBLEMS(problems);
    }

    // While the room reconnects the pop-up says so and shows no figures.
    void popupWhileReconnecting()
    {
        QVERIFY(join());
        qos().stNet.netType = 1;
        m_room.room()->m_bRtcConnectionLost = true;
        PopNetInfoDlg* pop = title()->netInfoDlg();
        pop->showAndAutoHide();
        QCOMPARE(texts({pop->titleLabel(), pop->delayLabel(), pop->lossUpLabel(), pop->lossDownLabel()}),
                 (QStringList{"网络断开，正在重连", "-", "-", "-"}));
        QCOMPARE(pop->delayLabel()->pos(), QPoint(107, 56));
        pop->hide();
        m_room.room()->m_bRtcConnectionLost = false;
        pop->showAndAutoHide();
        QCOMPARE(pop->titleLabel()->text(), QStringLiteral("网络连接正常"));
        QCOMPARE(pop->delayLabel()->pos(), QPoint(123, 56));
    }

    // The automatic choice: the loudest (the last of equal levels by id)
    // and, independently, the largest video above 100 px².
    void automaticChoice_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("resolution");
        QTest::newRow("10 x 10 is too small") << QSize(10, 10) << "-";
        QTest::newRow("11 x 10 is shown") << QSize(11, 10) << "11*10";
    }
    void automaticChoice()
    {
        QFETCH(QSize, size);
        QFETCH(QString, resolution);
        QVERIFY(join());
        QVERIFY(openMonitor());
        QVERIFY(post("u12", figures(uint32_t(size.width()), uint32_t(size.height()), 15, 700, 48, 40)));
        QVERIFY(post("u9", figures(0, 0, 0, 0, 64, 40)));
        QCOMPARE(texts({form().lbAudioCodeDown, form().lbSpeakerDB}), (QStringList{"64kbps", "40 dB"}));
        QCOMPARE(form().lbResDown->text(), resolution);
        if (resolution != QLatin1String("-"))
            QCOMPARE(texts({form().lbFrameDown, form().lbVideoCodeDown}), (QStringList{"15fps", "700kbps"}));
        // Silence: no loudest to show.
        QVERIFY(post("u9", figures(0, 0, 0, 0, 64, 0)));
        QVERIFY(post("u12", figures(uint32_t(size.width()), uint32_t(size.height()), 15, 700, 48, 0)));
        QCOMPARE(texts({form().lbAudioCodeDown, form().lbSpeakerDB}), (QStringList{"-", "-"}));
    }

    // An audience member both loudest and largest: its figures are dropped
    // for the audio row and the video row looks again rather than reading
    // the dropped entry.
    void audienceFiguresAreDropped()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        QVERIFY(post("u3", figures(1920, 1080, 30, 2500, 64, 70)));
        QCOMPARE(texts({form().lbAudioCodeDown, form().lbSpeakerDB, form().lbResDown, form().lbFrameDown,
                        form().lbVideoCodeDown}),
                 kFiveEmpty);
        QVERIFY(qos().mapRemoteByUser.count("u3") == 0);
    }

    // Statistics of someone who is no attendee, and zero sizes: shown as
    // far as they go, never a crash.
    void unknownUsersAndZeroSizes()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        QVERIFY(post("ghost", figures(0, 0, 15, 300, 20, 30)));
        QCOMPARE(texts({form().lbAudioCodeDown, form().lbSpeakerDB}), (QStringList{"20kbps", "30 dB"}));
        QCOMPARE(form().lbResDown->text(), QStringLiteral("-"));
        QVERIFY(post(std::string(300, 'x'), figures(4000000000u, 4000000000u, 1, 1, 1, 1)));
        QCOMPARE(form().lbResDown->text(), QStringLiteral("4000000000*4000000000"));
    }

    // A chosen attendee: the five up figures "-", the down figures theirs;
    // a camera turned off clears their video figures, also in the hub.
    void chosenAttendee()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        QVERIFY(post("u12", figures(1280, 720, 25, 900, 40, 33)));
        QVERIFY(choose(QStringLiteral("an"), QStringLiteral("Anna")));
        QVERIFY(form().btnAudio->isVisible() && form().btnVideo->isVisible());
        QVERIFY(form().btnVideo->styleSheet().contains(QStringLiteral("qos_camera_on.svg")));
        QCOMPARE(texts({form().lbAudioCodeUp, form().lbMicDB, form().lbResUp, form().lbFrameUp, form().lbVideoCodeUp}),
                 kFiveEmpty);
        QCOMPARE(texts({form().lbAudioCodeDown, form().lbSpeakerDB, form().lbResDown, form().lbFrameDown,
                        form().lbVideoCodeDown}),
                 (QStringList{"40kbps", "33 dB", "1280*720", "25fps", "900kbps"}));
        ZelSim::postUserAvailability(true, "u12", false);
        QVERIFY(ZelSim::settle());
        QCOMPARE(texts({form().lbResDown, form().lbFrameDown, form().lbVideoCodeDown}), (QStringList{"-", "-", "-"}));
        const ZelCloudRTCRemoteStatistics& stored = qos().mapRemoteByUser.at("u12");
        QCOMPARE(stored.width + stored.height + stored.frameRate + stored.videoBitrate, 0u);
        QTRY_VERIFY(form().btnVideo->styleSheet().contains(QStringLiteral("qos_camera_off.svg")));
    }

    // The chosen id is compared whole: "u12" chosen is neither the entry of
    // "u1" nor the local user "u1".
    void chosenIdIsComparedWhole()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        ZelSim::postLocalStatistics(figures(1280, 720, 15, 800, 32, 25));
        QVERIFY(post("u1", figures(640, 360, 15, 400, 24, 50)));
        QVERIFY(choose(QStringLiteral("Anna"), QStringLiteral("Anna")));
        QCOMPARE(texts({form().lbAudioCodeUp, form().lbMicDB, form().lbResUp, form().lbFrameUp, form().lbVideoCodeUp}),
                 kFiveEmpty);
        QCOMPARE(texts({form().lbAudioCodeDown, form().lbSpeakerDB, form().lbResDown, form().lbFrameDown,
                        form().lbVideoCodeDown}),
                 kFiveEmpty);
        QCOMPARE(qos().mapRemoteByUser.count("u12"), size_t(0));
        // Without any entry to match, the chosen "u12" is still not the local "u1".
        qos().mapRemoteByUser.clear();
        ZelSim::postLocalStatistics(figures(1280, 720, 15, 800, 32, 25));
        QVERIFY(ZelSim::settle());
        QVERIFY(m_room.local()->IsOpenMic());
        QCOMPARE(texts({form().lbAudioCodeUp, form().lbMicDB, form().lbResUp, form().lbFrameUp, form().lbVideoCodeUp}),
                 kFiveEmpty);
    }

    // The chosen attendee leaves: within a second the choice is "默认" again.
    void chosenLeaves()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        QVERIFY(choose(QStringLiteral("an"), QStringLiteral("Anna")));
        ZelSim::leaveAttendee("u12");
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(form().lbAttendeeName->text(), QStringLiteral("默认"));
        QVERIFY(!form().btnAudio->isVisible());
    }

    // A name with markup is shown as it is written.
    void markupNamesArePlainText()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        QVERIFY(choose(QStringLiteral("粗体"), QStringLiteral("<b>粗体</b>")));
        QCOMPARE(form().lbAttendeeName->textFormat(), Qt::PlainText);
    }

    // The hint bubble follows the pointer over the info icon.
    void hintBubble()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(form().labelTips, &enter);
        QVERIFY(monitor()->hintBubble()->isVisible());
        QCOMPARE(monitor()->hintBubble()->tipsContents(), QStringLiteral("默认展示音量最大和视频分辨率最大的用户数据"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form().labelTips, &leave);
        QVERIFY(!monitor()->hintBubble()->isVisible());
    }

    // The monitor is built when the user first opens it, not at the join;
    // the machine's figures reach the hub's statistics from the join on all
    // the same (the quality report reads them).
    void builtWhenFirstOpened()
    {
        const QScopedValueRollback<int> cores(PlatformOperateMac::s_iCPUCoreCount, 61);
        qos().iCpuCores = 0;
        QVERIFY(join());
        QVERIFY(!monitor());
        QCOMPARE(qos().iCpuCores, 61);
        // Its figures are there from the first picture on.
        QStringList cpuAtShow;
        {
            ShowProbe probe([&cpuAtShow](QObject* shown) {
                if (auto* dlg = qobject_cast<DlgQosMonitor*>(shown))
                    cpuAtShow << dlg->form().lbCPU_val->text();
            });
            QVERIFY(openMonitor());
        }
        QCOMPARE(cpuAtShow.size(), 1);
        QVERIFY(cpuAtShow.first().endsWith(QStringLiteral(" 61-core")));
        QVERIFY(monitor()->isVisible());
        QVERIFY(form().lbCPU_val->text().endsWith(QStringLiteral(" 61-core")));
        // Closed and opened again: the same window.
        DlgQosMonitor* const first = monitor();
        QTest::mouseClick(form().pushButtonClose, Qt::LeftButton);
        QVERIFY(!first->isVisible());
        QVERIFY(openMonitor());
        QCOMPARE(monitor(), first);
    }

    // The share row: the own share's figures while sharing, another's while
    // receiving it; "-" otherwise. A hidden monitor still follows statistics.
    void shareRowAndHiddenRefresh()
    {
        QVERIFY(join());
        QVERIFY(openMonitor());
        QTest::mouseClick(form().pushButtonClose, Qt::LeftButton);
        QVERIFY(!monitor()->isVisible());
        ZelSim::postLocalStatistics(figures(1920, 1080, 10, 1500, 0, 0), 1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(texts({form().lbShareResUp, form().lbShareResDown}), (QStringList{"-", "-"}));
        QGlobalData::Instance().SetMySelfShare(true);
        CGlobal::Instance().SetOtherShareScreen(true);
        ZelSim::postUserStatistics("u12", figures(1280, 800, 8, 1200, 0, 0), 1);
        QVERIFY(ZelSim::settle());
        QVERIFY(!monitor()->isVisible());
        QCOMPARE(texts({form().lbShareResUp, form().lbShareFrameUp, form().lbShareCodeUp}),
                 (QStringList{"1920*1080", "10fps", "1500kbps"}));
        QCOMPARE(texts({form().lbShareResDown, form().lbShareFrameDown, form().lbShareCodeDown}),
                 (QStringList{"1280*800", "8fps", "1200kbps"}));
        QGlobalData::Instance().SetMySelfShare(false);
        CGlobal::Instance().SetOtherShareScreen(false);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstQosMonitor)
#include "tst_qosmonitor.moc"
