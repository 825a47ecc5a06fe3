/*
 * Paints a scrollable list of groups by hand and places one stored member into the group that is
 * pressed. Each paint records where the visible entries lie, and the mouse handlers test against
 * those records, so hits follow what was last drawn. Thumb, drag and wheel all change one scroll
 * offset, which is clamped after each change. The member has to be set before a press, since the
 * press sends it and hides the pop-up.
 */
#include "MeetingRoom/Breakout/DiscussGroupMoveTo.h"

#include "Common/GenerateResources.h"
#include "Component/PaintedScroll.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMoveToEntryHeight = 36;
// Applied above and below the list; usableHeight() subtracts the same two margins as a literal 16,
// so both must change together.
constexpr int kMoveToMargin = 8;

} // namespace

DiscussGroupMoveTo::DiscussGroupMoveTo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DiscussGroupMoveTo"));
    // Corners cut as round as the ground is painted: a flatter cut leaves
    // pixels the ground does not cover.
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("移动到"), Qt::WindowStaysOnTopHint, 8);
    setMouseTracking(true);
    resize(200, 300);
}

void DiscussGroupMoveTo::SetSelectPerson(const DiscussionPersonData& person)
{
    // Copied field by field, so the pop-up does not depend on the row's data staying alive.
    m_stMember.qstrUserId = person.qstrUserId;
    m_stMember.qstrName = person.qstrName;
    m_stMember.iStatus = person.iStatus;
}

void DiscussGroupMoveTo::updateDiscussGroupInfo(const QVector<DiscussionGroupData>& groups)
{
    m_vecGroup = groups;
    // The drawn list and the hover mark hold indices into the old groups; kept, they could point
    // past the end of a shorter list before the next paint.
    m_vecDraw.clear();
    m_iHoverGroup = -1;
    const int iCount = m_vecGroup.size();
    // Eight groups still fit in full, 36 * 8 + 16 = 304. Nine would need 340 but get the fixed
    // 312, which leaves 296 usable for 324 of content, so 28 pixels scroll.
    resize(200, iCount >= 9 ? 312 : kMoveToEntryHeight * iCount + 2 * kMoveToMargin);
    m_iTotalHeight = kMoveToEntryHeight * iCount;
    // Must follow the resize and the new total, as the bound is computed from both.
    clampOffset();
    update();
}

void DiscussGroupMoveTo::clampOffset()
{
    m_iCurStartPosY = PaintedScroll::clamp(m_iCurStartPosY, m_iTotalHeight, usableHeight());
}

void DiscussGroupMoveTo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(rect(), 8, 8);
    painter.fillPath(background, QColor(QStringLiteral("#383C44")));
    m_vecDraw.clear();
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPixelSize(14);
    painter.setFont(font);
    for (int i = 0; i < m_vecGroup.size(); ++i) {
        const int iTop = kMoveToMargin + kMoveToEntryHeight * i - m_iCurStartPosY;
        if (iTop + kMoveToEntryHeight <= 0)
            continue;
        DiscussionGroupData& entry = m_vecGroup[i];
        // Stored in scrolled widget coordinates. Entries skipped above keep the rectangle of some
        // earlier paint, so hit tests must go through m_vecDraw and not through the whole group
        // list.
        entry.rcItem = QRect(kMoveToMargin, iTop, 184, kMoveToEntryHeight);
        m_vecDraw.push_back(i);
        if (i == m_iHoverGroup) {
            QPainterPath hover;
            hover.addRoundedRect(entry.rcItem, 4, 4);
            QColor color(QStringLiteral("#E6E9ED"));
            color.setAlpha(16);
            painter.fillPath(hover, color);
        }
        painter.setPen(QColor(QStringLiteral("#E6E9ED")));
        const QString qstrText = QGlobalData::getDisplayTextByWidth(font, entry.qstrGroupName, 124)
            + QStringLiteral("（") + QString::number(entry.iMemberCount) + tr("人）");
        painter.drawText(QRect(entry.rcItem.left() + 8, entry.rcItem.top() + 8, 166, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, qstrText);
        // The entry that crosses the bottom margin is still painted, then the loop ends: at height
        // 312 and offset 0 the ninth spans 296 to 332 and is the last.
        if (iTop + kMoveToEntryHeight > height() - kMoveToMargin)
            break;
    }
    // Cleared first, so that when the list fits and no bar is drawn, a press cannot hit an old
    // thumb.
    m_rcScrollBar = QRect();
    if (m_iTotalHeight <= 0)
        return;
    // The thumb takes the visible share of the track: 296 * 296 / 324 gives 270. A list that fits
    // gives at least the full track and no bar.
    m_iScrollBarLen = int(double(usableHeight()) * usableHeight() / m_iTotalHeight);
    if (m_iScrollBarLen >= usableHeight())
        return;
    const int iTop = kMoveToMargin + int(double(usableHeight()) * m_iCurStartPosY / m_iTotalHeight);
    m_rcScrollBar = QRect(width() - 7, iTop, 6, m_iScrollBarLen);
    QPainterPath bar;
    bar.addRoundedRect(m_rcScrollBar, 4, 4);
    painter.fillPath(bar, QColor(GenerateResources::GetBtnCancelColor()));
}

void DiscussGroupMoveTo::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_rcScrollBar.contains(pt)) {
        m_bScrollBarPress = true;
    } else {
        for (int i : m_vecDraw) {
            const DiscussionGroupData& entry = m_vecGroup[i];
            if (!entry.rcItem.contains(pt))
                continue;
            qInfo() << "[APP]DiscussGroupMoveTo: move a member to" << entry.qstrGroupId;
            // The press itself chooses, without waiting for the release, and the member's status
            // is passed on unchanged.
            CZelSignalHelper::GetInstance()->SetMemerGroupStatus(
                entry.qstrGroupId.toStdString(), m_stMember.qstrUserId.toStdString(),
                m_stMember.qstrName.toStdString(), m_stMember.iStatus);
            hide();
            return;
        }
    }
    m_ptLastPos = pt;
    m_bMousePress = true;
}

void DiscussGroupMoveTo::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_bScrollBarPress && m_iTotalHeight > 0) {
        // Puts the thumb's middle at the pointer and scales from track to content: with a thumb of
        // 270, y 153 gives 324 * 18 / 296, cut to 19. Positions beyond either end are left to the
        // clamp.
        m_iCurStartPosY = int(double(m_iTotalHeight) * (pt.y() - m_iScrollBarLen / 2) / usableHeight());
        clampOffset();
        m_ptLastPos = pt;
    } else if (m_bMousePress && event->buttons() != Qt::NoButton) {
        // The content follows the pointer: moving up 5 pixels adds 5 to the offset.
        m_iCurStartPosY += m_ptLastPos.y() - pt.y();
        clampOffset();
        m_ptLastPos = pt;
    } else {
        m_iHoverGroup = -1;
        for (int i : m_vecDraw)
            if (m_vecGroup[i].rcItem.contains(pt)) {
                m_iHoverGroup = i;
                break;
            }
    }
    update();
}

void DiscussGroupMoveTo::mouseReleaseEvent(QMouseEvent*)
{
    m_bScrollBarPress = false;
    m_bMousePress = false;
}

void DiscussGroupMoveTo::leaveEvent(QEvent*) { update(); }

void DiscussGroupMoveTo::wheelEvent(QWheelEvent* event)
{
    // Accepted even when nothing moves, so the wheel does not go on to a parent widget.
    event->accept();
    int iStep = 0;
    if (!PaintedScroll::wheelStep(event, iStep))
        return;
    m_iCurStartPosY += iStep;
    clampOffset();
    update();
}

bool DiscussGroupMoveTo::event(QEvent* event)
{
    // Losing activation closes the pop-up like a menu; the visibility test skips changes that
    // arrive while it is already hidden.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
    return QWidget::event(event);
}
