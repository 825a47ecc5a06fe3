// Panels and pop-ups the room opens for the toolbar: the more pop-up, the
// device pop-ups, the blue tip, the breakout window, the invitation, the
// breakout help request, the share source picker and the end-of-share
// questions.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"
#include "MeetingRoom/Shell/MyBlueToolTip.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelMeetingDLL.h"

#include <QCursor>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <ctime>

namespace {
constexpr int kToastMs = 3000;
constexpr int kPickerShowMs = 30;
constexpr int kPickerReplaceMs = 200;
constexpr int kTipY = 600;
constexpr int kTipWidth = 178;
constexpr int kTipHeight = 38;
const char kSelectPersonsPrefix[] = "kestrove_select_persons;";

QPoint toolbarGlobalPos(QWidget* toolbar)
{
    return toolbar->parentWidget() ? toolbar->parentWidget()->mapToGlobal(toolbar->pos()) : toolbar->pos();
}
} // namespace

QString MeetingRoomDialog::SelectPersonsText(const std::string& strLocalOpenId, const std::vector<std::string>& vecOpenIds)
{
    // Open ids come from other people: written as a JSON array, so a quote or
    // a backslash in one stays inside its own string.
    QJsonArray ids;
    ids.append(QString::fromStdString(strLocalOpenId));
    for (const std::string& strId : vecOpenIds)
        ids.append(QString::fromStdString(strId));
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

void MeetingRoomDialog::slotToolBarMoreClicked()
{
    qInfo() << "slotToolBarMoreClicked";
    if (!m_pToolBarMore)
        return;
    // A check-in the local user started still runs: none is to be started.
    QGlobalData& hub = QGlobalData::Instance();
    if (hub.IsLocalStartSignIn())
        hub.m_bStartCheckIn = false;
    ToolBarWidget* toolbar = ui->toolbarWidget;
    const int x = toolbar->GetMoreMenuPos();
    const QPoint tb = toolbarGlobalPos(toolbar);
    // Its rows give its height: laid out and placed before it shows, it
    // never shows where the system would have put it.
    m_pToolBarMore->reposBtn();
    m_pToolBarMore->move(x + tb.x() - m_pToolBarMore->width() / 2, tb.y() - m_pToolBarMore->height() - 4);
    m_pToolBarMore->showNormal();
    m_pToolBarMore->raise();
}

void MeetingRoomDialog::slotHideAllPopMenus()
{
    if (m_pToolBarMore && m_pToolBarMore->isVisible()) {
        m_pToolBarMore->hide();
        ui->toolbarWidget->UncheckMore();
    }
    for (QWidget* pop : {static_cast<QWidget*>(m_pPopMenuMicList), static_cast<QWidget*>(m_pPopMenuSpeakList),
                         static_cast<QWidget*>(m_pPopMenuCameraList)})
        if (pop && pop->isVisible())
            pop->hide();
}

void MeetingRoomDialog::showToolTip(QString qstrTip, int x)
{
    if (!m_pBlueToolTip)
        return;
    m_pBlueToolTip->setText(qstrTip);
    m_pBlueToolTip->move(x, kTipY);
    m_pBlueToolTip->resize(kTipWidth, kTipHeight);
    m_pBlueToolTip->setVisible(true);
    m_pBlueToolTip->raise();
}

void MeetingRoomDialog::hideToolTip()
{
    // The frame also gets a leave when a pop-up opens over it, and when the
    // pointer moves onto the open more menu: closing the menu then would
    // leave it impossible to use.
    const QPoint pos = QCursor::pos();
    auto under = [&pos](QWidget* pWidget) {
        return pWidget && pWidget->isVisible() && pWidget->rect().contains(pWidget->mapFromGlobal(pos));
    };
    if (under(ui->toolbarWidget) || under(m_pToolBarMore))
        return;
    // Nor when it crosses the few pixels between the toolbar and the menu
    // above it, on its way up from the more button.
    if (m_pToolBarMore && m_pToolBarMore->isVisible()) {
        const QRect menu = m_pToolBarMore->frameGeometry();
        const int toolbarTop = ui->toolbarWidget->mapToGlobal(QPoint(0, 0)).y();
        if (QRect(QPoint(menu.left(), menu.bottom()), QPoint(menu.right(), toolbarTop)).contains(pos))
            return;
    }
    devicePopupSweep();
}

void MeetingRoomDialog::slotDoubleScreenModeClicked()
{
    qInfo() << "[APP]slotDoubleScreenModeClicked";
    MultiDisplayConfigDlg* const multiDisplay = m_multiDisplayDlg.get();
    if (!multiDisplay)
        return;
    multiDisplay->showNormal();
    multiDisplay->raise();
    QGlobalFunc::MakeWidgetToCenter(multiDisplay);
}

void MeetingRoomDialog::showOnTop(QWidget* pWindow, bool bCentre)
{
    TestRaiseTop(pWindow);
    if (bCentre)
        QGlobalFunc::MakeWidgetToCenter(pWindow);
    WindowKind::openForUser(pWindow);
}

void MeetingRoomDialog::onMoreGroupDiscussion()
{
    const int iStatus = m_pGroupDiscussionIn ? m_pGroupDiscussionIn->GetDiscussionGroupStatus() : 0;
    qInfo() << "[APP]onMoreGroupDiscussion status:" << iStatus;
    switch (iStatus) {
    case 0:
        if (MeetingRoomGroupDiscussion* groups = m_groupDiscussion.get())
            showOnTop(groups, true);
        break;
    case 1:
        if (m_pGroupDiscussionIn)
            showOnTop(m_pGroupDiscussionIn, true);
        break;
    case 2: {
        if (!m_pGroupDiscussionIn || !m_pGroupDiscussionIn->DoClickMoreGroupDiscuss())
            break;
        TestRaiseTop(m_pGroupDiscussionIn);
        QGlobalFunc::MakeWidgetToCenter(m_pGroupDiscussionIn);
        emit QGlobalData::Instance().sigStartSecondClock();
        WindowKind::openForUser(m_pGroupDiscussionIn);
        break;
    }
    default:
        break;
    }
}

void MeetingRoomDialog::slotToolbarInviteClicked(bool bSelectPerson)
{
    qInfo() << "[APP]slotToolbarInviteClicked=" << bSelectPerson;
    QGlobalData& hub = QGlobalData::Instance();
    if (bSelectPerson) {
        if (hub.GetAttendeeNum() >= CZelSignalHelper::GetInstance()->GetRightCapacity()) {
            Toast::showTipMeetingRoom(tr("当前会议已达到最大会议容量"), nullptr, nullptr, QString(), kToastMs, true);
            return;
        }
        std::vector<std::string> vecOpenIds;
        for (const auto& entry : hub.GetUserVideoMap())
            if (entry.second)
                vecOpenIds.push_back(entry.second->m_strOpenID);
        const QString qstrList = SelectPersonsText(CGlobal::Instance().m_strZelChatOpenID, vecOpenIds);
        CProcessHelper::Instance()->SendShareData(QLatin1String(kSelectPersonsPrefix) + qstrList);
        if (!m_bFullScreen)
            showNormal();
        clearFocus();
        return;
    }
    devicePopupSweep();
    MainUIMeetingShareDlg* const invitation = m_meetingShareDlg.get();
    if (!invitation)
        return;
    if (invitation->isVisible()) {
        showOnTop(invitation, false);
        ui->toolbarWidget->UncheckInvite();
        return;
    }
    fillInvitation(invitation);
    TestRaiseTop(invitation);
    invitation->InitDlg();
    WindowKind::openForUser(invitation);
    ui->toolbarWidget->UncheckInvite();
}

void MeetingRoomDialog::slotToolbarHelpClicked(bool bAskHelp)
{
    const QString qstrGroupId =
        m_pGroupDiscussionIn ? m_pGroupDiscussionIn->GetJoinedDiscussGroupInfo().qstrGroupId : QString();
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const std::string strUserID = local ? local->GetUserID() : std::string();
    qInfo() << "[APP]slotToolbarHelpClicked bAskHelp:" << bAskHelp << ",group:" << qstrGroupId;
    if (!bAskHelp) {
        const std::string strApplyId = QGlobalData::Instance().m_qstrClickHelp2.toStdString();
        const int iRet = CZelSignalHelper::GetInstance()->ApplyDisGroupHelp(qstrGroupId.toStdString(), strUserID,
                                                                            strApplyId, false);
        Toast::showTipMeetingRoom(iRet != 0 ? tr("取消帮助接口失败") : tr("已发送取消请求"), nullptr, nullptr, QString(),
                                  kToastMs, true);
        return;
    }
    const std::string strApplyId = strUserID + std::to_string(static_cast<long long>(std::time(nullptr)));
    QPointer<MeetingRoomDialog> room(this);
    DlgLumoMsgBox::ShowLumoMsgBoxWithEvents(
        {MSB_EVENT_GROUP_END}, tr("请求帮助"), tr("您可邀请主持人加入讨论组为您提供帮助"),
        [room, qstrGroupId, strUserID, strApplyId](int iType, void*) {
            qInfo() << "[APP]OnprivilegeBroadCast ask help, iType:" << iType;
            if (iType != 1 || !room)
                return;
            room->askGroupHelp(qstrGroupId, strUserID, strApplyId);
        },
        this, true, tr("邀请主持人"), tr("取消"));
}

void MeetingRoomDialog::askGroupHelp(const QString& qstrGroupId, const std::string& strUserID,
                                     const std::string& strApplyId)
{
    const int iRet =
        CZelSignalHelper::GetInstance()->ApplyDisGroupHelp(qstrGroupId.toStdString(), strUserID, strApplyId, true);
    Toast::showTipMeetingRoom(iRet != 0 ? tr("请求帮助接口失败") : tr("已发送请求帮助"), nullptr, nullptr, QString(),
                              kToastMs, true);
    // Only a request that went out is pending: a failed one has nothing to withdraw.
    if (iRet == 0)
        QGlobalData::Instance().SaveClickHelpInfo(qstrGroupId, QString::fromStdString(strApplyId));
}

void MeetingRoomDialog::share_slotToolbarClickShareScreen(bool bShare, bool bDirectEnd)
{
    qInfo() << "shareScreen, bShare:" << bShare;
    if (bShare) {
        devicePopupSweep();
        DlgSelectShareSource* picker = m_shareSource.get();
        if (!picker)
            return;
        // Every show lists the sources anew.
        picker->hide();
        const QPoint centre(x() + (width() - picker->width()) / 2, y() + (height() - picker->height()) / 2);
        picker->move(centre);
        QPointer<DlgSelectShareSource> guard(picker);
        // Opened by the user's click, also when reused after a share: with
        // the time of now, or a window manager keeps the focus where it was.
        QTimer::singleShot(kPickerShowMs, this, [guard] {
            if (guard)
                WindowKind::openForUser(guard);
        });
        QTimer::singleShot(kPickerReplaceMs, this, [guard, centre] {
            if (guard)
                guard->move(centre);
        });
        ui->toolbarWidget->UncheckShare();
        return;
    }
    if (bDirectEnd) {
        closeShareFromPrompt();
        return;
    }
    // The user pressed for it: it takes the focus from the share toolbar, not
    // only a place on top (a window manager refusing it flags it instead).
    WindowKind::openForUser(
        DlgLumoMsgBox::ShowDlgNonblockTip(tr("提示"), tr("确认结束共享？"), answerEndShare(), true, tr("确定"), tr("取消")));
}

void MeetingRoomDialog::share_slotSelectShareSourceConfirm(int iShareType, int iSelIdx)
{
    qInfo() << "[APP]iShareType:" << iShareType << ", iSelIdx:" << iSelIdx;
    ShareManager::GetInstance()->SetShareTypeAndIndex(iShareType, iSelIdx);
    QGlobalData::Instance().SetMySelfShare(true);
    share_showShareFrame(iShareType, false);
    // Placed once the share state says the user shares: before, the windows
    // would get the layout of no share.
    ExtendScreenManager::GetInstance()->ShareSwitchPrimaryAndExtendScreen(iShareType, iSelIdx, true);
}

void MeetingRoomDialog::slotWBBtnPressExit(QWidget* pWB)
{
    qInfo() << "[APP]slotWBBtnPressExit";
    // Asked by the user's click on the board's 退出.
    WindowKind::openForUser(DlgLumoMsgBox::ShowLumoNonblockMsgBox(
        tr("提示"), tr("是否要结束白板共享?"), answerEndWhiteboardShare(), pWB, true, tr("确定"), tr("取消")));
}

void MeetingRoomDialog::slotWBBtnEndShare()
{
    qInfo() << "[APP]slotWBBtnEndShare";
    DlgLumoMsgBox::ShowLumoNonblockMsgBox(tr("提示"), tr("是否要结束白板共享?"), answerEndWhiteboardShare(), this, true,
                                          tr("确定"), tr("取消"));
}

void MeetingRoomDialog::slotToastDelete(Toast* pToast)
{
    if (pToast && pToast == m_pToastRTCConnectionLost) {
        qInfo() << "[APP]slotToastDelete, pToast == m_pToastRTCConnectionLost";
        m_pToastRTCConnectionLost = nullptr;
    }
}

// The invitation's texts as the meeting has them now.
void MeetingRoomDialog::fillInvitation(MainUIMeetingShareDlg* invitation) const
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    QString qstrInviter = local ? local->GetNickName() : QString();
    if (qstrInviter.isEmpty())
        qstrInviter = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    invitation->SetInvitation(qstrInviter);
    invitation->SetMeetingPassword(QString::fromStdString(signal->GetMeetingPwd()));
    invitation->SetMeetingNumber(
        QString::fromStdString(QGlobalFunc::GetFormatMeetingID(meetingNumber().toStdString())));
    invitation->SetMeetingTheme(QString::fromStdString(signal->GetCurrentMeetingTheme()));
    invitation->SetMeetingUrl(m_qstrShortInviteUrl.isEmpty() ? m_qstrMeetingLink : m_qstrShortInviteUrl,
                              QStringLiteral("#E0E0E0"));
}
