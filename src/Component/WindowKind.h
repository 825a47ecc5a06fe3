#pragma once
// The client's secondary windows (prompts, floating panels, menus, notices)
// as the desktop sees them, from one table: the window type and hints,
// whether the window keeps out of the task bar, takes the focus and is
// typed a notification; set-up adds the title a window manager shows and, at
// each showing, the window it belongs to. The task bar lists the room, the
// main and the log-in window only: a secondary window belongs to one of
// those, or stands alone kept above them. Shown while none of those is (the
// first start's consent), it is the program's only window: listed, and
// kept above nothing.
//
// Every secondary window but a layer is opaque. One with an alpha channel
// (Qt::WA_TranslucentBackground) lying wholly over another of our windows
// with one (the room, the main window, both translucent) is mapped, on top
// and painted, yet X servers with or without a compositing manager (Xvfb
// under icewm, with xcompmgr or picom) leave it off the screen until part of
// it leaves that window. Rounded corners come from a mask instead.

#include <QRegion>
#include <QString>
#include <Qt>

#include <optional>

class QWidget;

namespace WindowKind {

enum class Kind {
    Dialog,   // a prompt or form of its own: takes the focus
    Panel,    // a floating toolbar, tip bar or popped-out list beside its window: takes the focus only from a
              // click in it or when opened for the user (openForUser), never by showing
    Menu,     // a list opened from a button that closes on a press outside it or as the program is left (MenuCloser)
    Popup,    // a list that any click outside closes (Qt's pop-up)
    DropDown, // a list under a box that opens and closes as the user types or clicks, focus left to the box
    Notice,   // a toast or a tip: never takes the focus
    Framed,   // a dialog without a title strip of its own (Qt's file dialog): framed and titled by the window manager
    Layer,    // what a share shows in a window of its own (the whiteboard, the annotation layer): see-through where it
              // paints nothing, takes the focus
};

struct Traits {
    Qt::WindowFlags flags;   // type and hints; stay-on-top is the window's own
    bool inTaskBar;          // listed by the task bar: none is, the window it belongs to is
    bool takesFocus;
    // Given the focus as it shows. A window the program shows by itself
    // (on hover, as a share starts) is mapped with a user time of 0, which
    // EWMH reserves for a window not to be focused on map; it still takes
    // the focus when the user clicks in it.
    bool focusOnShow;
    // Typed a notification for the window manager. IceWM drops a focused
    // full-screen window to its normal layer, under its task bar, when
    // another window is mapped, and lifts it again only when the focus comes
    // back to it: after a window that never takes the focus it stays under
    // the bar. A notification it maps in the full-screen layer instead,
    // leaving the full-screen window where it is.
    bool notification;
};

Traits traits(Kind kind);

// Makes window a secondary window of kind with extra hints (such as
// Qt::WindowStaysOnTopHint): its flags, opaque, titled title, corners of
// cornerRadius (0: square) cut by a mask that follows its size. At each
// showing a window without a parent widget becomes transient for the room,
// else the main window, else the log-in window, whichever is shown (a
// notice: for the active window first); one with a parent belongs to its
// parent's window. With Qt::WindowDoesNotAcceptFocus among extra it is
// also shown without taking the focus, as a notice is. Call before it is
// shown.
void setUp(QWidget* window, Kind kind, const QString& title, Qt::WindowFlags extra = {}, int cornerRadius = 0);

// A window set up here opened from a widget in another window (a drop-down
// list from its box, a picker from the share toolbar while the room is
// minimised): at each showing it belongs to that widget's window while that
// one is shown, else as setUp says.
void setOpener(QWidget* window, QWidget* opener);
// A window set up here that belongs to none of ours (on: at each showing),
// so the window manager keeps it on the screen while the room is
// minimised, as the share bars, the picture in picture and the tags of the
// user's own screen share are. By ICCCM a window transient for the group
// leader, or in the group without WM_TRANSIENT_FOR, belongs to the whole
// group, and a window manager may minimise it with the room: such a window
// carries no WM_TRANSIENT_FOR and no group, and keeps itself above and out
// of the task bar by its own _NET_WM_STATE.
void setStandAlone(QWidget* window, bool on);
// Shows window as one the user opened (a click, a key): in front, with
// the focus. It carries the X server's time of now, no older than the input
// that opened it, so that a window manager's focus-stealing prevention
// does not refuse it the focus it asks for.
void openForUser(QWidget* window);
// Brings w to the front: a child among its siblings, a window unless it is
// kept on top already (it stays above the windows without the hint). A
// raise of such a window is a request to the window manager, which IceWM
// shows as a request for attention in the task bar.
void raise(QWidget* w);
// Changes the corners of a window set up here (0: square).
void setCornerRadius(QWidget* window, int cornerRadius);
// The mask of a window of size with corners of radius: the pixels wholly
// inside the rounded shape. A pixel only partly inside would show the
// window's background (black on most pop-ups) around what it paints there.
QRegion cornerMask(QSize size, int radius);

// Turns the stay-on-top hint of window on or off and keeps its kind (new
// flags hide a shown window, as setWindowFlags does).
void setOnTop(QWidget* window, bool on);

// The kind window was set up as, if it was.
std::optional<Kind> kindOf(const QWidget* window);

// The open list or menu that answers the keys a list answers (Escape
// closes it, Return chooses, the arrows move in it) typed at receiver: the
// shown menu or list receiver lies in, else a drop-down list shown from
// receiver, whose box keeps the focus while it is open. Null when none is:
// the keys are the window's.
QWidget* listAnswering(const QObject* receiver);

// A dialog that Escape must not end (an offer or a download that only its
// buttons answer): the application announces that Escape as it does any
// other, instead of handing it to the dialog.
void setKeepsEscape(QWidget* window);
bool keepsEscape(const QWidget* window);

// The window a parentless secondary window belongs to now: the room shown
// and not minimised, else the main window shown, else the log-in window
// shown; null when none is.
QWidget* ownerNow();

// Windows that name a window as their owner (WM_TRANSIENT_FOR) shown once
// Qt has mapped it, which it does after the show event: mapped before, a
// window manager that does not have the owner yet drops the tie and may
// stack them under it (metacity).
class OwnedAfterMap {
public:
    // From the owner's show event: true when they may show now.
    bool showNow(const QWidget* owner);
    // From the owner's setVisible, after the base class: true once, when the
    // mapping they waited for is done.
    bool mappedNow(const QWidget* owner, bool visible);
    // From the owner's hide event: nothing waits any more.
    void hidden() { m_awaitMap = false; }

private:
    bool m_awaitMap = false;
};

} // namespace WindowKind
