// The media library's periodic reports in the room: speaking volumes (the
// tiles' levels, the speakers' names, voice activation), stream statistics,
// network figures and the local speaker's recognised sentences.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Session/MeetingSession.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"

#include <QDateTime>
#include <QDebug>

#include <cstring>
#include <memory>

namespace {

// Tested with a strict greater-than: 1000 ms after the last refresh the old speakers stay, at 1001
// ms they are collected anew.
constexpr qint64 kSpeakingRefreshMs = 1000;
// Used for two waits, both tested with >=: clearing the screen module's voice activation, and
// releasing the user's manual focus.
constexpr qint64 kVoiceActivationHoldMs = 3001;
constexpr uint32_t kSpeakingVolume = 10;
constexpr int kFullScreenMode = 9;

// Returned by reference so that SetVolumeClock can replace the function that later calls use. It
// must count in milliseconds, as its values are compared with the Ms constants above.
std::function<qint64()>& volumeClock()
{
    static std::function<qint64()> fn = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return fn;
}

} // namespace

// The volume handler, TestVoiceActivate and slotDlgScreenSwitchFocus all work on this one object.
// Its times and the manual focus flag therefore carry over from one room to the next.
MeetingRoomDialog::VoiceActivation& MeetingRoomDialog::voiceActivation()
{
    // One state for the whole process: it outlives the room.
    static VoiceActivation state;
    return state;
}

// An empty function puts the system clock back, so the stored function is never empty; calling an
// empty std::function would throw.
void MeetingRoomDialog::SetVolumeClock(std::function<qint64()> fnNow)
{
    volumeClock() = fnNow ? std::move(fnNow) : [] { return QDateTime::currentMSecsSinceEpoch(); };
}

// Reads at most iFieldSize bytes: an 8-byte field holding "ab" and a NUL gives "ab", one with 8
// bytes in use gives all 8. OnRTCStatistics reads its ids through here too.
QString MeetingRoomDialog::VolumeEntryUserId(const char* pField, size_t iFieldSize)
{
    if (!pField)
        return {};
    // An id that fills its field has no NUL: the field's end is its end.
    return QString::fromLocal8Bit(pField, int(strnlen(pField, iFieldSize)));
}

// Works in four steps: store each known user's volume, rebuild the speakers' names, pass the
// current speaker to voice activation or clear it after a quiet spell, and finally release an old
// focus.
void MeetingRoomDialog::OnGetUsersAudioVolum(uintptr_t wParam, uintptr_t)
{
    const auto* info = reinterpret_cast<const ZelUsersVolumeInfo*>(wParam);
    if (!info)
        return;
    VoiceActivation& va = voiceActivation();
    QGlobalData& hub = QGlobalData::Instance();
    // One reading serves the whole report, so all the waits below are measured against the same
    // moment. TestVoiceActivate takes a reading of its own.
    const qint64 now = volumeClock()();
    const qint64 elapsed = now - va.llLastRefreshMs;
    const bool bRefresh = elapsed > kSpeakingRefreshMs;
    if (bRefresh) {
        va.llLastRefreshMs = now;
        va.speaking.clear();
    }
    // Such a report is only logged. The loop tests the pointer as well, so its body is skipped
    // while the names and the voice activation below are still handled.
    if (info->count && !info->entries)
        qWarning() << "[APP]OnGetUsersAudioVolum: " << info->count << "entries announced, none given";
    for (uint32_t i = 0; info->entries && i < info->count; ++i) {
        const ZelUserVolumeEntry& entry = info->entries[i];
        const QString qstrUserID = VolumeEntryUserId(entry.userId, sizeof(entry.userId));
        if (qstrUserID.isEmpty())
            continue;
        const std::string strUserID = qstrUserID.toStdString();
        // A user without a record in the room gets no level and never enters the speakers' set.
        CVideoCtrl* record = hub.GetVideoCtrPtrByUserID(strUserID);
        if (!record)
            continue;
        record->m_iVolume = int(entry.volume);
        QtVideoHelper::SetPersonVolume(strUserID, int(entry.volume));
        // The set is filled only by the report that cleared it. Somebody who starts to speak
        // between two refreshes gets a new level at once, but is listed at the next refresh.
        // Volume 10 counts as speaking, 9 does not.
        if (bRefresh && entry.volume >= kSpeakingVolume)
            va.speaking.insert(qstrUserID);
    }
    // Names are looked up on every report, even when the set is unchanged, so a renamed speaker
    // shows the new name. Every name is followed by the separator, the last one too.
    QString qstrSpeakers;
    for (const QString& qstrUserID : qAsConst(va.speaking)) {
        const QString qstrName = hub.GetUserNameByUserID(qstrUserID);
        if (!qstrName.isEmpty())
            qstrSpeakers += qstrName + QStringLiteral("；");
    }
    QtVideoHelper::SetCurSpeakList(qstrSpeakers.toUtf8().toStdString());

    // The first report starts the quiet wait at its own time; the difference below is then 0 and
    // nothing is cleared right away.
    if (!va.bChecked) {
        va.bChecked = true;
        va.llLastCheckMs = now;
    }
    // State 1 means a speaker was handed on, state 2 that the screen was cleared, which keeps the
    // clearing to once per quiet spell. With the last speaker at 10000, a report at 13000 does
    // nothing, one at 13001 clears, and later ones skip it until somebody speaks again.
    if (IsNeedVoiceActivate() && !info->speaker.isEmpty()) {
        TestVoiceActivate(info->speaker);
        va.llLastCheckMs = now;
        va.iState = 1;
    } else if (now - va.llLastCheckMs >= kVoiceActivationHoldMs && va.iState != 2) {
        ZELScreen_SetVoiceActivateByUserID(CGlobal::Instance().m_hScreenModule, "");
        va.llLastCheckMs = now;
        va.iState = 2;
    }
    // Counts from the last activation that succeeded. Manual focus blocks new ones, so the time
    // stands still meanwhile and the focus is released by the first report at least 3001 ms after
    // that activation.
    if (now - va.llLastActivationMs >= kVoiceActivationHoldMs) {
        va.bManualFocus = false;
        QtVideoHelper::CancelVoiceActivate();
    }
}

bool MeetingRoomDialog::IsNeedVoiceActivate()
{
    if (!CGlobal::Instance().IsOpenVoiceActivate())
        return false;
    if (QGlobalData::Instance().GetUserVideoMapPtr()->empty())
        return false;
    return ZELScreen_GetCurMode(CGlobal::Instance().m_hScreenModule) != kFullScreenMode;
}

// A user without a record, or a focus chosen by hand, returns false and leaves the activation time
// alone, so the release in the volume handler is not put off.
bool MeetingRoomDialog::TestVoiceActivate(const QString& qstrUserID)
{
    VoiceActivation& va = voiceActivation();
    const std::string strUserID = qstrUserID.toStdString();
    if (!QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserID) || va.bManualFocus)
        return false;
    QtVideoHelper::SetVoiceActivate(strUserID);
    va.llLastActivationMs = volumeClock()();
    return true;
}

void MeetingRoomDialog::slotDlgScreenSwitchFocus(void*)
{
    qInfo() << "[APP]slotDlgScreenSwitchFocus";
    // The user's choice holds until the volume handler releases it.
    voiceActivation().bManualFocus = true;
}

// Takes only the first entry of the local and of the remote array. Every way out after the null
// check refreshes the quality monitor, because the local figures may have changed even when the
// remote entry is skipped.
void MeetingRoomDialog::OnRTCStatistics(uintptr_t wParam)
{
    // The library's record; only read.
    const auto* stats = reinterpret_cast<const ZelCloudRTCStatistics*>(wParam);
    if (!stats)
        return;
    stQosStatistic& qos = QGlobalData::Instance().m_stQosStatistic;
    if (stats->localStatisticsArray && stats->localStatisticsArraySize > 0) {
        const ZelCloudRTCLocalStatistics& local = stats->localStatisticsArray[0];
        if (local.streamType == 0)
            qos.stLocalMain = local;
        else if (local.streamType == 1)
            qos.stLocalSub = local;
    }
    if (stats->remoteStatisticsArray && stats->remoteStatisticsArraySize > 0) {
        ZelCloudRTCRemoteStatistics remote = stats->remoteStatisticsArray[0];
        const QString qstrUserID = VolumeEntryUserId(remote.userId, sizeof(remote.userId));
        // The stored copy always ends its id inside the field.
        std::memset(remote.userId, 0, sizeof(remote.userId));
        // One byte less than the field leaves the last zero of the memset in place. The id was
        // read before the field was cleared, and the map key below uses it uncut.
        const QByteArray id = qstrUserID.toLocal8Bit().left(int(sizeof(remote.userId)) - 1);
        std::memcpy(remote.userId, id.constData(), size_t(id.size()));
        const char* kind = remote.streamType == 1 ? ",substream" : ",mainstream";
        if (remote.streamType == 1) {
            // All remote substreams share this one slot, so the latest report replaces the one
            // before. Mainstreams are filed by user id and therefore need one.
            qos.stRemoteSub = remote;
        } else if (remote.streamType == 0) {
            if (qstrUserID.isEmpty()) {
                qWarning() << "[APP]OnRTCStatistics: a remote entry without its user id, skipped";
                refreshQualityMonitor();
                return;
            }
            qos.mapRemoteByUser[qstrUserID.toStdString()] = remote;
        } else {
            refreshQualityMonitor();
            return;
        }
        qDebug().noquote() << "uid=" + qstrUserID << ",w=" << remote.width << "，h=" << remote.height
                           << "，f=" << remote.frameRate << "，vb=" << remote.videoBitrate << kind;
    }
    refreshQualityMonitor();
}

void MeetingRoomDialog::OnRTCNetStats(uintptr_t wParam)
{
    const auto* stats = reinterpret_cast<const stNetStats*>(wParam);
    if (!stats)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    // Copied first, because the signalling helper is given a pointer to the hub's copy and not to
    // the record received.
    hub.m_stQosStatistic.stNet = *stats;
    if (WindowTitleWidget* title = GetMeetingRoomTitlePtr())
        title->updateNetInfoDlg();
    CZelSignalHelper::GetInstance()->UpdateAppNetStats(&hub.m_stQosStatistic.stNet);
}

void MeetingRoomDialog::NewSentence()
{
    RtcHelper::instance()->WriteLog("MeetingRoomDialog::OnCustomerMessageBroadcast");
}

void MeetingRoomDialog::NewLocalSentence(uintptr_t wParam, uintptr_t lParam)
{
    const auto* text = reinterpret_cast<const char32_t*>(wParam);
    if (!text)
        return;
    captionInfor caption;
    // Without a length, fromUcs4 reads up to the terminating zero, so the text must have one.
    caption.qstrText = QString::fromUcs4(text);
    caption.bIsSelf = true;
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        caption.qstrNickName = local->GetNickName();
        caption.iRole = local->GetRole();
        caption.iFaceColor = local->m_iFaceColor;
    }
    RtcHelper::instance()->WriteLog(
        ("NewLocalSentence: " + caption.qstrNickName + " " + caption.qstrText).toUtf8().toStdString());
    // Own sentences show while the local microphone is on.
    if (!m_pCaptionRightWgt || !m_pSession->localMedia()->microphone())
        return;
    m_pCaptionRightWgt->addCaption(caption, static_cast<int>(lParam));
}
