/*
 * Paints a row of tool buttons and turns mouse releases on them into hub signals that carry the
 * owner window. The mode flags decide which buttons shownButtons() lists; paintEvent lays them out
 * and records a hit rectangle for each, and the mouse handlers test those rectangles, so hit
 * testing follows the last paint. A release goes through hitButton() to pressButton(), which
 * updates the current button before it emits. Pressing and moving with the left button drags the
 * bar. Hover, current button and enabled flags are only state for the next paint.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "MeetingRoom/Whiteboard/WhiteboardPageSave.h"

#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "HubFont.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "MeetingRoom/Whiteboard/WhiteboardToolChoice.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <iterator>

namespace {

constexpr int kWBBarWidth = 800;
constexpr int kWBBarViewerWidth = 650;
constexpr int kWBBarHeight = 76;
// Icons are rendered at 112 pixels, four times the 28 they are drawn at, and scaled down smoothly
// while painting.
constexpr int kWBBarSvgSize = 112;
constexpr int kWBBarRadius = 8;

// The label is the untranslated source text, marked for translation in the table and passed to
// tr() at each paint. The shape entry has empty paths because its picture depends on the chosen
// shape and comes from LoadShapeSvg.
struct WBButtonLook {
    const char* label;
    const char* normal;
    const char* on;
};

// Labels and icons by button id; the pen takes the "pen_highlighter"
// pictures and the highlighter the plain "pen" ones, as the pictures show.
const WBButtonLook kWBBarLooks[DlgWhiteBoardToolbar::BtnCount] = {
    {"", "", ""},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "收起"),
     ":/Image/WhiteBoard/wb_tool_hide_normal.svg", ":/Image/WhiteBoard/wb_tool_hide_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "选择"),
     ":/Image/WhiteBoard/wb_tool_select_nomal.svg", ":/Image/WhiteBoard/wb_tool_select_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "画笔"),
     ":/Image/WhiteBoard/wb_tool_pen_highlighter_normal.svg", ":/Image/WhiteBoard/wb_tool_pen_highlighter_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "荧光笔"),
     ":/Image/WhiteBoard/wb_tool_pen_normal.svg", ":/Image/WhiteBoard/wb_tool_pen_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "激光笔"),
     ":/Image/WhiteBoard/wb_tool_pen_laser_normal.svg", ":/Image/WhiteBoard/wb_tool_pen_laser_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "文字"),
     ":/Image/WhiteBoard/wb_tool_text2_normal.svg", ":/Image/WhiteBoard/wb_tool_text2_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "图片"),
     ":/Image/WhiteBoard/wb_tool_photo_normal.svg", ":/Image/WhiteBoard/wb_tool_photo_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "形状"), "", ""},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "擦除"),
     ":/Image/WhiteBoard/wb_tool_erase_normal.svg", ":/Image/WhiteBoard/wb_tool_erase_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "撤销"),
     ":/Image/WhiteBoard/wb_tool_cancel_normal.svg", ":/Image/WhiteBoard/wb_tool_cancel_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "重做"),
     ":/Image/WhiteBoard/wb_tool_redo_normal.svg", ":/Image/WhiteBoard/wb_tool_redo_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "清屏"),
     ":/Image/WhiteBoard/wb_tool_cleanscreen_normal.svg", ":/Image/WhiteBoard/wb_tool_cleanscreen_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "保存"),
     ":/Image/WhiteBoard/wb_tool_save2_normal.svg", ":/Image/WhiteBoard/wb_tool_save2_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "批注权限"),
     ":/Image/WhiteBoard/wb_tool_comment_right_normal.svg", ":/Image/WhiteBoard/wb_tool_comment_right_on.svg"},
    {QT_TRANSLATE_NOOP("DlgWhiteBoardToolbar", "退出"),
     ":/Image/WhiteBoard/wb_tool_exit_normal.svg", ":/Image/WhiteBoard/wb_tool_exit_on.svg"},
};

// Hover and release test the overlapping hit rectangles in these orders.
const int kWBHoverOrder[] = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 6, 7};
// The first match wins where rectangles overlap. With 15 buttons on 800 pixels the step is about
// 49 pixels while a hit rectangle is 54 wide, so neighbours share about 5 pixels.
const int kWBReleaseOrder[] = {1, 2, 3, 4, 5, 8, 9, 11, 10, 12, 13, 14, 15, 6, 7};

bool anyWBOpen()
{
    return DlgWhiteBoard::GetAnnonateInstLocalSharePtr() || DlgWhiteBoard::GetAnnonateInstOtherSharePtr() ||
           DlgWhiteBoard::GetWBInstPtr() || DlgWhiteBoardV1::GetWBInstPtr();
}

} // namespace

DlgWhiteBoardToolbar::DlgWhiteBoardToolbar(QWidget* owner) : QDialog(owner), m_pOwner(owner)
{
    setObjectName(QStringLiteral("DlgWhiteBoardToolbar"));
    m_bEnabled.fill(true);
    setGeometry(0, 0, kWBBarWidth, kWBBarHeight);
    // Without tracking, move events would arrive only while a button is held, and there would be
    // no hover marking.
    setMouseTracking(true);
    // Shown with the board, clicked, never typed into: the focus stays
    // with the board (a window manager refusing it flags it, IceWM).
    WindowKind::setUp(this, WindowKind::Kind::Panel, QStringLiteral("白板工具栏"),
                      Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    resetSizes();
    LoadBtnSvg(true);
    LoadShapeSvg(true);
    // The owner's picture is taken between the save signals: without this toolbar.
    WhiteboardPageSave::keepOutOfPictures(this);
}

DlgWhiteBoardToolbar::~DlgWhiteBoardToolbar() = default;

// Restores the layout measures that paintEvent calculates with; the widget's own size is left to
// the callers.
void DlgWhiteBoardToolbar::resetSizes()
{
    m_iIconSize = 28;
    m_iCellWidth = 54;
    m_iLabelHeight = 22;
    m_rcWindow = QRect(0, 0, kWBBarWidth, kWBBarHeight);
}

void DlgWhiteBoardToolbar::LoadBtnSvg(bool bFirst)
{
    qInfo() << "DlgWhiteBoardToolbar::LoadBtnSvg" << bFirst;
    const bool bRecolour = QGlobalFunc::m_bIsNewSkin;
    // Starts at BtnHide because id 0 stands for no button. The new-skin flag is passed on for the
    // "on" pictures only; the normal ones get false.
    for (int id = BtnHide; id < BtnCount; ++id) {
        if (id == BtnShape)
            continue;
        QGlobalFunc::GetSvgImage(QString::fromLatin1(kWBBarLooks[id].normal), kWBBarSvgSize, kWBBarSvgSize,
                                 m_imgNormal[size_t(id)], false);
        QGlobalFunc::GetSvgImage(QString::fromLatin1(kWBBarLooks[id].on), kWBBarSvgSize, kWBBarSvgSize,
                                 m_imgOn[size_t(id)], bRecolour);
    }
}

void DlgWhiteBoardToolbar::LoadShapeSvg(bool bFirst)
{
    qInfo() << "DlgWhiteBoardToolbar::LoadShapeSvg" << bFirst;
    const bool bRecolour = QGlobalFunc::m_bIsNewSkin;
    // The index is the shape kind that setShapeType stores, and column 0 holds the normal icon,
    // column 1 the marked one. A new kind needs an entry in kShapeIcons and room in both image
    // arrays.
    for (size_t i = 0; i < m_imgShape.size(); ++i) {
        QGlobalFunc::GetSvgImage(QString::fromLatin1(WhiteboardToolChoice::kShapeIcons[i][0]), kWBBarSvgSize, kWBBarSvgSize, m_imgShape[i],
                                 false);
        QGlobalFunc::GetSvgImage(QString::fromLatin1(WhiteboardToolChoice::kShapeIcons[i][1]), kWBBarSvgSize, kWBBarSvgSize, m_imgShapeOn[i],
                                 bRecolour);
    }
}

void DlgWhiteBoardToolbar::setLocalShare(bool bLocalShare)
{
    m_bLocalShare = bLocalShare;
    // The condition reads as (local share or annotation) ? 800 : 650, so only a viewer's board
    // outside annotation mode gets the narrow bar.
    resize(m_bLocalShare || m_bAnnonate ? kWBBarWidth : kWBBarViewerWidth, kWBBarHeight);
    update();
}

void DlgWhiteBoardToolbar::setAnnonate(bool bAnnonate)
{
    m_bAnnonate = bAnnonate;
    resetSizes();
    // The width becomes 800 in both directions. A viewer's 650 comes only from setLocalShare, so
    // that call has to follow when annotation mode is switched off.
    resize(kWBBarWidth, kWBBarHeight);
    // Floating over a share its corners are round; at the board's top edge square.
    WindowKind::setCornerRadius(this, bAnnonate ? kWBBarRadius : 0);
    update();
}

void DlgWhiteBoardToolbar::resizeFor720P()
{
    m_bLargeScreen = false;
    resetSizes();
    // This also moves the bar to (0, 0), so the owner has to place it again. The 800 width is
    // provisional: setLocalShare below brings a viewer's bar back to 650.
    setGeometry(0, 0, kWBBarWidth, kWBBarHeight);
    LoadShapeSvg(false);
    LoadBtnSvg(false);
    setLocalShare(m_bLocalShare);
    update();
}

// Disabling a button dims its picture and keeps it from being marked. Only undo and redo also
// refuse presses while disabled; the other buttons still emit their signals.
void DlgWhiteBoardToolbar::setToolEnable(int id, bool bEnable)
{
    if (id < 0 || id >= BtnCount) {
        qWarning() << "[APP]DlgWhiteBoardToolbar::setToolEnable: no button" << id;
        return;
    }
    m_bEnabled[size_t(id)] = bEnable;
    update();
}

bool DlgWhiteBoardToolbar::isToolEnabled(int id) const
{
    return id >= 0 && id < BtnCount && m_bEnabled[size_t(id)];
}

QRect DlgWhiteBoardToolbar::buttonRect(int id) const
{
    return id > 0 && id < BtnCount ? m_rcHit[size_t(id)] : QRect();
}

void DlgWhiteBoardToolbar::setShapeType(int iKind)
{
    // paintEvent indexes the shape images with m_iShapeType unchecked, so an out-of-range kind
    // must be stopped here; the previous shape then stays.
    if (iKind < 0 || iKind >= int(m_imgShape.size())) {
        qWarning() << "[APP]DlgWhiteBoardToolbar::setShapeType: no shape" << iKind;
        return;
    }
    m_iShapeType = iKind;
    update();
}

// The order of this list is the order on screen. Its length has to agree with the count paintEvent
// uses for spacing: 13 in annotation mode, otherwise 15 for the sharer and 13 for a viewer, each
// one less when redo is left out.
QVector<int> DlgWhiteBoardToolbar::shownButtons() const
{
    QVector<int> ids = {BtnHide, BtnSelect, BtnPen, BtnHighlighter, BtnLaser, BtnText,
                        BtnPhoto, BtnShape, BtnErase, BtnUndo};
    if (m_bAnnonate || CZelSignalHelper::GetInstance()->IsLumoIM())
        ids << BtnRedo;
    ids << BtnClean << BtnSave;
    if (m_bLocalShare && !m_bAnnonate)
        ids << BtnAnnotationAuth << BtnExit;
    return ids;
}

void DlgWhiteBoardToolbar::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#FFFFFF"));
    p.setRenderHint(QPainter::Antialiasing);
    p.drawRoundedRect(rect(), kWBBarRadius, kWBBarRadius);
    if (!m_bAnnonate)
        p.drawRect(QRect(0, h - 12, w, 12));
    // The font is set in pixels, so the label size does not vary with the screen's dots per inch.
    QFont font = p.font();
    font.setPixelSize(12);
    SetDefaultFontFamily(font);
    p.setFont(font);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Spacing counts the buttons of the mode, whichever are drawn.
    const bool bSecondGen = CZelSignalHelper::GetInstance()->IsLumoIM();
    // The minus term belongs to the non-annotation branch only: annotation mode is 13 regardless
    // of bSecondGen, while a sharer without redo gets 15 - 1 = 14.
    int n = m_bAnnonate ? 13 : (m_bLocalShare ? 15 : 13) - (bSecondGen ? 0 : 1);
    const int margin = m_bLargeScreen ? 40 : 15;
    // n icons and n - 1 gaps fill the width between the margins. For 15 buttons on 800 pixels with
    // a margin of 40 that is (800 - 80 - 420) / 14, about 21.4.
    const double gap = double(w - 2 * margin - n * m_iIconSize) / (n - 1);
    // For the usual sizes this is (76 - 1 - 28 - 22 - 3) / 2 = 11, so icons start at y = 11 and
    // labels at y = 43.
    const int y0 = (h - 1 - m_iIconSize - m_iLabelHeight - 3) / 2;
    // Clearing first makes a button that is no longer shown unhittable, since a null rectangle
    // contains no point. After a mode change the old rectangles stay in force until this paint.
    m_rcHit.fill(QRect());
    // The position is kept as a double and truncated per button, so the fractions of the gap do
    // not add up to an error at the right end.
    double x = margin;
    for (int id : shownButtons()) {
        const int ix = int(x);
        const QRect icon(ix, y0, m_iIconSize, m_iIconSize);
        const int labelWidth = id == BtnAnnotationAuth ? 66 : m_iCellWidth;
        // The label is centred on its icon: a 54-wide label reaches (54 - 28) / 2 = 13 pixels
        // beyond it on each side.
        const QRect label(ix - (labelWidth - m_iIconSize) / 2, y0 + 32, labelWidth, m_iLabelHeight);
        const bool bEnabled = m_bEnabled[size_t(id)];
        const bool bMarked = bEnabled && (id == m_iHoverButton || id == m_iCurButton);
        const size_t i = size_t(id);
        const QImage& img = id == BtnShape ? (bMarked ? m_imgShapeOn : m_imgShape)[size_t(m_iShapeType)]
                                           : (bMarked ? m_imgOn[i] : m_imgNormal[i]);
        // Only the picture is dimmed; full opacity is restored before the label is drawn.
        p.setOpacity(bEnabled ? 1.0 : 128.0 / 255.0);
        p.drawImage(icon, img);
        p.setOpacity(1.0);
        p.setPen(QColor(bMarked ? "#5998FF" : "#54565A"));
        p.drawText(label, Qt::AlignCenter, tr(kWBBarLooks[id].label));
        // The hit area spans the label's width and runs from the icon's top to just above the
        // label's last row, so the strip between picture and text is clickable too.
        m_rcHit[i] = QRect(QPoint(label.left(), y0), QPoint(label.right(), label.bottom() - 1));
        x += m_iIconSize + gap;
    }
}

// Returns the first id in the given order whose rectangle holds the point, or BtnNone. Before the
// first paint all rectangles are null and nothing is hit.
int DlgWhiteBoardToolbar::hitButton(const QPoint& pt, const int* order, int count) const
{
    for (int i = 0; i < count; ++i)
        if (m_rcHit[size_t(order[i])].contains(pt))
            return order[i];
    return BtnNone;
}

void DlgWhiteBoardToolbar::mouseMoveEvent(QMouseEvent* event)
{
    const int id = hitButton(event->pos(), kWBHoverOrder, int(std::size(kWBHoverOrder)));
    // Over a disabled undo or redo the previous hover button is kept.
    if (!((id == BtnUndo || id == BtnRedo) && !m_bEnabled[size_t(id)]))
        m_iHoverButton = id;
    update();
    // The bar is dragged only while the left button alone is held; a second button pauses the
    // drag.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint travel = event->globalPos() - m_ptDragFrom;
    // The corner tests below add the full width and height, one pixel beyond the last one covered.
    // On an area 1920 wide starting at 0, an 800-wide bar gets as far as x = 1119, since 1119 +
    // 800 = 1919.
    const QRect moved(pos() + travel, size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the area is empty and contains no corner, so the bar stays put.
    const QRect area = screen ? screen->availableVirtualGeometry() : QRect();
    // Every corner stays on the primary screen's available area.
    if (!area.contains(moved.topLeft()) || !area.contains(moved.topLeft() + QPoint(moved.width(), 0)) ||
        !area.contains(moved.topLeft() + QPoint(0, moved.height())) ||
        !area.contains(moved.topLeft() + QPoint(moved.width(), moved.height())))
        return;
    move(moved.topLeft());
    // The drag origin advances only after an accepted move. While moves are refused at an edge the
    // travel keeps growing, so the pointer finds its old grip on the bar when it comes back.
    m_ptDragFrom = event->globalPos();
}

void DlgWhiteBoardToolbar::mousePressEvent(QMouseEvent* event)
{
    showNormal();
    WindowKind::raise(this);
    // A press only raises the bar and notes the drag origin, in global coordinates because the bar
    // itself moves under the pointer. The tool is chosen on release.
    m_ptDragFrom = event->globalPos();
}

void DlgWhiteBoardToolbar::mouseReleaseEvent(QMouseEvent* event)
{
    // Saved before pressButton changes the current button. A release that hits no button saves it
    // as well, which makes previous and current equal.
    m_iPrevButton = m_iCurButton;
    const int id = hitButton(event->pos(), kWBReleaseOrder, int(std::size(kWBReleaseOrder)));
    if (id != BtnNone)
        pressButton(id);
    update();
    // The board takes the focus back after a tool, not from the window a
    // button opened (退出's question, 批注权限): it hid that one behind it.
    if (anyWBOpen() && id != BtnExit && id != BtnAnnotationAuth)
        emit QGlobalData::Instance().sigWBToolClick(m_pOwner);
}

void DlgWhiteBoardToolbar::pressButton(int id)
{
    QGlobalData& hub = QGlobalData::Instance();
    // Undo and redo do nothing at all while disabled.
    if ((id == BtnUndo || id == BtnRedo) && !m_bEnabled[size_t(id)])
        return;
    // The current button is set first: the owner may mark another one.
    if (id == BtnHide) {
        m_iCurButton = BtnNone;
        m_iHoverButton = BtnNone;
    } else if (id != BtnExit) {
        // Exit does not become the current button, so the tool in use stays marked while the user
        // decides.
        m_iCurButton = id;
    }
    switch (id) {
    case BtnHide: emit hub.sigWBBtnPressHide(true, m_pOwner); break;
    case BtnSelect: emit hub.sigWBBtnPressSelect(m_pOwner); break;
    case BtnPen: emit hub.sigWBBtnPressPen(m_pOwner); break;
    case BtnHighlighter: emit hub.sigWBBtnPressPenHightlighter(m_pOwner); break;
    case BtnLaser: emit hub.sigWBBtnPressPenLaser(m_pOwner); break;
    case BtnText: emit hub.sigWBBtnPressText(m_pOwner); break;
    case BtnPhoto: emit hub.sigWBBtnPressPhoto(m_pOwner); break;
    case BtnShape: emit hub.sigWBBtnPressShape(m_pOwner); break;
    case BtnErase: emit hub.sigWBBtnPressErase(m_pOwner); break;
    case BtnUndo: emit hub.sigWBBtnPressUndo(m_pOwner); break;
    case BtnRedo: emit hub.sigWBBtnPressRedo(m_pOwner); break;
    case BtnClean: pressClean(); break;
    case BtnSave:
        // Slots connected directly to the first signal have returned before the second is emitted,
        // so this order brackets the save. The end signal names no owner.
        emit hub.sigWBBtnPressSave(m_pOwner);
        emit hub.sigWBBtnPressSaveEnd();
        break;
    case BtnAnnotationAuth: emit hub.sigWBBtnAnnotationAudh(m_pOwner); break;
    case BtnExit: emit hub.sigWBBtnPressExit(m_pOwner); break;
    default: break;
    }
}

void DlgWhiteBoardToolbar::pressClean()
{
    QGlobalData& hub = QGlobalData::Instance();
    emit hub.sigWBHidePopup(m_pOwner);
    // When someone else shares, or IsLumoIM() is false, only this side's annotations can be
    // cleared and a plain question is enough. In the remaining case no question is asked here and
    // the V2 signal hands the press on.
    if (ShareManager::GetInstance()->IsOtherShare() || !CZelSignalHelper::GetInstance()->IsLumoIM()) {
        QPointer<DlgWhiteBoardToolbar> self(this);
        DlgLumoMsgBox::ShowDlgNonblockTip(
            tr("提示"), tr("确定清空本端批注?"),
            [self](int iResult, void*) {
                // The answer belongs to this toolbar: gone with its board, it is dropped.
                if (!self) {
                    qInfo() << "[APP]clear answer after its toolbar is gone, dropped";
                    return;
                }
                // The last argument limits the clear to this side's annotations, as in the clean
                // menu's signal. A refusal is emitted too, with the middle argument false.
                emit QGlobalData::Instance().sigWBBtnCleanScreen(self->m_pOwner, iResult == 1, true);
            },
            true, tr("确定"), tr("取消"));
    } else {
        emit hub.sigWBBtnCleanScreenV2(m_pOwner);
    }
}

void DlgWhiteBoardToolbar::enterEvent(QEvent* event)
{
    QDialog::enterEvent(event);
    setCursor(Qt::ArrowCursor);
}
