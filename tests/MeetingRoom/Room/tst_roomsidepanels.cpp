// The attendee and chat panels of a room on a desktop, as the user meets
// them: the docked chat shows whole, as the window manager's screen shows
// it, also after the panel was popped out, and takes what the user types;
// a panel popped out in full screen comes back docked with the room
// widened once, shown whole with its host buttons, its toolbar button in
// step. Each test starts a desktop (Xvfb under IceWM) on a display of its
// own and runs itself once more there, in a child under the xcb platform
// and the program's application object, where the checks run.
#include "RoomFixture.h"
#include "SharePickerDriver.h"
#include "ZelSimChat.h"

#include "WindowChecks.h"
#include "WindowManagerDisplay.h"
#include "X11Session.h"

#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using namespace ControllerTest;

namespace {

constexpr int kPanelWidth = 319;

// What the screen shows where w lies is w as it draws itself: no part of
// it left unpainted or cut away. Anti-aliased edges may differ by a few
// pixels, a part not shown by whole rows.
bool shownAsDrawn(QWidget* w)
{
    QScreen* screen = w->screen();
    if (!screen || !w->isVisible())
        return false;
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    const QImage shown = screen->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
    const QImage own = w->grab().toImage().scaled(shown.size());
    const int differing = WindowChecks::differingPixels(shown, own, 24);
    return differing >= 0 && differing * 20 < shown.width() * shown.height();
}

// The child's failures with the values compared.
QString failuresOf(const QString& output)
{
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("FAIL!")) || line.trimmed().startsWith(QLatin1String("Loc:"))
            || line.trimmed().startsWith(QLatin1String("Actual")) || line.trimmed().startsWith(QLatin1String("Expected"))
            || line.contains(QLatin1String("ERROR: AddressSanitizer")) || line.contains(QLatin1String("runtime error:")))
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

QString where(const QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 at (%2, %3) %4 x %5")
        .arg(w->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(w->width())
        .arg(w->height());
}

// Types as a keyboard does: into the window, which hands the keys to its focus.
void typeInto(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TstRoomSidePanels : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    MeetingRoomDialog* room() const { return m_room.room(); }
    QWidget* panel() const { return room()->form()->WidgetAttendeeAndChat; }
    ChatWidget* chat() const { return room()->GetChatWidgetPtr(); }

    [[nodiscard]] bool press(const char* toolbarButton)
    {
        ToolbarButton* button = m_room.toolbar()->button(QLatin1String(toolbarButton));
        if (!button || !QTest::qWaitFor([button] { return button->isVisible(); }, TestWaits::kHangMs))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    // The room shown and in front, as the window manager shows a new window.
    [[nodiscard]] bool joinOnTheDesktop(const RoomTest::Join& how)
    {
        if (!m_room.join(how) || !QTest::qWaitForWindowExposed(room(), TestWaits::kHangMs))
            return false;
        room()->activateWindow();
        return QTest::qWaitForWindowActive(room(), TestWaits::kHangMs);
    }

    // The side panel's menu opened by its button, then "弹出".
    [[nodiscard]] bool popOut()
    {
        QTest::mouseClick(room()->form()->pushButtonDrop, Qt::LeftButton);
        QPushButton* popButton = room()->sideMenuPopupButton();
        if (!popButton || !QTest::qWaitFor([popButton] { return popButton->isVisible(); }, TestWaits::kHangMs))
            return false;
        QTest::mouseClick(popButton, Qt::LeftButton);
        return QTest::qWaitFor([this] { return panel()->isWindow() && panel()->isVisible(); }, TestWaits::kHangMs);
    }
    // The popped-out panel closed by its close dot.
    [[nodiscard]] bool closePopped()
    {
        auto* title = panel()->findChild<WidgetMacTitle*>();
        if (!title || !title->closeButton()->isVisible())
            return false;
        QTest::mouseClick(title->closeButton(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return !panel()->isVisible(); }, TestWaits::kHangMs);
    }

    // Runs the current test function in a child on a desktop of its own.
    void onTheDesktop()
    {
        WindowManagerDisplay::Session desktop;
        if (!desktop.startServer(QSize(1920, 1080)))
            QSKIP(qPrintable(QStringLiteral("no X server for the window manager: ") + desktop.why()));
        QVERIFY2(desktop.startWindowManager(), qPrintable(desktop.why()));
        QString output;
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        const int code = desktop.runChild(row.isEmpty() ? function : function + QLatin1Char(':') + row, &output);
        if (code != 0)
            qWarning().noquote() << output;
        QVERIFY2(code == 0, qPrintable(failuresOf(output)));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TstRoomSidePanels::%1(%2)").arg(function, row)),
                 qPrintable(failuresOf(output)));
    }

private slots:
    void initTestCase()
    {
        if (WindowManagerDisplay::isChild())
            m_run.begin();
    }
    void cleanupTestCase()
    {
        if (!WindowManagerDisplay::isChild())
            return;
        m_run.end();
    }
    void cleanup()
    {
        if (WindowManagerDisplay::isChild())
            QVERIFY(m_room.close());
    }

    // 聊天 docks the chat at the room's right edge: its bottom (发给, the
    // picker, the text box, 保存记录, 发送) shows as it draws itself, also
    // when the panel was popped out and closed before; what the user types
    // then goes into the text box.
    void dockedChatShowsItsInputAndTakesTheKeys_data()
    {
        QTest::addColumn<bool>("poppedBefore");
        QTest::newRow("first docking") << false;
        QTest::newRow("docked after a pop-out") << true;
    }
    void dockedChatShowsItsInputAndTakesTheKeys()
    {
        if (!WindowManagerDisplay::isChild()) {
            onTheDesktop();
            return;
        }
        QFETCH(bool, poppedBefore);
        QVERIFY(joinOnTheDesktop({}));
        const int normalWidth = room()->width();
        if (poppedBefore) {
            QVERIFY(press("toolButtonChat"));
            QTRY_VERIFY(chat()->isVisible());
            QVERIFY(popOut());
            QVERIFY(closePopped());
            QTRY_COMPARE(room()->width(), normalWidth);
        }
        QVERIFY(press("toolButtonChat"));
        QTRY_VERIFY(chat()->isVisible());
        QVERIFY(!panel()->isWindow());
        QTRY_COMPARE(room()->width(), normalWidth + kPanelWidth);
        // The chat fills its page, its bottom at the page's bottom.
        QTRY_COMPARE(chat()->geometry(), chat()->parentWidget()->rect());
        QWidget* bottom = chat()->sendButton()->parentWidget();
        QTRY_VERIFY2(shownAsDrawn(bottom), qPrintable(QStringLiteral("the chat's bottom is not shown: ") + where(bottom)));
        QVERIFY(shownAsDrawn(chat()->sendButton()));

        QTRY_VERIFY(room()->isActiveWindow());
        typeInto(room()->windowHandle(), QStringLiteral("你好"));
        QCOMPARE(chat()->input()->toPlainText(), QStringLiteral("你好"));
    }

    // The panel popped out through its own menu (the icon, then "弹出"),
    // clicked as the user clicks, is a window he opened: it takes the keys
    // from the room, the chat's into its text box.
    void panelPoppedThroughItsMenuTakesTheKeys_data()
    {
        QTest::addColumn<QString>("toolbarButton");
        QTest::newRow("聊天") << QStringLiteral("toolButtonChat");
        QTest::newRow("参会者") << QStringLiteral("toolButtonAttendee");
    }
    void panelPoppedThroughItsMenuTakesTheKeys()
    {
        if (!WindowManagerDisplay::isChild()) {
            onTheDesktop();
            return;
        }
        QFETCH(QString, toolbarButton);
        QVERIFY(joinOnTheDesktop({}));
        QVERIFY(press(toolbarButton.toLatin1().constData()));
        QTRY_VERIFY(panel()->isVisible() && !panel()->isWindow());
        X11Test::Probe probe;
        QVERIFY(probe.ok());
        QWidget* drop = room()->form()->pushButtonDrop;
        QTRY_VERIFY(drop->isVisible());
        QVERIFY(probe.click(drop->mapToGlobal(drop->rect().center())));
        QPushButton* popButton = room()->sideMenuPopupButton();
        QTRY_VERIFY(popButton->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(popButton->window(), TestWaits::kHangMs));
        QVERIFY(probe.click(popButton->mapToGlobal(popButton->rect().center())));
        QTRY_VERIFY(panel()->isWindow() && panel()->isVisible());
        const auto panelId = xcb_window_t(panel()->winId());
        QTRY_VERIFY2(probe.active() == panelId && panel()->isActiveWindow(),
                     qPrintable(QStringLiteral("the popped-out panel %1 is not active: the window manager's active "
                                               "window %2, Qt's %3")
                                    .arg(panelId, 0, 16)
                                    .arg(probe.active(), 0, 16)
                                    .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                                      : QStringLiteral("none"))));
        if (toolbarButton == QLatin1String("toolButtonChat")) {
            for (uint32_t key : {uint32_t('h'), uint32_t('i')})
                QVERIFY(probe.key(key));
            QTRY_COMPARE(chat()->input()->toPlainText(), QStringLiteral("hi"));
        }
    }

    // Full screen, 参会者 popped out, Escape: the room is back where it was,
    // widened once for the panel, which docks whole with the host's
    // buttons; the toolbar's 参会者 shows it open, and a press closes it
    // and gives the room back its normal width.
    void panelPoppedInFullScreenDocksWhole_data()
    {
        QTest::addColumn<QString>("dockedBefore");
        QTest::newRow("nothing docked before") << QString();
        QTest::newRow("attendees docked before") << QStringLiteral("toolButtonAttendee");
        QTest::newRow("chat docked before") << QStringLiteral("toolButtonChat");
    }
    void panelPoppedInFullScreenDocksWhole()
    {
        if (!WindowManagerDisplay::isChild()) {
            onTheDesktop();
            return;
        }
        QFETCH(QString, dockedBefore);
        QVERIFY(joinOnTheDesktop(RoomTest::Join::asHost()));
        const QRect normal = room()->geometry();
        if (!dockedBefore.isEmpty()) {
            QVERIFY(press(dockedBefore.toLatin1().constData()));
            QTRY_COMPARE(room()->width(), normal.width() + kPanelWidth);
            QTRY_VERIFY(panel()->isVisible());
        }
        WidgetFullScreenButton* fullScreen = room()->GetFullScreenButtonPtr();
        QTRY_VERIFY(fullScreen->isVisible());
        QTest::mouseClick(fullScreen, Qt::LeftButton);
        QTRY_COMPARE(room()->geometry(), room()->screen()->geometry());

        QVERIFY(press("toolButtonAttendee"));
        QTRY_VERIFY(panel()->isWindow() && panel()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(panel(), TestWaits::kHangMs));

        // Pressed in the window the user is in.
        QTRY_VERIFY(QGuiApplication::focusWindow());
        TestSupport::keyClickWindow(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!(room()->windowHandle()->windowStates() & Qt::WindowFullScreen));
        const QRect widened(normal.topLeft(), QSize(normal.width() + kPanelWidth, normal.height()));
        QTRY_COMPARE(room()->geometry(), widened);
        QTRY_VERIFY(!panel()->isWindow() && panel()->isVisible());
        QFrame* strip = room()->form()->frameAttendeeAndChat;
        QTRY_COMPARE(strip->mapTo(room(), QPoint(strip->width(), 0)).x(), room()->width());
        QTRY_COMPARE(panel()->width(), strip->width());
        AttendeeWidget* list = room()->GetAttendeeWidgetPtr();
        for (QPushButton* button : {list->cancelMuteAllButton(), list->muteAllButton(), list->moreButton()})
            QTRY_VERIFY2(shownAsDrawn(button), qPrintable(QStringLiteral("not shown: ") + where(button)));
        QVERIFY(m_room.toolbar()->isAttendChecked());

        QVERIFY(press("toolButtonAttendee"));
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_COMPARE(room()->geometry(), normal);
        QVERIFY(!room()->form()->frameAttendeeAndChat->isVisible());
    }

    // 聊天 from the share toolbar pops the chat out, also when it was docked
    // before the share; the share over, the room is back at its own width,
    // the video reaching its right edge, and closing the chat leaves the
    // room as it is.
    void chatFromTheShareToolbarLeavesTheRoomItsWidth_data()
    {
        QTest::addColumn<bool>("dockedBefore");
        QTest::newRow("nothing docked before") << false;
        QTest::newRow("chat docked before") << true;
    }
    void chatFromTheShareToolbarLeavesTheRoomItsWidth()
    {
        if (!WindowManagerDisplay::isChild()) {
            onTheDesktop();
            return;
        }
        QVERIFY(joinOnTheDesktop({}));
        QFETCH(bool, dockedBefore);
        const int before = room()->width();
        if (dockedBefore) {
            QVERIFY(press("toolButtonChat"));
            QTRY_COMPARE(room()->width(), before + kPanelWidth);
        }
        DlgShareToolMoreMenu* menu = SharePickerDriver::shareAndOpenMore(room()->GetSelectShareSourcePtr());
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rowRect(DlgShareToolMoreMenu::RowChat).center());
        QTRY_VERIFY(panel()->isWindow() && panel()->isVisible());

        QVERIFY(ZelSim::adminCloseLocalShare("u10009"));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!QGlobalData::Instance().IsSelfShare() && !room()->isMinimized());
        QVERIFY(QTest::qWaitForWindowExposed(room(), TestWaits::kHangMs));
        QTRY_COMPARE(room()->width(), before);
        QVERIFY(panel()->isWindow() && panel()->isVisible());
        const QWidget* video = room()->form()->MeetingRoomDialogFrame;
        QTRY_COMPARE(video->mapTo(room(), QPoint(video->width(), 0)).x(), room()->width());

        QVERIFY(closePopped());
        QCOMPARE(room()->width(), before);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstRoomSidePanels)
#include "tst_roomsidepanels.moc"
