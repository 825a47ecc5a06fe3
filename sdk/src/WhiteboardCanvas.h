#pragma once
// Inner working of the stand-in whiteboard kit: pages of strokes, the tool
// in hand, and the drawing view the kit lays over the host's view. Strokes
// already made are kept rendered in one picture of the view's size; a pen
// stroke is added to it segment by segment while the pointer moves, so a
// move repaints only the segment's rectangle. Both generations of the kit
// draw with it; each tells its own delegate what the canvas reports. Main
// thread only.

#include "LumoWBSDK.h"
#include "LumoWBSDKv1.h"
#include "WhiteboardKitShared.h"

#include <QImage>
#include <QPointF>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;

namespace LumoWBInner {

struct Stroke {
    int tool = 1;        // 1 pen, 11 highlighter, 12 shape, 4 text
    int shape = 4;       // diagram kind of a shape
    QColor color;
    qreal width = 4;
    QVector<QPointF> points;   // a line's points; a shape's two corners; a text's place
    QString text;
    QString author;            // user id of who drew it
    QString authorName;
    QRectF bounds;             // what it covers, its width included
};
using StrokeP = std::shared_ptr<const Stroke>;

struct Page {
    std::vector<StrokeP> strokes;
    std::vector<std::vector<StrokeP>> undo;   // the strokes before each change
    std::vector<std::vector<StrokeP>> redo;
};

class Canvas;

// What the canvas tells the kit that owns it, as it happens.
struct CanvasHooks {
    std::function<void()> mouseDown;
    std::function<void(bool possible)> undoChanged;
    std::function<void(bool possible)> redoChanged;   // unset: the kit reports no redo
};

// The kit's drawing view: a child of the host's view, covering the frame.
class ControlView : public QWidget {
public:
    ControlView(Canvas* canvas, QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Canvas* m_canvas;
};

class Canvas {
public:
    enum Run { Idle, Starting, Running, Failed, Exiting };

    // generation picks the palette (1 or 2).
    Canvas(int generation, CanvasHooks hooks);
    ~Canvas();

    // ---- configuration and run ----
    Run run = Idle;
    LumoWBInfoModel model;
    QSize boardSize;
    QRect frame;
    bool canEdit = true;
    bool uiEnabled = true;
    bool connected = true;
    bool showNames = false;
    QColor wbColor = QColor(255, 255, 255, 0);
    QColor viewColor = QColor(255, 255, 255, 0);
    QString nickname;

    // ---- tool in hand ----
    int tool = 1;
    int diagramKind = 4;
    int colorIdx = 2;
    int widthIdx = 1;
    int highlighterColorIdx = 3;
    int highlighterWidthIdx = 2;
    int shapeColorIdx = 2;
    int shapeWidthIdx = 1;

    // ---- pages ----
    std::vector<Page> pages{1};
    int curPage = 0;   // 0-based

    // A new run's configuration over a board of that size, from one empty page.
    void prepareRun(const LumoWBInfoModel& config, const QSize& board);
    void attach(QWidget* host);
    void detach();
    ControlView* view() const { return m_view; }
    void setFrame(const QRect& rc);
    void setInputEnabled(bool enabled);

    // Tools that act at once (clear, undo, redo) rather than being held.
    void clear(bool ownOnly);
    void undo();
    void redo();
    void goToPage(int page);   // 0-based, may add the next page

    // A stroke of another member (or the local user) made elsewhere.
    void addStroke(StrokeP stroke);
    int strokeCount() const { return int(pages[size_t(curPage)].strokes.size()); }
    int ownStrokeCount() const;
    bool canUndo() const { return !pages[size_t(curPage)].undo.empty(); }
    bool canRedo() const { return !pages[size_t(curPage)].redo.empty(); }

    // ---- pointer ----
    void press(const QPointF& pt);
    void move(const QPointF& pt);
    void release(const QPointF& pt);
    void paint(QPainter& p, const QRect& clip);
    void rerender();

    // The host is told about undo and redo as they become possible or not.
    void reportUndoRedo();

    const int generation;
    QColor colorAt(int idx) const { return paletteColor(generation, idx); }
    static QColor paletteColor(int generation, int idx);
    static qreal widthAt(int idx);

private:
    void beginChange();
    void endChange();
    bool mayDelete(const Stroke& s) const;
    void renderStroke(QPainter& p, const Stroke& s) const;
    // The drawer's name, when names are shown, and what it covers.
    bool hasLabel(const Stroke& s) const;
    void renderLabel(QPainter& p, const Stroke& s) const;
    QRectF labelRect(const Stroke& s) const;
    // What a stroke covers on the view, its name included.
    QRect dirtyRect(const Stroke& s) const;
    void eraseAt(const QPointF& pt);
    void openTextEdit(const QPointF& pt);
    void commitText();
    StrokeP makeLive(int forTool, const QPointF& pt) const;

    CanvasHooks m_hooks;
    QPointer<ControlView> m_view;
    QImage m_cache;                 // the current page's strokes, rendered
    QImage m_liveLayer;             // a highlighter stroke being drawn, opaque, laid on at its alpha
    std::shared_ptr<Stroke> m_live;  // the stroke being drawn
    QVector<QPointF> m_laser;       // the laser's trail while held
    QPointer<QLineEdit> m_textEdit;
    QPointF m_textAt;
    bool m_reportedUndo = false;
    bool m_reportedRedo = false;
};

} // namespace LumoWBInner

// The stand-in's own reach into the kit object (test controls, resets).
struct LumoWBAccess {
    static LumoWB* make();
    static void drop(LumoWB* kit);
    static LumoWB* current();   // the kit object, or null (none made)
    static LumoWBInner::Canvas* canvas(LumoWB* kit);
};

// The same for the first generation's kit object.
struct LumoWBv1Access {
    static LumoWBv1* make();
    static void drop(LumoWBv1* kit);
    static LumoWBv1* current();   // the kit object, or null (none made)
    static LumoWBInner::Canvas* canvas(LumoWBv1* kit);
};
