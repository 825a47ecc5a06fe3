// Control surface for the room's comings and goings and the media library's
// reports: attendees joining and leaving, the meeting ended under the local
// user (2078), media errors (2049), speaking volumes (2131), stream
// statistics (2180), network figures (2181), recognised sentences (2189) and
// a speaking simulation that posts them as the library does.
#include "ZelSim.h"

#include "Broadcast.h"
#include "Flows.h"
#include "RoomMedia.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"
#include "ZelRTCReports.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

using namespace ZelSimInternal;

namespace {

// The statistics record with the entry arrays it points to: freed together.
struct SimStatistics : ZelCloudRTCStatistics {
    SimStatistics() = default;
    SimStatistics(const SimStatistics&) = delete;
    SimStatistics& operator=(const SimStatistics&) = delete;
    ~SimStatistics()
    {
        delete[] localStatisticsArray;
        delete[] remoteStatisticsArray;
    }
};

const PayloadKind<char[]> kErrorText{"errorText", Owner::Receiver};
const PayloadKind<ZelUsersVolumeInfo> kVolumes{"volumes", Owner::Receiver};
const PayloadKind<SimStatistics> kStatistics{"statistics", Owner::LibraryAfterDelivery};
const PayloadKind<stNetStats> kNetStats{"netStats", Owner::Receiver};
const PayloadKind<char32_t[]> kSentence{"sentence", Owner::Receiver};

// Which speaking simulation runs; a stop or a new start ends the older loop
// at its next round.
std::atomic<int> g_speakingRun{0};
// The same for the network reports: a new entry or interval ends the older loop.
std::atomic<int> g_netReportRun{0};

std::unique_ptr<ZelUsersVolumeInfo> makeVolumes(const QList<ZelSim::Volume>& volumes, const QString& speaker)
{
    auto info = std::make_unique<ZelUsersVolumeInfo>();
    info->count = uint32_t(volumes.size());
    if (!volumes.isEmpty())
        info->entries = new ZelUserVolumeEntry[size_t(volumes.size())];
    for (int i = 0; i < volumes.size(); ++i) {
        const std::string& id = volumes[i].userId;
        std::memcpy(info->entries[i].userId, id.data(), std::min(id.size(), sizeof(info->entries[i].userId) - 1));
        info->entries[i].volume = uint32_t(volumes[i].volume);
    }
    info->speaker = speaker;
    return info;
}

std::unique_ptr<char32_t[]> makeSentence(const QString& text)
{
    const QVector<uint> ucs4 = text.toUcs4();
    auto out = std::make_unique<char32_t[]>(size_t(ucs4.size()) + 1);
    for (int i = 0; i < ucs4.size(); ++i)
        out[size_t(i)] = char32_t(ucs4[i]);
    out[size_t(ucs4.size())] = 0;
    return out;
}

std::unique_ptr<SimStatistics> makeStatistics(const ZelSim::Statistics& st)
{
    auto rec = std::make_unique<SimStatistics>();
    if (st.withLocal) {
        rec->localStatisticsArray = new ZelCloudRTCLocalStatistics[1];
        rec->localStatisticsArray[0].streamType = uint32_t(st.localStreamType);
        rec->localStatisticsArray[0].width = 1280;
        rec->localStatisticsArray[0].height = 720;
        rec->localStatisticsArraySize = 1;
    }
    if (st.withRemote) {
        rec->remoteStatisticsArray = new ZelCloudRTCRemoteStatistics[1];
        ZelCloudRTCRemoteStatistics& r = rec->remoteStatisticsArray[0];
        std::memcpy(r.userId, st.remoteUserId.data(), std::min(st.remoteUserId.size(), sizeof(r.userId) - 1));
        r.streamType = uint32_t(st.remoteStreamType);
        r.width = uint32_t(st.width);
        r.height = uint32_t(st.height);
        r.frameRate = uint32_t(st.frameRate);
        r.videoBitrate = uint32_t(st.videoBitrate);
        rec->remoteStatisticsArraySize = 1;
    }
    return rec;
}

// The recogniser reports a sentence while it grows: every sentence id comes
// three times, each report longer, before the next id starts.
struct SpokenSentence {
    int id;
    QString text;
};

SpokenSentence spokenSentence(int report)
{
    static const QStringList kSentences = {QStringLiteral("大家好，我们开始吧"),
                                           QStringLiteral("先看一下上周的进度"),
                                           QStringLiteral("有问题请随时提出来")};
    constexpr int kReportsPerSentence = 3;
    const int sentence = report / kReportsPerSentence;
    const QString& whole = kSentences[sentence % kSentences.size()];
    const int shown = whole.size() * (report % kReportsPerSentence + 1) / kReportsPerSentence;
    return {sentence + 1, whole.left(shown)};
}

// One round of the speaking simulation, service thread: every member's
// volume (the speaker loud, the others quiet), every few rounds the
// statistics and network figures and, from a local speaker, a sentence.
void speakingRound(SimState& s, int run, std::string speaker, int intervalMs, int round)
{
    if (g_speakingRun.load() != run || !s.meeting.active())
        return;
    QList<ZelSim::Volume> volumes;
    for (const SimMember& m : s.meeting.members)
        volumes.append({m.customer.device_id, m.customer.device_id == speaker ? 40 + (round * 7) % 50 : round % 5});
    service().postOwned(WM_USERS_AUDIO_VOLUME, kVolumes, makeVolumes(volumes, QString::fromStdString(speaker)));
    const int statsEvery = std::max(1, 2000 / std::max(1, intervalMs));
    if (round % statsEvery == 0) {
        ZelSim::Statistics st;
        st.remoteUserId = speaker;
        service().postOwned(WM_RTC_STATISTICS, kStatistics, makeStatistics(st));
        auto net = std::make_unique<stNetStats>();
        net->netType = 1;
        net->rtt = 30 + round % 20;
        net->upBandwidth = 2000;
        net->downBandwidth = 4000;
        service().postOwned(WM_RTC_NET_STATS, kNetStats, std::move(net));
        const SimMember* local = s.meeting.local();
        if (local && local->customer.device_id == speaker) {
            const SpokenSentence spoken = spokenSentence(round / statsEvery);
            service().postOwned(WM_NEW_LOCAL_SENTENCE, kSentence, makeSentence(spoken.text),
                                uintptr_t(uint32_t(spoken.id)));
        }
    }
    Switch next;
    next.delayMs = intervalMs;
    // The next round is work of its own: settle() waits for one round, not for all.
    CauseScope own(0);
    service().submit(next, [run, speaker, intervalMs, round](SimState& st) {
        speakingRound(st, run, speaker, intervalMs, round + 1);
    });
}

int netReportIntervalOf(const SimState& s)
{
    if (s.media.netReportMs)
        return std::max(0, *s.media.netReportMs);
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("ZELMEETING_SIM_NET_REPORT_MS", &ok);
    return ok ? std::max(0, env) : 2000;
}

// The connection's figures as the media library measures them; the delay
// wanders a little from report to report.
std::unique_ptr<stNetStats> networkFigures(int round)
{
    auto net = std::make_unique<stNetStats>();
    net->netType = 1;
    net->rtt = 28 + (round * 7) % 15;
    net->upBandwidth = 2000;
    net->downBandwidth = 4000;
    net->downLossRate = round % 3 == 0 ? 1 : 0;
    return net;
}

// One round of the network reports, service thread: while the media room of
// the meeting stays entered.
void networkReportRound(SimState& s, int run, int round)
{
    if (g_netReportRun.load() != run || !s.meeting.active() || !s.meeting.mediaEntered)
        return;
    const int interval = netReportIntervalOf(s);
    if (interval <= 0)
        return;
    service().postOwned(WM_RTC_NET_STATS, kNetStats, networkFigures(round));
    Switch next;
    next.delayMs = interval;
    // The next round is work of its own: settle() waits for one round, not for all.
    CauseScope own(0);
    service().submit(next, [run, round](SimState& st) { networkReportRound(st, run, round + 1); });
}

} // namespace

namespace ZelSimInternal {

void startNetworkReports(SimState& s)
{
    networkReportRound(s, ++g_netReportRun, 0);
}

} // namespace ZelSimInternal

namespace ZelSim {

void setNetworkReportInterval(int intervalMs)
{
    service().run([intervalMs](SimState& s) {
        s.media.netReportMs = std::max(0, intervalMs);
        // A running meeting reports at the new pace from now on.
        startNetworkReports(s);
    });
}

int networkReportInterval()
{
    return service().withState([](SimState& s) { return netReportIntervalOf(s); });
}

void joinAttendee(const std::string& userId, const std::string& nickname, int role, int identity, bool mic,
                  bool camera, bool screenshotAbility)
{
    service().run([=](SimState& s) {
        if (!s.meeting.active()) {
            qWarning() << "[SDK]joinAttendee outside a meeting, ignored";
            return;
        }
        FullCustomerInfo c;
        const CCustomerInfo known = customerOf(s, userId);
        static_cast<CCustomerInfo&>(c) = known;
        c.device_type = 1;
        c.state = 1;
        c.role = role;
        c.join_time = QDateTime::currentMSecsSinceEpoch();
        c.nick_name = nickname;
        c.user_name = nickname;
        c.identity = identity;
        c.has_mic = 1;
        c.has_camera = 1;
        c.mic_open = mic ? 1 : 0;
        c.camera_open = camera ? 1 : 0;
        c.open_id = "open-" + userId;
        c.screenshot_ability = screenshotAbility ? 1 : 0;
        ZelSimInternal::broadcast(WM_JOINED_MEETING_BROADCAST).member(c).meetingId(s.meeting.meetingId).post();
    });
}

void leaveAttendee(const std::string& userId)
{
    service().run([userId](SimState& s) { ZelSimInternal::broadcast(WM_LEFT_MEETING_BROADCAST).to(customerOf(s, userId)).post(); });
}

void endMeetingForLocal(int reason)
{
    service().run([reason](SimState& s) {
        s.meeting.clear();
        service().post(WM_KICKOUT_OR_OVER, uintptr_t(uint32_t(reason)), 0);
    });
}

void postMediaError(int code, const std::optional<std::string>& text)
{
    uintptr_t l = 0;
    if (text) {
        auto copy = std::make_unique<char[]>(text->size() + 1);
        std::memcpy(copy.get(), text->data(), text->size());
        copy[text->size()] = 0;
        l = core().payloads.adopt(kErrorText, std::move(copy));
    }
    service().run([code, l](SimState&) { service().postAdopted(WM_WEBRTC_ERROR, uintptr_t(uint32_t(code)), l); });
}

void postVolumes(const QList<Volume>& volumes, const QString& speaker)
{
    const uintptr_t w = core().payloads.adopt(kVolumes, makeVolumes(volumes, speaker));
    service().run([w](SimState&) { service().postAdopted(WM_USERS_AUDIO_VOLUME, w, 0); });
}

void postStatistics(const Statistics& statistics)
{
    const uintptr_t w = core().payloads.adopt(kStatistics, makeStatistics(statistics));
    service().run([w](SimState&) { service().postAdopted(WM_RTC_STATISTICS, w, 0); });
}

void postNetStats(const stNetStats& figures)
{
    const uintptr_t w = core().payloads.adopt(kNetStats, std::make_unique<stNetStats>(figures));
    service().run([w](SimState&) { service().postAdopted(WM_RTC_NET_STATS, w, 0); });
}

void postLocalSentence(const QString& text, int sentenceId)
{
    const uintptr_t w = core().payloads.adopt(kSentence, makeSentence(text));
    service().run([w, sentenceId](SimState&) {
        service().postAdopted(WM_NEW_LOCAL_SENTENCE, w, uintptr_t(sentenceId));
    });
}

void startSpeaking(const std::string& speakerUserId, int intervalMs)
{
    const int run = ++g_speakingRun;
    const int interval = std::max(50, intervalMs);
    service().run([run, speakerUserId, interval](SimState& s) { speakingRound(s, run, speakerUserId, interval, 0); });
}

void stopSpeaking() { ++g_speakingRun; }

} // namespace ZelSim
