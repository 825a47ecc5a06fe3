/*
 * Paints a pop-up palette and keeps the chosen width, colour and shape as indexes. The drawing
 * methods record a rectangle for each item as they paint it, and the mouse handlers look the
 * pointer up in those rectangles, so layout and hit areas stay in step. A press that hits an item
 * stores its index and then sends all three indexes together through emitChoice; a show event
 * sends them as well. The setters change the stored choice and repaint without sending anything.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardPenSelect.h"

#include "Common/GenerateResources.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

constexpr int kPickerWidth = 280;
constexpr int kPickerPenHeight = 110;
constexpr int kPickerShapeHeight = 161;
constexpr int kPickerTail = 8;
constexpr int kPickerWidthBox = 28;
constexpr int kPickerSwatch = 20;
constexpr int kPickerShapeImage = 32;

// The first index is the colour set, the second the position. Choices are stored and sent as
// positions, so reordering a row changes what an already stored index looks like.
const char* const kPickerColors[2][7] = {
    {"#000000", "#A5A6A9", "#FF3C37", "#F7B501", "#00BF50", "#0578FF", "#782DFA"},
    {"#000000", "#808486", "#F21F1F", "#FF7615", "#F7B50E", "#01BF42", "#3481FF"},
};

// A new pixmap has undefined contents, hence the transparent fill before the drawing is rendered.
// The painter is ended before the pixmap is read.
QImage pickerShape(const char* name)
{
    QPixmap pix(kPickerShapeImage, kPickerShapeImage);
    pix.fill(Qt::transparent);
    QSvgRenderer svg(QString::fromLatin1(name));
    QPainter p(&pix);
    svg.render(&p);
    p.end();
    return pix.toImage();
}

void pickerRecolour(QImage& img)
{
    img = img.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QGlobalFunc::ChangeImageColor(img, QColor(GenerateResources::GetBtnOkColorHover()));
}

} // namespace

std::array<QImage, 7> DlgWhiteBoardPenSelect::s_imgShape;
std::array<QImage, 7> DlgWhiteBoardPenSelect::s_imgShapeOn;

DlgWhiteBoardPenSelect::DlgWhiteBoardPenSelect(QWidget* parent, bool bColorSet)
    : QWidget(parent), m_bColorSet(bColorSet)
{
    setObjectName(QStringLiteral("DlgWhiteBoardPenSelect"));
    setGeometry(0, 0, kPickerWidth, kPickerPenHeight);
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("画笔"), Qt::WindowStaysOnTopHint, 4);
    // Without tracking, move events arrive only while a button is held, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    InitImg();
}

DlgWhiteBoardPenSelect::~DlgWhiteBoardPenSelect() = default;

void DlgWhiteBoardPenSelect::InitImg() { LoadSvg(); }

void DlgWhiteBoardPenSelect::LoadSvg()
{
    const bool bLight = QGlobalFunc::m_bIsNewSkin;
    for (size_t i = 0; i < m_imgWidth.size(); ++i) {
        // The picture files count from 1, the array from 0: index 0 loads the picture with number
        // 1.
        m_imgWidth[i].load(QStringLiteral(":/Image/WhiteBoard/wb_pen_width_%1_normal.png").arg(i + 1));
        m_imgWidthOn[i].load(QStringLiteral(":/Image/WhiteBoard/wb_pen_width_%1_on.png").arg(i + 1));
        if (bLight)
            pickerRecolour(m_imgWidthOn[i]);
    }
    for (size_t i = 0; i < s_imgShape.size(); ++i) {
        // The shape arrays are static, so the first picker renders them and later ones find them
        // filled. Rendering here rather than in a static initialiser matters because a QPixmap
        // needs the running application.
        if (s_imgShape[i].isNull())
            s_imgShape[i] = pickerShape(WhiteboardToolChoice::kShapeIcons[i][0]);
        if (s_imgShapeOn[i].isNull())
            s_imgShapeOn[i] = pickerShape(WhiteboardToolChoice::kShapeIcons[i][1]);
        if (bLight)
            pickerRecolour(s_imgShapeOn[i]);
    }
}

QColor DlgWhiteBoardPenSelect::colorAt(int iPos) const
{
    // The position is clamped, so -1 gives the first colour and 9 the last instead of reading past
    // the row.
    return QColor(kPickerColors[m_bColorSet ? 1 : 0][qBound(0, iPos, 6)]);
}

void DlgWhiteBoardPenSelect::SetPenTypeAndColor(int iColorIdx, int iPenType)
{
    // The two indexes are accepted or refused together: colour 3 with width 5 changes neither, as
    // widths run from 0 to 4.
    if (iColorIdx < 0 || iColorIdx >= 7 || iPenType < 0 || iPenType >= 5) {
        qWarning() << "[APP]DlgWhiteBoardPenSelect::SetPenTypeAndColor out of range, colour:" << iColorIdx
                   << ", width:" << iPenType;
        return;
    }
    m_iColorIdx = iColorIdx;
    m_iPenType = iPenType;
    // A caller that restores a shape has to call SetShapeType after this method, or the shape is
    // lost.
    m_iShapeType = 0;
    update();
}

void DlgWhiteBoardPenSelect::SetShapeType(int iShapeType)
{
    if (iShapeType < 0 || iShapeType >= 7) {
        qWarning() << "[APP]DlgWhiteBoardPenSelect::SetShapeType out of range:" << iShapeType;
        return;
    }
    m_iShapeType = iShapeType;
    update();
}

// Showing a hidden picker runs showEvent, which also sends the current choice over the hub, so
// listeners hear from this call. The picker ends up hidden whatever it was before.
void DlgWhiteBoardPenSelect::SetDlgShapeSelect(bool bShape)
{
    m_bShapeMode = bShape;
    // The show handling fixes the size.
    show();
    hide();
}

void DlgWhiteBoardPenSelect::set720P(bool b720P)
{
    qInfo() << "[APP]DlgWhiteBoardPenSelect::set720P, b720P:" << (b720P ? "true" : "false");
    // Asks for no repaint; the next paint picks it up in drawColors for the size of the colour
    // rings.
    m_b720P = b720P;
}

void DlgWhiteBoardPenSelect::emitChoice()
{
    // The order is width, colour, shape, whereas SetPenTypeAndColor takes the colour first.
    emit QGlobalData::Instance().sigWBSelectPen(this, m_iPenType, m_iColorIdx, m_iShapeType);
}

void DlgWhiteBoardPenSelect::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resize(kPickerWidth, m_bShapeMode ? kPickerShapeHeight : kPickerPenHeight);
    emitChoice();
}

void DlgWhiteBoardPenSelect::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#FFFFFF"));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawRoundedRect(QRect(0, 0, w, h - kPickerTail), 4, 4);
    // The body stops 8 pixels above the bottom and the tail hangs from it. At 280 x 110 the tail
    // runs from 136,102 and 144,102 to its tip at 140,106.
    const QPolygon tail({QPoint(w / 2 - 4, h - kPickerTail), QPoint(w / 2, h - 4), QPoint(w / 2 + 4, h - kPickerTail)});
    p.drawPolygon(tail);
    // Both modes come out at rows of 51 pixels: (110 - 8) / 2 for the pen, (161 - 8) / 3 for
    // shapes.
    if (m_bShapeMode)
        DrawShape(p, (h - kPickerTail) / 3);
    else
        DrawPen(p, (h - kPickerTail) / 2);
}

void DlgWhiteBoardPenSelect::drawWidths(QPainter& p, int iTop)
{
    // At width 280 the step is 108 / 4 + 28 = 55, so the boxes start at 16, 71, 126, 181 and 236.
    const int step = (width() - 172) / 4 + 28;
    for (int i = 0; i < 5; ++i) {
        const int x = 43 + i * step;
        const QRect box(x - 27, iTop, kPickerWidthBox, kPickerWidthBox);
        const bool bOn = i == m_iHoverWidth || i == m_iPenType;
        p.drawImage(box, bOn ? m_imgWidthOn[size_t(i)] : m_imgWidth[size_t(i)]);
        m_rcWidth[size_t(i)] = box;
    }
}

void DlgWhiteBoardPenSelect::drawColors(QPainter& p, int iTop, const QColor& ring)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The step is 108 / 6 + 20 = 38, so seven swatches run from 16 to 263, the same outer edges as
    // the width boxes.
    const int step = (width() - 172) / 6 + 20;
    for (int i = 0; i < 7; ++i) {
        const int x = 38 + i * step;
        p.setPen(Qt::NoPen);
        p.setBrush(colorAt(i));
        p.drawRoundedRect(QRect(x - 22, iTop, kPickerSwatch, kPickerSwatch), 4, 4);
        // Serves both as the ring and as the click area. QRect counts both corner points, so this
        // is 24 pixels square in 720P mode and 26 otherwise, 2 or 3 pixels around the swatch.
        const QRect hit = m_b720P ? QRect(QPoint(x - 24, iTop - 2), QPoint(x - 1, iTop + 21))
                                  : QRect(QPoint(x - 25, iTop - 3), QPoint(x, iTop + 22));
        m_rcColor[size_t(i)] = hit;
        if (i == m_iHoverColor || i == m_iColorIdx) {
            p.setPen(ring);
            // Alpha 0 keeps the swatch visible inside its ring.
            p.setBrush(QColor(0, 0, 255, 0));
            p.drawRoundedRect(hit, 4, 4);
        }
    }
}

// r is the row height and also the y of the dividing line. With r = 51 the widths start at 11 and
// the swatches at 51 + 15 = 66.
void DlgWhiteBoardPenSelect::DrawPen(QPainter& p, int r)
{
    p.setPen(QColor("#D8D8D8"));
    p.drawLine(10, r, width() - 10, r);
    drawWidths(p, (r - kPickerWidthBox) / 2);
    const QColor ring = QGlobalFunc::m_bIsNewSkin ? QColor(GenerateResources::GetBtnOkColorNormal()) : QColor("#5998FF");
    drawColors(p, r + (r - kPickerSwatch) / 2, ring);
}

void DlgWhiteBoardPenSelect::DrawShape(QPainter& p, int r)
{
    p.setPen(QColor("#D8D8D8"));
    p.drawLine(10, r, width() - 10, r);
    p.drawLine(10, 2 * r, width() - 10, 2 * r);
    const int step = (width() - 172) / 6 + 20;
    const int t = (r - kPickerSwatch) / 2;
    for (int i = 0; i < 7; ++i) {
        const int x = 43 + i * step;
        const QRect icon(x - 27, t, kPickerSwatch, kPickerSwatch);
        p.drawImage(icon, s_imgShape[size_t(i)]);
        if (i == m_iHoverShape || i == m_iShapeType)
            p.drawImage(icon, s_imgShapeOn[size_t(i)]);
        // The hit area reaches 8 pixels beyond the icon on each side. It is 36 wide at a step of
        // 38, so neighbours do not overlap.
        m_rcShape[size_t(i)] = QRect(QPoint(x - 35, t - 8), QPoint(x, t + 27));
    }
    drawWidths(p, r + (r - kPickerWidthBox) / 2);
    const QColor ring = QGlobalFunc::m_bIsNewSkin ? QColor(GenerateResources::GetBtnOkColorHover()) : QColor("#5998FF");
    drawColors(p, 2 * r + (r - kPickerSwatch) / 2, ring);
}

namespace {
// Returns the index of the first rectangle holding the point, or -1. Rectangles not painted yet
// are null and contain no point.
template <size_t N>
int pickerHit(const std::array<QRect, N>& rects, const QPoint& pt)
{
    for (size_t i = 0; i < N; ++i)
        if (rects[i].contains(pt))
            return int(i);
    return -1;
}
} // namespace

void DlgWhiteBoardPenSelect::mouseMoveEvent(QMouseEvent* event)
{
    m_iHoverColor = pickerHit(m_rcColor, event->pos());
    // The shape rectangles survive a switch back to pen mode, so they are consulted in shape mode
    // alone; mousePressEvent does the same.
    if (m_bShapeMode)
        m_iHoverShape = pickerHit(m_rcShape, event->pos());
    m_iHoverWidth = pickerHit(m_rcWidth, event->pos());
    update();
}

// The rows lie apart vertically, so one press changes at most one of the three indexes. They are
// updated before emitChoice, which reads the fields.
void DlgWhiteBoardPenSelect::mousePressEvent(QMouseEvent* event)
{
    bool bHit = false;
    const int iColor = pickerHit(m_rcColor, event->pos());
    if (iColor >= 0) {
        m_iColorIdx = iColor;
        bHit = true;
    }
    const int iShape = m_bShapeMode ? pickerHit(m_rcShape, event->pos()) : -1;
    if (iShape >= 0) {
        m_iShapeType = iShape;
        bHit = true;
    }
    const int iWidth = pickerHit(m_rcWidth, event->pos());
    if (iWidth >= 0) {
        m_iPenType = iWidth;
        bHit = true;
    }
    if (bHit) {
        emitChoice();
        update();
    }
    // Sent for a press on empty space too, and after the choice where there is one.
    emit QGlobalData::Instance().sigWBToolClick(parentWidget());
}
