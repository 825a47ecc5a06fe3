// Attendees who join or leave while the room is open: their tiles appear and
// vanish, the people the meeting's reminder setting names see a notice, and
// stream reports that came before a joiner's tile are replayed; the attendee
// count on the list's "all" page.
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTextDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// The local tile's role; the join record's until the tile has one.
int recordRole()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetRole() : 0;
}

} // namespace

// Decides by role and setting who sees join and leave notices. Any iNotMeetingRemind other than 0
// turns them off. Receiver 0 reaches roles 1 and 2, receiver 1 only role 1, receiver 2 only role
// 2; other roles never see one.
bool MeetingRoomDialog::ShowsAttendeeNotice(int iLocalRole)
{
    const CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (signal->iNotMeetingRemind != 0)
        return false;
    const int iReceiver = signal->iRemindReceiver;
    if (iLocalRole == 1)
        return iReceiver == 0 || iReceiver == 1;
    if (iLocalRole == 2)
        return iReceiver != 1;
    return false;
}

// Gives a joiner a tile, unless the hub already has one for that user id. Removing the
// placeholder, refreshing the list and replaying streams happen in both cases, so a repeated
// broadcast does no more than that and shows no second notice.
void MeetingRoomDialog::OnJoinedMeetingBroadcast(FullCustomerInfo info)
{
    RtcHelper::instance()->WriteLog("OnJoinedMeetingBroadcast: customer_id: " + std::to_string(info.customer_id) +
                                    " device_id: " + info.device_id + " device_type: " +
                                    std::to_string(info.device_type) + " nickname: " + info.nick_name + ".");
    qInfo() << "[APP]userName:" << QString::fromStdString(info.nick_name) << ",iIdentify:" << info.identity
            << ",devType:" << info.device_type << "avatar_url:" << QString::fromStdString(info.avatar_url)
            << ", openid:" << QString::fromStdString(info.open_id);
    QGlobalData& hub = QGlobalData::Instance();
    const std::string strUserID = CZelAccountHelper::GetInstance()->GetMeetingUserId(info);
    if (strUserID.empty()) {
        qWarning() << "[APP]OnJoinedMeetingBroadcast: an attendee without a user id, ignored";
        return;
    }
    if (!hub.GetVideoCtrPtrByUserID(strUserID)) {
        const QString qstrName = QString::fromStdString(info.nick_name);
        if (ShowsAttendeeNotice(m_roles->localRole(recordRole())))
            roomToast(qstrName + tr(" 加入会议"), this);
        auto* tile = new CVideoCtrl;
        tile->SetUserId(strUserID);
        tile->SetNickName(qstrName);
        tile->SetRole(info.role);
        tile->SetSelf(false);
        tile->SetFullCustomerInfo(info);
        tile->m_llJoinTime = info.join_time;
        tile->m_iFaceColor = hub.GetFaceColorByCustomerID(info.customer_id, info.device_id, info.device_type);
        tile->m_strOpenID = info.open_id;
        // The tile belongs to this method until the hub accepts it, which is why a refusal has to
        // delete it here.
        if (!hub.AddVideoCtrl(strUserID, tile)) {
            qWarning() << "[APP]OnJoinedMeetingBroadcast: the hub refused the tile of" << strUserID.c_str();
            delete tile;
        } else {
            tile->SetIdentity(info.identity);
            // Requested only once the hub has kept the tile, so that no image request is started
            // for a tile about to be deleted.
            if (!info.avatar_url.empty())
                requestHeadImage(tile, info.avatar_url);
            m_tiles->attendeeJoined(qstrName);
            updateLabels();
        }
    } else {
        const std::string strLine = "OnUserEnter: " + strUserID + " already exist.";
        RtcHelper::instance()->WriteLog(strLine);
        qInfo() << strLine.c_str();
    }
    const std::string strPlaceholder = UnjoinedTileId::of(info.open_id);
    // Someone shown as not yet joined has a placeholder under an id made from the open id. It is
    // dropped now that they are here; an empty open id would not identify anyone and is skipped.
    if (!info.open_id.empty() && hub.GetVideoCtrPtrByUserID(strPlaceholder)) {
        QtVideoHelper::DelOnePerson(strPlaceholder);
        hub.DeleteVideoCtrlByUserID(strPlaceholder);
    }
    DelayFreshAttendeeList(kFreshAttendeeMs);

    // Stream reports that came before the tile.
    ApplyPendingStreams(strUserID, "[APP]OnJoinedMeetingBroadcast");
}

// Undoes what joining set up: streams, view and hub record go, first for the attendee and then for
// their share tile. The local user's own tile is never removed here.
void MeetingRoomDialog::OnLeftMTGBroadcast(CCustomerInfo second)
{
    QGlobalData& hub = QGlobalData::Instance();
    const std::string strUserID = CZelAccountHelper::GetInstance()->GetMeetingUserId(second);
    CVideoCtrl* tile = strUserID.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strUserID);
    if (!tile || tile->m_bIsSelf) {
        qInfo() << "[APP]OnLeftMTGBroadcast for a user the room does not show:" << strUserID.c_str();
        return;
    }
    // Copied first, because the tile must not be touched after DeleteVideoCtrlByUserID, while the
    // name is still needed for attendeeLeft.
    const QString qstrName = tile->GetNickName();
    if (ShowsAttendeeNotice(m_roles->localRole(recordRole())))
        roomToast(qstrName + tr(" 离开会议"), this);
    CZelRTCHelper* rtc = RtcHelper::instance();
    // The stream is stopped and the view removed while the hub still has the record; the record
    // goes last.
    rtc->StopRemoteViewEx(strUserID);
    QtVideoHelper::DelOnePerson(strUserID);
    hub.DeleteVideoCtrlByUserID(strUserID);
    m_tiles->attendeeLeft(qstrName);
    m_mediaLog->forget(strUserID);
    updateLabels();
    // A share has its own tile under an id derived from the user's. The sub-stream is stopped by
    // the user id, but the view and the record are removed by the share id.
    const std::string strShare = ShareTileId::of(strUserID);
    if (hub.GetVideoCtrPtrByUserID(strShare)) {
        rtc->StopRemoteSubStreamView(strUserID);
        QtVideoHelper::DelOnePerson(strShare);
        hub.DeleteVideoCtrlByUserID(strShare);
    }
    DelayFreshAttendeeList(kFreshAttendeeMs);
    refreshQualityMonitor();
}

// The title's number (or breakout group name) is the media entry's: a count
// change must not replace it.
void MeetingRoomDialog::updateLabels()
{
    // Callers update m_tiles first, so the count includes the change: with 12 attendees shown the
    // text is 全部(12人).
    ui->pushButtonAllAttendee->setText(QStringLiteral("全部(%1人)").arg(m_tiles->shownAttendeeCount()));
}
