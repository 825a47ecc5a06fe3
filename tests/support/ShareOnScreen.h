#pragma once
// What the tests of the user's own screen share on a real desktop (a run
// inside tests/support/X11Session.h) share: another program's window
// standing for what the user shares, colours compared as the screen shows
// them, and the share toolbar brought as the user brings it.

#include "TestWaits.h"
#include "X11Session.h"

#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace ShareOnScreen {

// A window of another program (a connection of its own) over area, under
// every other window, its background the colour: its pixels are drawn by
// the X server itself, and clicks on it are not the program's.
class OtherProgram {
public:
    OtherProgram(const QRect& area, const QColor& colour)
    {
        m_c = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const uint32_t values[] = {colour.rgb() & 0xFFFFFF, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_c, m_window);
        const uint32_t below[] = {XCB_STACK_MODE_BELOW};
        xcb_configure_window(m_c, m_window, XCB_CONFIG_WINDOW_STACK_MODE, below);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~OtherProgram() { xcb_disconnect(m_c); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool ok() const { return m_window != XCB_WINDOW_NONE && !xcb_connection_has_error(m_c); }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

inline bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Where our windows but one lie on the screen (the share's bars and frame,
// tools, toasts): what the screen shows there is theirs. A window with a
// mask is its mask.
inline QRegion ourWindowsBut(const X11Test::Probe& probe, const QWidget* but)
{
    QRegion region;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != but && w->isVisible() && w->internalWinId() && probe.viewable(xcb_window_t(w->winId())))
            region += w->mask().isEmpty() ? QRegion(w->frameGeometry()) : w->mask().translated(w->geometry().topLeft());
    return region;
}

// The share toolbar, shown as the user brings it (a click on the share
// tip), once its buttons have their places; null on a hang.
inline DlgShareToolBar* shownShareBar()
{
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    DlgShareToolBar* bar = DlgShareToolBar::GetInstance(nullptr);
    if (!bar->isVisible() && tip->isVisible())
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(10, 10));
    const bool shown = QTest::qWaitFor(
        [bar] { return bar->isVisible() && !bar->buttonRect(DlgShareToolBar::BtnAnnotate).isNull(); },
        TestWaits::kHangMs);
    return shown ? bar : nullptr;
}

// A button of the share toolbar pressed as the user does; false on a hang.
[[nodiscard]] inline bool pressShareBar(DlgShareToolBar::Button button)
{
    DlgShareToolBar* bar = shownShareBar();
    if (!bar)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(button).center());
    return true;
}

} // namespace ShareOnScreen
