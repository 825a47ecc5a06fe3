#pragma once
// The pop-up above the whiteboard toolbar's pen, highlighter or shape
// button: five widths and seven colours, and in shape mode seven shapes
// besides. It only reports the choice (hub sigWBSelectPen with itself as
// sender); its board applies and remembers it. Both board generations own
// three of them.

#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>

class QPainter;

class DlgWhiteBoardPenSelect : public QWidget {
    Q_OBJECT
public:
    // bColorSet: false the second-generation colours, true the first's.
    DlgWhiteBoardPenSelect(QWidget* parent, bool bColorSet);
    ~DlgWhiteBoardPenSelect() override;

    // Colour first; the shape goes back to 0. Indexes out of range are
    // refused (logged), the choice stays.
    void SetPenTypeAndColor(int iColorIdx, int iPenType);
    void SetShapeType(int iShapeType);
    int GetPenType() const { return m_iPenType; }
    int GetPenColorIdx() const { return m_iColorIdx; }
    int GetShapeType() const { return m_iShapeType; }
    // Shape mode: the shape row above widths and colours.
    void SetDlgShapeSelect(bool bShape);
    bool isShapeSelect() const { return m_bShapeMode; }
    void set720P(bool b720P);
    bool is720P() const { return m_b720P; }

    // The colour of a position (0-6) of this picker's set.
    QColor colorAt(int iPos) const;
    // Hit rectangles as last painted (null before the first paint).
    QRect widthRect(int i) const { return i >= 0 && i < 5 ? m_rcWidth[size_t(i)] : QRect(); }
    QRect colorRect(int i) const { return i >= 0 && i < 7 ? m_rcColor[size_t(i)] : QRect(); }
    QRect shapeRect(int i) const { return i >= 0 && i < 7 ? m_rcShape[size_t(i)] : QRect(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void InitImg();
    void LoadSvg();
    void DrawPen(QPainter& p, int iRowHeight);
    void DrawShape(QPainter& p, int iRowHeight);
    void drawWidths(QPainter& p, int iTop);
    void drawColors(QPainter& p, int iTop, const QColor& ring);
    void emitChoice();

    bool m_bColorSet = false;
    bool m_bShapeMode = false;
    bool m_b720P = false;
    int m_iPenType = 0;
    int m_iColorIdx = 1;
    int m_iShapeType = 0;
    int m_iHoverWidth = -1;
    int m_iHoverColor = -1;
    int m_iHoverShape = -1;
    std::array<QImage, 5> m_imgWidth;
    std::array<QImage, 5> m_imgWidthOn;
    std::array<QRect, 5> m_rcWidth;
    std::array<QRect, 7> m_rcShape;
    std::array<QRect, 7> m_rcColor;

public:
    // The shape pictures, shared by every picker (rendered once).
    static std::array<QImage, 7> s_imgShape;
    static std::array<QImage, 7> s_imgShapeOn;
};
