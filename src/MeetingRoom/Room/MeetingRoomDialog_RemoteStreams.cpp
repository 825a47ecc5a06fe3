// Which remote audio and video the room receives: the library's availability
// reports become subscribe and mute calls, record flags and tile updates.
// Reports for users without a record are kept until the record is added.
// The video polls of an audience member publish its camera for a while.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/JsonText.h"
#include "Common/LogMask.h"
#include "Common/RtcHelper.h"
#include "EnterMeetingManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

#include <json/json.h>

namespace {

const char* trueFalse(bool b) { return b ? "true" : "false"; }

// Video polls whose time has not run out, for the whole process.
int g_iRefPoolVideoCount = 0;

// Looks the user up; *pbKnown tells whether the map has an entry at all (an
// entry may hold no record).
CVideoCtrl* lookUp(const std::string& strUserID, bool* pbKnown)
{
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* p = hub.GetVideoCtrPtrByUserID(strUserID);
    if (p) {
        *pbKnown = true;
        return p;
    }
    // Reached only without a record. The map then tells a user with an empty entry from a user
    // with no entry at all, which the callers treat differently.
    const QGlobalData::TileMapView map = hub.GetUserVideoMapPtr();
    *pbKnown = map->count(strUserID) != 0;
    return nullptr;
}

} // namespace

int MeetingRoomDialog::PollVideoCount() { return g_iRefPoolVideoCount; }

// Handles a report that carries both streams at once: it stores the states, starts the remote
// stream and passes each half to the video and audio handlers.
void MeetingRoomDialog::OnUserStreamAvailable(const std::string& strUserID, bool bAudio, bool bVideo)
{
    if (strUserID.empty()) {
        qWarning() << "[APP]OnUserStreamAvailable without a user id, ignored";
        return;
    }
    CVideoCtrl* pVideoCtrl = QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserID);
    if (!pVideoCtrl) {
        qInfo() << "OnUserStreamAvailable pVidCtl==nullptr";
        // No tile yet: the report is kept, and ApplyPendingStreams replays it once the attendee is
        // added.
        m_tiles->streamsReported(strUserID, bAudio, bVideo);
        return;
    }
    pVideoCtrl->SetOpenCamera(bVideo);
    pVideoCtrl->SetOpenMic(bAudio);
    qInfo() << "iIdentity:" << pVideoCtrl->GetIdentity();
    // For identity 0 only the camera and microphone flags are recorded; no stream is started.
    if (pVideoCtrl->GetIdentity() == 0)
        return;
    RtcHelper::instance()->StartRemoteStream(strUserID, RemoteStreamType(bAudio, bVideo));
    OnUserVideoAvailable(strUserID, bVideo);
    OnUserAudioAvailable(strUserID, bAudio);
}

// A user can be in one of three states: with a record, with an entry that holds no record, or
// unknown. Only the first has a tile to update, but the report goes to m_tiles in each case, so
// that it is not lost.
void MeetingRoomDialog::OnUserVideoAvailable(const std::string& strUserID, bool bVideoOpen)
{
    if (strUserID.empty()) {
        qWarning() << "[APP]OnUserVideoAvailable without a user id, ignored";
        return;
    }
    // Asked on every report so that the log keeps track of the latest state; the answer only
    // decides whether lines are written, not what is done.
    const bool bLog = m_mediaLog->changed(strUserID, MediaReportLog::Stream::Video, bVideoOpen);
    bool bKnown = false;
    CVideoCtrl* pVideoCtrl = lookUp(strUserID, &bKnown);
    const RoomTiles::Tile tile =
        pVideoCtrl ? RoomTiles::Tile::Shown : bKnown ? RoomTiles::Tile::Placeholder : RoomTiles::Tile::None;
    // Besides noting the report, this decides whether the room should receive the video. Without a
    // record the identity is passed as 0.
    const bool bReceive =
        m_tiles->videoReported(strUserID, tile, bVideoOpen, pVideoCtrl ? pVideoCtrl->GetIdentity() : 0);
    if (tile != RoomTiles::Tile::Shown) {
        if (bLog)
            qInfo() << "[APP]OnUserVideoAvailable userID:" << strUserID.c_str() << ",bVideoOpen:" << trueFalse(bVideoOpen)
                    << (tile == RoomTiles::Tile::None ? ", no entry yet" : ", no record yet");
        // An entry without a record stops here, while a user with no entry at all goes on to the
        // statistics below.
        if (tile == RoomTiles::Tile::Placeholder)
            return;
    } else {
        pVideoCtrl->SetOpenCamera(bVideoOpen);
        UpdateUIPart(UIPart_AttendeeList, pVideoCtrl);
        if (bLog)
            qInfo() << "[APP]OnUserVideoAvailable userID:" << strUserID.c_str() << ",bVideoOpen:" << trueFalse(bVideoOpen)
                    << ",nIdentfy:" << pVideoCtrl->GetIdentity() << ",userName:" << pVideoCtrl->GetNickName();
        CZelRTCHelper* rtc = RtcHelper::instance();
        if (bReceive) {
            if (EnterMeetingManager::GetInstance()->GetEnterMeetingType() == 3)
                qInfo() << "[APP]EnterMeetingManager::EnterWithShareCode userID:" << strUserID.c_str();
            // The render callback is set before the stream is unmuted, so the first frames already
            // have a receiver.
            rtc->SetRemoteVideoRenderCallback(strUserID, CRTCRenderCallback::GetInstPtr());
            rtc->MuteRemoteVideoStream(strUserID, false);
            pVideoCtrl->m_bVideoSubscribed = true;
        } else {
            rtc->MuteRemoteVideoStream(strUserID, true);
            // With the stream muted no new frame will come, so the tile must not go on claiming
            // that it has one.
            pVideoCtrl->SetHasVideoFrame2(false);
            pVideoCtrl->m_bVideoSubscribed = false;
        }
    }
    QGlobalData::Instance().UpdateRTCStatisticByVideoAvailable(strUserID, bVideoOpen);
    refreshQualityMonitor();
}

void MeetingRoomDialog::OnUserAudioAvailable(const std::string& strUserID, bool bOpenMic)
{
    if (strUserID.empty()) {
        qWarning() << "[APP]OnUserAudioAvailable without a user id, ignored";
        return;
    }
    if (m_mediaLog->changed(strUserID, MediaReportLog::Stream::Audio, bOpenMic))
        qInfo() << "[APP]OnUserAudioAvailable userID:" << strUserID.c_str() << ",bOpenMic:" << trueFalse(bOpenMic);
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    // A report about the local user also updates the local microphone state. SetOpenMic comes
    // first because the refreshes below read the state from the record. The function then carries
    // on to the statistics.
    if (local && strUserID == CZelAccountHelper::GetInstance()->GetMeetingUserId()) {
        local->SetOpenMic(bOpenMic);
        UpdateUIPart(UIPart_LocalMic, local);
        UpdateUIPart(UIPart_AttendeeList, local);
        UpdateUIPart(UIPart_TileMute, local);
    }
    bool bKnown = false;
    CVideoCtrl* pVideoCtrl = nullptr;
    {
        // The local record is not in the map: only the remote ones count here.
        const QGlobalData::TileMapView map = hub.GetUserVideoMapPtr();
        const auto it = map->find(strUserID);
        bKnown = it != map->end();
        pVideoCtrl = bKnown ? it->second : nullptr;
    }
    // The local user is not in the map and so counts as None here, which skips the tile update but
    // not the statistics.
    const RoomTiles::Tile tile =
        pVideoCtrl ? RoomTiles::Tile::Shown : bKnown ? RoomTiles::Tile::Placeholder : RoomTiles::Tile::None;
    const bool bReceive =
        m_tiles->audioReported(strUserID, tile, bOpenMic, pVideoCtrl ? pVideoCtrl->GetIdentity() : 0);
    if (tile == RoomTiles::Tile::Placeholder)
        return;
    if (pVideoCtrl) {
        UpdateUIPart(UIPart_AttendeeList, pVideoCtrl);
        UpdateUIPart(UIPart_TileMute, pVideoCtrl);
        pVideoCtrl->SetOpenMic(bOpenMic);
        // The call takes "mute", the opposite of "receive": with bReceive true it passes false and
        // the audio is heard.
        RtcHelper::instance()->MuteRemoteAudio(strUserID, !bReceive);
        pVideoCtrl->m_bAudioSubscribed = bReceive;
    }
    hub.UpdateRTCStatisticByAudioAvailable(strUserID, bOpenMic);
    refreshQualityMonitor();
}

// Replays what was reported before the attendee had a record. Call it after the tile is in the
// hub; otherwise the handlers find no record again.
void MeetingRoomDialog::ApplyPendingStreams(const std::string& strUserID, const char* pszLogPrefix)
{
    // Separate video and audio reports are replayed only as "open", while a combined report
    // carries its own two states and is applied last.
    const RoomTiles::Pending pending = m_tiles->takePending(strUserID);
    if (pending.bVideo) {
        qInfo().noquote() << QLatin1String(pszLogPrefix) + QLatin1String("--OnUserVideoAvailable,userID:")
                          << strUserID.c_str();
        OnUserVideoAvailable(strUserID, true);
    }
    if (pending.bAudio)
        OnUserAudioAvailable(strUserID, true);
    if (pending.bCombined)
        OnUserStreamAvailable(strUserID, pending.bCombinedAudio, pending.bCombinedVideo);
}

// Starts a timed publication of the local camera. It applies only when the message names the local
// user and that user's identity is 0; anyone else's poll is ignored.
void MeetingRoomDialog::OnSignalSetPublisher(stMsgContent* pRecord)
{
    if (!pRecord)
        return;
    // The message text may be in either field; content is used when json is empty.
    const std::string& strJson = pRecord->json.empty() ? pRecord->content : pRecord->json;
    qInfo().noquote() << "[APP]OnSignalSetPublisher qstrJson:" << LogMask::maskText(QString::fromStdString(strJson));
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!CZelSignalHelper::GetInstance()->IsTargetCustomer(pRecord->customer) || !local || local->GetIdentity() != 0)
        return;
    Json::Value root;
    // Text that does not parse ends here, before anything is published or counted.
    if (!JsonText::parseObject(JsonText::Kind::Signal, strJson, root))
        return;
    const Json::Value& duration = root["polling_duration"];
    // A missing or non-integer duration becomes 0, so the poll ends on a following turn of the
    // event loop.
    const int iSeconds = duration.isInt() ? duration.asInt() : 0;
    RtcHelper::instance()->StartPublishVideoStream();
    // Each poll adds one here and its own timer takes one off, so polls may overlap. With polls of
    // 30 s and 60 s started together the count goes 2, 1 after 30 s, and 0 after 60 s.
    ++g_iRefPoolVideoCount;
    // At most a day: a huge value must not overflow the timer.
    const int iMs = qBound(0, iSeconds, 86400) * 1000;
    // The largest delay is 86400 * 1000 = 86,400,000 ms, which fits in an int.
    QTimer::singleShot(iMs, this, &MeetingRoomDialog::slotTimeoutPoolVideo);
}

void MeetingRoomDialog::slotTimeoutPoolVideo()
{
    --g_iRefPoolVideoCount;
    qInfo() << "[APP]slotTimeoutPoolVideo g_iRefPoolVideoCount:" << g_iRefPoolVideoCount;
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (local && local->GetIdentity() == 0 && g_iRefPoolVideoCount <= 0)
        qInfo() << "[APP]slotTimeoutPoolVideo StopPublishVideoStream";
    // Polling is stopped only when the last running poll has timed out; an earlier timeout leaves
    // the camera to the polls still counted.
    if (g_iRefPoolVideoCount <= 0)
        CZelSignalHelper::GetInstance()->UpdateStopPolling();
}
