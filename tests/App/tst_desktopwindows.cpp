// The room's pop-ups on a real desktop: Xvfb under icewm with its task bar,
// with no compositing manager, under xcompmgr and under picom. Each pop-up
// the user opens over the room is on the screen as it paints itself,
// belongs to the room (transient for it), keeps out of the task bar unless
// it is a prompt and carries a real title; the room stays the only other
// task-bar entry. What the window manager and the screen make of the windows
// is read from the X server, as xprop and xwd would.
#include "Component/WindowKind.h"
#include "RoomFixture.h"
#include "X11Session.h"

#include "Common/AppWindows.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"

using namespace ControllerTest;

Q_DECLARE_METATYPE(X11Test::Compositor)

namespace {

using X11Test::Compositor;

// One pop-up of the room and how the user opens it; the window it opened.
struct PopUp {
    const char* name;
    QWidget* (*open)(MeetingRoomDialog* room);
};

QWidget* clickToolbar(MeetingRoomDialog* room, const char* button, QPoint at = {})
{
    ToolbarButton* b = room->GetToolbarWidget()->button(QLatin1String(button));
    if (!b)
        return nullptr;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at.isNull() ? b->rect().center() : at);
    return b;
}

const PopUp kPopUps[] = {
    {"more menu",
     [](MeetingRoomDialog* room) -> QWidget* {
         clickToolbar(room, "toolButtonMore");
         return room->GetToolBarMorePtr();
     }},
    {"microphone picker",
     [](MeetingRoomDialog* room) -> QWidget* {
         ToolbarButton* b = room->GetToolbarWidget()->button(QStringLiteral("toolButtonMic"));
         clickToolbar(room, "toolButtonMic", QPoint(67, b ? b->height() / 2 : 0));
         return room->GetPopMenuMicPtr();
     }},
    {"invitation",
     [](MeetingRoomDialog* room) -> QWidget* {
         clickToolbar(room, "toolButtonInvite");
         return room->GetMeetingShareDlgPtr();
     }},
    {"leave prompt",
     [](MeetingRoomDialog* room) -> QWidget* {
         clickToolbar(room, "toolButtonExitMeeting");
         return QDlgMessageBox::s_pInst;
     }},
    {"toast",
     [](MeetingRoomDialog* room) -> QWidget* {
         // Long enough to be looked at.
         return Toast::showTipMeetingRoom(QStringLiteral("网络连接成功"), room, nullptr, QString(), 120000, false);
     }},
};

bool insideSession() { return X11Test::inside(); }

// The desktop answers slowly on a loaded machine: waits end only on a hang.
constexpr int kHang = 60000;

xcb_window_t idOf(const QWidget* w) { return xcb_window_t(w->winId()); }

// Of the inner part of w (its rounded corners aside), the share of the
// pixels it paints that the screen shows.
double shownShare(const X11Test::Probe& probe, QWidget* w)
{
    const QRect onScreen = probe.onScreen(idOf(w));
    const int inset = 12;
    if (onScreen.size() != w->size() || onScreen.width() <= 2 * inset || onScreen.height() <= 2 * inset)
        return 0;
    const QRect inner = w->rect().adjusted(inset, inset, -inset, -inset);
    const QImage painted = w->grab(inner).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = probe.image(probe.root(), inner.translated(onScreen.topLeft()));
    if (painted.size() != inner.size() || shown.size() != inner.size())
        return 0;
    int same = 0;
    int all = 0;
    for (int y = 0; y < inner.height(); y += 3)
        for (int x = 0; x < inner.width(); x += 3) {
            const QRgb own = painted.pixel(x, y);
            if (qAlpha(own) != 255)
                continue;
            ++all;
            if ((own & 0xFFFFFF) == (shown.pixel(x, y) & 0xFFFFFF))
                ++same;
        }
    return all ? double(same) / all : 0;
}

// The windows the task bar lists: the window manager's clients that do not
// keep out of it.
QVector<uint32_t> taskBarEntries(const X11Test::Probe& probe)
{
    QVector<uint32_t> out;
    for (uint32_t w : probe.clientList())
        if (!probe.states(w).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
            out << w;
    return out;
}

} // namespace

class TstDesktopWindows : public QObject {
    Q_OBJECT
    X11Test::Session m_session;
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    QPointer<QWidget> m_open;

    // The pop-up of the row, opened as the user opens it and lying wholly
    // over the room; null when it did not open.
    QWidget* openRow()
    {
        QFETCH(int, index);
        MeetingRoomDialog* room = m_room.room();
        if (!room)
            return nullptr;
        // The user's click on the room gives it the focus first. The last
        // pop-up's focus goes back to the room a moment after it closed; a
        // picker opened meanwhile would lose the focus to it and close.
        room->activateWindow();
        if (!QTest::qWaitForWindowActive(room, kHang))
            return nullptr;
        m_open = kPopUps[index].open(room);
        if (!m_open || !QTest::qWaitFor([this] { return m_open && m_open->isVisible(); }, kHang))
            return nullptr;
        const QRect area = room->frameGeometry();
        if (!area.contains(m_open->frameGeometry()))
            m_open->move(area.center() - m_open->rect().center());
        return m_open;
    }

private slots:
    void initTestCase()
    {
        if (insideSession()) {
            m_run.begin();
            QVERIFY(m_room.join());
            MeetingRoomDialog* room = m_room.room();
            room->showNormal();
            room->setGeometry(200, 100, 1280, 800);
            X11Test::Probe probe;
            QVERIFY(probe.ok());
            QTRY_VERIFY_WITH_TIMEOUT(probe.managed(idOf(room)), kHang);
            // The room docks its toolbar a moment after the join; the move
            // hides the toolbar and the menus opened from it.
            QTRY_VERIFY_WITH_TIMEOUT(room->GetToolbarWidget()->parentWidget() == room, kHang);
            return;
        }
        QString why;
        if (!m_session.start(&why) && !m_session.hasServer())
            QSKIP(qPrintable(QStringLiteral("no X server for the desktop checks: ") + why));
        // A window manager that does not come up is a failure.
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanupTestCase()
    {
        if (insideSession())
            m_run.end();
    }
    void init()
    {
        const bool driver = qstrcmp(QTest::currentTestFunction(), "onEachDesktop") == 0;
        if (driver == insideSession())
            QSKIP(driver ? "the desktop's own run" : "runs inside the X session (onEachDesktop)");
    }
    void cleanup()
    {
        // A picker closes as the user closes it: its arrow again.
        if (m_open && m_open == m_room.room()->GetPopMenuMicPtr() && m_open->isVisible())
            kPopUps[1].open(m_room.room());
        if (m_open)
            m_open->hide();
        ToastProbe::clearToasts();
        if (QDlgMessageBox::s_pInst)
            QDlgMessageBox::s_pInst->hide();
        QCoreApplication::processEvents();
    }

    // Outside: the checks below, run inside the session on each desktop.
    void onEachDesktop_data()
    {
        QTest::addColumn<Compositor>("compositor");
        QTest::newRow("no compositing manager") << Compositor::None;
        QTest::newRow("xcompmgr") << Compositor::Xcompmgr;
        QTest::newRow("picom") << Compositor::Picom;
    }
    void onEachDesktop()
    {
        QFETCH(Compositor, compositor);
        QString why;
        QVERIFY2(m_session.useCompositor(compositor, &why), qPrintable(why));
        QByteArray output;
        const int rc = m_session.runInside({QStringLiteral("popUpsShowOverTheRoom"),
                                            QStringLiteral("popUpsBelongToTheRoom")},
                                           &output);
        if (rc != 0)
            qWarning().noquote() << output;
        QVERIFY2(rc == 0, qPrintable(X11Test::failuresIn(output)));
    }

    // Inside: what the screen shows of each pop-up lying over the room.
    void popUpsShowOverTheRoom_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kPopUps)); ++i)
            QTest::newRow(kPopUps[i].name) << i;
    }
    void popUpsShowOverTheRoom()
    {
        QWidget* w = openRow();
        QVERIFY(w);
        X11Test::Probe probe;
        // Opaque: a pop-up with an alpha channel over the room (which has
        // one) may stay off the screen, with or without a compositor.
        QCOMPARE(probe.depth(idOf(w)), probe.depth(probe.root()));
        const auto shown = [&] {
            const QRect onScreen = probe.onScreen(idOf(w));
            return QStringLiteral("%1 % of it shown, visible %2, %3 x %4 at (%5, %6) on the screen for %7 x %8")
                .arg(100 * shownShare(probe, w))
                .arg(w->isVisible())
                .arg(onScreen.width())
                .arg(onScreen.height())
                .arg(onScreen.x())
                .arg(onScreen.y())
                .arg(w->width())
                .arg(w->height());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(shownShare(probe, w) > 0.95, qPrintable(shown()), kHang);
    }

    // Inside: the window manager's view of each pop-up and of the task bar.
    void popUpsBelongToTheRoom_data() { popUpsShowOverTheRoom_data(); }
    void popUpsBelongToTheRoom()
    {
        QWidget* w = openRow();
        QVERIFY(w);
        X11Test::Probe probe;
        const xcb_window_t id = idOf(w);
        const xcb_window_t roomId = idOf(m_room.room());
        QTRY_VERIFY2_WITH_TIMEOUT(probe.managed(id), "the window manager never took it in", kHang);
        QCOMPARE(probe.transientFor(id), roomId);

        // Its own title, not a form's placeholder nor Qt's stand-in for none.
        const QString title = w->windowTitle();
        QVERIFY2(!title.trimmed().isEmpty() && title != QLatin1String("Form") && title != QLatin1String("Dialog")
                     && title != QString::fromLatin1(w->metaObject()->className()),
                 qPrintable(title));
        QCOMPARE(probe.text(id, "_NET_WM_NAME"), title);

        const std::optional<WindowKind::Kind> kind = WindowKind::kindOf(w);
        QVERIFY(kind);
        QVector<uint32_t> expected{roomId};
        if (WindowKind::traits(*kind).inTaskBar)
            expected << id;
        std::sort(expected.begin(), expected.end());
        auto listed = [&] {
            QVector<uint32_t> entries = taskBarEntries(probe);
            std::sort(entries.begin(), entries.end());
            return entries;
        };
        QTRY_COMPARE_WITH_TIMEOUT(listed(), expected, kHang);
    }
};

ZEL_TEST_MAIN(TstDesktopWindows)
#include "tst_desktopwindows.moc"
