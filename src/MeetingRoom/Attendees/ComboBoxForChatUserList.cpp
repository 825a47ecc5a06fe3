/*
 * Paints a combo box and its drop-down list by hand, with the combo box itself as the one source
 * of the entries. A press on the picker sizes the pop-up, places it above the picker and shows it.
 * The list inside draws the visible entries and remembers where each one landed; presses and hover
 * are looked up in those rectangles, so they follow the last paint. A chosen row travels through
 * the global signal hub back to the picker, which then changes its current index.
 */
#include "MeetingRoom/Attendees/ComboBoxForChatUserList.h"

#include "Common/GenerateResources.h"
#include "Component/PaintedScroll.h"
#include "Component/WindowKind.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace {

constexpr int kPopupGap = 1;
constexpr int kListMargin = 2;
// A row's hit area starts 2 pixels below the row's top and is 28 high; the hover colour fills
// exactly this area.
constexpr int kRowHitInset = 2;
constexpr int kRowHitHeight = 28;
constexpr int kRowTextLeft = 8;
constexpr int kArrowSize = 15;
constexpr int kPickerRadius = 4;

QFont chatPickerFont(int pixels)
{
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// ---- rows ----------------------------------------------------------------------

ComboBoxForChatUserItemList::ComboBoxForChatUserItemList(QComboBox* combo, QWidget* parent)
    : QWidget(parent), m_pCombo(combo)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    if (QGlobalFunc::m_bIsNewSkin) {
        m_background = QColor(QStringLiteral("#FFFFFF"));
        m_hover = QColor(QStringLiteral("#FCFCFC"));
    }
}

ComboBoxForChatUserItemList::~ComboBoxForChatUserItemList() { ClearShowList(); }

void ComboBoxForChatUserItemList::setColors(const QColor& background, const QColor& hover, const QColor& text)
{
    m_background = background;
    m_hover = hover;
    m_text = text;
    update();
}

// Frees the Row objects of the last paint, which m_rows holds as raw pointers. Until the next
// paint fills the list again, rowAt finds no row.
void ComboBoxForChatUserItemList::ClearShowList()
{
    qDeleteAll(m_rows);
    m_rows.clear();
}

// Takes the entry count and selection over from the combo box. The scroll position is clamped
// again because the list may have become shorter since it was last shown; this needs the widget's
// final height, so the pop-up is laid out before it is shown.
void ComboBoxForChatUserItemList::resetItemList()
{
    if (!m_pCombo)
        return;
    m_iCurrent = m_pCombo->currentIndex();
    m_iTotalHeight = m_pCombo->count() * kRowHeight;
    m_iScroll = PaintedScroll::clamp(m_iScroll, m_iTotalHeight, height());
}

// A positive d moves towards the first entry: from a scroll of 40, d = 10 asks for 30. The clamp
// then applies the limits of the list.
void ComboBoxForChatUserItemList::addCurStartPosY(int d)
{
    m_iScroll = PaintedScroll::clamp(m_iScroll - d, m_iTotalHeight, height());
    update();
}

QList<QPair<QRect, int>> ComboBoxForChatUserItemList::shownRows() const
{
    QList<QPair<QRect, int>> out;
    for (const Row* row : m_rows)
        out.append({row->hit, row->index});
    return out;
}

// Gives the entry's index in the combo box, not its place among the visible rows, or -1 when the
// point is in no hit area.
int ComboBoxForChatUserItemList::rowAt(const QPoint& pt) const
{
    for (const Row* row : m_rows)
        if (row->hit.contains(pt))
            return row->index;
    return -1;
}

void ComboBoxForChatUserItemList::mousePressEvent(QMouseEvent* event)
{
    const int index = rowAt(event->pos());
    // The rectangles date from the last paint, so the index is checked against the present count
    // in case entries have gone since.
    if (index >= 0 && m_pCombo && index < m_pCombo->count()) {
        m_iCurrent = index;
        // The hub carries this to all pickers; the combo box pointer tells them whose list was
        // pressed.
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxItemClick(m_pOwner, m_pCombo, m_pCombo->itemText(index),
                                                                          index);
    }
    // A press between rows only closes the list.
    if (QWidget* popup = parentWidget())
        popup->hide();
}

void ComboBoxForChatUserItemList::mouseMoveEvent(QMouseEvent* event)
{
    const int index = rowAt(event->pos());
    // A move into a gap between rows keeps the last highlight, which avoids a repaint and a
    // flicker on the way to the next row.
    if (index >= 0 && index != m_iHover) {
        m_iHover = index;
        update();
    }
}

void ComboBoxForChatUserItemList::wheelEvent(QWheelEvent* event)
{
    // Accepted even when no step results, so the wheel does not go on to scroll a widget behind
    // the list.
    event->accept();
    int iStep = 0;
    // The sign is turned because addCurStartPosY subtracts its argument: a positive step scrolls
    // towards the last entry.
    if (PaintedScroll::wheelStep(event, iStep))
        addCurStartPosY(-iStep);
}

void ComboBoxForChatUserItemList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_background);
    // The rows are rebuilt on each paint, so the hit areas match what is drawn after a scroll or a
    // change of entries.
    ClearShowList();
    if (!m_pCombo)
        return;
    painter.setFont(chatPickerFont(14));
    const int count = m_pCombo->count();
    // Starts at the first row that is at least partly visible. Scrolled by one and a half rows,
    // index is 1 and y is minus half a row, so that row is cut at the top edge.
    int index = m_iScroll / kRowHeight;
    int y = index * kRowHeight - m_iScroll;
    for (; index < count && y <= height(); ++index, y += kRowHeight) {
        auto* row = new Row;
        row->text = m_pCombo->itemText(index);
        row->hit = QRect(0, y + kRowHitInset, width(), kRowHitHeight);
        row->index = index;
        m_rows.append(row);
        if (index == m_iHover)
            painter.fillRect(row->hit, m_hover);
        painter.setPen(m_text);
        painter.drawText(QRect(kRowTextLeft, y, width(), kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, row->text);
    }
}

void ComboBoxForChatUserItemList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resetItemList();
}

void ComboBoxForChatUserItemList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The list opens next time without the old highlight.
    m_iHover = -1;
}

// ---- pop-up ----------------------------------------------------------------------

ComboBoxForChatUserItemListParentWidget::ComboBoxForChatUserItemListParentWidget(QComboBox* combo, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    QWidget::resize(300, kMaxHeight);
    m_pList = new ComboBoxForChatUserItemList(combo, this);
}

void ComboBoxForChatUserItemListParentWidget::setColor(const QColor& background, const QColor& hover,
                                                       const QColor& text)
{
    m_background = background;
    m_pList->setColors(background, hover, text);
    update();
}

// Limits the height and lays out the list with it: for h = 100, if m_iMaxHeight allows it, the
// list sits at y = 2 and is 96 high. QWidget's setGeometry is not virtual, so a call through a
// QWidget pointer goes past both steps.
void ComboBoxForChatUserItemListParentWidget::setGeometry(int x, int y, int w, int h)
{
    const int height = qMin(h, m_iMaxHeight);
    QWidget::setGeometry(x, y, w, height);
    m_pList->setGeometry(0, kListMargin, w, height - 2 * kListMargin);
}

bool ComboBoxForChatUserItemListParentWidget::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void ComboBoxForChatUserItemListParentWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // This rounded panel shows in the 2 pixels left free above and below the list; the translucent
    // background keeps the corners outside it clear.
    painter.setBrush(m_background);
    painter.drawRoundedRect(rect(), kPickerRadius, kPickerRadius);
}

void ComboBoxForChatUserItemListParentWidget::resizeEvent(QResizeEvent*) {}

// ---- picker ----------------------------------------------------------------------

ComboBoxForChatUserList::ComboBoxForChatUserList(QWidget* parent) : QComboBox(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Requested at 30 by 30 but drawn into a square of 15, which leaves detail for high-density
    // screens.
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/video/xialasanjiao_3x.svg"), 30, 30, m_imgArrow, false, 1.0);
    m_pPopup = new ComboBoxForChatUserItemListParentWidget(this, parentWidget());
    WindowKind::setUp(m_pPopup, WindowKind::Kind::Popup, QStringLiteral("发送给"), {}, kPickerRadius);
    // The picker's parent is what the list sends as the owner in its click signal.
    m_pPopup->itemList()->setParentWidget(parentWidget());
    m_pPopup->setColor(QColor(GenerateResources::GetPopDlgBkColor()),
                       QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#F7F7F7") : QStringLiteral("#1FFFFFFF")),
                       QColor(GenerateResources::GetFontColorLight()));
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // Each picker hears the clicks of all lists, and onItemClick drops those meant for another.
    connect(&hub, &QGlobalDataSignals::sigMeetingRoomComboxItemClick, this, &ComboBoxForChatUserList::onItemClick);
    connect(&hub, &QGlobalDataSignals::sigMeetingRoomComboxPopupHide, this, [this] {
        if (m_pPopup)
            m_pPopup->hide();
    });
}

ComboBoxForChatUserList::~ComboBoxForChatUserList()
{
    // The pop-up is a window of the picker's parent; it goes with the picker
    // unless the parent took it first.
    delete m_pPopup.data();
}

// The pop-up grows with the number of entries up to kMaxHeight; beyond that the list scrolls.
int ComboBoxForChatUserList::popupHeight() const
{
    return qMin(int(ComboBoxForChatUserItemListParentWidget::kMaxHeight),
                count() * ComboBoxForChatUserItemList::kRowHeight);
}

// Only the size counts here: the position 0, 0 is replaced when a press moves the pop-up into
// place.
void ComboBoxForChatUserList::layoutPopup() { m_pPopup->setGeometry(0, 0, width(), popupHeight()); }

// The base class handler is not called, since it would open QComboBox's own list on a press.
void ComboBoxForChatUserList::mousePressEvent(QMouseEvent*)
{
    qInfo() << "[APP]MeetingRoomCombox::mousePressEvent";
    // Done on every press because entries may have come or gone; the height is read afterwards,
    // with the limit already applied.
    layoutPopup();
    const int h = m_pPopup->height();
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // Centred on the picker and above it, in global coordinates. With the picker's top at 500 and
    // a pop-up 120 high, the pop-up's top is at 379, which leaves the gap of 1 pixel.
    m_pPopup->move(topLeft.x() - (m_pPopup->width() - width()) / 2, topLeft.y() - h - kPopupGap);
    m_pPopup->showNormal();
    m_pPopup->raise();
    m_pPopup->activateWindow();
    // Keys and presses anywhere in the program reach an open pop-up without
    // a hold on the keyboard and pointer (Escape and a press outside still
    // close it); held, the desktop's own keys (Alt+Tab to another program)
    // would not reach the window manager while it is open. Left for another
    // program, the list closes (sigMeetingRoomComboxPopupHide).
    if (QWindow* window = m_pPopup->windowHandle()) {
        // Comes after showNormal, since windowHandle() is null for a widget that has no native
        // window yet.
        window->setKeyboardGrabEnabled(false);
        window->setMouseGrabEnabled(false);
    }
}

void ComboBoxForChatUserList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    if (QGlobalFunc::m_bIsNewSkin) {
        painter.setPen(QColor(QStringLiteral("#E0E0E0")));
        painter.setBrush(Qt::NoBrush);
        // Drawn 1 pixel inside the widget so that the outline is not cut off at its edges.
        painter.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), kPickerRadius, kPickerRadius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QStringLiteral("#282F37")));
        painter.drawRoundedRect(QRectF(0, 0, w, h), kPickerRadius, kPickerRadius);
    }
    // The size of the label beside it, in pixels like every text of the panel.
    painter.setFont(chatPickerFont(14));
    painter.setPen(QColor(GenerateResources::GetFontColorLight()));
    painter.drawText(QRect(kRowTextLeft, 0, w - 23, h), Qt::AlignLeft | Qt::AlignVCenter, currentText());
    if (!m_imgArrow.isNull())
        painter.drawImage(QRect(w - 22, (h - kArrowSize) / 2, kArrowSize, kArrowSize), m_imgArrow);
}

void ComboBoxForChatUserList::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    layoutPopup();
    m_pPopup->itemList()->SetCurSelect(currentIndex());
}

void ComboBoxForChatUserList::hideEvent(QHideEvent* event)
{
    QComboBox::hideEvent(event);
    // The pop-up belongs to the picker's parent, so hiding the picker alone would leave it open.
    if (m_pPopup)
        m_pPopup->hide();
}

// Completes a choice made in the list. Choosing the entry that is already current changes nothing,
// and currentIndexChanged is not emitted then.
void ComboBoxForChatUserList::onItemClick(QWidget*, QWidget* pComboBox, const QString&, int index)
{
    if (pComboBox != this)
        return;
    // By index: two attendees may share a name.
    setCurrentIndex(index);
}
