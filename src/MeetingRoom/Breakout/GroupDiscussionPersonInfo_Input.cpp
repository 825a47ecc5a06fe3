// The tree's pointer handling and the actions of its row buttons.
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"

#include "CGlobal.h"
#include "Common/Toast.h"
#include "Component/PaintedScroll.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kMaxGroupName = 30;

} // namespace

// A press goes to the scroll bar first, then to the painted rows, and what is left starts a drag
// of the list. A press a row has taken returns early, so it sets neither the drag flag nor the
// start point.
void GroupDiscussionPersonInfo::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_rcScrollBar.contains(pt)) {
        m_bScrollBarPress = true;
    } else if (mousePressProcess(pt)) {
        return;
    }
    m_ptLastPos = pt;
    m_bMousePress = true;
}

// Walks the rows of the last paint and acts on the first area hit; true means the press is used
// up. A button that was not drawn has an empty rectangle, which contains no point, so it can't
// match.
bool GroupDiscussionPersonInfo::mousePressProcess(const QPoint& pt)
{
    const bool bCountdown = CGlobal::Instance().m_bEndCountDownStarted;
    for (const int index : m_vecDrawPerson) {
        // A copy: the actions may rebuild the rows.
        const DiscussionPersonData row = m_vecAllPerson[size_t(index)];
        if (row.rcRename.contains(pt)) {
            m_iClickPerson = index;
            discussionModifyName(row);
        } else if (row.rcDelete.contains(pt)) {
            m_iClickPerson = index;
            discussionDeleteGroup(row);
        } else if (row.rcAssign.contains(pt)) {
            m_iClickPerson = index;
            discussionAssignAction(row);
        } else if (row.rcMoveTo.contains(pt)) {
            m_iClickPerson = index;
            discussionMoveToAction(row);
        } else if (row.bHelp && row.rcRefuse.contains(pt)) {
            // The flag is cleared on the stored row, not on the copy, and before the reply, since
            // after a rebuild the index may name another row.
            m_vecAllPerson[size_t(index)].bHelp = false;
            ReplyGroupHelp(row.qstrGroupId, false);
        } else if (!bCountdown && row.rcJoin.contains(pt)) {
            m_iClickPerson = index;
            discussionJoinAction(row);
        } else if (row.rcItem.contains(pt)) {
            foldGroupPerson(index);
        } else {
            continue;
        }
        return true;
    }
    return false;
}

void GroupDiscussionPersonInfo::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    // This test has to come before the drag test, because a press on the scroll bar sets both
    // flags.
    if (m_bScrollBarPress && m_iTotalHeight > 0 && height() > 0) {
        m_iCurStartPosY = PaintedScroll::thumbOffset(pt.y(), m_iScrollBarLen, m_iTotalHeight, height());
        m_ptLastPos = pt;
    } else if (m_bMousePress) {
        // Moves by the distance since the last event: from y 200 to y 180 the offset grows by 20
        // and the content follows the pointer up. The last point must be renewed each time, or the
        // same distance would count again.
        m_iCurStartPosY += m_ptLastPos.y() - pt.y();
        clampOffset();
        m_ptLastPos = pt;
    } else {
        // Hover is looked up only while nothing is pressed, and -1 stays when the pointer is over
        // no painted row.
        m_iHoverPerson = -1;
        for (const int index : m_vecDrawPerson) {
            if (m_vecAllPerson[size_t(index)].rcItem.contains(pt)) {
                m_iHoverPerson = index;
                break;
            }
        }
    }
    update();
}

void GroupDiscussionPersonInfo::mouseReleaseEvent(QMouseEvent*)
{
    m_bScrollBarPress = false;
    m_bMousePress = false;
}

void GroupDiscussionPersonInfo::leaveEvent(QEvent*)
{
    m_iHoverPerson = -1;
    update();
}

void GroupDiscussionPersonInfo::wheelEvent(QWheelEvent* event)
{
    // Accepted even when no step results, so the wheel doesn't pass on to the parent widget.
    event->accept();
    int iStep = 0;
    if (!PaintedScroll::wheelStep(event, iStep))
        return;
    m_iCurStartPosY += iStep;
    clampOffset();
    update();
}

// ---- actions ----

void GroupDiscussionPersonInfo::discussionModifyName(const DiscussionPersonData& row)
{
    // The id is copied into the callback, which may run after the row is gone. Only result 1 sends
    // the new name.
    const std::string strGroupId = row.qstrGroupId.toStdString();
    auto* dlg = new MeetingModifyNameDlg(
        this,
        [strGroupId](int iResult, QString& qstrName) {
            if (iResult == 1)
                CZelSignalHelper::GetInstance()->ModifyDiscussionName(strGroupId, qstrName.toStdString());
        },
        row.qstrName, kMaxGroupName);
    dlg->showNormal();
    dlg->raise();
}

void GroupDiscussionPersonInfo::discussionDeleteGroup(const DiscussionPersonData& row)
{
    const std::string strGroupId = row.qstrGroupId.toStdString();
    // A long name is cut to 150 pixels with an ellipsis for the question; the request itself goes
    // by the id.
    const QString qstrName = QFontMetrics(font()).elidedText(row.qstrName, Qt::ElideRight, 150);
    DlgLumoMsgBox::ShowLumoMsgBox(
        tr("确定删除") + qstrName + tr("？"), tr("删除后，讨论组中成员将恢复成未分配状态"),
        [strGroupId](int iResult, void*) {
            qInfo() << "[APP]discussionDeleteGroup result:" << iResult;
            if (iResult == 1)
                CZelSignalHelper::GetInstance()->DeleteDiscussionGroup(strGroupId);
        },
        this, true, tr("确定"), tr("取消"));
}

// Adds the parent's position, the button's top left corner and the given shift. With the parent at
// (400, 200), a button at (150, 60) and a shift of (88, 44) the result is (638, 304); without a
// parent the origin is (0, 0).
QPoint GroupDiscussionPersonInfo::popupPos(const QRect& button, int dx, int dy) const
{
    const QWidget* owner = parentWidget();
    const QPoint origin = owner ? owner->pos() : QPoint();
    return QPoint(origin.x() + button.left() + dx, origin.y() + button.top() + dy);
}

void GroupDiscussionPersonInfo::discussionAssignAction(const DiscussionPersonData& row)
{
    emit sigAssignRequested(row.qstrGroupId, popupPos(row.rcAssign, 88, 44));
}

void GroupDiscussionPersonInfo::discussionMoveToAction(const DiscussionPersonData& row)
{
    // Members with status 2 get a tip that their version doesn't support breakout meetings, and no
    // request is emitted.
    if (row.iStatus == 2) {
        Toast::showTipScreenCenter(tr("用户版本不支持分组会议"), true, QStringLiteral(":/Image/video/tishi_2x.png"),
                                   3000);
        return;
    }
    DiscussionGroupMemberInfo member;
    member.qstrUserId = row.qstrUserId;
    member.qstrName = row.qstrName;
    member.iStatus = row.iStatus;
    emit sigMoveToRequested(member, row.qstrGroupId, popupPos(row.rcMoveTo, 102, 48));
}

void GroupDiscussionPersonInfo::discussionJoinAction(const DiscussionPersonData& row)
{
    // The joined label shares its rectangle with the join button, so a press on it arrives here
    // and must do nothing.
    if (row.bJoined)
        return;
    const std::string strGroupId = row.qstrGroupId.toStdString();
    // Accepting help answers the group's requests and asks for the group's meeting at once; a
    // plain join asks for confirmation first.
    if (row.bHelp) {
        ReplyGroupHelp(row.qstrGroupId, true);
        CZelSignalHelper::GetInstance()->UpdateGetGroupMeetingInfo(strGroupId);
        return;
    }
    DlgLumoMsgBox::ShowLumoMsgBoxWithEvents(
        {MSB_EVENT_GROUP_END}, tr("提示"), tr("确定加入“") + row.qstrName + tr("”吗？"),
        [strGroupId](int iResult, void*) {
            qInfo() << "[APP]discussionJoinAction result:" << iResult;
            if (iResult == 1)
                CZelSignalHelper::GetInstance()->UpdateGetGroupMeetingInfo(strGroupId);
        },
        this, true, tr("确定"), tr("取消"));
}
