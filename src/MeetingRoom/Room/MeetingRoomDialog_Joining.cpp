// Joining the room: one record per attendee of the join record, the local
// record filled in, the media room entered, the tiles handed to the screen
// module, and what follows once the module has them all.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/LogMask.h"
#include "Common/OutsideText.h"
#include "Common/RtcHelper.h"
#include "Dialog/LinkOpener.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/PartnerCallbackLink.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Room/RoomJoinRecord.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace {
const char* trueFalse(bool b) { return b ? "true" : "false"; }
constexpr int kToolbarDockDelayMs = 300;
constexpr int kShareCodeEnterType = 3;
} // namespace

// Applies the join record in a fixed order: the meeting's own data, one record per attendee, the
// tiles, and then the parts of the window that read those records. A null record is ignored.
void MeetingRoomDialog::JoinMeeting(stMsgContent* pRecord)
{
    if (!pRecord)
        return;
    qInfo() << "[APP]JoinMeeting begin.";
    m_bRtcConnectionLost = false;
    RoomJoinRecord::Info info = RoomJoinRecord::read(*pRecord);
    m_qstrTopic = info.topic;
    m_qstrNumber = info.number;
    // A share code's join record names no number: the library keeps it.
    EnterMeetingManager* enter = EnterMeetingManager::GetInstance();
    if (enter->GetEnterMeetingType() == kShareCodeEnterType)
        m_qstrNumber = QString::fromStdString(enter->GetMeetingId());
    CGlobal::Instance().m_strJoinedMeetingInfo = info.meetingId;
    CGlobal::Instance().SetCurGroupText(pRecord->group);
    // Without a local role in the join record, m_roles keeps what it had.
    if (info.hasLocalRole)
        m_roles->setJoinRole(info.localRole);
    // The names are moved out, so info.attendees must not be read after this; the log line below
    // asks m_tiles instead.
    m_tiles->setAttendeeNames(std::move(info.attendees));
    // The password only tells whether there is one: it is a secret.
    qInfo().noquote() << "[APP]MeetingRoomDialog::JoinMeeting, number:" << m_qstrNumber
                      << ", attendees:" << m_tiles->attendeeNames().size()
                      << ", pwd:" << LogMask::secret(CZelSignalHelper::GetInstance()->GetMeetingPwd());

    QGlobalData& hub = QGlobalData::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    std::string strLocalDeviceID;
    std::vector<std::string> vecOtherDeviceIDs;
    // Taken by value, so capping the names changes this copy and leaves the received record as it
    // was.
    for (FullCustomerInfo attendee : pRecord->customers) {
        OutsideText::capNames(attendee);
        const std::string strUserID = account->GetMeetingUserId(attendee);
        const bool bLocal = signal->IsTargetCustomer(attendee);
        const QString qstrName = QString::fromStdString(attendee.nick_name);
        qInfo().noquote() << "[APP]OnJoinedMeeting customerID:" << attendee.customer_id
                          << ",devID:" << QString::fromStdString(attendee.device_id)
                          << ",devType:" << attendee.device_type << ",userName:" << qstrName
                          << ",identify:" << attendee.identity << ", userID:" << QString::fromStdString(strUserID)
                          << ",zel_avatar_url:" << QString::fromStdString(attendee.avatar_url)
                          << ", openID:" << QString::fromStdString(attendee.open_id) << "role: " << attendee.role
                          << "bLocalSelf: " << trueFalse(bLocal);
        // The user id is the key under which the hub stores a record, so an attendee without one
        // cannot be kept.
        if (strUserID.empty()) {
            qWarning() << "[APP]JoinMeeting attendee without a user id, skipped";
            continue;
        }
        const int iFaceColor = hub.GetFaceColorByCustomerID(attendee.customer_id, attendee.device_id,
                                                            attendee.device_type);
        // The local user is handled whatever his state. Anyone else needs state 1; with another
        // state he gets no record here.
        if (bLocal) {
            updateLocalJoinTile(attendee, strUserID, iFaceColor);
            strLocalDeviceID = attendee.device_id;
            m_bRtcConnectionLost = false;
            // Called from inside the loop, as soon as the local user's entry turns up and his
            // record is filled. Attendees further down the list get their records after this call,
            // so it cannot count on all of them being there.
            EnterMeeting(qstrName);
        } else if (attendee.state == 1) {
            vecOtherDeviceIDs.push_back(attendee.device_id);
            createJoinTile(attendee, strUserID, iFaceColor);
        }
    }

    // Comes after the loop, when the hub holds a record for every attendee accepted from the join
    // record.
    StartAddTiles();

    // An empty local id, as when the join record has no entry for the local user, matches nobody.
    // One match is enough to end the search.
    for (const std::string& strDeviceID : vecOtherDeviceIDs) {
        if (!strLocalDeviceID.empty() && strDeviceID == strLocalDeviceID) {
            qInfo() << "Same device id is found in current meeting, need to recreate device id when exiting app";
            break;
        }
    }

    updateLabels();
    setPushButtonNotMuteText();
    // Must follow the loop and the fields set at the top: the link is built from m_qstrNumber and
    // the nickname in the local record.
    GetShortInviteUrl();
    if (m_pChatWidget)
        m_pChatWidget->UpdateCustomersList();
    // The number joined heads the local history of meetings.
    DataManager::GetInstance()->InsertMeetingHistoryRecord(m_qstrNumber.toStdString(), account->GetCustomerId());
    emit hub.sigAddMeetingIdToHistory(m_qstrNumber);
    ui->toolbarWidget->showInvateTip(false);
    ui->toolbarWidget->showPersonNum();
    ui->toolbarWidget->updateInviteButton();
    // The devices really in use are known from the start, told when they changed.
    CheckIsRealMicChanged();
    CheckIsRealSpeakerChanged();
    // The share carries the computer's sound as the user last chose.
    RtcHelper::instance()->EnableShareAudio(CGlobal::Instance().m_bEnableShareAudio);
    // Subtitle history starts empty in every meeting.
    CGlobalSubtitleData::ResetV2SubtitleParam();
    qInfo() << "[APP]joinmeeting end";
}

// Fills in the record that the hub already has for the local user and creates none; if it is
// missing, nothing is filled in.
void MeetingRoomDialog::updateLocalJoinTile(const FullCustomerInfo& info, const std::string& strUserID,
                                            int iFaceColor)
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local)
        return;
    local->SetNickName(QString::fromStdString(info.nick_name));
    local->SetSelf(true);
    local->SetUserId(strUserID);
    local->m_llJoinTime = info.join_time;
    local->m_iFaceColor = iFaceColor;
    local->SetRole(info.role);
    local->SetIdentity(info.identity);
    local->SetFullCustomerInfo(info);
    local->m_strOpenID = info.open_id;
    requestHeadImage(local, info.avatar_url);
}

// Creates the record of a remote attendee and hands it to the hub. A user id the hub already knows
// keeps its present record, so a duplicate entry neither replaces it nor adds a second.
void MeetingRoomDialog::createJoinTile(const FullCustomerInfo& info, const std::string& strUserID, int iFaceColor)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (hub.GetVideoCtrPtrByUserID(strUserID)) {
        qInfo() << "[APP]JoinMeeting user already exist userID:" << strUserID.c_str();
        return;
    }
    auto tile = std::make_unique<CVideoCtrl>();
    CVideoCtrl* p = tile.get();
    p->m_strOpenID = info.open_id;
    p->SetUserId(strUserID);
    p->SetNickName(QString::fromStdString(info.nick_name));
    p->SetRole(info.role);
    p->SetSelf(false);
    p->SetHasMic(info.has_mic != 0);
    p->SetHasCamera(info.has_camera != 0);
    p->m_llJoinTime = info.join_time;
    p->m_iFaceColor = iFaceColor;
    // When the hub refuses, the unique_ptr still owns the record and frees it on return, so p must
    // not be passed on before this check.
    if (!hub.AddVideoCtrl(strUserID, p)) {
        qWarning() << "[APP]JoinMeeting the hub refused the record, userID:" << strUserID.c_str();
        return;
    }
    tile.release();   // the hub's now
    // The identity subscribes the attendee's media; while the join is being
    // applied it adds no tile (the tile filler does).
    p->SetIdentity(info.identity);
    p->SetFullCustomerInfo(info);
    requestHeadImage(p, info.avatar_url);
}

// Starts the download of an attendee's picture and returns without waiting for it; createJoinTile
// and updateLocalJoinTile both end with this call.
void MeetingRoomDialog::requestHeadImage(CVideoCtrl* pVideoCtrl, const std::string& strUrl)
{
    QGlobalData& hub = QGlobalData::Instance();
    // The default pictures fill the gap until the download arrives. With start type 0 the present
    // images stay, though the download below is still started.
    if (CGlobal::m_startType != 0 && !strUrl.empty()) {
        pVideoCtrl->SetHeadImgBig(hub.defaultHeadBig());
        pVideoCtrl->SetHeadImgSmall(hub.defaultHeadSmall());
    }
    // Nothing to fetch: the tile keeps its avatar colour.
    if (strUrl.empty())
        return;
    // The answer checks that the tile is still the hub's before using it.
    QGlobalFunc::FetchHeadImage(hub.m_netAccessHeadImg.manager(), QString::fromStdString(strUrl), "JoinMeeting", this,
                                [pVideoCtrl](QNetworkReply* pReply) {
                                    // Keyed by the reply, because several downloads can run at
                                    // once and finish in any order; the entry tells which record a
                                    // finished one belongs to.
                                    QGlobalData::Instance().m_mapHeadImgNetReply.insert(pReply, pVideoCtrl);
                                });
}

// Does the work that has to wait for the screen module: the local camera, the partner link, the
// device state, a pending share and the lock mark.
void MeetingRoomDialog::onScreenModAddPersonFinish()
{
    qInfo() << "[APP]onScreenModAddPersonFinish";
    OnRTCTestOpenLocalCamera();
    if (CGlobal::Instance().m_bThirdLaunch)
        openPartnerCallbackLink();
    CZelRTCHelper* rtc = RtcHelper::instance();
    IZelDeviceCollection* mics = rtc->GetMicDevicesList();
    IZelDeviceCollection* speakers = rtc->GetSpeakerDevicesList();
    // A missing device list counts the same as an empty one: no device.
    const bool bHasMic = mics && mics->GetCount() > 0;
    const bool bHasSpeaker = speakers && speakers->GetCount() > 0;
    const bool bHasCamera = rtc->HasCamera();
    qInfo() << "[APP]onScreenModAddPersonFinish mic:" << bHasMic << ",speaker:" << bHasSpeaker
            << ",camera:" << bHasCamera;
    ToolBarWidget* toolbar = ui->toolbarWidget;
    toolbar->SetHasDevMic(bHasMic);
    toolbar->SetHasDevSpeaker(bHasSpeaker);
    toolbar->SetHasDevCamera(bHasCamera);
    // The local record gets the same microphone and camera values as the toolbar, so the two
    // agree. The speaker is told to the toolbar alone.
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        local->SetHasMic(bHasMic);
        local->SetHasCamera(bHasCamera);
    }
    // The timer fires from the event loop, so the share handling and the signals below go first.
    // With this dialog as context, the call is dropped if the dialog is destroyed within the 300
    // ms.
    QTimer::singleShot(kToolbarDockDelayMs, this, [this] { SetToolBarFloat(false); });
    MeetingRoomShareManager::GetInstance()->TryHandleShareForJoinMeeting();
    emit QGlobalData::Instance().sigForbiddenScrShot();
    // A meeting locked before this user came in shows its lock at once.
    if (SDKSignal* sdk = SDKSignal::Get())
        emit sdk->sigMeetingLock(CZelSignalHelper::GetInstance()->IsMeetingLock());
}

// Uses the meeting number and password as they stand now, so JoinMeeting must already have set
// m_qstrNumber.
void MeetingRoomDialog::openPartnerCallbackLink()
{
    const QUrl url = PartnerCallbackLink::build(m_qstrNumber,
                                                QString::fromStdString(CZelSignalHelper::GetInstance()->GetMeetingPwd()));
    // The link carries the meeting password and the sign: masked in the log.
    qInfo().noquote() << "[APP]onScreenModAddPersonFinish qstrScheme:" << PartnerCallbackLink::forLog(url);
    // The real address is what gets opened; the masked text goes along beside it.
    LinkOpener::open(url, this, PartnerCallbackLink::forLog(url));
}
