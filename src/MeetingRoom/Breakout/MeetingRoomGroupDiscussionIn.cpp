/*
 * Builds the breakout panel, feeds it from the room's messages and turns the host's clicks into
 * library requests. Intake methods parse a JSON text through BreakoutPayloads and pass the result
 * to the tree, m_pPersonInfo; an unreadable payload leaves the tree as it was. The role and status
 * in m_stGroupRight and the options in m_stSetting are the shared state, from which the buttons,
 * the panel's visibility and the room's entry button are decided. Add, start and end requests
 * change nothing locally: the panel follows when the matching message comes in. A setting message
 * runs in a fixed order: status, groups, then the attendee's own step.
 */
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"

#include "CGlobal.h"
#include "Common/OutsideText.h"
#include "Common/GenerateResources.h"
#include "Common/JsonText.h"
#include "Common/LogMask.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Breakout/BreakoutEndWindows.h"
#include "MeetingRoom/Breakout/BreakoutPayloads.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"
#include "MeetingRoom/Breakout/DlgDisGrpChat.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionSetting.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <json/value.h>

namespace {

// The object name does three jobs: connectSlotsByName() pairs it with an on_<name>_clicked slot,
// button() looks it up, and style sheet rules can address it. Renaming a button therefore means
// renaming its slot too.
QPushButton* formButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A room dialog that does not exist counts as not resizing, so the panel can still be dragged
// then.
bool roomIsResizing()
{
    const MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    return room && room->IsMeetingResizing();
}

} // namespace

// The form is built first because the later steps hide, connect and cover its widgets. Children
// created later stack above earlier ones, which is why the title bar comes last and is raised.
MeetingRoomGroupDiscussionIn::MeetingRoomGroupDiscussionIn(QWidget* parent) : QDialog(parent)
{
    BreakoutResources::init();
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("分组讨论"), Qt::WindowStaysOnTopHint, 8);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/meetingroomgroupdiscussionin.qss"));

    m_pDlgSetting = new MeetingRoomGroupDiscussionSetting(this);
    m_pDlgSetting->hide();
    m_pGrayWidget = new QWidget(this);
    m_pGrayWidget->setObjectName(QStringLiteral("meetingroomGrayWidget"));
    m_pGrayWidget->setAttribute(Qt::WA_StyledBackground);
    m_pGrayWidget->setStyleSheet(
        QStringLiteral("QWidget#meetingroomGrayWidget{background-color:rgba(0,0,0,80);border-radius:4px;}"));
    m_pGrayWidget->hide();
    // The setting dialog ends the dimming: on_pbInstall_clicked() shows the gray layer, and this
    // signal takes it away again.
    connect(m_pDlgSetting, &MeetingRoomGroupDiscussionSetting::sigHideGrayWidget, this,
            &MeetingRoomGroupDiscussionIn::slotHideGrayWidget);

    // No role or status is known yet, so no action button shows until DiscussionStatusUpdate()
    // picks the set for the role.
    for (QPushButton* b : {m_pBtnEndDiscuss, m_pBtnSendAllMsg, m_pPbReCreate, m_pPbAdd, m_pPbStart, m_pPbInstall})
        b->hide();

    m_pPersonInfo = new GroupDiscussionPersonInfo(this);
    m_pPersonInfo->move(20, 62);
    m_pPersonInfo->show();
    connect(m_pPersonInfo, &GroupDiscussionPersonInfo::sigUpdateGroupCount, this,
            &MeetingRoomGroupDiscussionIn::OnUpdateGroupCount);
    // Connected by hand because the slot's name does not follow the on_<name>_clicked pattern that
    // buildForm() relies on for the other buttons.
    connect(m_pBtnEndDiscuss, &QPushButton::clicked, this, &MeetingRoomGroupDiscussionIn::confirmEndDiscussion);
    buildTimers();
    m_pDlgDisGrpChat = new DlgDisGrpChat(this);
    m_pDlgDisGrpChat->hide();

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->show();
    m_pMacTitle->raise();
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            hide();
    });
    // The title bar's button of type 0 already hides the panel, so the form's own close button
    // stays out of sight.
    m_pPbClose->hide();
}

void MeetingRoomGroupDiscussionIn::buildForm()
{
    setObjectName(QStringLiteral("MeetingRoomGroupDiscussionIn"));
    // The size is fixed because every child below has absolute coordinates. A new size means
    // recalculating those and the frame, which covers the same 520 by 560.
    setFixedSize(520, 560);
    m_pFrame = new QWidget(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setAttribute(Qt::WA_StyledBackground);
    m_pFrame->setGeometry(0, 0, 520, 560);
    m_pLblTitle = new QLabel(tr("分组讨论"), this);
    m_pLblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_pLblTitle->setAlignment(Qt::AlignCenter);
    m_pLblTitle->setGeometry(100, 20, 320, 20);
    m_pPbClose = formButton(this, "pbClose", QString(), QRect(484, 20, 20, 20));
    m_pPbClose->setFlat(true);
    m_pPbInstall = formButton(this, "pbInstall", QString(), QRect(27, 511, 24, 24));
    m_pPbInstall->setFlat(true);
    m_pPbInstall->setIconSize(QSize(20, 20));
    // Two sets of buttons share the row at y 506. The three for created groups end at x 500, a
    // margin of 20; the two for a running discussion span 138 to 382, which leaves 138 on both
    // sides. They overlap, so setHostButtons() must not show both sets at once.
    m_pPbReCreate = formButton(this, "pbReCreate", tr("重新创建"), QRect(176, 506, 100, 34));
    m_pPbAdd = formButton(this, "pbAdd", tr("添加讨论组"), QRect(288, 506, 100, 34));
    m_pPbStart = formButton(this, "pbStart", tr("开始讨论"), QRect(400, 506, 100, 34));
    m_pBtnSendAllMsg = formButton(this, "btnSendAllMsg", tr("发送全体消息"), QRect(138, 506, 116, 34));
    m_pBtnEndDiscuss = formButton(this, "btnEndDiscuss", tr("结束讨论"), QRect(266, 506, 116, 34));
    // The countdown strip lies over the same row as the buttons and above them, since it is
    // created after them. While it is visible it covers them, hence the hide() for the host in
    // status 1.
    m_pCountDownWidget = new QWidget(this);
    m_pCountDownWidget->setObjectName(QStringLiteral("countDownWidget"));
    m_pCountDownWidget->setAttribute(Qt::WA_StyledBackground);
    m_pCountDownWidget->setGeometry(20, 506, 480, 34);
    m_pLblRemind = new QLabel(m_pCountDownWidget);
    m_pLblRemind->setObjectName(QStringLiteral("lblRemind"));
    m_pLblRemind->setAlignment(Qt::AlignCenter);
    m_pLblRemind->setGeometry(153, 5, 175, 24);
    // Must come after the buttons exist and have their names: it searches the present children
    // once and does not see later ones.
    QMetaObject::connectSlotsByName(this);
}

// Gives nullptr for a name that none of the form's buttons has, so callers have to check the
// result.
QPushButton* MeetingRoomGroupDiscussionIn::button(const QString& qstrObjectName) const
{
    for (QPushButton* b :
         {m_pPbClose, m_pPbInstall, m_pPbReCreate, m_pPbAdd, m_pPbStart, m_pBtnSendAllMsg, m_pBtnEndDiscuss})
        if (b->objectName() == qstrObjectName)
            return b;
    return nullptr;
}

// Empty as long as there is no local video control; callers get an empty id rather than an error.
QString MeetingRoomGroupDiscussionIn::localUserId() const
{
    if (const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
        return QString::fromStdString(local->GetUserID());
    return QString();
}

// ---- intake ----

void MeetingRoomGroupDiscussionIn::SetCustomerGroupRight(const CUSTOMER_GROUP_RIGHT& right)
{
    // Stores the right without touching title or buttons; those change through
    // DiscussionStatusUpdate(). The viewer's tree is emptied before the new role reaches it.
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::SetCustomerGroupRight" << right.qstrAuth << right.iDiscussStatus
            << right.iMaxGroups;
    if (right.qstrAuth == QLatin1String("VIEWER"))
        m_pPersonInfo->clearData();
    m_stGroupRight = right;
    m_pPersonInfo->SetGroupAuth(right.qstrAuth);
}

void MeetingRoomGroupDiscussionIn::SetDiscussGroupSetting(const std::string& strJson)
{
    // m_stSetting is handed in, and the lines below read the new values from it. The returned
    // record tells which parts the message carried, so a message without a status or groups leaves
    // that part of the panel alone.
    const std::optional<BreakoutPayloads::SettingRead> read = BreakoutPayloads::readSetting(strJson, m_stSetting);
    if (!read)
        return;
    if (read->bStatus) {
        // The status is kept in m_stGroupRight as well, because the room's questions, the
        // invitations and attendeeSettingStep() read it there.
        m_stGroupRight.iDiscussStatus = m_stSetting.iDiscussStatus;
        DiscussionStatusUpdate(m_stSetting.iDiscussStatus);
        m_pPersonInfo->updateDiscussStatus(m_stSetting.iDiscussStatus);
    }
    if (read->groups)
        m_pPersonInfo->updateGroupVector(*read->groups);
    // Attendees choose their groups themselves: the option stays on.
    if (m_stGroupRight.iDiscussStatus == 1 && m_stSetting.iAllocateType == 2)
        m_pDlgSetting->SetAllowChoose(true);
    // Last on purpose: it looks up the name of the assigned group in the tree, which the group
    // update above may just have filled.
    attendeeSettingStep();
}

void MeetingRoomGroupDiscussionIn::OnStartDiscuss(const std::string& strJson)
{
    // The setting goes in before the clocks start. The clocks are started even if the text could
    // not be read.
    SetDiscussGroupSetting(strJson);
    OnStartDiscussTimers();
}

void MeetingRoomGroupDiscussionIn::SyncDiscussGroupMember(const std::string& strJson)
{
    if (const std::optional<BreakoutPayloads::GroupMembers> read = BreakoutPayloads::readGroupMembers(strJson))
        m_pPersonInfo->updateMapGroupInfo(read->qstrGroupId, read->members);
}

void MeetingRoomGroupDiscussionIn::OnSyncAskHelpList(const std::string& strJson)
{
    const std::optional<BreakoutPayloads::HelpList> read = BreakoutPayloads::readHelpList(strJson);
    if (!read)
        return;
    // Read once for the whole list; each request is stored together with the local user's id.
    const QString qstrLocal = localUserId();
    for (const BreakoutPayloads::HelpRequest& r : read->requests)
        AddGrpIDOfHelp(read->qstrGroupId, r.qstrApplyId, r.qstrApplyUserId, qstrLocal);
}

void MeetingRoomGroupDiscussionIn::AddDiscussGroup(const QString& qstrJson)
{
    if (const std::optional<DiscussionGroupInfo> group = BreakoutPayloads::readGroup(qstrJson.toStdString()))
        m_pPersonInfo->addGroup(*group);
}

void MeetingRoomGroupDiscussionIn::DeleteDiscussGroup(const QString& qstrJson)
{
    // Only the group's id matters for a deletion; the other fields of the record are ignored.
    if (const std::optional<DiscussionGroupInfo> group = BreakoutPayloads::readGroup(qstrJson.toStdString()))
        m_pPersonInfo->deleteGroup(group->qstrGroupId);
}

void MeetingRoomGroupDiscussionIn::ModifyDiscussGroupName(const QString& qstrJson)
{
    if (const std::optional<DiscussionGroupInfo> group = BreakoutPayloads::readGroup(qstrJson.toStdString()))
        m_pPersonInfo->updateGroup(*group);
}

void MeetingRoomGroupDiscussionIn::OnDeleteDiscussGroupMember(const QString& qstrJson)
{
    if (const auto removal = BreakoutPayloads::readMemberRemoval(qstrJson.toStdString()))
        m_pPersonInfo->DeleteDiscussGroupMember(removal->first, removal->second);
}

void MeetingRoomGroupDiscussionIn::OnSetMemberGroupStatus(const QString& qstrJson)
{
    const auto place = BreakoutPayloads::readMemberPlace(qstrJson.toStdString());
    if (!place)
        return;
    const QString qstrLocal = QString::fromStdString(CZelAccountHelper::GetInstance()->GetMeetingUserId());
    // The empty check keeps a message without a user id from matching an account whose id is empty
    // too. The local user's own move is handled before the tree is updated, so that step still
    // sees the old tree.
    if (!place->member.qstrUserId.isEmpty() && place->member.qstrUserId == qstrLocal)
        ViewerProcessSetMemberStatus(place->qstrGroupId, place->member);
    m_pPersonInfo->SetMemberGroupStatus(place->qstrGroupId, place->member);
}

// ---- status ----

void MeetingRoomGroupDiscussionIn::setHostButtons(bool bCreated, bool bRunning)
{
    // With both flags false all six buttons disappear, which is what everyone but the host gets.
    m_pPbReCreate->setVisible(bCreated);
    m_pPbAdd->setVisible(bCreated);
    m_pPbStart->setVisible(bCreated);
    m_pPbInstall->setVisible(bCreated);
    m_pBtnEndDiscuss->setVisible(bRunning);
    m_pBtnSendAllMsg->setVisible(bRunning);
}

// Sets the panel for a status: 0 closes it, 1 means groups exist but are not running, 2 means the
// discussion runs. Any other value changes nothing. For example, status 2 with "ADMIN" sets the
// running title but calls setHostButtons(false, false), so no action button is left.
void MeetingRoomGroupDiscussionIn::DiscussionStatusUpdate(int iStatus)
{
    const QString& role = m_stGroupRight.qstrAuth;
    switch (iStatus) {
    case 0:
        hide();
        break;
    case 1:
        m_pLblTitle->setText(tr("分组讨论"));
        if (role == QLatin1String("HOST"))
            m_pCountDownWidget->hide();
        setHostButtons(role == QLatin1String("HOST"), false);
        break;
    case 2:
        m_pLblTitle->setText(tr("分组讨论·进行中"));
        // A viewer who is already inside a group does not need the panel, so it closes; one still
        // in the main meeting keeps it.
        if (role == QLatin1String("VIEWER") && CZelSignalHelper::GetInstance()->IsInGroupDiscussion())
            hide();
        setHostButtons(false, role == QLatin1String("HOST"));
        break;
    default:
        break;
    }
}

// With a limit of 5, a count of 5 stands for four real groups plus the unassigned one, so adding
// stays possible; at 6 the button is disabled.
void MeetingRoomGroupDiscussionIn::OnUpdateGroupCount(int iCount)
{
    // The count includes the unassigned group: adding stops once the real
    // groups reach the limit.
    m_pPbAdd->setEnabled(m_stGroupRight.iMaxGroups >= iCount);
}

// ---- the room's questions ----

bool MeetingRoomGroupDiscussionIn::IsShowGroupDiscussBtn() const
{
    // A limit below 1 turns breakout off for every role, the host included.
    if (m_stGroupRight.iMaxGroups < 1)
        return false;
    const QString& role = m_stGroupRight.qstrAuth;
    if (role == QLatin1String("HOST"))
        return true;
    // An admin sees the entry once groups exist, that is from status 1 on, while the host sees it
    // earlier in order to create them.
    if (role == QLatin1String("ADMIN"))
        return m_stGroupRight.iDiscussStatus > 0;
    if (role == QLatin1String("VIEWER")) {
        const QString& assigned = m_stSetting.qstrAllocateGroup;
        // A viewer needs somewhere to go: a real group assigned by the host, or the freedom to
        // choose. With no assigned group and iAllowChoose 0 the entry stays hidden even while the
        // discussion runs.
        const bool bMayJoin = (!assigned.isEmpty() && assigned != unassignedGroupId()) || m_stSetting.iAllowChoose != 0;
        // The end countdown is checked twice, by the panel's own clock and by the start time in
        // the setting, so nobody is let into a discussion that is about to close.
        return m_stGroupRight.iDiscussStatus == 2 && bMayJoin && !CZelSignalHelper::GetInstance()->IsInGroupDiscussion()
            && !isEndClockActive() && m_stSetting.iCountStartTime == 0;
    }
    return false;
}

// The tree is created partway through the constructor; a question asked before that gets 0.
int MeetingRoomGroupDiscussionIn::GetMemberStatusByUserId(const QString& qstrUserId) const
{
    return m_pPersonInfo ? m_pPersonInfo->GetMemberStatusByUserId(qstrUserId) : 0;
}

// ---- help requests ----

bool MeetingRoomGroupDiscussionIn::GetGroupInfoByJsParam(const std::string& strJson, QString& qstrGroupId,
                                                         QString& qstrGroupName, QString& qstrApplyId) const
{
    Json::Value root;
    QString why;
    if (!JsonText::parse(JsonText::Kind::Signal, strJson, root, &why)) {
        qWarning() << "[APP]GetGroupInfoByJsParam: the help record does not parse:" << why;
        return false;
    }
    // Only keys of the expected type are taken; the others leave their outputs as they were.
    if (!root.isObject())
        return true;
    // The object check above has to come first, since JsonCpp does not accept a key lookup on an
    // array or a string. A missing key reads as null, which isString() turns down.
    const Json::Value& group = root["gr_id"];
    if (group.isString()) {
        qstrGroupId = QString::fromStdString(group.asString());
        // The tree's name wins over the one in the message. If the tree does not know group "7"
        // and "gr_name" is missing, the prompt shows "7".
        qstrGroupName = m_pPersonInfo->GetGroupNameById(qstrGroupId);
        const Json::Value& name = root["gr_name"];
        if (qstrGroupName.isEmpty() && name.isString())
            qstrGroupName = QString::fromStdString(name.asString());
        if (qstrGroupName.isEmpty())
            qstrGroupName = qstrGroupId;
        // The name the prompt shows may come from the message itself.
        qstrGroupName = OutsideText::boundName(qstrGroupName, "help request group");
    }
    const Json::Value& apply = root["apply_id"];
    if (apply.isString())
        qstrApplyId = QString::fromStdString(apply.asString());
    return true;
}

void MeetingRoomGroupDiscussionIn::ViewerProcessSetDiscussGroupSetting(const QString&, const DiscussionGroupMemberInfo&)
{
    // A group's own setting changes nothing for a member here.
}

void MeetingRoomGroupDiscussionIn::AddGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId,
                                                  const QString& qstrApplyUserId, const QString& qstrLocalUserId)
{
    // The four ids are all plain strings, so a swapped pair would still compile.
    // RemoveGrpIDOfHelp() passes them in the same order and has to stay in step.
    m_pPersonInfo->AddGrpIDOfHelp({qstrGroupId, qstrApplyId, qstrApplyUserId, qstrLocalUserId});
}

void MeetingRoomGroupDiscussionIn::RemoveGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId,
                                                     const QString& qstrApplyUserId, const QString& qstrLocalUserId)
{
    m_pPersonInfo->RemoveGrpIDOfHelp({qstrGroupId, qstrApplyId, qstrApplyUserId, qstrLocalUserId});
}

bool MeetingRoomGroupDiscussionIn::IsHaveHelpInGroup(const QString& qstrGroupId) const
{
    return m_pPersonInfo->IsHaveHelpInGroup(qstrGroupId);
}

void MeetingRoomGroupDiscussionIn::ReplyGroupHelp(const QString& qstrGroupId, bool bAccept)
{
    m_pPersonInfo->ReplyGroupHelp(qstrGroupId, bAccept);
}

// ---- host buttons ----

void MeetingRoomGroupDiscussionIn::on_pbClose_clicked() { hide(); }

void MeetingRoomGroupDiscussionIn::on_pbReCreate_clicked()
{
    qInfo() << "on_pbReCreate_clicked";
    DlgLumoMsgBox::ShowLumoMsgBox(
        tr("提示"), tr("所有创建好的讨论组将被替换，您确定要重新创建吗？"),
        [this](int iResult, void*) {
            if (iResult != 1)
                return;
            hide();
            // Directly connected slots run here, while the tree and the status still describe the
            // old groups; both are reset only afterwards.
            emit sigRecreateGroup();
            m_pPersonInfo->clearData();
            // Back to the state before any group was created. The panel is already hidden, so no
            // DiscussionStatusUpdate() is needed.
            m_stGroupRight.iDiscussStatus = 0;
            m_pDlgSetting->UpdateAllowChoose();
        },
        this, true, tr("确定"), tr("取消"));
}

void MeetingRoomGroupDiscussionIn::on_pbAdd_clicked()
{
    qInfo() << "on_pbAdd_clicked";
    // Only asks the library. The new group enters the tree through AddDiscussGroup().
    CZelSignalHelper::GetInstance()->AddDiscussionGroup();
}

void MeetingRoomGroupDiscussionIn::on_pbStart_clicked()
{
    qInfo() << "on_pbStart_clicked";
    const DiscussionSettingInfo o = m_pDlgSetting->GetSettingInfo();
    // The dialog holds minutes, the call gets them times 60: 10 minutes go out as 600. Status and
    // buttons change when the setting message arrives, not here.
    CZelSignalHelper::GetInstance()->StartDiscussion(o.iAllowChoose, o.iAutoJoin, o.iFreeReturn, o.iMinutes * 60,
                                                     o.iRemind, o.iCountdown);
}

void MeetingRoomGroupDiscussionIn::on_pbInstall_clicked()
{
    showGrayWidget();
    m_pDlgSetting->showNormal();
    // Centres the dialog on the panel in screen coordinates: one of 300 by 200 is placed 150 left
    // of and 100 above the panel's centre.
    m_pDlgSetting->move(mapToGlobal(rect().center()) - QPoint(m_pDlgSetting->width() / 2, m_pDlgSetting->height() / 2));
    m_pDlgSetting->raise();
    m_pDlgSetting->SaveSettingInfo();
}

void MeetingRoomGroupDiscussionIn::on_btnSendAllMsg_clicked()
{
    // Whatever the dialog's height, its lower edge comes to height() + 16, here 576: a dialog 200
    // high gets y = 560 - 200 + 16 = 376.
    m_pDlgDisGrpChat->move(-16, height() - m_pDlgDisGrpChat->height() + 16);
    m_pDlgDisGrpChat->showNormal();
    m_pDlgDisGrpChat->raise();
}

void MeetingRoomGroupDiscussionIn::showGrayWidget()
{
    m_pGrayWidget->resize(size());
    m_pGrayWidget->setGeometry(0, 0, m_pFrame->width(), m_pFrame->height());
    m_pGrayWidget->show();
    // The layer was created before the tree and the title bar, so without raise() those would stay
    // above it and remain clickable.
    m_pGrayWidget->raise();
}

void MeetingRoomGroupDiscussionIn::slotHideGrayWidget() { m_pGrayWidget->hide(); }

void MeetingRoomGroupDiscussionIn::confirmEndDiscussion()
{
    DlgLumoMsgBox::ShowLumoMsgBox(
        tr("结束分组讨论"), tr("结束后，所有成员将返回主会场"),
        [](int iResult, void*) {
            if (iResult == 1)
                CZelSignalHelper::GetInstance()->EndDiscussion();
        },
        this, true, tr("确定"), tr("取消"));
}

// ---- dragging ----

void MeetingRoomGroupDiscussionIn::mousePressEvent(QMouseEvent* event)
{
    // While the room is being resized a press must not begin a drag; m_bPressed stays false and
    // the moves that follow are ignored.
    if (roomIsResizing())
        return;
    showNormal();
    raise();
    m_bPressed = true;
    // Screen coordinates, because the panel moves under the cursor and positions relative to it
    // would shift along.
    m_ptPress = event->globalPos();
}

void MeetingRoomGroupDiscussionIn::mouseMoveEvent(QMouseEvent* event)
{
    // An exact comparison: holding a second button together with the left one pauses the drag.
    if (!m_bPressed || event->buttons() != Qt::LeftButton)
        return;
    const QPoint now = event->globalPos();
    // mapToParent() adds the step to the panel's position. With the panel at (100, 100) and the
    // cursor going from (300, 200) to (310, 195), it moves to (110, 95).
    move(mapToParent(now - m_ptPress));
    // Makes the next step relative to this event; otherwise the whole distance since the press
    // would be added again with each move.
    m_ptPress = now;
}

void MeetingRoomGroupDiscussionIn::mouseReleaseEvent(QMouseEvent*) { m_bPressed = false; }

// The dialog paints nothing of its own; m_pFrame, as large as the panel and beneath the other
// widgets, serves as its surface.
void MeetingRoomGroupDiscussionIn::paintEvent(QPaintEvent*) {}
