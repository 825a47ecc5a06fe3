#pragma once
// Takes the pointer for a window while it is wanted: presses and moves over
// other programs' windows come to the window, at their place in it, while
// the program's own windows keep theirs (an X11 pointer grab with owner
// events). Taken again when the window is shown or exposed anew, and after a
// pop-up of ours, which takes the pointer for itself, has closed. Nothing on
// another platform.
//
// The program holds one grab at a time: of the grabs wanted, the one wanted
// last whose window shows holds it (a menu over the annotation layer), and
// the one wanted before takes it again as that one is given up.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

class PointerGrab : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit PointerGrab(QWidget* window, QObject* parent = nullptr);
    ~PointerGrab() override;

    void setWanted(bool bWanted);
    bool isWanted() const { return m_bWanted; }
    // The X server gave the grab last asked for and it was not given up since.
    bool isHeld() const { return m_bHeld; }

    // A press the grab brings to the window at a place outside it (over
    // another program's window) is told (pressedOutside) instead of handed
    // to the window, whose platform would ask the window manager to
    // activate it; so is its release. Off: they reach the window.
    void setCatchesPressesOutside(bool bCatches);

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    void pressedOutside(const QPoint& globalPos, ulong timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grab that is to hold the pointer now; null when none.
    static PointerGrab* current();
    // The pointer to the grab that is to hold it, unless it does.
    static void passOn();
    void take();
    void release();
    // Whether the X window is the window's.
    bool isOn(uint32_t window) const;

    QPointer<QWidget> m_window;
    bool m_bWanted = false;
    bool m_bHeld = false;
    bool m_bCatches = false;
    // The buttons whose press was caught: their release, should it come
    // here, is caught too.
    uint32_t m_caughtButtons = 0;
};
