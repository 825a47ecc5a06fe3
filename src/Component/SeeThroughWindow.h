#pragma once
// A translucent window over the screen (the annotation layer over the
// user's own share) of which only what it paints is to hide the screen.
// A compositing manager blends the rest with what lies under it; without
// one the X server shows the whole window opaque, black where nothing is
// painted. While no compositing manager runs, the window is therefore
// shaped to the pixels it paints, so that everywhere else the screen shows,
// and while it takes input it takes the pointer over other programs'
// windows, which its shape no longer covers. Parts left out (windows of
// ours under it that take clicks) are cut from it either way. It follows the
// compositing manager as it starts and stops.

#include <QObject>
#include <QPointer>
#include <QRegion>

#include <memory>

class PointerGrab;
class QWidget;

class SeeThroughWindow : public QObject {
    Q_OBJECT
public:
    explicit SeeThroughWindow(QWidget* window);
    ~SeeThroughWindow() override;

    // The parts left out, in the window's coordinates.
    void setLeftOut(const QRegion& region);
    // Whether the window takes the pointer (else it lets it pass).
    void setTakesInput(bool bTakes);
    // Shaped to what it paints: no compositing manager runs.
    bool followsPaint() const { return m_bFollowsPaint; }
    // The pixels painted last, in the window's coordinates.
    QRegion painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFollowsPaint(bool bFollows);
    void readAfterPaint(const QRegion& region);
    void readPainted();
    void apply();

    QPointer<QWidget> m_window;
    std::unique_ptr<PointerGrab> m_pGrab;
    QRegion m_leftOut;
    QRegion m_painted;
    // Painted since the pixels were last read; they are read once the
    // window has painted all it had to.
    QRegion m_pending;
    bool m_bReadQueued = false;
    bool m_bReading = false;
    bool m_bFollowsPaint = false;
    bool m_bTakesInput = false;
    QRegion m_shapeSet;
};
