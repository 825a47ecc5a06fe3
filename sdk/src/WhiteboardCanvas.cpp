/*
 * Keeps a whiteboard's pages of strokes, turns mouse input into new strokes or erasures, and
 * paints the result. ControlView passes left-button events to Canvas, where press starts a live
 * stroke, move extends it and release puts it on the current page. Finished strokes are rendered
 * into m_cache, which paint copies to the view before laying live highlighter, shape and laser
 * marks on top. A change to a page calls beginChange before touching the strokes, to save them for
 * undo, and endChange afterwards, to tell the hooks.
 */
#include "WhiteboardCanvas.h"

#include <QDebug>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace LumoWBInner {

namespace {

// These numbers are compared with the canvas's current tool and are also kept in each stroke,
// where they choose how it is drawn and erased.
constexpr int kToolPen = 1;
constexpr int kToolLaser = 2;
constexpr int kToolEraser = 3;
constexpr int kToolText = 4;
constexpr int kToolHighlighter = 11;
constexpr int kToolShape = 12;
constexpr qreal kEraserRadius = 8;
constexpr qreal kHighlighterFactor = 3;
// 0x66 is 102 of 255, an opacity of 0.4.
constexpr int kHighlighterAlpha = 0x66;

// Distance of p from the segment a-b.
qreal segmentDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const qreal len2 = QPointF::dotProduct(ab, ab);
    // Both ends are the same point, and the division below would be by zero.
    if (len2 <= 0)
        return QLineF(p, a).length();
    // Clamping t keeps the nearest point on the segment. For a (0,0), b (10,0) and p (13,4), t is
    // 1.3 and becomes 1, so the distance is measured to b and is 5.
    const qreal t = qBound<qreal>(0, QPointF::dotProduct(p - a, ab) / len2, 1);
    return QLineF(p, a + t * ab).length();
}

QPen strokePen(const Stroke& s)
{
    // Round caps make a single point a round dot and hide the seams between pen segments that move
    // draws one by one.
    QPen pen(s.color, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

QRectF grown(const QRectF& r, qreal by) { return r.adjusted(-by, -by, by, by); }

// The drawer's name beside a stroke's end. Its own font, not the painter's,
// so that the area it is measured by is the area it covers.
const QPointF kLabelOffset(6, -6);

QFont labelFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

} // namespace

// ---- drawing view ------------------------------------------------------------

ControlView::ControlView(Canvas* canvas, QWidget* host) : QWidget(host), m_canvas(canvas)
{
    setObjectName(QStringLiteral("LumoWBControlView"));
    // Neither opaque nor given a background, so the host shows through wherever the canvas paints
    // nothing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
}

void ControlView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    m_canvas->paint(p, event->rect());
}

void ControlView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_canvas->press(event->localPos());
}

void ControlView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        m_canvas->move(event->localPos());
}

void ControlView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_canvas->release(event->localPos());
}

void ControlView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cache has the size of the view, so a new size needs a new picture.
    m_canvas->rerender();
}

// ---- canvas ----------------------------------------------------------------

Canvas::Canvas(int generation, CanvasHooks hooks) : generation(generation), m_hooks(std::move(hooks)) {}

Canvas::~Canvas() { detach(); }

QColor Canvas::paletteColor(int generation, int idx)
{
    static const QColor kFirst[] = {QColor("#000000"), QColor("#808486"), QColor("#F21F1F"), QColor("#FF7615"),
                                    QColor("#F7B50E"), QColor("#01BF42"), QColor("#3481FF")};
    static const QColor kSecond[] = {QColor("#000000"), QColor("#A5A6A9"), QColor("#FF3C37"), QColor("#F7B501"),
                                     QColor("#00BF50"), QColor("#0578FF"), QColor("#782DFA")};
    const QColor* palette = generation == 1 ? kFirst : kSecond;
    // The index is clamped, so 9 gives the last colour. Any generation other than 1 uses the
    // second palette.
    return palette[qBound(0, idx, 6)];
}

qreal Canvas::widthAt(int idx)
{
    static const qreal kWidths[] = {2, 4, 6, 8, 12};
    return kWidths[qBound(0, idx, 4)];
}

void Canvas::prepareRun(const LumoWBInfoModel& config, const QSize& board)
{
    // Starts over with one empty page, which also drops the undo and redo lists, as those live in
    // the pages. Nothing is redrawn here; attach or another rerender shows the new state. A
    // missing showDrawerName counts as off.
    model = config;
    nickname = config.nickName;
    showNames = config.showDrawerName.value_or(0) == 1;
    boardSize = board;
    pages = std::vector<Page>(1);
    curPage = 0;
}

void Canvas::attach(QWidget* host)
{
    detach();
    if (!host)
        return;
    m_view = new ControlView(this, host);
    // The frame and the input state are kept in the canvas, so values set while there was no view
    // take effect here.
    m_view->setGeometry(frame.isValid() ? frame : host->rect());
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents, !uiEnabled);
    m_view->show();
    m_view->raise();
    rerender();
}

void Canvas::detach()
{
    // The text edit is a child of the view and goes first. Text still being typed is dropped, not
    // committed.
    if (m_textEdit)
        delete m_textEdit;
    if (m_view)
        delete m_view;
    m_cache = QImage();
}

void Canvas::setFrame(const QRect& rc)
{
    frame = rc;
    if (m_view)
        m_view->setGeometry(rc);
}

void Canvas::setInputEnabled(bool enabled)
{
    // While input is off, mouse events pass through the view to the widget beneath.
    uiEnabled = enabled;
    if (m_view)
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

int Canvas::ownStrokeCount() const
{
    const auto& strokes = pages[size_t(curPage)].strokes;
    return int(std::count_if(strokes.begin(), strokes.end(),
                             [this](const StrokeP& s) { return s->author == model.userid; }));
}

bool Canvas::mayDelete(const Stroke& s) const
{
    // An empty list lets the owner delete every stroke; otherwise only the
    // strokes of the users listed.
    return model.arrAllowDel.isEmpty() || model.arrAllowDel.contains(s.author);
}

void Canvas::beginChange()
{
    // Must run before the strokes change. The snapshot copies pointers, not strokes, so a stroke
    // already on a page must not be altered, or the undo steps that share it would change too. A
    // new change makes the redo steps void.
    Page& page = pages[size_t(curPage)];
    page.undo.push_back(page.strokes);
    page.redo.clear();
}

void Canvas::endChange() { reportUndoRedo(); }

void Canvas::reportUndoRedo()
{
    const bool undoNow = canUndo();
    const bool redoNow = canRedo();
    // The hook hears only flips: a second stroke in a row leaves undo possible and is not reported
    // again.
    if (undoNow != m_reportedUndo) {
        m_reportedUndo = undoNow;
        if (m_hooks.undoChanged)
            m_hooks.undoChanged(undoNow);
    }
    if (redoNow != m_reportedRedo && m_hooks.redoChanged) {
        m_reportedRedo = redoNow;
        m_hooks.redoChanged(redoNow);
    }
}

void Canvas::clear(bool ownOnly)
{
    Page& page = pages[size_t(curPage)];
    std::vector<StrokeP> kept;
    for (const StrokeP& s : page.strokes) {
        const bool mine = s->author == model.userid;
        // With ownOnly the drawer's own strokes go, whatever the list of deletable users says;
        // otherwise mayDelete decides for each stroke.
        if (ownOnly ? !mine : !mayDelete(*s))
            kept.push_back(s);
    }
    // Nothing was removed, so no empty undo step is left behind.
    if (kept.size() == page.strokes.size())
        return;
    beginChange();
    page.strokes = std::move(kept);
    rerender();
    endChange();
}

void Canvas::undo()
{
    Page& page = pages[size_t(curPage)];
    if (page.undo.empty())
        return;
    // With strokes [A, B] and undo steps [], [A], the page goes back to [A] and [A, B] becomes the
    // redo step.
    page.redo.push_back(page.strokes);
    page.strokes = std::move(page.undo.back());
    page.undo.pop_back();
    rerender();
    reportUndoRedo();
}

void Canvas::redo()
{
    Page& page = pages[size_t(curPage)];
    if (page.redo.empty())
        return;
    // Pushed directly and not through beginChange, which would clear the redo steps still needed
    // below.
    page.undo.push_back(page.strokes);
    page.strokes = std::move(page.redo.back());
    page.redo.pop_back();
    rerender();
    reportUndoRedo();
}

void Canvas::goToPage(int page)
{
    // A page number equal to the count appends one page. Callers must pass 0 up to that count, as
    // the number is used as an index.
    if (page == int(pages.size()))
        pages.emplace_back();
    curPage = page;
    // An unfinished stroke or laser trail belongs to the page being left.
    m_live.reset();
    m_laser.clear();
    rerender();
    reportUndoRedo();
}

void Canvas::addStroke(StrokeP stroke)
{
    beginChange();
    pages[size_t(curPage)].strokes.push_back(stroke);
    // The new stroke lies on top of the others, so it can be drawn onto the cache without
    // rendering the page again.
    if (!m_cache.isNull()) {
        QPainter p(&m_cache);
        p.setRenderHint(QPainter::Antialiasing);
        renderStroke(p, *stroke);
    }
    if (m_view)
        m_view->update(dirtyRect(*stroke));
    endChange();
}

StrokeP Canvas::makeLive(int forTool, const QPointF& pt) const
{
    auto s = std::make_shared<Stroke>();
    s->tool = forTool;
    s->author = model.userid;
    s->authorName = nickname;
    if (forTool == kToolHighlighter) {
        QColor c = colorAt(highlighterColorIdx);
        c.setAlpha(kHighlighterAlpha);
        s->color = c;
        // Width index 2 gives 6, and so 18 for the highlighter.
        s->width = widthAt(highlighterWidthIdx) * kHighlighterFactor;
    } else if (forTool == kToolShape) {
        s->shape = qBound(0, diagramKind, 6);
        s->color = colorAt(shapeColorIdx);
        s->width = widthAt(shapeWidthIdx);
    } else {
        s->color = colorAt(colorIdx);
        s->width = widthAt(widthIdx);
    }
    s->points.push_back(pt);
    // A shape has exactly two points, start and end, and move replaces the second.
    if (forTool == kToolShape)
        s->points.push_back(pt);
    s->bounds = grown(QRectF(pt, pt), s->width);
    return s;
}

void Canvas::press(const QPointF& pt)
{
    // Called before the check below, so the hook also hears presses on a board that cannot be
    // edited.
    if (m_hooks.mouseDown)
        m_hooks.mouseDown();
    if (!canEdit || run != Running)
        return;
    switch (tool) {
    case kToolPen:
    case kToolHighlighter:
    case kToolShape:
        // The const is cast off because move still has to extend the stroke. That is allowed, as
        // makeLive created it as a non-const object.
        m_live = std::const_pointer_cast<Stroke>(makeLive(tool, pt));
        if (tool == kToolHighlighter && m_view) {
            if (m_liveLayer.size() != m_cache.size())
                m_liveLayer = QImage(m_cache.size(), QImage::Format_ARGB32_Premultiplied);
            // Clears what the previous highlighter stroke left in the reused layer.
            m_liveLayer.fill(Qt::transparent);
        }
        // The pen goes into the cache at once, so a click without a move still leaves a dot.
        if (tool == kToolPen && m_view) {
            QPainter p(&m_cache);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(strokePen(*m_live));
            p.drawPoint(pt);
            m_view->update(m_live->bounds.toAlignedRect());
        }
        break;
    case kToolLaser:
        m_laser = {pt};
        if (m_view)
            m_view->update();
        break;
    case kToolEraser:
        // Each press or move that hits something becomes an undo step of its own.
        eraseAt(pt);
        break;
    case kToolText:
        openTextEdit(pt);
        break;
    default:
        break;
    }
}

void Canvas::move(const QPointF& pt)
{
    if (tool == kToolLaser && !m_laser.isEmpty()) {
        m_laser.push_back(pt);
        // The trail keeps the 24 newest points.
        if (m_laser.size() > 24)
            m_laser.remove(0);
        if (m_view)
            m_view->update();
        return;
    }
    if (tool == kToolEraser && canEdit && run == Running) {
        eraseAt(pt);
        return;
    }
    if (!m_live)
        return;
    Stroke& s = *m_live;
    if (s.tool == kToolShape) {
        // The name follows the end: where it stood is repainted too.
        const QRect before = dirtyRect(s);
        s.points[1] = pt;
        // Normalized first, because a drag up or to the left gives a negative size, and growing
        // such a rectangle would shrink it.
        s.bounds = grown(QRectF(s.points[0], pt).normalized(), s.width + 12);
        if (m_view)
            m_view->update(before.united(dirtyRect(s)));
        return;
    }
    const QPointF from = s.points.last();
    s.points.push_back(pt);
    // Only the new segment is repainted: half the pen's width plus 2 pixels, so 4 pixels around it
    // for a width of 4.
    const QRectF seg = grown(QRectF(from, pt).normalized(), s.width / 2 + 2);
    s.bounds = s.bounds.united(seg);
    if (s.tool == kToolPen && !m_cache.isNull()) {
        // The pen draws straight into the rendered page: one segment a move.
        QPainter p(&m_cache);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(strokePen(s));
        p.drawLine(from, pt);
    } else if (s.tool == kToolHighlighter && !m_liveLayer.isNull()) {
        // Opaque in its own layer, so overlapping segments do not darken;
        // the layer is laid on at the highlighter's alpha.
        QPainter p(&m_liveLayer);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen = strokePen(s);
        QColor opaque = s.color;
        opaque.setAlpha(255);
        pen.setColor(opaque);
        p.setPen(pen);
        p.drawLine(from, pt);
    }
    if (m_view)
        m_view->update(seg.toAlignedRect());
}

void Canvas::release(const QPointF& pt)
{
    // The laser trail is only shown, not stored on the page, so there is no undo step.
    if (tool == kToolLaser) {
        m_laser.clear();
        if (m_view)
            m_view->update();
        return;
    }
    if (!m_live)
        return;
    // A free stroke takes the release point only if it is new, which avoids a segment of no
    // length. A shape simply has its end set again.
    if (pt != m_live->points.last() && m_live->tool != kToolShape)
        move(pt);
    else if (m_live->tool == kToolShape)
        move(pt);
    // Leaves m_live empty, so paint does not draw the stroke a second time over the cache.
    StrokeP done = std::move(m_live);
    m_live.reset();
    beginChange();
    pages[size_t(curPage)].strokes.push_back(done);
    if (done->tool != kToolPen && !m_cache.isNull()) {
        QPainter p(&m_cache);
        p.setRenderHint(QPainter::Antialiasing);
        renderStroke(p, *done);
    } else if (!m_cache.isNull()) {
        // The pen's line is in the picture already: only its name is added.
        QPainter p(&m_cache);
        renderLabel(p, *done);
    }
    if (m_view)
        m_view->update(dirtyRect(*done));
    endChange();
}

void Canvas::eraseAt(const QPointF& pt)
{
    Page& page = pages[size_t(curPage)];
    std::vector<StrokeP> kept;
    bool hit = false;
    for (const StrokeP& s : page.strokes) {
        bool touches = false;
        // The bounds are a quick first test that spares most strokes the segment loop. Strokes the
        // user may not delete are kept here too.
        if (mayDelete(*s) && grown(s->bounds, kEraserRadius).contains(pt)) {
            // Shapes and text are hit anywhere in their grown bounds, even in the empty middle of
            // an outline.
            if (s->tool == kToolShape || s->tool == kToolText) {
                touches = true;
            } else if (s->points.size() == 1) {
                touches = QLineF(pt, s->points[0]).length() <= kEraserRadius + s->width / 2;
            } else {
                // The eraser's radius and half the stroke's width add up: a pen line of width 4 is
                // hit within 10 pixels. One touch removes the whole stroke.
                for (int i = 1; i < s->points.size() && !touches; ++i)
                    touches = segmentDistance(pt, s->points[i - 1], s->points[i]) <= kEraserRadius + s->width / 2;
            }
        }
        if (touches)
            hit = true;
        else
            kept.push_back(s);
    }
    if (!hit)
        return;
    beginChange();
    page.strokes = std::move(kept);
    rerender();
    endChange();
}

void Canvas::openTextEdit(const QPointF& pt)
{
    if (!m_view)
        return;
    // Text still open elsewhere is placed first. This must come before m_textAt changes, since
    // commitText uses it as the position.
    commitText();
    m_textAt = pt;
    auto* edit = new QLineEdit(m_view);
    edit->setObjectName(QStringLiteral("LumoWBTextEdit"));
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colorAt(colorIdx).name()));
    edit->move(pt.toPoint());
    edit->resize(240, 28);
    edit->show();
    edit->setFocus();
    m_textEdit = edit;
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { commitText(); });
}

void Canvas::commitText()
{
    if (!m_textEdit)
        return;
    const QString text = m_textEdit->text();
    // This may run inside the edit's own returnPressed signal, so the edit is deleted later.
    // Clearing the pointer makes a further call return at once.
    m_textEdit->deleteLater();
    m_textEdit = nullptr;
    // Blank text adds no stroke, but other text keeps its leading and trailing spaces.
    if (text.trimmed().isEmpty())
        return;
    auto s = std::make_shared<Stroke>();
    s->tool = kToolText;
    s->text = text;
    s->color = colorAt(colorIdx);
    s->width = widthAt(widthIdx);
    s->author = model.userid;
    s->authorName = nickname;
    s->points = {m_textAt};
    QFont font;
    // Width 4 gives 22 pixels. renderStroke uses the same formula, and the two must agree or the
    // text will not fit the bounds measured here.
    font.setPixelSize(int(14 + s->width * 2));
    s->bounds = QRectF(m_textAt, QFontMetricsF(font).size(0, text)).adjusted(-2, -2, 2, 2);
    addStroke(s);
}

void Canvas::renderStroke(QPainter& p, const Stroke& s) const
{
    switch (s.tool) {
    case kToolText: {
        QFont font = p.font();
        font.setPixelSize(int(14 + s.width * 2));
        p.setFont(font);
        p.setPen(s.color);
        p.drawText(QRectF(s.points.value(0), s.bounds.size()), Qt::AlignLeft | Qt::AlignTop, s.text);
        break;
    }
    case kToolShape: {
        p.setPen(strokePen(s));
        p.setBrush(Qt::NoBrush);
        const QPointF a = s.points.value(0);
        const QPointF b = s.points.value(1);
        const QRectF r = QRectF(a, b).normalized();
        switch (s.shape) {
        case 0: p.drawRect(r); break;
        case 1: {
            const qreal d = qMax(r.width(), r.height());
            p.drawEllipse(QRectF(r.topLeft(), QSizeF(d, d)));
            break;
        }
        case 2: p.drawEllipse(r); break;
        case 3: p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()})); break;
        case 5: {
            p.drawLine(a, b);
            // The line runs from the tip b back towards a. Both head strokes start at b, turned 25
            // degrees to either side, and are 20 long for a width of 4.
            const QLineF line(b, a);
            QLineF head1 = line;
            head1.setLength(12 + s.width * 2);
            QLineF head2 = head1;
            head1.setAngle(line.angle() + 25);
            head2.setAngle(line.angle() - 25);
            p.drawLine(head1);
            p.drawLine(head2);
            break;
        }
        case 6:
            p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                     QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
            break;
        // Kind 4 has no case of its own and is drawn as a plain line.
        default: p.drawLine(a, b); break;
        }
        break;
    }
    default: {
        p.setPen(strokePen(s));
        if (s.points.size() == 1) {
            p.drawPoint(s.points[0]);
        } else {
            // One path for the whole stroke, so a translucent highlighter does not darken where it
            // crosses itself.
            QPainterPath path(s.points[0]);
            for (int i = 1; i < s.points.size(); ++i)
                path.lineTo(s.points[i]);
            p.drawPath(path);
        }
        break;
    }
    }
    renderLabel(p, s);
}

// The test for points also guards the calls to last() in renderLabel and labelRect.
bool Canvas::hasLabel(const Stroke& s) const { return showNames && !s.authorName.isEmpty() && !s.points.isEmpty(); }

void Canvas::renderLabel(QPainter& p, const Stroke& s) const
{
    if (!hasLabel(s))
        return;
    p.setFont(labelFont());
    p.setPen(QColor("#54565A"));
    // The text's baseline starts 6 right of and 6 above the last point: (100,50) gives (106,44).
    p.drawText(s.points.last() + kLabelOffset, s.authorName);
}

QRectF Canvas::labelRect(const Stroke& s) const
{
    if (!hasLabel(s))
        return QRectF();
    // Around the glyphs' box: antialiasing reaches a pixel beyond it.
    const QRectF glyphs = QFontMetricsF(labelFont()).boundingRect(s.authorName);
    return grown(glyphs.translated(s.points.last() + kLabelOffset), 2);
}

QRect Canvas::dirtyRect(const Stroke& s) const
{
    // An empty label rectangle adds nothing to the union. Rounding goes outwards, so partly
    // covered pixels are repainted too.
    return grown(s.bounds, 2).united(labelRect(s)).toAlignedRect();
}

void Canvas::rerender()
{
    if (!m_view)
        return;
    const QSize size = m_view->size();
    if (size.isEmpty()) {
        m_cache = QImage();
        return;
    }
    if (m_cache.size() != size)
        m_cache = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Cleared completely, or translucent strokes would build up and removed ones would stay
    // visible.
    m_cache.fill(Qt::transparent);
    QPainter p(&m_cache);
    p.setRenderHint(QPainter::Antialiasing);
    for (const StrokeP& s : pages[size_t(curPage)].strokes)
        renderStroke(p, *s);
    p.end();
    m_view->update();
}

void Canvas::paint(QPainter& p, const QRect& clip)
{
    if (viewColor.alpha() > 0)
        p.fillRect(clip, viewColor);
    // The clip serves as both target and source, which works because the cache is as large as the
    // view.
    if (!m_cache.isNull())
        p.drawImage(clip, m_cache, clip);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_live && m_live->tool == kToolHighlighter && !m_liveLayer.isNull()) {
        // The layer holds opaque colour, so the highlighter's 0.4 is applied once to the whole
        // stroke.
        p.setOpacity(m_live->color.alphaF());
        p.drawImage(clip, m_liveLayer, clip);
        p.setOpacity(1.0);
    } else if (m_live && m_live->tool != kToolPen) {
        renderStroke(p, *m_live);
    }
    if (!m_laser.isEmpty()) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < m_laser.size(); ++i) {
            QColor c(255, 40, 40);
            // The trail fades towards its oldest point: with 10 points the alpha runs from 79 up
            // to 255 at the newest.
            c.setAlpha(60 + 195 * (i + 1) / m_laser.size());
            p.setBrush(c);
            p.drawEllipse(m_laser[i], 5, 5);
        }
    }
}

} // namespace LumoWBInner
