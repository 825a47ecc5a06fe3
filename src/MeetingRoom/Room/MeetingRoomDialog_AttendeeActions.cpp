// The per-attendee menu (from an attendee row's or a tile's more button) and
// mute-all: the room fills the menu with the attendee's record, shows it at
// the cursor and carries out its items.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Room/RoomRoleTexts.h"
#include "Common/RtcHelper.h"

#include <QDebug>
#include <QStackedWidget>

using namespace RoomRoles;

namespace {

constexpr int kRenameMaxLength = 16;
// The menu opens this many pixels to the left of the cursor, so the cursor starts inside it.
constexpr int kMenuLeft = 16;
// When the menu is flipped to the left, its right edge lands this many pixels past the cursor,
// which again keeps the cursor inside.
constexpr int kMenuFlipRight = 15;

// The record of the menu's attendee, looked up by user id: the attendee may
// have left while the menu was open, so the record's address is not used.
CVideoCtrl* menuRecord(const MORE_MENU_CONTACT_INFO& info, const char* pszWhere)
{
    // An empty id is not looked up at all and counts as an attendee who has left. The warning
    // covers both cases, so callers can simply return on null.
    const std::string strUser = info.qstrUserID.toStdString();
    CVideoCtrl* record = strUser.empty() ? nullptr : QGlobalData::Instance().GetVideoCtrPtrByUserID(strUser);
    if (!record)
        qWarning() << "[APP]" << pszWhere << "for an attendee the meeting no longer has, userID:" << info.qstrUserID;
    return record;
}

// The same, for requests that only concern other attendees.
CVideoCtrl* menuRemoteRecord(const MORE_MENU_CONTACT_INFO& info, const char* pszWhere)
{
    CVideoCtrl* record = menuRecord(info, pszWhere);
    // A null record was already reported by menuRecord and passes through without a second
    // warning. The local user is recognised by comparing the two pointers the hub hands out.
    if (record && record == QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        qWarning() << "[APP]" << pszWhere << "names the local user, ignored";
        return nullptr;
    }
    return record;
}

} // namespace

// Registers how the menu is built and which slot carries out each item. The function given to
// setBuild runs later, when slotClickAttendeeMore first calls get().
void MeetingRoomDialog::InitRolesSlotMap()
{
    // The attendee row menu is built at its first opening, and wired then.
    m_moreMenu.setBuild([this] {
        // The dialog is the Qt parent, so the menu is deleted together with it.
        auto* menu = new MoreMenuWidget(this);
        connect(menu, &MoreMenuWidget::sigMenuOpenMicClicked, this, &MeetingRoomDialog::slotMoreMenuOpenMicClicked);
        connect(menu, &MoreMenuWidget::sigMenuCloseCameraClicked, this,
                &MeetingRoomDialog::slotMoreMenuCloseCameraClicked);
        connect(menu, &MoreMenuWidget::sigMenuSendMessageClicked, this,
                &MeetingRoomDialog::slotMoreMenuSendMessageClicked);
        connect(menu, &MoreMenuWidget::sigMenuTransferHostClicked, this,
                &MeetingRoomDialog::slotMoreMenuTransferModeratorClicked);
        connect(menu, &MoreMenuWidget::sigMenuSetAdministratorClicked, this,
                &MeetingRoomDialog::slotMoreMenuSetAdministratorClicked);
        connect(menu, &MoreMenuWidget::sigMenuRenameClicked, this, &MeetingRoomDialog::slotMoreMenuRenameClicked);
        connect(menu, &MoreMenuWidget::sigMenuAllLookAtHimClicked, this,
                &MeetingRoomDialog::slotMoreMenuAllLookAtHimClicked);
        connect(menu, &MoreMenuWidget::sigMenuLockLookAtHimClicked, this,
                &MeetingRoomDialog::slotMoreMenuLockLookAtHimClicked);
        connect(menu, &MoreMenuWidget::sigMenuKickOutAtteneeClicked, this,
                &MeetingRoomDialog::slotMoreMenuKickOutClicked);
        connect(menu, &MoreMenuWidget::sigIdentityClicked, this, &MeetingRoomDialog::slotMoreIdentityClicked);
        connect(menu, &MoreMenuWidget::sigMoreMenuHide, this, &MeetingRoomDialog::slotMoreMenuHide);
        return menu;
    });
}

// Fills a MORE_MENU_CONTACT_INFO from the attendee's record and opens the menu at the cursor. The
// pointer passed in is first checked by liveRecord; from then on only the record it returns is
// used.
void MeetingRoomDialog::slotClickAttendeeMore(CVideoCtrl* pVideoCtrl)
{
    CVideoCtrl* record = liveRecord(pVideoCtrl, "slotClickAttendeeMore");
    if (!record)
        return;
    qInfo() << "[APP]slotClickAttendeeMore userName:" << record->GetNickName()
            << ",userID:" << QString::fromStdString(record->GetUserID());
    QGlobalData& hub = QGlobalData::Instance();
    const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    MORE_MENU_CONTACT_INFO info;
    info.iCustomerID = record->GetCustomerInfo()->customer_id;
    info.qstrUserID = QString::fromStdString(record->GetUserID());
    // The microphone counts as open only for identity 1: an attendee with identity 0 is shown with
    // it closed whatever IsOpenMic() says.
    info.bOpenMic = record->GetIdentity() == 1 && record->IsOpenMic();
    info.bOpenCamera = record->IsCanOpenCamera();
    info.bHandUp = record->m_bHandUp;
    info.bLockLook = record->m_bLockLook;
    info.bAllLook = record->m_bAllLook;
    // Without a local record the role falls back to 3, which is on the restricted side of the role
    // > 2 test in OnSetLockLook.
    info.iLocalRole = local ? local->GetRole() : 3;
    info.iRole = record->GetRole();
    info.bIsSelf = record == local;
    info.bFocusOnly = IsInFocusOnly();
    info.iIdentity = record->GetIdentity();
    // True for another user's share as well as for the local one, whose status is anything but 0.
    const bool bSomebodyShares =
        CGlobal::Instance().IsOtherShare() || ShareManager::GetInstance()->GetShareStatus() != 0;
    // The identity is locked for the attendee who is sharing and for the one everybody is set to
    // look at. In other cases the flag keeps the struct's default.
    if ((bSomebodyShares && MeetingRoomShareManager::GetInstance()->IsOhterShareUserID(record->GetUserID()))
        || record->m_bAllLook)
        info.bIdentityChangeable = false;
    // The menu's slots in this dialog do not rely on this pointer; they find the record again by
    // user id, because the attendee can leave while the menu is open.
    info.pVideoCtrl = record;

    MoreMenuWidget* menu = m_moreMenu.get();
    // Visible before it is measured: a Qt widget that was never shown may still report a default
    // size, and the position below depends on width() and height().
    menu->setVisible(true);
    menu->setHasViewer(hub.m_bHasViewer);
    menu->setCurrentContactAndStatus(info);
    const QPoint pt = CursorPos();
    const QRect rcDesk = QGlobalData::GetCurDesktopRect(this);
    // With the cursor at x = 1900, a menu 200 wide and the desktop's right edge at 1919, 1884 +
    // 200 goes past the edge, so x becomes 1900 - 200 + 15 = 1715 and the menu ends at 1915.
    int x = pt.x() - kMenuLeft;
    if (x + menu->width() > rcDesk.right())
        x = pt.x() - menu->width() + kMenuFlipRight;
    int y = pt.y();
    // Near the bottom the menu opens upwards: with the cursor at y = 1000, a height of 300 and the
    // bottom at 1079, it is placed at 700.
    if (pt.y() + menu->height() > rcDesk.bottom())
        y = pt.y() - menu->height();
    menu->move(x, y);
    menu->show();
    menu->activateWindow();
    menu->raise();
    menu->setFocus();
}

// Works for the local user too, as menuRecord does not exclude them. The microphone state passed
// on is the one in info, not a fresh reading of the record; the camera slot below does the same.
void MeetingRoomDialog::slotMoreMenuOpenMicClicked(MORE_MENU_CONTACT_INFO& info)
{
    if (CVideoCtrl* record = menuRecord(info, "slotMoreMenuOpenMicClicked"))
        slotClickAttendeeMic(record, info.bOpenMic);
}

void MeetingRoomDialog::slotMoreMenuCloseCameraClicked(MORE_MENU_CONTACT_INFO& info)
{
    if (CVideoCtrl* record = menuRecord(info, "slotMoreMenuCloseCameraClicked"))
        slotClickAttendeeCamera(record, info.bOpenCamera);
}

// Opens the chat with the attendee as private recipient. A missing record does not end the method:
// the chat still opens, only with nobody chosen.
void MeetingRoomDialog::slotMoreMenuSendMessageClicked(MORE_MENU_CONTACT_INFO& info)
{
    CVideoCtrl* record = menuRemoteRecord(info, "slotMoreMenuSendMessageClicked");
    // A chat that is already visible only needs its page brought forward. Otherwise the toolbar's
    // own path opens it, and the pointer is tested again afterwards.
    if (m_pChatWidget && m_pChatWidget->isVisible()) {
        ui->stackedWidgetAttendeeAndChat->setCurrentWidget(ui->chatWidget);
        ui->chatWidget->setFocus();
    } else {
        slotToolbarChatClicked(true);
    }
    // An attendee gone meanwhile leaves no recipient chosen, rather than the last one.
    if (m_pChatWidget)
        m_pChatWidget->setPrivatePerson(record);
}

// Asks for the host role to be passed on. Nobody can transfer it to themselves, since
// menuRemoteRecord returns null for the local user.
void MeetingRoomDialog::slotMoreMenuTransferModeratorClicked(MORE_MENU_CONTACT_INFO& info)
{
    qInfo() << "[APP]slotMoreMenuTransferModeratorClicked, userID:" << info.qstrUserID;
    CVideoCtrl* record = menuRemoteRecord(info, "slotMoreMenuTransferModeratorClicked");
    if (!record)
        return;
    MeetingRoomGroupDiscussionIn* groups = m_pGroupDiscussionIn;
    // The transfer is refused only if both the group discussion and this member have status 2;
    // with either at another value it goes ahead.
    if (groups && groups->GetDiscussionGroupStatus() == 2 && groups->GetMemberStatusByUserId(info.qstrUserID) == 2) {
        DlgLumoMsgBox::ShowLumoMsgBox(
            tr("提示"), tr("不支持控制分组讨论，请先结束分组讨论后再转让主持人"),
            [](int iType, void*) {
                qInfo() << "[APP]MeetingRoomDialog::slotMoreMenuTransferModeratorClicked ShowLumoMsgBox, iType:"
                        << iType;
            },
            this, true, tr("确定"), QString());
        return;
    }
    CZelSignalHelper::GetInstance()->AssignmentHost(*record->GetCustomerInfo());
    // The local record is fetched only now and may be null. No role is changed here; these two
    // parts are merely redrawn from the record as it stands.
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        UpdateUIPart(UIPart_PersonInfo, local);
        UpdateUIPart(UIPart_AttendeeTitle, local);
    }
}

void MeetingRoomDialog::slotMoreMenuSetAdministratorClicked(MORE_MENU_CONTACT_INFO& info)
{
    RtcHelper::instance()->WriteLog("User Click CMoreInVideoCtrlDlg::OnBnClickedButtonAssignmentAdmin");
    if (CVideoCtrl* record = menuRemoteRecord(info, "slotMoreMenuSetAdministratorClicked"))
        CZelSignalHelper::GetInstance()->AssignmentAdmin(*record->GetCustomerInfo());
}

void MeetingRoomDialog::slotMoreMenuRenameClicked(MORE_MENU_CONTACT_INFO& info)
{
    qInfo() << "[APP]MeetingRoomDialog::slotMoreMenuRenameClicked";
    CVideoCtrl* record = menuRecord(info, "slotMoreMenuRenameClicked");
    if (!record)
        return;
    // showNormal() does not wait for the user, so the dialog outlives this method and is given its
    // answer handler, the current name and the length limit up front.
    auto* dlg = new MeetingModifyNameDlg(this, answerRename(*record->GetCustomerInfo()), record->GetNickName(),
                                         kRenameMaxLength);
    dlg->showNormal();
    dlg->raise();
    dlg->activateWindow();
}

// Switches between on and off by the record's current flag rather than the copy in info, so a
// change made while the menu was open is respected. The flag itself is not set here, only the
// request is sent.
void MeetingRoomDialog::slotMoreMenuAllLookAtHimClicked(MORE_MENU_CONTACT_INFO& info)
{
    qInfo() << "[APP]User Click CMoreInVideoCtrlDlg::OnBnClickedButtonFocusOther";
    CVideoCtrl* record = menuRecord(info, "slotMoreMenuAllLookAtHimClicked");
    if (!record)
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (record->m_bAllLook) {
        signal->CloseFocusUserMeeting(*record->GetCustomerInfo());
        roomToast(tr("已关闭全员看TA功能"));
    } else {
        signal->SetFocusUserMeeting(*record->GetCustomerInfo());
        roomToast(tr("已开启全员看TA，可在参会者页面关闭"));
    }
}

// Decides whether the lock may be switched and clears old locks, but does not set the new one: the
// caller does that after a true result. The first parameter is not used.
bool MeetingRoomDialog::OnSetLockLook(int, bool bLargeToSee)
{
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    if (!local)
        return false;
    // Another user's screen share blocks only switching the lock on; releasing it stays possible.
    if (bLargeToSee && CGlobal::Instance().IsOtherShareScreen()) {
        roomToast(tr("用户正在共享，不允许切换布局"), this);
        return false;
    }
    // The map is a copy but its pointers lead to the live records, so clearing a flag through it
    // below takes effect in the room.
    const auto map = hub.GetUserVideoMap();
    // Starts with the local record, which is therefore covered whether or not the map contains it,
    // then takes in every non-null entry.
    bool bAllLook = local->m_bAllLook;
    for (const auto& entry : map)
        bAllLook = bAllLook || (entry.second && entry.second->m_bAllLook);
    // While everybody is set to look at someone, roles above 2 can neither lock nor unlock, and
    // they get no message about it.
    if (bAllLook && local->GetRole() > 2)
        return false;
    if (bLargeToSee) {
        // At most one record carries the lock.
        local->m_bLockLook = false;
        for (const auto& entry : map)
            if (entry.second)
                entry.second->m_bLockLook = false;
        roomToast(tr("已开启锁定看TA，可在参会者页面关闭"));
    } else {
        roomToast(tr("已关闭锁定看TA功能"));
    }
    return true;
}

void MeetingRoomDialog::slotMoreMenuLockLookAtHimClicked(MORE_MENU_CONTACT_INFO& info)
{
    qInfo() << "[APP]User Click CMoreInVideoCtrlDlg::OnBnClickedButtonFocusLocal";
    CVideoCtrl* record = menuRecord(info, "slotMoreMenuLockLookAtHimClicked");
    // The wanted state is passed, that is the opposite of the current one; a refusal leaves the
    // record as it was.
    if (!record || !OnSetLockLook(0, !record->m_bLockLook))
        return;
    // The toggle is right in both directions. Locking: the flag was false, OnSetLockLook cleared
    // all flags, so it becomes true. Unlocking: the flag was true and nothing was cleared, so it
    // becomes false. Toggling before the call would lose a new lock to the clearing.
    record->m_bLockLook = !record->m_bLockLook;
    QtVideoHelper::onFocusLocalByUserID(record->GetUserID(), record->m_bLockLook);
    // Read after the focus change, which may alter the layout. Subtitles are off in modes 4 to 9:
    // modes 3 and 10 show them if the setting is on, 4 and 9 do not.
    const int iMode = CurLayoutMode();
    ShowSubtitle(CGlobal::Instance().m_bShowLiveSubtitle && (iMode < 4 || iMode > 9), false);
}

void MeetingRoomDialog::slotMoreMenuKickOutClicked(MORE_MENU_CONTACT_INFO& info)
{
    qInfo() << "[APP]User Click CMoreInVideoCtrlDlg::OnBnClickedButtonKickout";
    if (CVideoCtrl* record = menuRemoteRecord(info, "slotMoreMenuKickOutClicked"))
        CZelSignalHelper::GetInstance()->Kickout(*record->GetCustomerInfo());
}

void MeetingRoomDialog::slotMoreIdentityClicked(MORE_MENU_CONTACT_INFO& info)
{
    qInfo() << "[APP]User Click MeetingRoomDialog::slotMoreIdentityClicked";
    CVideoCtrl* record = menuRemoteRecord(info, "slotMoreIdentityClicked");
    if (!record)
        return;
    // The item does the opposite of the identity in info: 1 is taken back, 0 is named guest. Other
    // values send nothing.
    if (info.iIdentity == 1)
        CZelSignalHelper::GetInstance()->RemoveGuest(*record->GetCustomerInfo());
    else if (info.iIdentity == 0)
        CZelSignalHelper::GetInstance()->NameGuest(*record->GetCustomerInfo());
}

void MeetingRoomDialog::slotMoreMenuHide(MORE_MENU_CONTACT_INFO& info)
{
    qInfo() << "[APP]slotMoreMenuHide";
    // The user id is taken from the record found again, so nothing is hidden for an attendee who
    // left while the menu was open.
    if (CVideoCtrl* record = menuRecord(info, "slotMoreMenuHide"))
        QtVideoHelper::SetPersonMoreInHide(record->GetUserID());
}

// Checks the right to mute everybody and sends the request. The result says only that it was sent,
// not that it took effect. bAllowAttendeeCancel matters only when muting.
bool MeetingRoomDialog::MuteAll(bool bMute, bool bAllowAttendeeCancel)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (!signal->CanMuteAll()) {
        roomToast(tr("您没有权限执行此操作"), this);
        return false;
    }
    if (bMute)
        signal->OpenAllMuteMeeting(bAllowAttendeeCancel);
    else
        signal->CloseAllMuteMeeting();
    return true;
}

void MeetingRoomDialog::attendeeMuteAll(bool bAllowAttendeeCancel)
{
    qInfo() << "[APP]attendeeMuteAll" << bAllowAttendeeCancel;
    // Without the right nothing more is asked and nothing claims success.
    if (!MuteAll(true, bAllowAttendeeCancel))
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // A second request follows the mute itself and states separately whether attendees may unmute
    // themselves, so both carry the same choice.
    if (bAllowAttendeeCancel)
        signal->OpenAudioMuteMeeting();
    else
        signal->CloseAudioMuteMeeting();
    roomToast(tr("已全体静音"));
}

void MeetingRoomDialog::attendeeCancelMuteAll()
{
    qInfo() << "[APP]attendeeCancelMuteAll";
    // The second argument has no effect when unmuting; MuteAll reads it only for bMute.
    if (!MuteAll(false, true))
        return;
    roomToast(tr("已发送解除全体静音请求"));
}
