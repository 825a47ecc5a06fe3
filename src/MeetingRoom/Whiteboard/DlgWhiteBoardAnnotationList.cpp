/*
 * Keeps the chosen members as user ids and paints them as chips with an add chip in front. Changes
 * arrive as hub signals; the handlers adjust the ids and ask for a repaint. Each paint drops stale
 * ids, recomputes content height and scroll offset, and rebuilds the hit regions that the next
 * mouse press tests. The checked flag on the attendee record decides who belongs, so it has to be
 * set or cleared before the radio signal is sent. While the list is shown, a timer repeats the
 * stale check.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationList.h"
#include "Component/WindowKind.h"

#include "Common/GenerateResources.h"
#include "MeetingRoom/Attendees/AttendeeRowRules.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/AnnotationChoice.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardMemberList.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kChipHeight = 34;
constexpr int kRowPitch = 44;          // rows as painted
constexpr int kContentRowHeight = 46;  // rows as the content height counts them
constexpr int kChipGap = 12;
constexpr int kCloseSize = 18;
constexpr int kThumbWidth = 8;
constexpr int kOfflineCheckMs = 200;

QFont chipFont()
{
    QFont font;
    font.setFamily(QStringLiteral("PingFangSC-Regular"));
    font.setPixelSize(14);
    return font;
}

} // namespace

DlgWhiteBoardAnnotationList::DlgWhiteBoardAnnotationList(QWidget* parent, QWidget* pWhiteBoard)
    : QWidget(parent), m_pWhiteBoard(pWhiteBoard)
{
    setObjectName(QStringLiteral("DlgWhiteBoardAnnotationList"));
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // The hub is shared, so a list also hears signals meant for others. Add and logout carry the
    // widget concerned and their handlers compare it; the radio signal carries only a user id and
    // is taken by every list that exists.
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalData::sigWBClickAnnotationItemAdd, this,
            &DlgWhiteBoardAnnotationList::onClickAnnotationItemAdd);
    connect(&hub, &QGlobalData::sigWBClickAnnotationItemRadioCheck, this,
            &DlgWhiteBoardAnnotationList::onClickAnnotationItemRadioCheck);
    connect(&hub, &QGlobalData::sigWBLogoutWB, this, &DlgWhiteBoardAnnotationList::onLogoutWB);
    m_pMemberPicker = new DlgWhiteBoardMemberList(this);
    // Only prepared here; showEvent() starts it and hideEvent() stops it.
    m_pOfflineTimer = new QTimer(this);
    m_pOfflineTimer->setInterval(kOfflineCheckMs);
    connect(m_pOfflineTimer, &QTimer::timeout, this, &DlgWhiteBoardAnnotationList::slRemoveOfflineMembers);
}

DlgWhiteBoardAnnotationList::~DlgWhiteBoardAnnotationList()
{
    // The choice goes with the list: no record keeps a flag nobody shows.
    for (const std::string& strUserID : m_vecUserIDs)
        if (CVideoCtrl* pRecord = AnnotationChoice::liveRecord(strUserID))
            pRecord->m_bAnnotationChecked = false;
    m_vecUserIDs.clear();
    qInfo() << "[APP]~DlgWhiteBoardAnnotationList";
}

// ---- the choice ------------------------------------------------------------

void DlgWhiteBoardAnnotationList::onClickAnnotationItemRadioCheck(const QString& qstrUserID)
{
    qInfo() << "[APP]sigWBClickAnnotationItemRadioCheck";
    const std::string strUserID = qstrUserID.toStdString();
    const CVideoCtrl* pRecord = AnnotationChoice::liveRecord(strUserID);
    const auto it = std::find(m_vecUserIDs.begin(), m_vecUserIDs.end(), strUserID);
    // The signal does not say which way the choice went, the flag does. A set flag appends the id
    // unless it is already listed, so no member gets two chips; a cleared flag or a missing record
    // erases it.
    if (pRecord && pRecord->m_bAnnotationChecked) {
        if (it == m_vecUserIDs.end())
            m_vecUserIDs.push_back(strUserID);
    } else if (it != m_vecUserIDs.end()) {
        m_vecUserIDs.erase(it);
    }
    update();
}

void DlgWhiteBoardAnnotationList::slRemoveOfflineMembers()
{
    const size_t before = m_vecUserIDs.size();
    // Called for its side effect, the returned records are not used. Comparing the sizes avoids a
    // repaint on each timer tick when nobody has gone.
    liveMembers();
    if (m_vecUserIDs.size() != before)
        update();
}

// Checks and prunes in one walk, so calling it can shorten m_vecUserIDs. The returned pointers are
// for immediate use: the hub deletes records, and only the ids may be kept.
std::vector<CVideoCtrl*> DlgWhiteBoardAnnotationList::liveMembers()
{
    std::vector<CVideoCtrl*> members;
    auto it = m_vecUserIDs.begin();
    while (it != m_vecUserIDs.end()) {
        CVideoCtrl* pRecord = AnnotationChoice::liveRecord(*it);
        if (!pRecord || !pRecord->m_bAnnotationChecked) {
            // Gone from the meeting, or taken out by another list.
            qInfo() << "[APP]annotation member dropped, userID:" << QString::fromStdString(*it)
                    << ",left:" << (pRecord == nullptr);
            // erase() returns the element after the removed one, so the walk goes on without ++it;
            // stepping as well would skip a member.
            it = m_vecUserIDs.erase(it);
            continue;
        }
        members.push_back(pRecord);
        ++it;
    }
    return members;
}

void DlgWhiteBoardAnnotationList::onClickAnnotationItemAdd(QWidget* pSender)
{
    // Without this check one press on an add chip would open the picker of every list connected to
    // the hub.
    if (pSender != this)
        return;
    qInfo() << "[APP]sigWBClickAnnotationItemAdd";
    // A position of (0, 0) is taken as never placed. Once moved elsewhere, the picker reopens
    // where it was last.
    if (!m_pMemberPicker->isVisible() && m_pMemberPicker->pos().isNull()) {
        // First opening: over the window that holds the list.
        const QRect rcOwner = window()->frameGeometry();
        m_pMemberPicker->move(rcOwner.center() - QPoint(m_pMemberPicker->width() / 2, m_pMemberPicker->height() / 2));
    }
    m_pMemberPicker->showNormal();
    WindowKind::raise(m_pMemberPicker);
}

void DlgWhiteBoardAnnotationList::onLogoutWB(QWidget* pWB)
{
    // The null test is needed by itself: m_pWhiteBoard reads null once its window is destroyed,
    // and a null pWB would then compare equal and clear the choice.
    if (!pWB || pWB != m_pWhiteBoard)
        return;
    qInfo() << "[APP]sigWBLogoutWB";
    // No radio signal is sent here. Another list holding the same member finds the cleared flag in
    // liveMembers() at its next paint or timer tick.
    for (const std::string& strUserID : m_vecUserIDs)
        if (CVideoCtrl* pRecord = AnnotationChoice::liveRecord(strUserID))
            pRecord->m_bAnnotationChecked = false;
    m_vecUserIDs.clear();
    m_iStartPos = 0;
    update();
}

// ---- painting --------------------------------------------------------------

void DlgWhiteBoardAnnotationList::resetAllItemHeight()
{
    const int n = int(m_vecUserIDs.size()) + 1;
    const int h = height();
    // The add chip counts as an item and an odd last chip takes a whole row: 4 members give n = 5,
    // so 3 rows and 3 * 46 - 12 = 126.
    m_iAllItemHeight = (n + 1) / 2 * kContentRowHeight - kChipGap;
    // A thumb taller than the widget means that none is drawn. One row forces this with h + 10;
    // otherwise the thumb takes the visible share of the height: h = 100 and content 126 give 79.
    // Content shorter than h gives a value above h, so again no thumb.
    m_iScrollbarH = n < 3 ? h + 10 : int(double(h) / m_iAllItemHeight * h);
    qInfo() << "[APP]resetAllItemHeight, m_iScrollbarH:" << m_iScrollbarH << ",m_iAllItemHeight:" << m_iAllItemHeight;
}

int DlgWhiteBoardAnnotationList::clampedStart(int iStart) const
{
    // When the content fits, the inner qMax makes the upper limit 0 and the list stays at the top.
    return qBound(0, iStart, qMax(0, m_iAllItemHeight - height()));
}

void DlgWhiteBoardAnnotationList::paintEvent(QPaintEvent*)
{
    // The order matters: pruning can shorten the list, the content height is counted from what is
    // left, and the offset is clamped to that height. Otherwise a list scrolled to its end could
    // stay scrolled past its last row after members leave.
    liveMembers();
    resetAllItemHeight();
    m_iStartPos = clampedStart(m_iStartPos);
    QPainter painter(this);
    painter.setFont(chipFont());
    painter.fillRect(rect(), QColor(GenerateResources::GetDlgBkColor()));
    m_vecItems.clear();
    m_vecNames.clear();
    // Emptied on each paint, because drawScrollbar() may return early and a press must not hit a
    // thumb that is no longer drawn.
    m_rcScrollbar = QRect();

    const int W = width();
    const int h = height();
    const int s = m_iStartPos;
    // Without a thumb the chips take its room too.
    const int noBar = h < m_iScrollbarH ? 1 : 0;
    // Two equal columns with the gap between them. W = 300 with a thumb gives (299 - 19) / 2 =
    // 140: the second chip covers 152 to 291 and the thumb starts at 292. Without a thumb the
    // width is 144 and the second chip ends at 299.
    const int cw = ((W - 1) + 8 * noBar - 19) / 2;
    const int n = int(m_vecUserIDs.size()) + 1;
    // Starts at the first row that can show, so rows above get no hit region either. An offset of
    // 50 gives row 1 at y = -6, beginning with item 2.
    int row = s / kRowPitch;
    int y = row * kRowPitch - s;
    for (int i = row * 2; i < n && y < h; i += 2, y += kRowPitch) {
        for (int col = 0; col < 2 && i + col < n; ++col) {
            const QRect rcChip(col == 0 ? 0 : cw + kChipGap, y, cw, kChipHeight);
            // Item 0 is the add chip, marked by a null id; item k stands for m_vecUserIDs[k - 1].
            // The pointer stays valid because the ids do not change during the drawing loop.
            drawSelMember(painter, rcChip, i + col == 0 ? nullptr : &m_vecUserIDs[size_t(i + col - 1)]);
        }
    }
    drawScrollbar(painter);
}

// Draws one chip and records its hit region and painted name together, so that an index into
// m_vecItems also fits m_vecNames. Both ways out must restore the painter saved at the start.
void DlgWhiteBoardAnnotationList::drawSelMember(QPainter& painter, const QRect& rcChip, const std::string* pUserID)
{
    const bool bLight = QGlobalFunc::m_bIsNewSkin;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(bLight ? QStringLiteral("#F7F7F7") : QStringLiteral("#4B4F58")));
    painter.drawRoundedRect(rcChip, 4, 4);
    const QFont font = chipFont();
    painter.setFont(font);

    if (!pUserID) {
        // The add chip: a plus and the word, centred together.
        const QColor accent(bLight ? QStringLiteral("#00AAA6") : QStringLiteral("#5998FF"));
        painter.setPen(QPen(accent, 2));
        const QString qstrAdd = tr("添加");
        const int t = QFontMetrics(font).horizontalAdvance(qstrAdd);
        // The 17 is the plus, 12 wide, and a gap of 5. In a chip 140 wide with a word of 28 the
        // plus starts 47 from the left edge.
        const int iPlusLeft = rcChip.left() + (rcChip.width() - t - 17) / 2;
        const int iPlusTop = rcChip.top() + (kChipHeight - 1 - 11) / 2;
        painter.drawLine(iPlusLeft, iPlusTop + 6, iPlusLeft + 12, iPlusTop + 6);
        painter.drawLine(iPlusLeft + 6, iPlusTop, iPlusLeft + 6, iPlusTop + 12);
        painter.drawText(QRect(iPlusLeft + 17, rcChip.top(), rcChip.right() - iPlusLeft - 16, kChipHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, qstrAdd);
        DlgWhiteBoardAnnotationItem item(DlgWhiteBoardAnnotationItem::TypeAdd);
        item.SetBtnRect(rcChip, rcChip);
        m_vecItems.push_back(item);
        m_vecNames.push_back(qstrAdd);
        painter.restore();
        return;
    }

    // Leaves 6 pixels to the right of the circle and 8 above and below it. In a chip 140 wide it
    // starts at 116, which leaves 116 - 12 = 104 for the name: 6 free on each side.
    const QRect rcClose(rcChip.left() + rcChip.width() - 24, rcChip.top() + (kChipHeight - 1 - 17) / 2, kCloseSize,
                        kCloseSize);
    painter.setBrush(QColor(bLight ? QStringLiteral("#26000000") : QStringLiteral("#929698")));
    painter.drawEllipse(rcClose);
    painter.setPen(QPen(Qt::white, 2));
    const int l = rcClose.left(), t = rcClose.top();
    painter.drawLine(l + 5, t + 5, l + kCloseSize - 4, t + kCloseSize - 4);
    painter.drawLine(l + kCloseSize - 4, t + 5, l + 5, t + kCloseSize - 4);

    const CVideoCtrl* pRecord = AnnotationChoice::liveRecord(*pUserID);
    const int iNameWidth = rcClose.left() - rcChip.left() - 12;
    const QString qstrName =
        pRecord ? getOmitText(AttendeeRowRules::plainName(pRecord->GetNickName()), iNameWidth, font) : QString();
    painter.setPen(QColor(bLight ? QStringLiteral("#262626") : QStringLiteral("#FFFFFF")));
    painter.drawText(QRect(rcChip.left() + 6, rcChip.top(), qMax(0, iNameWidth), kChipHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, qstrName);
    DlgWhiteBoardAnnotationItem item(DlgWhiteBoardAnnotationItem::TypeMember);
    item.SetBtnRect(rcChip, rcClose);
    item.SetUserData(*pUserID);
    m_vecItems.push_back(item);
    m_vecNames.push_back(qstrName);
    painter.restore();
}

void DlgWhiteBoardAnnotationList::drawScrollbar(QPainter& painter)
{
    // Same condition as noBar in paintEvent(), so the chips widen exactly when no thumb is drawn.
    if (m_iScrollbarH > height() || m_iAllItemHeight <= 0)
        return;
    // The offset is scaled from content to widget height: at the end of a content of 126 in a
    // height of 100 the offset is 26, the top is 20, and a thumb of 79 ends inside the widget.
    const int iTop = int(double(height()) * m_iStartPos / m_iAllItemHeight);
    m_rcScrollbar = QRect(width() - kThumbWidth, iTop, kThumbWidth, m_iScrollbarH);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#565E6C")));
    painter.drawRoundedRect(m_rcScrollbar, 4, 4);
}

QString DlgWhiteBoardAnnotationList::getOmitText(const QString& qstrText, int iWidth, const QFont& font)
{
    const QFontMetrics fm(font);
    const QString qstrDots = QStringLiteral("...");
    // Tries the longest head first, so the first fit keeps the most text. With characters 10 wide,
    // dots 9 wide and a width of 60, six characters fit but not with the dots; five make 59 and
    // are returned with them.
    for (int i = qstrText.size(); i >= 1; --i) {
        // A character is never split.
        if (i < qstrText.size() && qstrText.at(i).isLowSurrogate())
            continue;
        const QString qstrHead = qstrText.left(i);
        if (fm.horizontalAdvance(qstrHead) > iWidth)
            continue;
        if (i == qstrText.size())
            return qstrText;
        const QString qstrCut = qstrHead + qstrDots;
        if (fm.horizontalAdvance(qstrCut) <= iWidth)
            return qstrCut;
    }
    return QString();
}

// ---- mouse -----------------------------------------------------------------

void DlgWhiteBoardAnnotationList::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_rcScrollbar.isEmpty() && m_rcScrollbar.contains(pt)) {
        m_bDragging = true;
        m_ptLast = pt;
        return;
    }
    // Copied: a close press changes the chips under the walk.
    const std::vector<DlgWhiteBoardAnnotationItem> items = m_vecItems;
    for (const DlgWhiteBoardAnnotationItem& item : items) {
        // The circle lies inside the chip, so it is tested first; the chip test below would
        // otherwise swallow the press. Elsewhere on a member's chip a press does nothing.
        if (item.GetBtnType() == DlgWhiteBoardAnnotationItem::TypeMember && item.GetBtnDelRect().contains(pt)) {
            item.ClickCloseBtn();
            return;
        }
        if (item.GetBtnRect().contains(pt)) {
            if (item.GetBtnType() == DlgWhiteBoardAnnotationItem::TypeAdd)
                emit QGlobalData::Instance().sigWBClickAnnotationItemAdd(this);
            return;
        }
    }
}

void DlgWhiteBoardAnnotationList::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking also delivers moves with no button held, so only a press on the thumb lets
    // them scroll. The height is the divisor below.
    if (!m_bDragging || height() <= 0)
        return;
    const QPoint pt = event->pos();
    // Puts the middle of the thumb under the pointer. With content 126, height 100 and a thumb of
    // 79, y = 50 gives 126 * (50 - 39) / 100 = 13. The product is taken in 64 bits so that it
    // cannot overflow.
    m_iStartPos = clampedStart(int(qint64(m_iAllItemHeight) * (pt.y() - m_iScrollbarH / 2) / height()));
    update();
    m_ptLast = pt;
}

void DlgWhiteBoardAnnotationList::mouseReleaseEvent(QMouseEvent*) { m_bDragging = false; }

void DlgWhiteBoardAnnotationList::leaveEvent(QEvent* event)
{
    m_bDragging = false;
    QWidget::leaveEvent(event);
}

void DlgWhiteBoardAnnotationList::wheelEvent(QWheelEvent* event)
{
    // Pixel deltas are used as they come; angle deltas are in eighths of a degree, so a usual
    // notch of 120 scrolls 15 pixels. A positive delta moves towards the top, hence the
    // subtraction.
    int iDelta = 0;
    if (!event->pixelDelta().isNull())
        iDelta = event->pixelDelta().y();
    else if (!event->angleDelta().isNull())
        iDelta = qRound(event->angleDelta().y() / 8.0);
    m_iStartPos = clampedStart(m_iStartPos - iDelta);
    update();
    event->accept();
}

void DlgWhiteBoardAnnotationList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pOfflineTimer->start();
}

void DlgWhiteBoardAnnotationList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pOfflineTimer->stop();
    // The picker closes with its list, so it is not left open for a choice that is no longer on
    // show.
    m_pMemberPicker->hide();
}
