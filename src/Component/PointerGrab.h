#pragma once
// Takes the pointer for a window while it is wanted: presses and moves over
// other programs' windows come to the window, at their place in it, while
// the program's own windows keep theirs (an X11 pointer grab with owner
// events). Taken again when the window is shown or exposed anew, and after a
// pop-up of ours, which takes the pointer for itself, has closed. Nothing on
// another platform.

#include <QObject>
#include <QPointer>

class QWidget;

class PointerGrab : public QObject {
    Q_OBJECT
public:
    explicit PointerGrab(QWidget* window, QObject* parent = nullptr);
    ~PointerGrab() override;

    void setWanted(bool bWanted);
    bool isWanted() const { return m_bWanted; }
    // The X server gave the grab last asked for and it was not given up since.
    bool isHeld() const { return m_bHeld; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take();
    void release();

    QPointer<QWidget> m_window;
    bool m_bWanted = false;
    bool m_bHeld = false;
};
