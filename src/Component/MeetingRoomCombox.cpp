/*
 * Implements a painted combo box and the separate window that serves as its drop-down list. A
 * press on the box places and shows the list, which copies the box's item texts into rows of its
 * own each time it is shown. Painting records where each row lies, and the mouse handlers test
 * against those rectangles. A chosen row travels through a signal shared by the whole program, and
 * the box that finds its own pointer in it changes its selection. Item changes made through the
 * box's own methods emit sigResetItemList, which rebuilds the rows.
 */
#include "Component/MeetingRoomCombox.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Component/ComponentResources.h"
#include "Component/PlainToolTip.h"
#include "Component/WindowKind.h"
#include "HubFont.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Rendered larger than it is drawn and scaled down when painted. The proportions match arrowRect:
// 40 x 40 goes into a square, 24 x 16 into 12 x 8.
void renderArrow(QImage& img)
{
    if (QGlobalFunc::m_bIsNewSkin)
        QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/video/xialasanjiao_3x.svg"), 40, 40, img, false, 1.0);
    else
        QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/video/xialasanjiao_2x.svg"), 24, 16, img, false, 1.0);
}

// Where the arrow goes in a combo box of w x h.
QRect arrowRect(int w, int h)
{
    // Taking RealSize as 1:1, a 100 x 30 box puts this arrow at (78, 7), 15 px square, and the
    // other one at (78, 11), 12 x 8.
    if (QGlobalFunc::m_bIsNewSkin)
        return QRect(w - RealSize(22), (h - RealSize(15)) / 2, RealSize(15), RealSize(15));
    return QRect(w - RealSize(22), (h - RealSize(8)) / 2, RealSize(12), RealSize(8));
}

// The edge of a list on background: grey on a light ground, the palette's
// outline on a dark one.
QColor edgeColour(const QColor& background)
{
    // White has lightness 255 and gets the grey; a value of exactly 128 still counts as dark.
    return background.lightness() > 128 ? QColor(QStringLiteral("#E0E0E0"))
                                        : QColor(GenerateResources::GetBoxOutlineColor());
}

} // namespace

// ---------------------------------------------------------------------------
// MeetingRoomComboxList

MeetingRoomComboxList::MeetingRoomComboxList(QComboBox* pComboBox, QWidget* pParent)
    : QWidget(nullptr), m_pComboBox(pComboBox)
{
    Q_UNUSED(pParent)
    initComponentResources();
    WindowKind::setUp(this, WindowKind::Kind::DropDown, tr("下拉列表"), {}, RealSize(4));
    // Part of the dialog its box lies in, not of the room behind that dialog.
    WindowKind::setOpener(this, pComboBox);
    setAttribute(Qt::WA_MouseTracking);
    installEventFilter(this);
    setGeometry(0, 0, RealSize(40), RealSize(30));

    const QString qstrSelect = QGlobalFunc::m_bIsNewSkin
                                   ? ImagePath() + QLatin1String(SkinImages::kComboBoxSelectTag)
                                   : QStringLiteral(":/Image/VideoSvg/combox_select_white.svg");
    QGlobalFunc::GetSvgImage(qstrSelect, RealSize(80), RealSize(80), m_imgSelect, false, 1.0);

    // The cast works although the box is still under construction: it creates the list in its
    // constructor's body, where its type is already MeetingRoomCombox. For another kind of
    // QComboBox nothing is connected, so its owner has to call resetItemList when items change
    // while the list is open.
    if (auto* pRoomCombox = qobject_cast<MeetingRoomCombox*>(pComboBox)) {
        connect(pRoomCombox, &MeetingRoomCombox::sigResetItemList, this, [this] {
            qDebug() << "[APP]sigResetItemList";
            resetItemList();
            update();
        });
    }

    if (QGlobalFunc::m_bIsNewSkin) {
        m_colorBackground = QColor(QStringLiteral("#FFFFFF"));
        m_colorHover = QColor(QStringLiteral("#FCFCFC"));
    } else {
        m_colorBackground = QColor(GenerateResources::GetWidgetBkColor());
        // White at alpha 25 of 255, about a tenth, so it lightens the ground below instead of
        // replacing it.
        m_colorHover = QColor(255, 255, 255, 25);
    }
    m_colorText = QColor(GenerateResources::GetFontColorLight());
}

MeetingRoomComboxList::~MeetingRoomComboxList()
{
    Clear();
}

// Replaces the colours the constructor took from the skin. No repaint is asked for, so they show
// from the next paint on.
void MeetingRoomComboxList::setColor(const QColor& background, const QColor& hover, const QColor& text, bool bFlag)
{
    Q_UNUSED(bFlag)
    m_colorBackground = background;
    m_colorHover = hover;
    m_colorText = text;
}

// An empty path keeps the picture loaded before and changes only whether it is shown.
void MeetingRoomComboxList::setSelectImg(bool bShow, const QString& qstrPath)
{
    m_bShowSelectImg = bShow;
    if (!qstrPath.isEmpty())
        QGlobalFunc::GetSvgImage(qstrPath, RealSize(80), RealSize(80), m_imgSelect, false, 1.0);
}

// Index and text must both agree, so of several rows with the same text at most one is ticked.
// Hover marks are dropped as well, and with no current index (-1) no row is ticked.
void MeetingRoomComboxList::markCurrent(const QString& qstrText)
{
    const int iCurrent = m_pComboBox ? m_pComboBox->currentIndex() : -1;
    for (int i = 0; i < m_listItems.size(); ++i) {
        ComboxItemInfo* pItem = m_listItems.at(i);
        pItem->iState = (i == iCurrent && pItem->qstrText == qstrText) ? ComboxItemInfo::Selected
                                                                       : ComboxItemInfo::Normal;
    }
}

void MeetingRoomComboxList::SetCurSelect(const QString& qstrText)
{
    markCurrent(qstrText);
}

QString MeetingRoomComboxList::comboText(int i) const
{
    return m_pComboBox ? m_pComboBox->itemText(i) : QString();
}

// A filter in force is applied again instead of being lost, so items added while the list is open
// appear only if they match. Both branches keep the top left corner and change only the size.
void MeetingRoomComboxList::resetItemList()
{
    if (!m_qstrMatchText.isEmpty()) {
        DisplayMatchText(m_qstrMatchText);
    } else {
        const int n = m_pComboBox ? m_pComboBox->count() : 0;
        const QString qstrCurrent = m_pComboBox ? m_pComboBox->currentText() : QString();
        Clear();
        for (int i = 0; i < n; ++i)
            AddItem(comboText(i));
        const int iWidth = m_pComboBox ? m_pComboBox->width() : width();
        setGeometry(QRect(geometry().topLeft(), QSize(iWidth, heightForRows(n))));
        markCurrent(qstrCurrent);
    }
    // A rebuild that left nothing to show closes the list.
    QTimer::singleShot(10, this, [this] {
        // Tested when the timer fires, not when it is set: a clear() followed at once by addItem()
        // has rows again by then, and the list stays open. The timer is bound to this object, so
        // it does not fire after the list is deleted.
        if (m_listItems.isEmpty())
            hide();
    });
}

// The text is remembered so that later rebuilds filter the same way, until the list hides. For
// "ab" the item "Abc" stays, while "a" and "cab" are left out; an empty text lets every item
// through. The new rows start unticked.
void MeetingRoomComboxList::DisplayMatchText(const QString& qstrText)
{
    m_qstrMatchText = qstrText;
    Clear();
    const QString qstrLower = qstrText.toLower();
    const int n = m_pComboBox ? m_pComboBox->count() : 0;
    for (int i = 0; i < n; ++i) {
        const QString qstrItem = comboText(i);
        if (qstrItem.size() >= qstrText.size() && qstrItem.left(qstrText.size()).toLower() == qstrLower)
            AddItem(qstrItem);
    }
    const int iWidth = m_pComboBox ? m_pComboBox->width() : width();
    setGeometry(QRect(geometry().topLeft(), QSize(iWidth, heightForRows(m_listItems.size()))));
}

// The list owns its row objects, so they are freed here before the pointers go. The items of the
// combo box are not touched.
void MeetingRoomComboxList::Clear()
{
    qDeleteAll(m_listItems);
    m_listItems.clear();
}

void MeetingRoomComboxList::AddItem(const QString& qstrText)
{
    auto* pItem = new ComboxItemInfo;
    pItem->qstrText = qstrText;
    m_listItems.append(pItem);
}

QString MeetingRoomComboxList::itemText(int i) const
{
    return (i >= 0 && i < m_listItems.size()) ? m_listItems.at(i)->qstrText : QString();
}

// -1 lies outside the State values 0 to 3, so a bad row number cannot be taken for a normal row.
int MeetingRoomComboxList::itemState(int i) const
{
    return (i >= 0 && i < m_listItems.size()) ? m_listItems.at(i)->iState : -1;
}

bool MeetingRoomComboxList::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

// Relies on the rectangles of the last paint; a row not painted yet has an empty one and cannot be
// hit. A press in the margin hits no row, and choose(-1) then closes the list without announcing
// anything.
void MeetingRoomComboxList::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    int iHit = -1;
    for (int i = 0; i < m_listItems.size(); ++i) {
        ComboxItemInfo* pItem = m_listItems.at(i);
        if (iHit < 0 && pItem->rcItem.contains(pt)) {
            pItem->iState = ComboxItemInfo::Selected;
            iHit = i;
        } else {
            pItem->iState = ComboxItemInfo::Normal;
        }
    }
    choose(iHit);
}

// The text is copied before the signal goes out, because a receiver may rebuild the rows and free
// this one. A receiver may even delete the list, hence the guarded pointer tested before hiding.
void MeetingRoomComboxList::choose(int iRow)
{
    QPointer<MeetingRoomComboxList> self(this);
    if (iRow >= 0 && iRow < m_listItems.size()) {
        const QString qstrText = m_listItems.at(iRow)->qstrText;
        emit QGlobalDataSignals::Instance().sigMeetingRoomComboxItemClick(m_pParentWidget, m_pComboBox.data(), qstrText,
                                                                   iRow);
    }
    if (self)
        hide();
}

// A hovered row wins wherever it stands: with the tick on row 1 and the hover on row 3 the result
// is 3, and without a hover it is 1.
int MeetingRoomComboxList::keyRow() const
{
    int iTicked = -1;
    for (int i = 0; i < m_listItems.size(); ++i) {
        const int iState = m_listItems.at(i)->iState;
        if (iState == ComboxItemInfo::Hovered || iState == ComboxItemInfo::SelectedHovered)
            return i;
        if (iState == ComboxItemInfo::Selected && iTicked < 0)
            iTicked = i;
    }
    return iTicked;
}

void MeetingRoomComboxList::moveKeyRow(int iStep)
{
    if (m_listItems.isEmpty())
        return;
    // With no row marked, Down starts at the first row and Up at the last. Otherwise the move
    // stops at the ends without wrapping: in five rows, Down from row 4 gives qBound(0, 5, 4) = 4.
    const int iFrom = keyRow();
    const int iTo = iFrom < 0 ? (iStep > 0 ? 0 : m_listItems.size() - 1)
                              : qBound(0, iFrom + iStep, m_listItems.size() - 1);
    // The tick stays on the box's value until a row is chosen.
    for (int i = 0; i < m_listItems.size(); ++i) {
        ComboxItemInfo* pItem = m_listItems.at(i);
        // Tick and hover share one state value, so the tick is read first and carried over. From a
        // ticked row 1, Down leaves row 1 Selected and makes row 2 Hovered; Up then makes row 1
        // SelectedHovered.
        const bool bTicked = pItem->iState == ComboxItemInfo::Selected || pItem->iState == ComboxItemInfo::SelectedHovered;
        if (i == iTo)
            pItem->iState = bTicked ? ComboxItemInfo::SelectedHovered : ComboxItemInfo::Hovered;
        else
            pItem->iState = bTicked ? ComboxItemInfo::Selected : ComboxItemInfo::Normal;
    }
    update();
}

void MeetingRoomComboxList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no row marked, keyRow gives -1 and the list just closes.
        choose(keyRow());
        break;
    case Qt::Key_Up:
        moveKeyRow(-1);
        break;
    case Qt::Key_Down:
        moveKeyRow(1);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Leaves before accept(), so that the base class's decision about the key stands.
        return;
    }
    event->accept();
}

// Mouse tracking is on, so this runs without a button held. A row highlighted by the keys loses
// its highlight here unless the pointer is over it; ticks survive either way.
void MeetingRoomComboxList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    for (ComboxItemInfo* pItem : qAsConst(m_listItems)) {
        if (pItem->rcItem.contains(pt)) {
            if (pItem->iState == ComboxItemInfo::Normal)
                pItem->iState = ComboxItemInfo::Hovered;
            else if (pItem->iState == ComboxItemInfo::Selected)
                pItem->iState = ComboxItemInfo::SelectedHovered;
            setToolTip(PlainToolTip::of(pItem->qstrText));
        } else if (pItem->iState == ComboxItemInfo::Hovered) {
            pItem->iState = ComboxItemInfo::Normal;
        } else if (pItem->iState == ComboxItemInfo::SelectedHovered) {
            pItem->iState = ComboxItemInfo::Selected;
        }
    }
    update();
}

void MeetingRoomComboxList::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const int iRow = RealSize(kRowHeight);
    const int iRadius = RealSize(4);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(GenerateResources::GeFont(14));
    // Its own ground inside a 1 px edge: a list of the page's colour still
    // stands out from the page.
    painter.setPen(QPen(edgeColour(m_colorBackground), 1));
    painter.setBrush(m_colorBackground);
    // The edge's outer side follows the window's rounded mask exactly.
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), iRadius - 0.5, iRadius - 0.5);

    const QFontMetrics fm(painter.font());
    // Before scaling, the text runs from 8 to w - 30 and the tick starts at w - 28, so a long text
    // is elided before it reaches the tick.
    const int iTextWidth = w - RealSize(38);
    int y = RealSize(kMargin);
    for (ComboxItemInfo* pItem : qAsConst(m_listItems)) {
        const QRect rcRow(0, y, w, iRow);
        if (pItem->iState == ComboxItemInfo::Hovered || pItem->iState == ComboxItemInfo::SelectedHovered) {
            painter.setPen(Qt::transparent);
            painter.setBrush(m_colorHover);
            // One pixel narrower on each side, so the highlight does not cover the list's edge.
            painter.drawRoundedRect(rcRow.adjusted(1, 0, -1, 0), iRadius, iRadius);
        }
        if ((pItem->iState == ComboxItemInfo::Selected || pItem->iState == ComboxItemInfo::SelectedHovered)
            && m_bShowSelectImg && !m_imgSelect.isNull()) {
            painter.drawImage(QRect(w - RealSize(28), y + RealSize(6), RealSize(20), RealSize(20)), m_imgSelect);
        }
        painter.setPen(m_colorText);
        painter.drawText(QRect(RealSize(8), y, iTextWidth, iRow), Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(pItem->qstrText, Qt::ElideRight, iTextWidth));
        // Stored for the mouse handlers. Rows adjoin without gaps, so a point among them belongs
        // to exactly one.
        pItem->rcItem = rcRow;
        y += iRow;
    }
}

// Rows are copied anew at each showing, which picks up item changes that sent no signal.
void MeetingRoomComboxList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resetItemList();
}

// A filter lasts for one showing; the next one starts with the full list unless DisplayMatchText
// is called again.
void MeetingRoomComboxList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_qstrMatchText.clear();
}

// ---------------------------------------------------------------------------
// MeetingRoomCombox

MeetingRoomCombox::MeetingRoomCombox(QWidget* parent) : QComboBox(parent)
{
    initComponentResources();
    renderArrow(m_imgArrow);
    m_pComboxList = new MeetingRoomComboxList(this, parent);
    m_pComboxList->setFocusPolicy(Qt::StrongFocus);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomComboxItemClick, this,
            &MeetingRoomCombox::onItemClick);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMeetingRoomComboxPopupHide, m_pComboxList, &QWidget::hide);
}

// The list is a window without a Qt parent, so Qt would not delete it along with the box.
MeetingRoomCombox::~MeetingRoomCombox()
{
    delete m_pComboxList;
}

void MeetingRoomCombox::setParentWidget(QWidget* pWidget)
{
    m_pComboxList->setParentWidget(pWidget);
}

// QComboBox::addItem is not virtual: a call through a QComboBox pointer skips this method, and an
// open list is not told of the new item.
void MeetingRoomCombox::addItem(const QString& qstrText, int iUserValue)
{
    QComboBox::addItem(QIcon(), qstrText, QVariant(iUserValue));
    emit sigResetItemList();
    update();
}

void MeetingRoomCombox::addItem(const QString& qstrText)
{
    QComboBox::addItem(QIcon(), qstrText);
    emit sigResetItemList();
    update();
}

void MeetingRoomCombox::clear()
{
    QComboBox::clear();
    emit sigResetItemList();
    update();
}

// The base class is not called, which keeps Qt's own popup from opening. An empty box opens
// nothing.
void MeetingRoomCombox::mousePressEvent(QMouseEvent*)
{
    qDebug() << "[APP]MeetingRoomCombox::mousePressEvent";
    if (count() == 0)
        return;
    // pos() is relative to the parent, so the parent has to map it to the screen.
    const QPoint ptGlobal = parentWidget() ? parentWidget()->mapToGlobal(pos()) : mapToGlobal(QPoint(0, 0));
    // Shifts by half the difference in width, which is 0 once the list is as wide as the box, and
    // leaves one pixel between them.
    m_pComboxList->move(ptGlobal.x() - (m_pComboxList->width() - width()) / 2, ptGlobal.y() + height() + 1);
    m_pComboxList->showNormal();
    m_pComboxList->raise();
    m_pComboxList->setFocus(Qt::OtherFocusReason);
}

void MeetingRoomCombox::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const int iRadius = RealSize(4);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (QGlobalFunc::m_bIsNewSkin) {
        painter.setPen(QPen(QColor(QStringLiteral("#E0E0E0")), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRect(1, 1, w - 2, h - 2), iRadius, iRadius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QStringLiteral("#282F37")));
        painter.drawRoundedRect(QRect(0, 0, w, h), iRadius, iRadius);
    }

    painter.setFont(GenerateResources::GeFont(14));
    painter.setPen(QColor(GenerateResources::GetFontColor(false)));
    // The default text stands in only for painting; currentText() stays empty.
    const QString qstrText = currentText().isEmpty() ? m_qstrDefaultText : currentText();
    const int iTextWidth = w - RealSize(38);
    painter.drawText(QRect(RealSize(8), 0, iTextWidth, h - 2), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(qstrText, Qt::ElideRight, iTextWidth));

    if (!m_imgArrow.isNull())
        painter.drawImage(arrowRect(w, h), m_imgArrow);
}

// Gives the list the box's width before the first press, which uses it for placing. The position
// (0, 0) is provisional, as mousePressEvent moves the list before showing it.
void MeetingRoomCombox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    m_pComboxList->setGeometry(0, 0, width(), MeetingRoomComboxList::heightForRows(count()));
    m_pComboxList->SetCurSelect(currentText());
}

// The list is a window of its own and would stay on the screen after its box has gone.
void MeetingRoomCombox::hideEvent(QHideEvent* event)
{
    QComboBox::hideEvent(event);
    m_pComboxList->hide();
}

void MeetingRoomCombox::onItemClick(QWidget*, QWidget* pComboBox, const QString& qstrItemText, int index)
{
    // Every box receives the signal, so the pointer decides which one it is meant for.
    if (pComboBox != this)
        return;
    // In a box that is not editable, the text finds the first item bearing it. With a full list of
    // A, B, A and row 2 clicked, this selects 0 and the row number below then selects 2.
    setCurrentText(qstrItemText);
    // A stale row number (items changed meanwhile) must not empty the selection.
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}
