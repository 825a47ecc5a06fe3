#pragma once
// Menus close as Qt's own pop-ups do, whether or not the window manager gave
// them the focus (nothing obliges it to focus a newly mapped utility
// window): on a press outside them, in any window of the program or of
// another (a shown menu holds the pointer for that, PointerGrab, and the
// program's own windows keep their presses), when another menu opens that
// was not opened from inside them, and when the program is no longer the
// active one, and on Escape typed in them. A press on the control that opens a menu is left to that
// control, which closes the menu itself.
//
// One object for the program, made on first use and owned by the
// application; every window set up as a menu (WindowKind) is watched.

#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <functional>

class PointerGrab;
class QWidget;

class MenuCloser : public QObject {
    Q_OBJECT
public:
    // Null before the application object exists.
    static MenuCloser* instance();

    // Closes menu while it is shown (on: watched from now on; off: no more).
    void watch(QWidget* menu, bool on = true);
    // A press on toggle, or inside it, is toggle's own: it opens and closes
    // menu. With a zone (in toggle's coordinates) only a press there is; a
    // press elsewhere on toggle closes menu as any press outside it. Null
    // toggle: none.
    void setToggle(QWidget* menu, QWidget* toggle, const QRect& zone = QRect());

    // Whether a menu that just lost the focus was left for another window:
    // not when the focus went to one that takes none (a notice), which some
    // platforms activate all the same.
    static bool focusWasTaken();

signals:
    // menu was hidden here: by a press outside it, by another menu, by
    // Escape, or as the program stopped being the active one.
    void closed(QWidget* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuCloser(QObject* parent);

    struct Watched {
        QPointer<QWidget> menu;
        QPointer<QWidget> toggle;
        QRect zone;
        // Held while the menu shows.
        QPointer<PointerGrab> grab;
    };

    // A press on target (null: on no window of the program).
    void pressed(QWidget* target, const QPoint& globalPos, ulong timestamp);
    void shown(QWidget* menu);
    // The program is no longer the active one: every menu closes.
    void closeIfLeft();
    void closeAll();
    // Closes every shown menu whose entry closes() picks.
    void closeShownWhere(const std::function<bool(const Watched&)>& closes);
    void close(QWidget* menu);
    // Whether target lies in menu, in a window opened from inside it, or in
    // a menu whose toggle lies in it.
    bool inside(const QWidget* target, const Watched& entry) const;
    Watched* entryOf(const QWidget* menu);
    // Whether a press on target at globalPos is left to the menu's toggle.
    static bool onToggle(const QWidget* target, const QPoint& globalPos, const Watched& entry);

    QVector<Watched> m_menus;
    // A press reaches every parent that ignores it: it is judged once.
    ulong m_lastPressTime = 0;
    QPoint m_lastPressPos;
    bool m_anyPress = false;
    bool m_focusWasRefused = false;
};
