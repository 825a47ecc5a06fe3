// Keeping the room in step when the connection wavers: the reconnecting
// notice while the media connection is down, and the resynchronisation of
// tiles, local media and the shown share when the meeting library hands the
// room a fresh join record (after a signalling reconnect, or a move between
// the main meeting and a breakout group).
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"

#include "CGlobal.h"
#include "Common/OutsideText.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Room/RoomJoinRecord.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "ShareManager.h"
#include "ZelChatUnJoinPerson.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

#include <set>

namespace {

// The 2 ms single shots put the toast work on the next turn of the event loop.
constexpr int kToastDeferMs = 2;
constexpr int kConnectedToastMs = 3000;
// rejoinShares hands a RoomShares kind to the share manager as its share type and passes the
// manager's type to RoomShares::resync. The numbers must match, and this stops the build if either
// side is renumbered.
static_assert(int(RoomShares::KindScreen) == MeetingRoomShareManager::ShownScreen
              && int(RoomShares::KindWindow) == MeetingRoomShareManager::ShownWindow
              && int(RoomShares::KindBoard) == MeetingRoomShareManager::ShownBoard);

// A customer id of 0 stands for nobody holding the share.
bool hasHolder(const CCustomerInfo& c) { return c.customer_id != 0; }

} // namespace

// Gives the time the reconnecting toast may stay up: the configured seconds, bounded, in
// milliseconds, plus a fixed extra. A setting of 30 s, if within the bounds, gives 30000 plus
// kReconnectToastExtraMs.
int MeetingRoomDialog::ReconnectToastMs()
{
    const int iSeconds = CGlobal::Instance().GetSignalSysCfgReconnectTimeout();
    // The setting comes from the server: a value outside the sane range would
    // show the toast for no time at all or overflow the milliseconds.
    const int iUsed = qBound(kReconnectTimeoutMinSec, iSeconds, kReconnectTimeoutMaxSec);
    if (iUsed != iSeconds)
        qWarning() << "[APP]reconnect time-out setting out of range:" << iSeconds << "s, using" << iUsed << "s";
    return iUsed * 1000 + kReconnectToastExtraMs;
}

// A wParam of 0 reports the connection lost, any other value reports it back. The flag changes at
// once while the toast work waits for a later turn of the event loop, so each deferred step checks
// the flag or the toast pointer again before it acts.
void MeetingRoomDialog::OnRtcConnectionLost(uintptr_t wParam, uintptr_t)
{
    const bool bBack = wParam != 0;
    const int iTimeoutMs = ReconnectToastMs();
    qInfo() << "[APP]MeetingRoomDialog::OnRtcConnectionLost bRecorved:" << (bBack ? "true" : "false")
            << ",iTimeout:" << iTimeoutMs;
    if (bBack) {
        // Back before the reconnecting toast came up: the connection is up,
        // and the toast still queued must not show.
        m_bRtcConnectionLost = false;
        if (!m_pToastRTCConnectionLost)
            return;
        QTimer::singleShot(kToastDeferMs, this, [this] {
            // Checked again because two reports of the connection coming back can both be queued
            // before the first one runs; the second then finds the pointer already cleared.
            if (m_pToastRTCConnectionLost) {
                emit QGlobalData::Instance().sigToastRemove(m_pToastRTCConnectionLost);
                m_pToastRTCConnectionLost = nullptr;
            }
            Toast::showTipMeetingRoom(tr("网络连接成功"), this, nullptr, QString(), kConnectedToastMs, true);
            m_bRtcConnectionLost = false;
        });
        return;
    }
    m_bRtcConnectionLost = true;
    // The flag is set before this return, so a repeated loss still counts as lost while the notice
    // already on screen is kept.
    if (m_pToastRTCConnectionLost)
        return;
    QTimer::singleShot(kToastDeferMs, this, [this, iTimeoutMs] {
        // Two losses may queue two of these, and only the first may create the toast. If the
        // connection is lost at 0 ms and back at 1 ms, the flag is false when this runs and
        // nothing is shown.
        if (m_pToastRTCConnectionLost || !m_bRtcConnectionLost)
            return;
        // The pointer is kept so that the toast can be taken down as soon as the connection
        // returns, before its time is up.
        m_pToastRTCConnectionLost =
            Toast::showTipMeetingRoom(tr("网络异常，重连中..."), this, nullptr, QString(), iTimeoutMs, false);
    });
}

// Brings the room in line with a new join record. The order matters: room-wide state first, then
// the attendees' tiles, then the current group text, then the shares and the removal of tiles that
// the record no longer names.
void MeetingRoomDialog::ReJoinMeeting(stMsgContent* pRecord)
{
    qInfo() << "[APP]ReJoinMeeting begin";
    if (!pRecord) {
        qWarning() << "[APP]ReJoinMeeting without a record, ignored";
        return;
    }
    m_leaving->rejoined();
    RoomJoinRecord::Info info = RoomJoinRecord::read(*pRecord);
    // A record without a topic or a local role leaves the present one as it is.
    if (!info.topic.isEmpty())
        m_qstrTopic = info.topic;
    if (info.hasLocalRole)
        m_roles->setJoinRole(info.localRole);
    // The names are moved out of info, so info.attendees must not be read after this line.
    m_tiles->setAttendeeNames(std::move(info.attendees));
    updateLabels();

    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const QString qstrGroup = QString::fromStdString(pRecord->group);
    // Whether the room is now a group comes from the signalling helper; the record only supplies
    // the group's name.
    const bool bInGroup = signal->IsInGroupDiscussion();
    ui->toolbarWidget->SetIsGroupMeeting(bInGroup);
    if (bInGroup)
        rejoinIntoGroup(qstrGroup);
    else
        rejoinIntoMain(qstrGroup);

    QGlobalData& hub = QGlobalData::Instance();
    // The hub holds these as owning raw pointers: they are deleted first and the container is
    // cleared at once, or it would keep pointers to freed objects.
    qDeleteAll(hub.m_vecZelChatUnJoin);
    hub.m_vecZelChatUnJoin.clear();
    if (m_pScreenTag)
        m_pScreenTag->hide();
    hub.m_strAStartSignInUserID.clear();
    hub.m_bStartCheckIn = true;
    hub.m_bSignedIn = false;

    if (pRecord->customers.empty()) {
        // A join record always names the local user: one without anybody is
        // malformed, and taking it literally would drop every tile.
        qWarning() << "[APP]ReJoinMeeting without attendees, the tiles are kept";
    } else {
        // The result holds the remote attendees who now have a tile; rejoinResync treats every
        // other attendee tile as left over.
        const std::set<std::string> seen = rejoinAttendees(*pRecord);
        // Must come after rejoinAttendees: rejoinLocal compares the old group text with the
        // record's to tell a move between rooms from a reconnect to the same one. Set earlier,
        // every rejoin would look like the same room.
        CGlobal::Instance().SetCurGroupText(pRecord->group);
        // Runs once the tiles exist, because a share can be shown only if its sharer's tile is
        // found.
        rejoinResync(seen);
    }

    DelayFreshAttendeeList(kFreshAttendeeMs);
    TestShowMeetingLock();
    emit hub.sigForbiddenScrShot();
    MeetingMoreSettingsBasicSettingDlg* settings = m_basicSettingDlg.built();
    if (settings && settings->isVisible())
        settings->refreshForbiddenScrShot();
    // Emitted last, so that listeners find tiles, local media and shares already settled. It is
    // also sent when the record had no attendees.
    emit hub.sigReJoinMeetingFinish();
}

// Moving into a group leaves the other room's video sources behind and ends a local recording,
// which does not carry over.
void MeetingRoomDialog::rejoinIntoGroup(const QString& qstrGroup)
{
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    screens->ClearVideoSourcesButLocal();
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->UpdateGroupDiscussJoinStatus(true, qstrGroup);
    ui->toolbarWidget->HidePopupTip();
    // Status 0 is what closeLocalShareView sets when a share ends, so the help tip appears only
    // while no share is running.
    if (ShareManager::GetInstance()->IsShareStatus(0))
        ui->toolbarWidget->ShowDiscussHelpTip();
    // A visible bar stands for a running recording, the same test that toggleLocalRecording uses.
    if (m_pRecordFloatBar && m_pRecordFloatBar->isVisible()) {
        m_pRecordFloatBar->StopRecordWhenJoinGroup();
        m_pRecordFloatBar->hide();
        m_bRecording = false;
    }
}

void MeetingRoomDialog::rejoinIntoMain(const QString& qstrGroup)
{
    if (CGlobalSubtitleData::bOpenV2Subtitle)
        CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->UpdateGroupDiscussJoinStatus(false, qstrGroup);
}

// Updates or creates a tile for each remote attendee in the record and returns their user ids. The
// local user, skipped entries and tiles refused by the hub are not in the result.
std::set<std::string> MeetingRoomDialog::rejoinAttendees(const stMsgContent& record)
{
    QGlobalData& hub = QGlobalData::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    std::set<std::string> seen;
    std::set<std::string> handled;
    // Taken by value because capNames changes the entry and the record itself is const.
    for (FullCustomerInfo attendee : record.customers) {
        OutsideText::capNames(attendee);
        const std::string strUserID = account->GetMeetingUserId(attendee);
        if (strUserID.empty()) {
            qWarning() << "[APP]ReJoinMeeting attendee without a user id, skipped";
            continue;
        }
        // insert() reports false for an id already in the set, so the first entry for a user id
        // wins and later ones are ignored, even when they differ.
        if (!handled.insert(strUserID).second) {
            qWarning() << "[APP]ReJoinMeeting repeated userID:" << strUserID.c_str() << ", handled once";
            continue;
        }
        const int iFaceColor =
            hub.GetFaceColorByCustomerID(attendee.customer_id, attendee.device_id, attendee.device_type);
        // Tested before the tile lookup, so the local user takes its own path. It is not added to
        // the result, and needs no entry there because the local record is not in the map that
        // rejoinResync walks.
        if (signal->IsTargetCustomer(attendee)) {
            rejoinLocal(attendee, strUserID, iFaceColor, record.group);
            continue;
        }
        CVideoCtrl* tile = hub.GetVideoCtrPtrByUserID(strUserID);
        if (tile && tile == hub.GetLocalVideoCtrlPtr()) {
            // Another connection under the local user's id must not turn the
            // local tile into a remote one.
            qWarning() << "[APP]ReJoinMeeting another attendee with the local user's id, skipped";
            continue;
        }
        if (tile) {
            // The user id, name and role are in place before SetIdentity, which acts on the
            // streams and on the screen module.
            tile->SetUserId(strUserID);
            tile->SetNickName(QString::fromStdString(attendee.nick_name));
            tile->SetRole(attendee.role);
            tile->SetSelf(false);
            tile->m_llJoinTime = attendee.join_time;
            tile->m_iFaceColor = iFaceColor;
            // The identity subscribes or stops the streams and adds or removes
            // the tile in the screen module.
            tile->SetIdentity(attendee.identity);
            tile->SetFullCustomerInfo(attendee);
            tile->m_strOpenID = attendee.open_id;
        } else if (!rejoinNewTile(attendee, strUserID, iFaceColor)) {
            continue;
        }
        // Reached only with a tile in the hub, whether updated or new.
        seen.insert(strUserID);
        // Stream reports can arrive before the attendee's record. They were kept until now and are
        // replayed, since the tile they need exists.
        ApplyPendingStreams(strUserID, "[APP]ReJoinMeeting");
    }
    return seen;
}

// Writes the record into the local tile, then either refreshes the role-dependent interface or
// publishes the local media again, depending on whether the room changed. Without a local tile it
// does nothing.
void MeetingRoomDialog::rejoinLocal(const FullCustomerInfo& attendee, const std::string& strUserID, int iFaceColor,
                                    const std::string& strGroup)
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local)
        return;
    local->SetNickName(QString::fromStdString(attendee.nick_name));
    local->SetSelf(true);
    local->SetUserId(strUserID);
    local->m_llJoinTime = attendee.join_time;
    local->m_iFaceColor = iFaceColor;
    local->SetRole(attendee.role);
    local->SetIdentity(attendee.identity);
    local->SetFullCustomerInfo(attendee);
    local->m_strOpenID = attendee.open_id;
    // The stored group text is still the one from before this rejoin, as ReJoinMeeting replaces it
    // only after all attendees are handled.
    if (CGlobal::Instance().GetCurGroupText() != strGroup) {
        // Another room (a breakout move): only the role-dependent interface.
        if (m_pAttendeeWidget)
            m_pAttendeeWidget->updateMyRole();
        if (m_pMuteAttendeeWidget)
            m_pMuteAttendeeWidget->updateMyRole();
        UpdateUIPart(UIPart_PersonInfo, local);
        UpdateUIPart(UIPart_AttendeeTitle, local);
        return;
    }
    // The same room again: publish what the local tile says.
    on_ClickCamera(local->IsOpenCamera(), true);
    // A local user with identity 0 comes back with the microphone closed whatever the tile said.
    // This has to precede the next call, which reads the microphone state from the tile.
    if (attendee.identity == 0)
        local->SetOpenMic(false);
    slotToolbarClickMic(local->IsOpenMic(), false);
}

// Creates the tile of a remote attendee who has none. A false result means the hub did not take
// it, and the caller then leaves the attendee out of the seen ids.
bool MeetingRoomDialog::rejoinNewTile(const FullCustomerInfo& attendee, const std::string& strUserID, int iFaceColor)
{
    QGlobalData& hub = QGlobalData::Instance();
    // Owned here until the hub accepts it, so a refusal deletes the tile on return. The plain
    // pointer p stays usable after release() because the hub keeps the object.
    auto tile = std::make_unique<CVideoCtrl>();
    CVideoCtrl* p = tile.get();
    p->m_strOpenID = attendee.open_id;
    p->SetUserId(strUserID);
    p->SetNickName(QString::fromStdString(attendee.nick_name));
    p->SetRole(attendee.role);
    p->SetSelf(false);
    p->m_llJoinTime = attendee.join_time;
    p->m_iFaceColor = iFaceColor;
    if (!hub.AddVideoCtrl(strUserID, p)) {
        qWarning() << "[APP]ReJoinMeeting the hub refused the tile of" << strUserID.c_str();
        return false;
    }
    tile.release();   // the hub's now
    requestHeadImage(p, attendee.avatar_url);
    // Set only after the hub has the tile, because setting the identity starts work on streams and
    // on the screen module.
    p->SetIdentity(attendee.identity);
    p->SetFullCustomerInfo(attendee);
    if (attendee.identity == 1) {
        // Setting the identity added it already; the facade skips a second add.
        QtVideoHelper::AddOnePerson(strUserID, attendee.open_id, attendee.nick_name, attendee.join_time, iFaceColor,
                                    p, true);
        QtVideoHelper::SetPersonHeadImg(strUserID, *p->GetHeadImgSmallPtr());
    }
    return true;
}

// Compares the hub's tiles with the ids in the record, settles the shares, then removes the
// attendees who are gone.
void MeetingRoomDialog::rejoinResync(const std::set<std::string>& seen)
{
    QGlobalData& hub = QGlobalData::Instance();
    std::string strShareTile;
    // Holds copies of the ids. Deleting inside the loop would change the map during iteration, and
    // a reference to a key would not outlive its entry.
    std::vector<std::string> gone;
    for (const auto& entry : hub.GetUserVideoMap()) {
        const std::string& strUserID = entry.first;
        // A share tile has an id of its own that never appears among the attendees, so it would be
        // taken for someone who left. It is set aside for rejoinShares instead.
        if (ShareTileId::is(strUserID)) {
            strShareTile = strUserID;
            continue;
        }
        if (seen.count(strUserID))
            continue;
        qInfo() << "[APP]ReJoinMeeting, userName:" << (entry.second ? entry.second->GetNickName() : QString())
                << ", size:" << seen.size();
        gone.push_back(strUserID);
    }

    // Done before the removals: if the shown share is dropped here, its tile is already gone when
    // the loop below looks for it.
    rejoinShares(strShareTile);

    CZelRTCHelper* rtc = RtcHelper::instance();
    for (const std::string& strUserID : gone) {
        qInfo() << "delete userID:" << strUserID.c_str();
        // As when an attendee leaves: the remote views stop before the tile goes.
        if (!UnjoinedTileId::is(strUserID))
            rtc->StopRemoteViewEx(strUserID);
        // Tiles of people who have not joined skip the stop above, but like the others they leave
        // both the screen module and the hub.
        QtVideoHelper::DelOnePerson(strUserID);
        hub.DeleteVideoCtrlByUserID(strUserID);
        // A departed attendee may also have a share tile under an id derived from the user id. Its
        // stream is stopped by the sharer's id, while the tile is removed by the share id.
        const std::string strShare = ShareTileId::of(strUserID);
        if (hub.GetVideoCtrPtrByUserID(strShare)) {
            rtc->StopRemoteSubStreamView(strUserID);
            QtVideoHelper::DelOnePerson(strShare);
            hub.DeleteVideoCtrlByUserID(strShare);
        }
    }
}

// Collects who holds the board, screen and window shares, lets RoomShares::resync compare that
// with what the room shows, and carries out the steps it returns.
void MeetingRoomDialog::rejoinShares(const std::string& strShareTile)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    struct Holder {
        CCustomerInfo customer;
        RoomShares::Kind kind;
        void (CZelSignalHelper::*close)();
    };
    // The order here is repeated in held, so step.iHolder is a valid index into both arrays; each
    // entry also carries the call that closes its own kind of share.
    const Holder holders[] = {
        {signal->m_stShareBoardCustomer, RoomShares::KindBoard, &CZelSignalHelper::CloseShareBroad},
        {signal->m_stShareScreenCustomer, RoomShares::KindScreen, &CZelSignalHelper::CloseShareScreen},
        {signal->m_stShareWindowCustomer, RoomShares::KindWindow, &CZelSignalHelper::CloseShareWindow},
    };
    std::vector<RoomShares::Holder> held;
    for (const Holder& holder : holders) {
        const bool bHeld = hasHolder(holder.customer);
        // The account helper is asked for an id only when someone holds the share; otherwise the
        // entry gets an empty id and counts as not held by the local user.
        held.push_back({holder.kind, bHeld, bHeld && signal->IsTargetCustomer(holder.customer),
                        bHeld ? CZelAccountHelper::GetInstance()->GetMeetingUserId(holder.customer) : std::string()});
    }
    QGlobalData& hub = QGlobalData::Instance();
    MeetingRoomShareManager* shares = MeetingRoomShareManager::GetInstance();
    const RoomShares::Resync step =
        RoomShares::resync(held, shares->GetOtherShareType(), shares->GetOtherShareUserID().toStdString(),
                           hub.IsSelfShare());
    // A negative index means nobody holds a share. The closing and showing steps below use the
    // index directly, so resync must set their flags only together with a real holder.
    if (step.iHolder < 0)
        qInfo() << "all customer_id==0";
    if (step.bCloseSignalling)
        (signal->*holders[step.iHolder].close)();
    // The old share is taken down before a new one is opened, so the closing calls cannot undo the
    // new view.
    if (step.bDropShown) {
        closeLocalShareView();
        removeShareTile(strShareTile);
    }
    if (!step.bShowHolder)
        return;
    const RoomShares::Holder& holder = held[size_t(step.iHolder)];
    // Finds the sharer only if rejoinAttendees gave it a tile; without one the share is not opened
    // here.
    CVideoCtrl* sharer = hub.GetVideoCtrPtrByUserID(holder.strUserID);
    if (!sharer)
        return;
    // A whiteboard is opened through the hub's signal, a screen or window through the share
    // manager, which takes the kind as its own type number.
    if (holder.kind == RoomShares::KindBoard) {
        QString qstrUserID = QString::fromStdString(holder.strUserID);
        QString qstrName = sharer->GetNickName();
        emit hub.sigWBShowForJoinMeeting(qstrUserID, qstrName);
    } else {
        shares->HandleOtherOpenShare(QString::fromStdString(holder.strUserID), holder.kind, true, false);
    }
}

// An empty id means no share tile was found in the hub, and an id that is already gone is ignored
// too, so calling this twice does no harm.
void MeetingRoomDialog::removeShareTile(const std::string& strShareTile)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (strShareTile.empty() || !hub.GetVideoCtrPtrByUserID(strShareTile))
        return;
    // The share stream stops with its tile, as when the sharer leaves.
    RtcHelper::instance()->StopRemoteSubStreamView(ShareTileId::sharerOf(strShareTile));
    QtVideoHelper::DelOnePerson(strShareTile);
    hub.DeleteVideoCtrlByUserID(strShareTile);
}

// Clears the share state for both directions, the user's own share and one being watched, so the
// caller need not know which was showing.
void MeetingRoomDialog::closeLocalShareView()
{
    share_slotCloseShare(true);
    ShareManager::GetInstance()->SetShareStatus(0);
    QtVideoHelper::StopLocalShare();
    QGlobalData::Instance().SetMySelfShare(false);
    CGlobal::Instance().SetOtherShareBoard(false);
    // Follows the resets above, so the status and flags already say that nothing is shared when
    // the room's interface is updated.
    OnShareUpdateRoomUi(false);
    TerminateProcessShareBoard();
    emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(false);
}

// Turns true as soon as the loss is reported, before the toast appears.
bool MeetingRoomDialog::IsRtcConnectionLost() const { return m_bRtcConnectionLost; }

