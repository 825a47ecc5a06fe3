#pragma once
// Whether a compositing manager draws the screen the program is on: the
// alpha channel of a translucent window is blended with what lies under it
// only then; without one the X server shows such a window opaque. EWMH
// names the compositing manager of screen n as the owner of the selection
// _NET_WM_CM_S<n>; the owner is read at the start and followed as it
// changes (XFixes selection events), since a compositing manager may start
// or stop at any time. On a platform other than X11 the windowing system
// composes the windows itself: a compositing manager always runs.

#include <QObject>

#include <memory>

class CompositingManager : public QObject {
    Q_OBJECT
public:
    // The one watch of the program, made on first use (a child of the
    // application object).
    static CompositingManager* instance();

    bool isRunning() const { return m_bRunning; }

signals:
    // A compositing manager started (true) or stopped (false).
    void runningChanged(bool bRunning);

private:
    explicit CompositingManager(QObject* parent);
    ~CompositingManager() override;
    class X11Watch;
    void setRunning(bool bRunning);

    bool m_bRunning = true;
    std::unique_ptr<X11Watch> m_pWatch;
};
