/*
 * Paints a scrollable list of check-in records by hand, without child widgets for the rows.
 * Records enter through append, which drops repeats; after a change of rows slotUpdateCheckInList
 * works out the content height and thumb length, and a repaint follows. paintEvent lays out the
 * rows in view and stores their rectangles, which the mouse handlers then use to find the hovered
 * row and the scrollbar. Wheel, drags and painting share one scroll offset, m_iCurStartPosY, in
 * pixels from the top of the first row. The hover pointer and the paint list borrow records that
 * m_vecCheckInItems owns.
 */
#include "MeetingRoom/Attendees/MeetingRoomCheckInList.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Component/PaintedScroll.h"
#include "HubFont.h"
#include "MeetingRoom/Attendees/CheckInResources.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
constexpr int kIconSize = 24;
// Three times the drawn size: the image is scaled down into its 24 px square and keeps its detail
// on displays with a scale factor of up to 3.
constexpr int kIconRender = 72;
constexpr int kNameLeft = 20;
constexpr int kTimeLeft = 440;
constexpr int kTextLeft = kNameLeft + kIconSize + 10;
constexpr int kScrollbarWidth = 6;
const QString kEllipsis = QStringLiteral("...");

// The outcome of the rendering is not reported: an image that stays null makes drawItem leave the
// icon's place empty, and the name keeps its position.
QImage deviceIcon(const char* name)
{
    QImage img;
    QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(name), kIconRender,
                             kIconRender, img, false, 1.0);
    return img;
}
} // namespace

MeetingRoomCheckInList::MeetingRoomCheckInList(QWidget* parent) : QWidget(parent)
{
    CheckInResources::init();
    setObjectName(QStringLiteral("widgetCheckInList"));
    // Without tracking, move events would come just while a button is held, and no row would be
    // tinted under a passing mouse.
    setMouseTracking(true);
    m_imgDevPC = deviceIcon(SkinImages::kMenuCheckinDevPC);
    m_imgDevPhone = deviceIcon(SkinImages::kMenuCheckinDevPhone);
    m_imgDevTV = deviceIcon(SkinImages::kMenuCheckinDevTV);
    m_imgDevWeb = deviceIcon(SkinImages::kMenuCheckinDevWEB);
    m_imgDevScreen = deviceIcon(SkinImages::kMenuCheckinDevScreen);
    computeColumns(0, 0);
    slotUpdateCheckInList();
}

MeetingRoomCheckInList::~MeetingRoomCheckInList() { deleteAll(); }

// The four containers and pointers go together: m_vecShowItems and m_pHoverItem point into the
// deleted records, and a key left in m_setKeys would keep its attendee from being listed again.
void MeetingRoomCheckInList::deleteAll()
{
    qDeleteAll(m_vecCheckInItems);
    m_vecCheckInItems.clear();
    m_setKeys.clear();
    m_vecShowItems.clear();
    m_pHoverItem = nullptr;
}

// Owns the record from the call on, so a refused one is freed on return. A record with an empty
// uuid has no key and gets a row each time. With a uuid, types 0 and 1 of one attendee make two
// rows, a second type 0 makes none.
bool MeetingRoomCheckInList::append(std::unique_ptr<tagCheckInItem> item)
{
    // Announced twice (say by a repeated broadcast), an attendee is still one
    // row; a record of the other kind stands beside it.
    if (!item->qstrUuid.isEmpty()) {
        const QPair<QString, int> key(item->qstrUuid, item->iType);
        if (m_setKeys.contains(key))
            return false;
        m_setKeys.insert(key);
    }
    // A rectangle brought along by the record means nothing here; an empty one contains no point
    // until paintEvent sets it.
    item->rectItem = QRect();
    m_vecCheckInItems.append(item.release());
    return true;
}

// The caller must not touch pItem after a call that returned false, since a repeated record is
// already deleted then. Null and repeats change nothing: no signal, no repaint.
bool MeetingRoomCheckInList::AddOneSignIn(tagCheckInItem* pItem)
{
    if (!pItem)
        return false;
    if (!append(std::unique_ptr<tagCheckInItem>(pItem))) {
        qInfo() << "[APP]MeetingRoomCheckInList: listed already, one row kept";
        return false;
    }
    emit sigSigninNum(m_vecCheckInItems.size());
    slotUpdateCheckInList();
    update();
    return true;
}

// The old records are gone before the new ones are added, so pointers from itemAt or hoverItem do
// not outlive this call. The count is sent for an empty vector too.
void MeetingRoomCheckInList::ReplaceCheckInList(std::vector<tagCheckInItem> items)
{
    deleteAll();
    m_iCurStartPosY = 0;
    m_vecCheckInItems.reserve(int(items.size()));
    int iRepeated = 0;
    for (tagCheckInItem& item : items)
        if (!append(std::make_unique<tagCheckInItem>(std::move(item))))
            ++iRepeated;
    if (iRepeated > 0)
        qInfo() << "[APP]MeetingRoomCheckInList: listed already, one row kept for" << iRepeated << "entries";
    emit sigSigninNum(m_vecCheckInItems.size());
    slotUpdateCheckInList();
    update();
}

void MeetingRoomCheckInList::ClearCheckInList()
{
    deleteAll();
    m_iCurStartPosY = 0;
    slotUpdateCheckInList();
    // The title follows: an empty list says 0, not what it held before.
    emit sigSigninNum(0);
    update();
}

void MeetingRoomCheckInList::slotUpdateCheckInList()
{
    const int n = m_vecCheckInItems.size();
    const int h = height();
    // The thumb is to the height as the height is to the content: 20 rows in 450 px are 900 px of
    // content and give 225. Fewer rows than fill the height give more than h, as does h + 10 for
    // no rows (which also avoids dividing by 0), and drawScrollbar takes that as nothing to
    // scroll.
    m_iScrollbarH = n < 1 ? h + 10 : int(double(h) * (double(h) / double(kRowHeight * n)));
    m_iAllItemHeight = kRowHeight * n;
    // Must come after m_iAllItemHeight is set, as the limit is taken from it; an offset valid for
    // a longer list is brought back here.
    clampStartPosY();
    qDebug() << "[APP]MeetingRoomCheckInList::slotUpdateCheckInList count:" << n << ", rect:" << rect()
             << ", m_iScrollbarH:" << m_iScrollbarH << ", m_iAllItemHeight:" << m_iAllItemHeight;
}

void MeetingRoomCheckInList::clampStartPosY()
{
    m_iCurStartPosY = PaintedScroll::clamp(m_iCurStartPosY, m_iAllItemHeight, height());
}

// A positive delta moves towards the top: from offset 100, a delta of 30 leads to 70.
void MeetingRoomCheckInList::addCurStartPosY(int iDelta)
{
    m_iCurStartPosY -= iDelta;
    clampStartPosY();
    update();
}

void MeetingRoomCheckInList::setCurStartPosY(int iPos)
{
    m_iCurStartPosY = iPos;
    clampStartPosY();
    update();
}

// Relies on the columns from computeColumns: the room is the gap between the two headings less 11
// px. An empty name is returned as it is.
QString MeetingRoomCheckInList::displayName(const QString& qstrName) const
{
    const QFontMetrics fm(MakeDefaultFont(14));
    const int iSpace = m_rectTitleTime.left() - m_rectTitleName.right() - 11;
    if (fm.horizontalAdvance(qstrName) < iSpace)
        return qstrName;
    const int iEllipsis = fm.horizontalAdvance(kEllipsis);
    for (int i = 1; i <= qstrName.size(); ++i) {
        const QString prefix = qstrName.left(i);
        // The first prefix to reach the limit together with the dots is taken. With a room of 100,
        // dots of 12 and characters of 14 each, six give 96 and seven give 110, so seven are kept.
        if (fm.horizontalAdvance(prefix) + iEllipsis >= iSpace)
            return prefix + kEllipsis;
    }
    return qstrName;
}

// The record's type goes before its device: type 1 shows the screen icon even with device type 6,
// which would otherwise be a phone. Numbers not listed fall to the web icon.
MeetingRoomCheckInList::Icon MeetingRoomCheckInList::iconFor(const tagCheckInItem& item)
{
    if (item.iType == 1)
        return Icon::Screen;
    switch (item.iDeviceType) {
    case 2: case 4: case 6: case 7: case 20: case 40:
        return Icon::Phone;
    case 3: case 5: case 30: case 50:
        return Icon::PC;
    case 1: case 8:
        return Icon::TV;
    default:
        return Icon::Web;
    }
}

const QImage& MeetingRoomCheckInList::iconOf(const tagCheckInItem& item) const
{
    switch (iconFor(item)) {
    case Icon::Screen: return m_imgDevScreen;
    case Icon::Phone: return m_imgDevPhone;
    case Icon::PC: return m_imgDevPC;
    case Icon::TV: return m_imgDevTV;
    case Icon::Web: break;
    }
    return m_imgDevWeb;
}

void MeetingRoomCheckInList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_vecShowItems.clear();
    // The rows are laid out by the columns of this width, not of the width
    // the list had when last painted (or built: the first paint may hold rows).
    computeColumns(0, 0);
    // The first row may be partly scrolled out: offset 100 gives row 2 at 90 - 100 = -10, so its
    // lower 35 px show.
    const int iFirst = m_iCurStartPosY / kRowHeight;
    int iTop = kRowHeight * iFirst - m_iCurStartPosY;
    for (int i = iFirst; i < m_vecCheckInItems.size(); ++i) {
        tagCheckInItem* pItem = m_vecCheckInItems.at(i);
        const QRect rc(0, iTop, width(), kRowHeight);
        // Kept for the hover test in mouseMoveEvent. Rows outside the view keep old rectangles,
        // which is why that test goes through m_vecShowItems alone.
        pItem->rectItem = rc;
        m_vecShowItems.append(pItem);
        drawItem(painter, rc, pItem);
        iTop += kRowHeight;
        if (rc.bottom() >= height())
            break;
    }
    drawTitle(painter, QRect(0, 0, width(), 0));
    drawScrollbar(painter);
}

void MeetingRoomCheckInList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    computeColumns(0, 0);
    slotUpdateCheckInList();
}

void MeetingRoomCheckInList::drawTitle(QPainter& painter, const QRect& rc)
{
    // A band of no height over the name and time columns.
    painter.fillRect(rc, QColor(GenerateResources::GetWidgetBkColor()));
    painter.setFont(MakeDefaultFont(14));
    painter.setPen(QColor(GenerateResources::GetFontColorLight()));
    painter.drawText(m_rectTitleName, Qt::AlignCenter, tr("入会名称"));
    painter.drawText(m_rectTitleTime, Qt::AlignCenter, tr("签到时间"));
}

void MeetingRoomCheckInList::computeColumns(int iTop, int iHeight)
{
    const QFontMetrics fm(MakeDefaultFont(14));
    m_rectTitleName = QRect(kNameLeft, iTop, fm.horizontalAdvance(tr("入会名称")), iHeight);
    // The times ("hh:mm:ss") are centred under the heading: the column is
    // as wide as the wider of the two and keeps off the right edge as far
    // as the names keep off the left one.
    const int iWidth = qMax(fm.horizontalAdvance(tr("签到时间")), fm.horizontalAdvance(QStringLiteral("00:00:00")) + 4);
    // 440 px where there is room, less in a narrow list: with a column of 62, a width of 560
    // allows 478 and gives 440, a width of 400 gives 318. It never goes below 0.
    const int iLeft = qMin(kTimeLeft, qMax(0, width() - kNameLeft - iWidth));
    m_rectTitleTime = QRect(iLeft, iTop, iWidth, iHeight);
}

void MeetingRoomCheckInList::drawItem(QPainter& painter, const QRect& rc, tagCheckInItem* pItem)
{
    if (pItem == m_pHoverItem)
        painter.fillRect(rc, QColor(255, 255, 255, 26));
    const QRect rcIcon(m_rectTitleName.left(), rc.top() + (kRowHeight - kIconSize) / 2, kIconSize, kIconSize);
    const QImage& icon = iconOf(*pItem);
    if (!icon.isNull())
        painter.drawImage(rcIcon, icon);
    pItem->rectIcon = rcIcon;

    const QFont nameFont = MakeDefaultFont(14);
    const QFontMetrics nameFm(nameFont);
    const QString qstrName = displayName(pItem->qstrNick);
    const int iNameW = nameFm.horizontalAdvance(qstrName) + 3;
    painter.setFont(nameFont);
    painter.setPen(QColor(GenerateResources::GetFontColor(false)));
    if (pItem->qstrContact.isEmpty()) {
        pItem->rectName = QRect(kTextLeft, rc.top() + (kRowHeight - nameFm.height()) / 2, iNameW, nameFm.height());
        painter.drawText(pItem->rectName, Qt::AlignCenter, qstrName);
    } else {
        const QFont contactFont = MakeDefaultFont(12);
        const QFontMetrics contactFm(contactFont);
        const int iNameH = nameFm.height();
        const int iContactH = contactFm.height();
        // Name and contact are centred as one block: heights of 20 and 17 leave 8 px, so the name
        // starts 4 px below the row's top.
        const QRect rcName(kTextLeft, rc.top() + (kRowHeight - iNameH - iContactH) / 2, iNameW, iNameH);
        painter.drawText(rcName, Qt::AlignCenter, qstrName);
        pItem->rectName = rcName;
        painter.setFont(contactFont);
        painter.setPen(QColor(GenerateResources::GetFontColorLight()));
        painter.drawText(QRect(kTextLeft, rcName.bottom() + 1, contactFm.horizontalAdvance(pItem->qstrContact), iContactH),
                         Qt::AlignCenter, pItem->qstrContact);
    }

    painter.setFont(nameFont);
    painter.setPen(QGlobalFunc::m_bIsNewSkin ? QColor(QStringLiteral("#595959"))
                                             : QColor(GenerateResources::GetFontColor(false)));
    pItem->rectTime = QRect(m_rectTitleTime.left(), rc.top() + (kRowHeight - nameFm.height()) / 2,
                            m_rectTitleTime.width(), nameFm.height());
    painter.drawText(pItem->rectTime, Qt::AlignCenter, pItem->qstrTime);
}

void MeetingRoomCheckInList::drawScrollbar(QPainter& painter)
{
    const int h = height();
    if (m_iScrollbarH > h || m_iAllItemHeight <= 0) {
        // An empty rectangle contains no point, so a press where the thumb used to be drags the
        // rows.
        m_rectScrollbar = QRect();
        return;
    }
    // The same proportion as the thumb's length: offset 300 of 900 px in a 450 px list puts it at
    // 150. At the largest offset, 450, a thumb of 225 ends at the lower edge.
    const int iTop = int(double(h) * m_iCurStartPosY / m_iAllItemHeight);
    m_rectScrollbar = QRect(width() - kScrollbarWidth, iTop, kScrollbarWidth, m_iScrollbarH);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(GenerateResources::GetBtnCancelColor()));
    painter.drawRoundedRect(m_rectScrollbar, 4, 4);
}

void MeetingRoomCheckInList::mousePressEvent(QMouseEvent* event)
{
    if (m_rectScrollbar.contains(event->pos()))
        m_bPressScrollbar = true;
    else
        m_bPressList = true;
    m_ptLastPos = event->pos();
    qDebug() << "[APP]MeetingRoomCheckInList press:" << event->pos();
}

void MeetingRoomCheckInList::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressScrollbar = false;
    m_bPressList = false;
}

void MeetingRoomCheckInList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (m_bPressScrollbar) {
        m_iCurStartPosY = PaintedScroll::thumbOffset(pos.y(), m_rectScrollbar.height(), m_iAllItemHeight, height());
        update();
        m_ptLastPos = pos;
        return;
    }
    if (m_bPressList) {
        // Rows follow the pointer: from 200 up to 180, offset 100 becomes 120. m_ptLastPos is
        // renewed at each move, so just the latest step is added.
        m_iCurStartPosY = m_ptLastPos.y() + m_iCurStartPosY - pos.y();
        clampStartPosY();
        update();
        m_ptLastPos = pos;
        return;
    }
    tagCheckInItem* pHover = nullptr;
    for (tagCheckInItem* pItem : qAsConst(m_vecShowItems)) {
        if (pItem->rectItem.contains(pos)) {
            pHover = pItem;
            break;
        }
    }
    // Repaints when the row changes, not at each move within it.
    if (pHover != m_pHoverItem) {
        m_pHoverItem = pHover;
        update();
    }
}

void MeetingRoomCheckInList::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pHoverItem = nullptr;
    update();
}

void MeetingRoomCheckInList::wheelEvent(QWheelEvent* event)
{
    // Accepted before the step is known, so the wheel does not scroll a parent even when the list
    // does not move.
    event->accept();
    int iStep = 0;
    if (!PaintedScroll::wheelStep(event, iStep))
        return;
    m_iCurStartPosY += iStep;
    clampStartPosY();
    update();
}
