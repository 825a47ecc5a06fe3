/*
 * Keeps the breakout groups and their members and paints them as a folding, scrolling tree.
 * Changes go into the group vector and the member map first; updatePersonInfoList then flattens
 * both into rows, rebuildShown picks the unfolded ones and sums their height, and a repaint
 * follows. Painting assigns every row it reaches its rectangle and those of its actions. Shown,
 * hovered and clicked rows are held as indices into the row vector, so a rebuild invalidates them.
 * Discussion status, joined group, role and help requests are kept beside the rows and decide
 * which actions are painted.
 */
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Common/Toast.h"
#include "Component/AvatarColour.h"
#include "Component/PaintedScroll.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kRowWidth = 480;
constexpr int kGroupHeight = 36;
constexpr int kMemberHeight = 32;
// Steps run from one row's top to the next and include the space between: 4 pixels after a 36
// pixel group row, 16 after a 32 pixel member row.
constexpr int kGroupStep = 40;
constexpr int kMemberStep = 48;
// Added once between a group and its first member. That member starts 40 + 12 = 52 below the
// group's top, which leaves the same 16 pixel space as between two members.
constexpr int kFirstMemberGap = 12;

const QColor kTextColor(QStringLiteral("#E6E9ED"));
const QColor kRedText(QStringLiteral("#FF5959"));

QFont treeFont(int iPixelSize)
{
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPixelSize(iPixelSize);
    return font;
}

// Turns a position inside a row into widget coordinates, so the action rectangles scroll along
// with their row.
QRect at(const QRect& item, int x, int y, int w, int h) { return QRect(item.left() + x, item.top() + y, w, h); }

void drawText(QPainter& painter, const QRect& rect, const QString& text, const QColor& colour)
{
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void fillRounded(QPainter& painter, const QRect& rect, const QColor& colour)
{
    QPainterPath path;
    path.addRoundedRect(rect, 4, 4);
    painter.fillPath(path, colour);
}

} // namespace

GroupDiscussionPersonInfo::GroupDiscussionPersonInfo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupDiscussionPersonInfo"));
    resize(492, 424);
    // Without tracking, Qt sends move events only while a button is held, and hovering over a row
    // could not be noticed.
    setMouseTracking(true);
    createPopups();
}

// ---- data ----

void GroupDiscussionPersonInfo::updateGroupVector(const QVector<DiscussionGroupInfo>& groups)
{
    m_vecGroup = groups;
    updatePersonInfoList();
}

// Replaces the whole member list of one group; other groups keep theirs.
void GroupDiscussionPersonInfo::updateMapGroupInfo(const QString& qstrGroupId,
                                                   const QVector<DiscussionGroupMemberInfo>& members)
{
    // A null name means the group is not listed, since GetGroupNameById never returns null for a
    // listed one. The members are stored anyway and get their rows once a rebuild finds the group.
    if (GetGroupNameById(qstrGroupId).isNull())
        qInfo() << "[APP]GroupDiscussionPersonInfo: members of a group not listed (yet):" << qstrGroupId;
    m_mapGroupMember.insert(qstrGroupId, members);
    updatePersonInfoList();
}

// Adding a group whose id is already listed only takes over the new name, so an id that arrives
// twice does not produce two group rows.
void GroupDiscussionPersonInfo::addGroup(const DiscussionGroupInfo& group)
{
    bool bListed = false;
    for (DiscussionGroupInfo& g : m_vecGroup) {
        if (g.qstrGroupId == group.qstrGroupId) {
            g.qstrGroupName = group.qstrGroupName;
            bListed = true;
        }
    }
    if (!bListed)
        m_vecGroup.append(group);
    updatePersonInfoList();
}

void GroupDiscussionPersonInfo::deleteGroup(const QString& qstrGroupId)
{
    if (qstrGroupId == unassignedGroupId()) {
        qWarning() << "[APP]GroupDiscussionPersonInfo::deleteGroup: the unassigned group stays";
        return;
    }
    const auto it = std::find_if(m_vecGroup.begin(), m_vecGroup.end(),
                                 [&](const DiscussionGroupInfo& g) { return g.qstrGroupId == qstrGroupId; });
    if (it == m_vecGroup.end()) {
        qWarning() << "[APP]GroupDiscussionPersonInfo::deleteGroup: no such group" << qstrGroupId;
        return;
    }
    m_vecGroup.erase(it);
    // Members of a deleted group are not lost: they are appended to the unassigned group, and
    // take() removes the old entry from the map in the same step.
    m_mapGroupMember[unassignedGroupId()] += m_mapGroupMember.take(qstrGroupId);
    updatePersonInfoList();
}

void GroupDiscussionPersonInfo::updateGroup(const DiscussionGroupInfo& group)
{
    for (DiscussionGroupInfo& g : m_vecGroup) {
        if (g.qstrGroupId == group.qstrGroupId) {
            g.qstrGroupName = group.qstrGroupName;
            updatePersonInfoList();
            return;
        }
    }
    qWarning() << "[APP]GroupDiscussionPersonInfo::updateGroup: no such group" << group.qstrGroupId;
}

// Moves a member or updates one in place. The user is first taken out of the other groups' lists,
// then refreshed in the target list or appended to it. Moving someone from group A to B thus
// removes the entry in A and adds one in B, so the user does not show up twice.
void GroupDiscussionPersonInfo::SetMemberGroupStatus(const QString& qstrGroupId, const DiscussionGroupMemberInfo& member)
{
    if (member.qstrUserId.isEmpty()) {
        qWarning() << "[APP]GroupDiscussionPersonInfo::SetMemberGroupStatus: a member without user id, ignored";
        return;
    }
    auto sameUser = [&](const DiscussionGroupMemberInfo& m) { return m.qstrUserId == member.qstrUserId; };
    for (auto it = m_mapGroupMember.begin(); it != m_mapGroupMember.end(); ++it) {
        if (it.key() == qstrGroupId)
            continue;
        QVector<DiscussionGroupMemberInfo>& list = it.value();
        const auto found = std::find_if(list.begin(), list.end(), sameUser);
        if (found != list.end())
            list.erase(found);
    }
    // Creates an empty list when the group has none yet, so a member can arrive before the group
    // itself is listed.
    QVector<DiscussionGroupMemberInfo>& target = m_mapGroupMember[qstrGroupId];
    const auto found = std::find_if(target.begin(), target.end(), sameUser);
    if (found != target.end()) {
        found->iStatus = member.iStatus;
        found->qstrName = member.qstrName;
    } else {
        target.append(member);
    }
    updatePersonInfoList();
}

// The group id is ignored. The lists are searched for the user, and the first match is removed
// wherever it is found.
void GroupDiscussionPersonInfo::DeleteDiscussGroupMember(const QString&, const QString& qstrUserId)
{
    for (auto it = m_mapGroupMember.begin(); it != m_mapGroupMember.end(); ++it) {
        QVector<DiscussionGroupMemberInfo>& list = it.value();
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const DiscussionGroupMemberInfo& m) { return m.qstrUserId == qstrUserId; });
        if (found != list.end()) {
            list.erase(found);
            updatePersonInfoList();
            return;
        }
    }
    qWarning() << "[APP]GroupDiscussionPersonInfo::DeleteDiscussGroupMember: no such member" << qstrUserId;
}

void GroupDiscussionPersonInfo::updateDiscussStatus(int iStatus)
{
    m_iDiscussStatus = iStatus;
    // Status 1 also discards the pending help requests, both the list held here and the click
    // record in QGlobalData. Other values leave the requests alone and just change what the next
    // paint offers.
    if (iStatus == 1) {
        m_vecHelp.clear();
        QGlobalData::Instance().ClearClickHelpInfo();
        m_bJoined = false;
    }
    update();
}

// Flags the matching group row directly, without a rebuild. The id and the flag are stored as
// well, because updatePersonInfoList derives the row flags from them when it creates new rows.
void GroupDiscussionPersonInfo::updateJoinStatus(bool bJoined, const QString& qstrGroupId)
{
    for (DiscussionPersonData& row : m_vecAllPerson)
        if (row.bGroup)
            row.bJoined = row.qstrGroupId == qstrGroupId && bJoined;
    m_qstrJoinedGroupId = qstrGroupId;
    m_bJoined = bJoined;
    update();
}

void GroupDiscussionPersonInfo::SetGroupAuth(const QString& qstrAuth) { m_qstrAuth = qstrAuth; }

// Fold states live only in the rows, so they are forgotten here too; groups added afterwards start
// folded.
void GroupDiscussionPersonInfo::clearData()
{
    m_vecGroup.clear();
    m_mapGroupMember.clear();
    m_vecHelp.clear();
    QGlobalData::Instance().ClearClickHelpInfo();
    updatePersonInfoList();
}

// ---- help requests ----

namespace {

// One request, however many ways it arrives (the broadcast and the help
// list): its group and its request id, or the asking user without one.
bool sameHelpRequest(const DiscussionGroupHelpInfo& a, const DiscussionGroupHelpInfo& b)
{
    if (a.qstrGroupId != b.qstrGroupId)
        return false;
    // As soon as one side has a request id, the ids decide. A request with id "7" and one without
    // an id are different even when the same user asked; two without ids are compared by user.
    if (!a.qstrApplyId.isEmpty() || !b.qstrApplyId.isEmpty())
        return a.qstrApplyId == b.qstrApplyId;
    return a.qstrApplyUserId == b.qstrApplyUserId;
}

} // namespace

void GroupDiscussionPersonInfo::AddGrpIDOfHelp(const DiscussionGroupHelpInfo& help)
{
    const auto it = std::find_if(m_vecHelp.begin(), m_vecHelp.end(),
                                 [&help](const DiscussionGroupHelpInfo& h) { return sameHelpRequest(h, help); });
    if (it != m_vecHelp.end()) {
        // Known already: the later word on it is kept, once.
        *it = help;
    } else {
        m_vecHelp.append(help);
    }
    if (isVisible())
        update();
}

void GroupDiscussionPersonInfo::RemoveGrpIDOfHelp(const DiscussionGroupHelpInfo& help)
{
    const auto it = std::find_if(m_vecHelp.begin(), m_vecHelp.end(), [&](const DiscussionGroupHelpInfo& h) {
        return h.qstrGroupId == help.qstrGroupId && h.qstrApplyId == help.qstrApplyId
            && h.qstrApplyUserId == help.qstrApplyUserId;
    });
    if (it != m_vecHelp.end())
        m_vecHelp.erase(it);
    if (isVisible())
        update();
}

bool GroupDiscussionPersonInfo::IsHaveHelpInGroup(const QString& qstrGroupId) const
{
    return std::any_of(m_vecHelp.begin(), m_vecHelp.end(),
                       [&](const DiscussionGroupHelpInfo& h) { return h.qstrGroupId == qstrGroupId; });
}

// Answers every pending request of the group with the same decision, one call per request, and
// leaves other groups' requests in place.
void GroupDiscussionPersonInfo::ReplyGroupHelp(const QString& qstrGroupId, bool bAccept)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // The index advances only past requests that stay, since removal slides the next one into the
    // same place. For groups A, B, A and a reply to A, the first is removed, B is stepped over at
    // 0, and the second A is then found at 1.
    for (int i = 0; i < m_vecHelp.size();) {
        const DiscussionGroupHelpInfo help = m_vecHelp.at(i);
        if (help.qstrGroupId != qstrGroupId) {
            ++i;
            continue;
        }
        const int iResult = signal->ReplyDisGroupHelp(help.qstrGroupId.toStdString(), help.qstrApplyId.toStdString(),
                                                      help.qstrApplyUserId.toStdString(),
                                                      help.qstrUserId.toStdString(), bAccept);
        // Removed whether or not the call succeeded; a failure is reported to the user, but the
        // request does not stay pending.
        m_vecHelp.removeAt(i);
        if (iResult != 0)
            Toast::showTipMeetingRoom(bAccept ? tr("接受请求接口失败") : tr("拒绝请求接口失败"), nullptr, nullptr,
                                      QString(), 3000, true);
    }
    update();
}

// ---- queries ----

QString GroupDiscussionPersonInfo::GetGroupNameById(const QString& qstrGroupId) const
{
    for (const DiscussionGroupInfo& g : m_vecGroup)
        if (g.qstrGroupId == qstrGroupId)
            return g.qstrGroupName.isNull() ? QStringLiteral("") : g.qstrGroupName;   // listed: never null
    return QString();
}

// Returns 0 for an unknown user too, so the result alone does not tell that apart from a stored
// status of 0.
int GroupDiscussionPersonInfo::GetMemberStatusByUserId(const QString& qstrUserId) const
{
    for (auto it = m_mapGroupMember.cbegin(); it != m_mapGroupMember.cend(); ++it)
        for (const DiscussionGroupMemberInfo& m : it.value())
            if (m.qstrUserId == qstrUserId)
                return m.iStatus;
    return 0;
}

// ---- rows ----

void GroupDiscussionPersonInfo::updatePersonInfoList()
{
    // Folding is kept per group id across the rebuild; a new group starts folded.
    QMap<QString, bool> folds;
    for (const DiscussionPersonData& row : m_vecAllPerson)
        if (row.bGroup && row.bShow)
            folds.insert(row.qstrGroupId, row.bFold);
    m_vecAllPerson.clear();
    m_vecShowPerson.clear();
    m_vecDrawPerson.clear();
    // Nothing points into the rows that are gone.
    m_iHoverPerson = -1;
    m_iClickPerson = -1;
    // The old rows are gone and the new ones do not exist yet, so a directly connected receiver
    // can use the count but must not read rows.
    emit sigUpdateGroupCount(m_vecGroup.size());
    for (const DiscussionGroupInfo& g : m_vecGroup) {
        DiscussionPersonData group;
        group.bGroup = true;
        group.bShow = true;
        group.qstrName = g.qstrGroupName;
        group.qstrGroupId = g.qstrGroupId;
        group.bJoined = g.qstrGroupId == m_qstrJoinedGroupId && m_bJoined;
        group.bFold = folds.value(g.qstrGroupId, true);
        m_vecAllPerson.push_back(group);
        // value() yields an empty list for a group without an entry, which then gets its group row
        // alone and adds nothing to the map.
        for (const DiscussionGroupMemberInfo& m : m_mapGroupMember.value(g.qstrGroupId)) {
            DiscussionPersonData member;
            member.qstrName = m.qstrName;
            member.qstrUserId = m.qstrUserId;
            member.iStatus = m.iStatus;
            member.qstrGroupId = g.qstrGroupId;
            member.bShow = !group.bFold;
            m_vecAllPerson.push_back(member);
        }
    }
    rebuildShown();
    clampOffset();
    update();
}

// Collects the visible rows and their total height with the same steps paintEvent uses; the two
// must stay in agreement or scrolling ends at the wrong place. A group with two shown members
// followed by a folded group gives 40 + 12 + 48 + 48 + 40 = 188.
void GroupDiscussionPersonInfo::rebuildShown()
{
    m_vecShowPerson.clear();
    int iHeight = 0;
    bool bAfterGroup = false;
    for (int i = 0; i < int(m_vecAllPerson.size()); ++i) {
        const DiscussionPersonData& row = m_vecAllPerson[size_t(i)];
        if (!row.bShow)
            continue;
        m_vecShowPerson.push_back(i);
        iHeight += row.bGroup ? kGroupStep : kMemberStep;
        if (!row.bGroup && bAfterGroup)
            iHeight += kFirstMemberGap;
        bAfterGroup = row.bGroup;
    }
    m_iTotalHeight = iHeight;
}

void GroupDiscussionPersonInfo::clampOffset()
{
    m_iCurStartPosY = PaintedScroll::clamp(m_iCurStartPosY, m_iTotalHeight, height());
}

// The row index must be valid, as it is not checked. The new fold state is written into the group
// row, from where updatePersonInfoList picks it up again. That last call replaces the rows, so the
// reference to the clicked one must not be used after it.
void GroupDiscussionPersonInfo::foldGroupPerson(int iRow)
{
    DiscussionPersonData& clicked = m_vecAllPerson[size_t(iRow)];
    m_iClickPerson = iRow;
    if (!clicked.bGroup)
        return;   // a member row has nothing to fold
    clicked.bFold = !clicked.bFold;
    for (DiscussionPersonData& row : m_vecAllPerson)
        if (!row.bGroup && row.qstrGroupId == clicked.qstrGroupId)
            row.bShow = !clicked.bFold;
    rebuildShown();
    clampOffset();
    update();
    updatePersonInfoList();
}

// ---- painting ----

void GroupDiscussionPersonInfo::paintEvent(QPaintEvent*)
{
    rebuildShown();
    m_vecDrawPerson.clear();
    m_vecPainted.clear();
    // Content that fits the view always starts at the top, for instance after groups were folded
    // or the widget grew.
    if (m_iTotalHeight <= height())
        m_iCurStartPosY = 0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    int iTop = 0;
    for (size_t n = 0; n < m_vecShowPerson.size(); ++n) {
        DiscussionPersonData& row = m_vecAllPerson[size_t(m_vecShowPerson[n])];
        // Rows scrolled out above the view are laid out as well and get a negative top; only those
        // below the view are left out.
        row.rcItem = QRect(0, iTop - m_iCurStartPosY, kRowWidth, row.bGroup ? kGroupHeight : kMemberHeight);
        // Cleared on each paint, so a row keeps no rectangle for an action it no longer offers.
        row.rcRename = row.rcDelete = row.rcAssign = row.rcMoveTo = row.rcJoin = row.rcRefuse = QRect();
        PaintedRow painted;
        if (row.bGroup) {
            painted.qstrTitle = drawGroupRow(painter, row, painted.qstrAction);
            // Comes after the group row is drawn: the hover tint is translucent and lies over its
            // text.
            if (m_vecShowPerson[n] == m_iHoverPerson)
                drawHoverButtons(painter, row);
        } else {
            painted.qstrTitle = row.qstrName;
            drawMemberRow(painter, row, painted.qstrNote);
        }
        // Copied after drawing, so that the copy contains the rectangles set for this paint.
        painted.row = row;
        m_vecDrawPerson.push_back(m_vecShowPerson[n]);
        m_vecPainted.push_back(painted);
        if (n + 1 == m_vecShowPerson.size())
            break;
        const bool bNextMember = !m_vecAllPerson[size_t(m_vecShowPerson[n + 1])].bGroup;
        // The top advances by the current row's step, plus the extra gap when a group is followed
        // by its first member. One unfolded group with two members puts them at 52 and 100.
        iTop += (row.bGroup ? kGroupStep : kMemberStep) + (row.bGroup && bNextMember ? kFirstMemberGap : 0);
        if (iTop - m_iCurStartPosY > height())
            break;
    }
    if (m_iTotalHeight < m_iCurStartPosY)
        m_iCurStartPosY = 0;
    // No rows: no content to scroll, and no thumb (its length would divide by zero).
    m_iScrollBarLen = m_iTotalHeight > 0 ? int(double(height()) * height() / m_iTotalHeight) : height();
    drawScrollbar(painter);
}

// Returns the painted title and hands the main action's text back through qstrAction. In status 2
// a joined group shows that it is joined, even with a request pending; otherwise a request offers
// refuse and accept in place of the plain join. Status 1 offers assigning instead.
QString GroupDiscussionPersonInfo::drawGroupRow(QPainter& painter, DiscussionPersonData& row, QString& qstrAction)
{
    const QRect& item = row.rcItem;
    fillRounded(painter, item, QColor(255, 255, 255, 13));
    QImage arrow;
    const int iArrow = QGlobalFunc::RealSize(12);
    QGlobalFunc::GetSvgImage(ImagePath() + (row.bFold ? QLatin1String(SkinImages::kArrowRight)
                                                      : QLatin1String(SkinImages::kArrowDown)),
                             iArrow, iArrow, arrow);
    if (!arrow.isNull())
        painter.drawImage(at(item, 12, 12, 12, 12), arrow);

    painter.setFont(treeFont(14));
    const QString qstrSuffix =
        QStringLiteral(" (%1%2)").arg(m_mapGroupMember.value(row.qstrGroupId).size()).arg(tr("人"));
    // The count is measured first and its width taken off the 275 pixels for the name, so a long
    // name is shortened while the count stays readable. A 45 pixel suffix leaves 230 for the name.
    const int iSuffix = painter.fontMetrics().boundingRect(qstrSuffix).width();
    const QString qstrTitle =
        QGlobalData::getDisplayTextByWidth(painter.font(), row.qstrName, 275 - iSuffix) + qstrSuffix;
    drawText(painter, at(item, 32, 8, 281, 20), qstrTitle, kTextColor);

    // The unassigned group cannot be joined, helped or assigned to, so its row ends with the
    // title.
    if (row.qstrGroupId == unassignedGroupId())
        return qstrTitle;
    row.bHelp = IsHaveHelpInGroup(row.qstrGroupId);
    if (m_iDiscussStatus == 2) {
        if (row.bJoined) {
            row.rcJoin = at(item, 426, 8, 42, 20);
            qstrAction = tr("已加入");
            drawText(painter, row.rcJoin, qstrAction, QColor(QStringLiteral("#66E6E9ED")));
        } else if (row.bHelp) {
            row.rcRefuse = at(item, 344, 8, 56, 20);
            drawText(painter, row.rcRefuse, tr("拒绝请求"), kRedText);
            row.rcJoin = at(item, 412, 8, 56, 20);
            qstrAction = tr("接受请求");
            drawText(painter, row.rcJoin, qstrAction, kTextColor);
        } else {
            row.rcJoin = at(item, 440, 8, 28, 20);
            if (!CGlobal::Instance().m_bEndCountDownStarted) {
                qstrAction = tr("加入");
                drawText(painter, row.rcJoin, qstrAction, kTextColor);
            }
        }
    } else if (m_iDiscussStatus == 1) {
        row.rcAssign = at(item, 440, 8, 28, 20);
        drawText(painter, row.rcAssign, tr("分配"), kTextColor);
    }
    return qstrTitle;
}

void GroupDiscussionPersonInfo::drawMemberRow(QPainter& painter, DiscussionPersonData& row, QString& qstrNote)
{
    const QRect& item = row.rcItem;
    const CVideoCtrl* record = QGlobalData::Instance().GetVideoCtrPtrByUserID(row.qstrUserId.toStdString());
    painter.setPen(Qt::NoPen);
    // A user without a video record gets colour 1.
    painter.setBrush(AvatarColour::of(record ? record->m_iFaceColor : 1));
    const QRect avatar = at(item, 32, 0, 32, 32);
    painter.drawEllipse(avatar);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(treeFont(12));
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(avatar, Qt::AlignCenter, QGlobalData::getShortName(row.qstrName.trimmed()));

    painter.setFont(treeFont(14));
    // In status 2 a member of a real group whose own status is 0 gets a second line saying they
    // have not joined, and the name moves up to make room. In other cases the name stands alone,
    // centred in the 32 pixel row.
    if (m_iDiscussStatus == 2 && row.iStatus == 0 && row.qstrGroupId != unassignedGroupId()) {
        drawText(painter, at(item, 72, 0, 280, 16), row.qstrName, kTextColor);
        painter.setFont(treeFont(12));
        qstrNote = tr("未加入");
        drawText(painter, at(item, 72, 20, 36, 12), qstrNote, QColor(QStringLiteral("#99E6E9ED")));
        painter.setFont(treeFont(14));
    } else {
        drawText(painter, at(item, 72, 8, 300, 16), row.qstrName, kTextColor);
    }
    // Viewers get no move action, and its rectangle stays empty from the reset in paintEvent.
    if (m_qstrAuth != QLatin1String("VIEWER")) {
        row.rcMoveTo = at(item, 426, 8, 42, 20);
        drawText(painter, row.rcMoveTo, tr("移动至"), kTextColor);
    }
}

// Tints the hovered group row. Rename and delete are added only for the host, in status 1 and on a
// group other than the unassigned one.
void GroupDiscussionPersonInfo::drawHoverButtons(QPainter& painter, DiscussionPersonData& row)
{
    fillRounded(painter, row.rcItem, QColor(255, 255, 255, 16));
    if (row.qstrGroupId == unassignedGroupId() || m_iDiscussStatus != 1 || m_qstrAuth != QLatin1String("HOST"))
        return;
    painter.setFont(treeFont(14));
    // The unassigned group counts as well, so three entries mean two real groups. Rename, delete
    // and assign then stand at 360, 400 and 440, each 28 wide; without delete, rename moves into
    // its place at 400.
    if (m_vecGroup.size() >= 3) {
        row.rcRename = at(row.rcItem, 360, 8, 28, 20);
        row.rcDelete = at(row.rcItem, 400, 8, 28, 20);
        drawText(painter, row.rcDelete, tr("删除"), kRedText);
    } else {
        // The last real group cannot be deleted.
        row.rcRename = at(row.rcItem, 400, 8, 28, 20);
    }
    drawText(painter, row.rcRename, tr("改名"), kTextColor);
}

// Leaves the thumb rectangle empty when the content fits, so there is nothing to grab.
void GroupDiscussionPersonInfo::drawScrollbar(QPainter& painter)
{
    m_rcScrollBar = QRect();
    if (m_iScrollBarLen >= height())
        return;
    // The offset is scaled from content to view: at height 424, with 848 pixels of content and an
    // offset of 106, the thumb starts at 53.
    const int iTop = m_iTotalHeight > 0 ? int(double(height()) * m_iCurStartPosY / m_iTotalHeight) : 0;
    // At the initial width of 492 the thumb starts at 485, to the right of the 480 pixel rows, so
    // it does not cover their actions.
    m_rcScrollBar = QRect(width() - 7, iTop, 6, m_iScrollBarLen);
    QPainterPath path;
    path.addRoundedRect(m_rcScrollBar, 4, 4);
    painter.fillPath(path, QColor(GenerateResources::GetBtnCancelColor()));
}
