// The room's window states: maximised by its own flag, full screen with the
// floating toolbar and back to the normal geometry, the Esc key, the
// full-screen button and the widening for a docked side panel; the small
// picture-in-picture window while the room is minimised; full screen over
// the panel of a desktop's window manager.
#include "RoomFixture.h"

#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "HubFont.h"
#include "FocusJournal.h"
#include "WindowChecks.h"
#include "WindowManagerDisplay.h"
#include "X11Session.h"
#include "ToastProbe.h"
#include "Dialog/DlgLumoMsgBox.h"

#include <QScreen>
#include <QWindow>

#include <QSignalSpy>

using namespace ControllerTest;

namespace {

QList<QWidget*> visibleTiles(QWidget* room)
{
    QList<QWidget*> out;
    for (QWidget* w : room->findChildren<QWidget*>(QStringLiteral("zelScreenTile")))
        if (w->isVisible())
            out << w;
    return out;
}

// count tiles are shown, inside the room.
bool tilesShown(QWidget* room, int count)
{
    const QList<QWidget*> tiles = visibleTiles(room);
    if (tiles.size() != count)
        return false;
    for (QWidget* tile : tiles)
        if (!room->rect().contains(QRect(tile->mapTo(room, QPoint(0, 0)), tile->size())))
            return false;
    return true;
}

// No shown tile reaches into rc (room coordinates).
bool tilesClearOf(QWidget* room, const QRect& rc)
{
    const QList<QWidget*> tiles = visibleTiles(room);
    if (tiles.isEmpty())
        return false;
    for (QWidget* tile : tiles)
        if (QRect(tile->mapTo(room, QPoint(0, 0)), tile->size()).intersects(rc))
            return false;
    return true;
}

// The caption reads text, fits where it is drawn, and something is painted.
void checkCaption(WidgetFullScreenButton* button, const QString& text)
{
    QCOMPARE(button->text(), text);
    QFont font;
    SetDefaultFontFamily(font);
    font.setPixelSize(14);
    QVERIFY(QFontMetrics(font).horizontalAdvance(text) <= button->textRect().width());
    QVERIFY(button->rect().contains(button->textRect()));
    const QImage shot = button->grab().toImage();
    int light = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            light += QColor(shot.pixel(x, y)).lightness() > 200;
    QVERIFY2(light > 40, qPrintable(QStringLiteral("%1 light pixels").arg(light)));
}

// The screen's pixels over the panel's band are the room's own there: the
// room lies above the panel.
bool panelShowsTheRoom(QWidget* room, QScreen* screen, const QRect& panel)
{
    const QImage shown = screen->grabWindow(0, panel.x(), panel.y(), panel.width(), panel.height()).toImage();
    const QPoint inRoom = room->mapFromGlobal(panel.topLeft());
    const QImage own = room->grab(QRect(inRoom, panel.size())).toImage().scaled(shown.size());
    const int differing = WindowChecks::differingPixels(shown, own, 24);
    // Anti-aliased edges may differ by a few pixels, a panel by whole rows.
    return differing >= 0 && differing * 50 < shown.width() * shown.height();
}

} // namespace

class TstMeetingRoomWindowStates : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* joinRoom()
    {
        RoomTest::Join how;
        how.settledOnly().clearJournal = false;
        return m_room.join(how) ? m_room.room() : nullptr;
    }
    // A fresh join whose room is done opening.
    static MeetingRoomDialog* joinReadyRoom()
    {
        freshState("demo", true);
        if (controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr) != 0
            || !waitForRoomReady())
            return nullptr;
        return room();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        QVERIFY(m_room.close());
    }

    void floatToolbarWidth_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("width");
        QTest::newRow("narrow screen") << 800 << 800;
        QTest::newRow("just below 914") << 913 << 913;
        QTest::newRow("914") << 914 << 914;
        QTest::newRow("1429") << 1429 << 914;
        QTest::newRow("1430") << 1430 << 915;
        QTest::newRow("1920") << 1920 << 1228;
    }
    void floatToolbarWidth()
    {
        QFETCH(int, screen);
        QFETCH(int, width);
        QCOMPARE(MeetingRoomDialog::FloatToolbarWidth(screen), width);
    }

    void normalGeometryBelowTheScreenTop_data()
    {
        QTest::addColumn<QRect>("normal");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("result");
        QTest::newRow("above the top") << QRect(100, -40, 900, 600) << QRect(0, 0, 1920, 1080)
                                       << QRect(100, 0, 900, 527);
        QTest::newRow("inside") << QRect(100, 40, 900, 600) << QRect(0, 0, 1920, 1080) << QRect(100, 40, 900, 600);
        QTest::newRow("second screen") << QRect(2000, 10, 900, 600) << QRect(1920, 100, 1920, 1080)
                                       << QRect(2000, 100, 900, 527);
    }
    void normalGeometryBelowTheScreenTop()
    {
        QFETCH(QRect, normal);
        QFETCH(QRect, screen);
        QFETCH(QRect, result);
        QCOMPARE(MeetingRoomDialog::PullNormalBelowTop(normal, screen, 526), result);
    }

    void fullScreenReturnsToTheNormalGeometry()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        WindowTitleWidget* title = r->GetMeetingRoomTitlePtr();
        const QRect normal = r->geometry();
        title->m_bMaximized = true;
        emit title->sigMeetingRoomMaximize();
        QCOMPARE(r->normalRect(), normal);
        QVERIFY(r->isMaximized());
        ZelSim::clearJournal();
        emit title->sigMeetingRoomFullScreen();
        QVERIFY(r->isFullScreenOn());
        QVERIFY(r->GetFullScreenButtonPtr()->isFullScreenState());
        QCOMPARE(title->parentWidget(), static_cast<QWidget*>(r));
        QVERIFY(!r->form()->toolbarWidget->isFullBottomStyle());
        QCOMPARE(lastArgs(QStringLiteral("PlatformOperateMac::HideMacMenuAndDock")), QVariantList{true});
        // Docking the toolbar is refused while full screen lasts.
        r->SetToolBarFloat(false);
        QVERIFY(!r->form()->toolbarWidget->isFullBottomStyle());

        title->m_bMaximized = false;
        emit title->sigMeetingRoomFullScreen();
        QVERIFY(!r->isFullScreenOn());
        QCOMPARE(r->geometry(), normal);
        QVERIFY(r->form()->toolbarWidget->isFullBottomStyle());
        QCOMPARE(title->parentWidget(), r->form()->widgetMeetingRoom);
        QCOMPARE(lastArgs(QStringLiteral("PlatformOperateMac::HideMacMenuAndDock")), QVariantList{false});
    }

    // Back from maximised or full screen, the room is where the user had
    // moved it, not at its first centred place.
    void leavingReturnsWhereTheUserPutTheRoom_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("maximised by the title bar") << false;
        QTest::newRow("full screen by its button") << true;
    }
    void leavingReturnsWhereTheUserPutTheRoom()
    {
        QFETCH(bool, fullScreen);
        MeetingRoomDialog* r = joinReadyRoom();
        QVERIFY(r);
        WindowTitleWidget* title = r->GetMeetingRoomTitlePtr();
        WidgetFullScreenButton* button = r->GetFullScreenButtonPtr();
        r->move(r->pos() + QPoint(-37, 23));
        const QRect moved = r->geometry();
        QVERIFY(moved != r->normalRect());
        if (fullScreen) {
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(r->isFullScreenOn());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!r->isFullScreenOn());
        } else {
            QTest::mouseDClick(title->frame(), Qt::LeftButton);
            QVERIFY(r->isMaximized());
            QTest::mouseDClick(title->frame(), Qt::LeftButton);
            QVERIFY(!r->isMaximized());
        }
        QCOMPARE(r->geometry(), moved);
    }

    // The button sits at the video area's top right with its icon and
    // caption; a click gives a full-screen room with its title as a bar over
    // the tiles, a second click the normal room with everything in place. The
    // docked toolbar never covers a tile.
    void fullScreenButtonTogglesFullScreen()
    {
        MeetingRoomDialog* r = joinReadyRoom();
        QVERIFY(r);
        const QRect normal = r->geometry();
        WidgetFullScreenButton* button = r->GetFullScreenButtonPtr();
        QWidget* area = r->form()->widgetAttendeeVideoLayout;
        WindowTitleWidget* title = r->GetMeetingRoomTitlePtr();
        QWidget* toolbar = r->form()->toolbarWidget;
        QTRY_VERIFY(button->isVisible());
        QTRY_COMPARE(button->pos(), QPoint(area->width() - button->width() - 12, 12));
        QCOMPARE(button->size(), QSize(98, 32));
        checkCaption(button, QStringLiteral("进入全屏"));
        QTRY_VERIFY(tilesClearOf(r, toolbar->geometry()));
        const int tiles = visibleTiles(r).size();

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(r->isFullScreenOn());
        QCOMPARE(title->parentWidget(), static_cast<QWidget*>(r));
        QVERIFY(title->isVisible());
        QCOMPARE(title->pos(), QPoint(0, 0));
        QCOMPARE(title->height(), WindowTitleWidget::kBarHeight);
        QTRY_COMPARE(area->size(), r->size());
        QTRY_VERIFY(tilesShown(r, tiles));
        QTRY_COMPARE(button->pos(), QPoint(area->width() - button->width() - 12, title->height() + 12));
        checkCaption(button, QStringLiteral("退出全屏"));

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!r->isFullScreenOn());
        QCOMPARE(r->geometry(), normal);
        QCOMPARE(title->parentWidget(), r->form()->widgetMeetingRoom);
        QCOMPARE(title->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(title->height(), WindowTitleWidget::kBarHeight);
        QTRY_VERIFY(tilesShown(r, tiles));
        QVERIFY(toolbar->isVisible());
        QTRY_VERIFY(tilesClearOf(r, toolbar->geometry()));
        checkCaption(button, QStringLiteral("进入全屏"));
    }

    // Docking a docked toolbar again (the join does it twice, the dual-screen
    // switch once more) keeps it where it is, in front, without handing it
    // over, which would restyle the whole toolbar each time.
    void dockedToolbarStaysWithTheRoom()
    {
        MeetingRoomDialog* r = joinReadyRoom();
        QVERIFY(r);
        QWidget* toolbar = r->form()->toolbarWidget;
        QCOMPARE(toolbar->parentWidget(), static_cast<QWidget*>(r));
        QVERIFY(toolbar->isVisible());
        const QRect docked = toolbar->geometry();
        // The widget drawn last over the room's area, toasts aside (they go over all).
        const auto inFront = [r] {
            const QList<QWidget*> widgets = r->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
                if (!(*it)->isWindow() && (*it)->objectName() != QLatin1String("MessageTip"))
                    return *it;
            return static_cast<QWidget*>(nullptr);
        };

        struct ParentChanges : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::ParentChange)
                    ++count;
                return false;
            }
        } changes;
        toolbar->installEventFilter(&changes);
        ExtendScreenManager::GetInstance()->SetUserDualMode(false);
        toolbar->removeEventFilter(&changes);

        QCOMPARE(changes.count, 0);
        QCOMPARE(toolbar->parentWidget(), static_cast<QWidget*>(r));
        QVERIFY(toolbar->isVisible());
        QVERIFY(r->form()->toolbarWidget->isFullBottomStyle());
        QCOMPARE(toolbar->geometry(), docked);
        QCOMPARE(inFront(), toolbar);

        // Floated and docked again, it is back at the bottom in front.
        r->SetToolBarFloat(true);
        r->SetToolBarFloat(false);
        QCOMPARE(toolbar->parentWidget(), static_cast<QWidget*>(r));
        QVERIFY(toolbar->isVisible());
        QVERIFY(r->form()->toolbarWidget->isFullBottomStyle());
        QCOMPARE(toolbar->geometry(), docked);
        QCOMPARE(inFront(), toolbar);
    }

    void tvEditionOnlyShowsTheToolbar()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->SetToolBarFloat(true);
        r->form()->toolbarWidget->hide();
        ZelSim::setTvEdition(true);
        r->SetToolBarFloat(false);
        ZelSim::setTvEdition(false);
        QVERIFY(!r->form()->toolbarWidget->isFullBottomStyle());
        QVERIFY(r->form()->toolbarWidget->isVisible());
        r->SetToolBarFloat(false);
        QVERIFY(r->form()->toolbarWidget->isFullBottomStyle());
    }

    void escapeLeavesFullScreenOnly()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        WidgetFullScreenButton* button = r->GetFullScreenButtonPtr();
        QVERIFY(button);
        QSignalSpy clicks(button, &WidgetFullScreenButton::sigFullScreen);
        emit QGlobalData::Instance().sigPressKeyEsc();   // not in full screen: nothing
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!r->isFullScreenOn());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(r->isFullScreenOn());
        QVERIFY(button->isFullScreenState());
        emit QGlobalData::Instance().sigPressKeyEsc();
        QCOMPARE(clicks.count(), 2);
        QVERIFY(!r->isFullScreenOn());
        QVERIFY(!button->isFullScreenState());
        QVERIFY(r->isVisible());
    }

    void sidePanelWidensTheNormalRoom_data()
    {
        QTest::addColumn<int>("attendeeStyle");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<int>("added");
        QTest::newRow("docked") << 0 << false << 319;
        QTest::newRow("popup panel") << 4 << false << 0;
        QTest::newRow("maximised room") << 0 << true << 0;
    }
    void sidePanelWidensTheNormalRoom()
    {
        QFETCH(int, attendeeStyle);
        QFETCH(bool, maximised);
        QFETCH(int, added);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        r->m_emAttendeeStyle = attendeeStyle;
        r->GetMeetingRoomTitlePtr()->m_bMaximized = maximised;
        // A room wider than the screen's available width gets exactly that width.
        const int avail = QGlobalData::GetCurAvailableRect(r).width();
        r->m_iMinWidth = 300;   // the test screen is small
        for (int start : {400, avail + 10}) {
            r->setMinimumWidth(0);
            r->resize(start, r->height());
            const int before = r->width();
            const int widened = added == 0 ? before : (before <= avail ? before + added : avail);
            int calls = 0;
            r->TestResizeRoomForShowAttendeeAndChat(true, [&calls] { ++calls; }, false, true);
            QCOMPARE(calls, 1);
            QCOMPARE(r->width(), widened);
            QCOMPARE(r->isExtendedForSidePanel(), added > 0);
            r->TestResizeRoomForShowAttendeeAndChat(false, nullptr, false, true);
            QCOMPARE(r->width(), added == 0 ? before : widened - added);
        }
        QVERIFY(!r->isExtendedForSidePanel());
        QVERIFY(!r->form()->toolbarWidget->isAttendChecked());
        r->GetMeetingRoomTitlePtr()->m_bMaximized = false;
    }

    // Picture in picture is on from the join; its small window shows only
    // while the room is minimised, at the lower right of the work area.
    void picInPicWindowOnlyWhileTheRoomIsMinimised()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QVERIFY(waitForRoomReady());
        QWidget* pip = QtVideoHelper::GetPicInPicWidgetPtr();
        QVERIFY(pip);
        QCOMPARE(lastArgs(QStringLiteral("ZELScreen_ShowPicInPic")).value(1).toBool(), true);
        QVERIFY(!pip->isVisible());

        QTest::mouseClick(r->GetMeetingRoomTitlePtr()->macTitle()->minButton(), Qt::LeftButton);
        QTRY_VERIFY(r->isMinimized());
        QTRY_VERIFY(pip->isVisible());
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(pip->frameGeometry().bottomRight(), avail.bottomRight() - QPoint(20, 20));

        r->showNormal();
        QTRY_VERIFY(!pip->isVisible());
    }

    // A window shown over the full-screen room and gone again: a toast,
    // which never takes the focus, and a prompt, which takes it and gives it
    // back as the user answers.
    void fullScreenCoversTheDesktopsPanel_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::newRow("toast") << false;
        QTest::newRow("prompt") << true;
    }
    // On a desktop whose window manager keeps a panel at the bottom of the
    // screen, full screen covers the whole screen, panel included, also
    // after a window over the room came and went, and ending it gives back
    // the room where the user had it. The test starts that desktop on a
    // display of its own and runs itself there once more, in a child under
    // the xcb platform, where the checks run.
    void fullScreenCoversTheDesktopsPanel()
    {
        if (WindowManagerDisplay::isChild()) {
            fullScreenOverTheWindowManagersPanel();
            return;
        }
        WindowManagerDisplay::Session desktop;
        if (!desktop.startServer())
            QSKIP(qPrintable(QStringLiteral("no X server for the window manager: ") + desktop.why()));
        QVERIFY2(desktop.startWindowManager(), qPrintable(desktop.why()));
        WindowManagerDisplay::runRowInChild(desktop, "TstMeetingRoomWindowStates");
    }

private:
    // The checks, in the child on the window manager's display.
    void fullScreenOverTheWindowManagersPanel()
    {
        QFETCH(bool, prompt);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        FocusJournal::instance();
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // The panel takes its band of the screen.
        QTRY_VERIFY(screen->availableGeometry().height() < screen->geometry().height());
        const QRect panel(0, screen->availableGeometry().bottom() + 1, screen->geometry().width(),
                          screen->geometry().bottom() - screen->availableGeometry().bottom());

        MeetingRoomDialog* r = joinReadyRoom();
        QVERIFY(r);
        QVERIFY(QTest::qWaitForWindowExposed(r, TestWaits::kHangMs));
        // Where the user puts the room.
        const QRect normal(40, 30, r->width(), r->height());
        r->setGeometry(normal);
        QTRY_COMPARE(r->geometry(), normal);
        WidgetFullScreenButton* button = r->GetFullScreenButtonPtr();
        QTRY_VERIFY(button->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(r->isFullScreenOn());
        QTRY_VERIFY(r->windowHandle()->windowStates() & Qt::WindowFullScreen);
        QTRY_COMPARE(r->geometry(), screen->geometry());
        // What the screen shows where the panel is: the room, not the panel.
        QTRY_VERIFY2(panelShowsTheRoom(r, screen, panel), "the panel stays over the full-screen room");

        if (prompt) {
            // Answered as the user answers it; the room has the focus again.
            QPointer<DlgLumoMsgBox> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
                QStringLiteral("提示"), QStringLiteral("您确定吗?"), nullptr, r, true, QStringLiteral("确定"), QString());
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box, TestWaits::kHangMs));
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
            QTRY_VERIFY(!box || !box->isVisible());
        } else {
            // Held until the room was looked at while it shows, then taken
            // away as the hub takes it away when its time is up.
            QPointer<Toast> toast =
                Toast::showTipMeetingRoom(QStringLiteral("网络连接成功"), r, nullptr, QString(), 120000, false);
            QVERIFY(toast);
            QVERIFY(QTest::qWaitForWindowExposed(toast, TestWaits::kHangMs));
            QTRY_VERIFY2(panelShowsTheRoom(r, screen, panel), "the panel comes over the room under a toast");
            ToastProbe::clearToasts();
            QTRY_VERIFY(!toast);
        }
        QTRY_VERIFY2(panelShowsTheRoom(r, screen, panel),
                     qPrintable((FocusJournal::instance().print(),
                                 QStringLiteral("the panel stays over the room after a window over it; the room is "
                                                "%1active")
                                     .arg(r->isActiveWindow() ? "" : "not "))));

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!r->isFullScreenOn());
        QTRY_VERIFY(!(r->windowHandle()->windowStates() & Qt::WindowFullScreen));
        QTRY_COMPARE(r->geometry(), normal);
    }
};

ZEL_TEST_MAIN(TstMeetingRoomWindowStates)
#include "tst_meetingroomwindowstates.moc"
