#pragma once
// Moves a frameless window while the user drags it: a press on the window
// (or on a child that leaves the press to it) starts the drag, every move
// moves the window by the pointer's step, the release ends it. The window's
// own mouse handlers still see every event.

#include <QObject>
#include <QPoint>

class QWidget;

class WindowDragFilter : public QObject {
    Q_OBJECT
public:
    // LeftOnly: the left button starts the drag and moves with the left
    // button alone held drag. AnyButton: any button starts it, and it lasts
    // until a button is released.
    enum class Buttons { LeftOnly, AnyButton };
    // Raise: a press also restores the window and brings it to the front.
    enum class OnPress { Nothing, Raise };
    // Installs a filter on the window; the window owns it.
    static WindowDragFilter* install(QWidget* pWindow, Buttons eButtons = Buttons::LeftOnly,
                                     OnPress eOnPress = OnPress::Nothing);

signals:
    // After each step of a drag, with the window's new position.
    void moved(const QPoint& ptPos);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    WindowDragFilter(QWidget* pWindow, Buttons eButtons, OnPress eOnPress);

    QWidget* m_pWindow;
    Buttons m_eButtons;
    OnPress m_eOnPress;
    bool m_bDragging = false;
    QPoint m_ptLast;
};
