// More menu features of the room: check-in, live subtitles, the AI summary,
// the meeting's feature rights and opening the control assistant's page.
// Requests answer through SDKSignal from the service thread; a scripted
// non-zero result of UpdateSetTranslateStatus, UpdateGetAISummary and
// FinishCheckIn is the code their answer carries.
#include "GlobalSubtitleData.h"
#include "PlatformOperateMac.h"
#include "SDKSignal.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "Singleton.h"
#include "sim/Calls.h"
#include "sim/FlowsAssistant.h"
#include "sim/ScenarioSections.h"
#include "sim/SimState.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

using namespace ZelSimInternal;

bool CGlobalSubtitleData::bOpenAISummary = false;

namespace {
// The service's answer when the summary is asked for without live subtitles.
constexpr int kSubtitlesNotOn = 100149;
// The answer to ending a check-in when none runs.
constexpr int kNoCheckIn = -1;

QString jsonText(const QJsonObject& obj) { return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact)); }

// Emits once the running job has released the state lock (see emitSignal).
void emitFromJob(SDKSignal* target, std::function<void(SDKSignal*)> fn)
{
    service().callClient([target, fn = std::move(fn)] { emitCounted(target, [&] { fn(target); }); });
}

bool checkInRuns(const SimState& s) { return s.meeting.active() && s.more.checkInMeeting == s.meeting.number; }

QString attendeeObject(const FullCustomerInfo& c, const std::string& nick)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("uuid"), qs(c.device_id));
    obj.insert(QStringLiteral("nick"), qs(nick));
    obj.insert(QStringLiteral("contact"), QString());
    obj.insert(QStringLiteral("device_type"), c.device_type);
    return jsonText(obj);
}

QString launchObject(const SimMoreFeatures& m, bool signedIn)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("creator_uuid"), qs(m.checkInCreator));
    obj.insert(QStringLiteral("sign_code"), qs(m.checkInCode));
    obj.insert(QStringLiteral("sign_short_url"), QStringLiteral("http://127.0.0.1/checkin/") + qs(m.checkInCode));
    obj.insert(QStringLiteral("sign_start_time"), static_cast<double>(m.checkInStartMs));
    obj.insert(QStringLiteral("status"), signedIn ? 1 : 0);
    return jsonText(obj);
}

void beginCheckIn(SimState& s, const std::string& creator)
{
    SimMoreFeatures& m = s.more;
    m.checkInMeeting = s.meeting.number;
    m.checkInCreator = creator;
    m.checkInCode = QString::number(100000 + (++m.checkInSeq % 900000)).toStdString();
    m.checkInStartMs = QDateTime::currentMSecsSinceEpoch();
    m.checkedIn = {creator};   // the launcher is checked in at once
}

// Ends the running check-in: sigFinishSignInBroadcast with a record naming
// who ended it (the receiver releases it).
void endCheckIn(SimState& s, SDKSignal* target, const CCustomerInfo& by)
{
    s.more.checkInMeeting.clear();
    s.more.checkedIn.clear();
    auto rec = std::make_unique<stMsgContent>();
    rec->customer = by;
    rec->meeting_number = s.meeting.number;
    const uintptr_t p = core().payloads.adopt(kRecord, std::move(rec));
    service().callClient([target, p] {
        emitCounted(target, [&] { emit target->sigFinishSignInBroadcast(reinterpret_cast<void*>(p)); }, p);
    });
}

// The access token in an address never reaches the journal.
QString withoutToken(const QString& url)
{
    static const QRegularExpression token(QStringLiteral("(accessToken=)[^&#]*"));
    QString out = url;
    return out.replace(token, QStringLiteral("\\1<set>"));
}
} // namespace

bool CGlobalSubtitleData::IsSportV2Subtitle()
{
    return service().withState([](SimState& s) { return s.more.v2Subtitle; });
}

// ---- check-in -----------------------------------------------------------------

void CZelSignalHelper::LaunchCheckIn(bool launch, const std::string& name)
{
    SDKSignal* target = SDKSignal::Get();
    submitCall(QStringLiteral("CZelSignalHelper::LaunchCheckIn"), {launch, qs(name)}, [target, launch, name](SimState& s) {
        const SimMember* self = s.meeting.local();
        if (!launch || !self) {
            qWarning() << "[SDK]LaunchCheckIn: nothing launched (outside a meeting or launch false)";
            return;
        }
        if (checkInRuns(s)) {
            qWarning() << "[SDK]LaunchCheckIn: a check-in runs already";
            return;
        }
        beginCheckIn(s, self->customer.device_id);
        const QString answer = attendeeObject(self->customer, name);
        const QString broadcast = launchObject(s.more, true);
        emitFromJob(target, [answer](SDKSignal* sdk) { emit sdk->sigLaunchSignIn(answer); });
        emitFromJob(target, [broadcast](SDKSignal* sdk) { emit sdk->sigLanuchSignInBroadcast(broadcast); });
    });
}

void CZelSignalHelper::UpdateCheckIn(const std::string& signCode, const std::string& name)
{
    SDKSignal* target = SDKSignal::Get();
    submitCall(QStringLiteral("CZelSignalHelper::UpdateCheckIn"), {qs(signCode), qs(name)},
               [target, signCode, name](SimState& s) {
                   const SimMember* self = s.meeting.local();
                   if (!self || !checkInRuns(s) || signCode != s.more.checkInCode) {
                       qWarning() << "[SDK]UpdateCheckIn: no running check-in with that code";
                       return;
                   }
                   s.more.checkedIn.insert(self->customer.device_id);
                   const QString answer = attendeeObject(self->customer, name);
                   emitFromJob(target, [answer](SDKSignal* sdk) { emit sdk->sigSignInUpdateResp(answer); });
               });
}

void CZelSignalHelper::FinishCheckIn()
{
    SDKSignal* target = SDKSignal::Get();
    const Switch sw = enter(QStringLiteral("CZelSignalHelper::FinishCheckIn"));
    const int code = sw.result.value_or(0);
    service().submit(sw, [target, code](SimState& s) {
        const SimMember* self = s.meeting.local();
        const int answer = code != 0 ? code : (self && checkInRuns(s) ? 0 : kNoCheckIn);
        emitFromJob(target, [answer](SDKSignal* sdk) { emit sdk->sigFinishSignIn(answer); });
        if (answer == 0)
            endCheckIn(s, target, self->customer);
    });
}

// ---- live subtitles and the AI summary ------------------------------------------

void CZelSignalHelper::UpdateSetTranslateStatus()
{
    SDKSignal* target = SDKSignal::Get();
    // The wanted state is the store's, as the client set it before asking.
    const bool wanted = CGlobalSubtitleData::bOpenV2Subtitle;
    const Switch sw = enter(QStringLiteral("CZelSignalHelper::UpdateSetTranslateStatus"), {wanted});
    const int code = sw.result.value_or(0);
    service().submit(sw, [target, code, wanted](SimState& s) {
        if (code == 0) {
            s.more.translating = wanted;
            assistantSubtitlesSwitched(s, wanted);
        }
        emitFromJob(target, [code](SDKSignal* sdk) { emit sdk->sigUpdateSelfTranslateStatus(code); });
    });
}

void CZelSignalHelper::UpdateGetAISummary()
{
    SDKSignal* target = SDKSignal::Get();
    const Switch sw = enter(QStringLiteral("CZelSignalHelper::UpdateGetAISummary"));
    const int scripted = sw.result.value_or(0);
    // A new round: pieces of an earlier one are no longer kept.
    if (scripted == 0)
        ZelSim::startSummaryRound();
    service().submit(sw, [target, scripted](SimState& s) {
        // The summary is made from the live subtitles.
        const int code = scripted != 0 ? scripted : (s.more.translating ? 0 : kSubtitlesNotOn);
        if (code == 0) {
            s.more.summarising = true;
            assistantSummaryAsked(s);
        }
        emitFromJob(target, [code](SDKSignal* sdk) { emit sdk->sigGetAISummaryError(code); });
    });
}

// ---- rights ---------------------------------------------------------------------

bool CZelSignalHelper::IsMeetingTranslationRight() const
{
    return service().withState([](SimState& s) { return s.more.translationRight; });
}

bool CZelSignalHelper::IsMeetingSummaryRight() const
{
    return service().withState([](SimState& s) { return s.more.summaryRight; });
}

bool CZelSignalHelper::IsCreaterSameAccount() const
{
    return service().withState([](SimState& s) {
        if (s.more.creatorSameAccount)
            return *s.more.creatorSameAccount;
        const SimRoom* room = s.currentRoom();
        return s.loggedIn && room && room->owner == s.loggedIn->userId;
    });
}

int CZelSignalHelper::GetDiscussCapacity() const
{
    return service().withState([](SimState& s) { return s.more.discussCapacity; });
}

// ---- the browser ----------------------------------------------------------------

bool PlatformOperateMac::OpenURL(const QString& url)
{
    const Switch sw = enter(QStringLiteral("PlatformOperateMac::OpenURL"), {withoutToken(url)});
    if (failed(sw))
        return false;
    const QUrl qUrl(url, QUrl::StrictMode);
    if (!qUrl.isValid() || qUrl.scheme().isEmpty()) {
        qWarning() << "[SDK]OpenURL: not an address:" << qUrl.errorString();
        return false;
    }
    // Headless runs (tests) open nothing.
    if (qEnvironmentVariableIsSet("ZELMEETING_NO_DESKTOP"))
        return true;
    return QDesktopServices::openUrl(qUrl);
}

// ---- scenario and controls --------------------------------------------------------

namespace ZelSimInternal {
namespace {
using namespace scenario;

// "moreFeatures": the rights of every meeting of the scenario.
void parseMoreFeatures(const Json::Value& v, SimState& state)
{
    const char* where = "moreFeatures";
    checkKeys(v, where, {"translationRight", "summaryRight", "v2Subtitle", "discussCapacity", "creatorSameAccount"});
    SimMoreFeatures& m = state.more;
    m.translationRight = boolean(v, "translationRight", where, m.translationRight);
    m.summaryRight = boolean(v, "summaryRight", where, m.summaryRight);
    m.v2Subtitle = boolean(v, "v2Subtitle", where, m.v2Subtitle);
    const int capacity = integer(v, "discussCapacity", where, m.discussCapacity);
    if (capacity < 0 || capacity > 1000)
        throw Error{QStringLiteral("field \"discussCapacity\" in moreFeatures must be 0 to 1000")};
    m.discussCapacity = capacity;
    if (v.isMember("creatorSameAccount"))
        m.creatorSameAccount = boolean(v, "creatorSameAccount", where, false);
}
} // namespace

void registerMoreFeatureSections() { registerSection({"moreFeatures", parseMoreFeatures, 0}); }

} // namespace ZelSimInternal

namespace ZelSim {

void setMoreFeatureRights(const MoreFeatureRights& rights)
{
    service().withState([&rights](SimState& s) {
        s.more.translationRight = rights.translation;
        s.more.summaryRight = rights.summary;
        s.more.v2Subtitle = rights.v2Subtitle;
        s.more.discussCapacity = rights.discussCapacity;
        s.more.creatorSameAccount = rights.creatorSameAccount;
    });
}

MoreFeatureRights moreFeatureRights()
{
    return service().withState([](SimState& s) {
        MoreFeatureRights r;
        r.translation = s.more.translationRight;
        r.summary = s.more.summaryRight;
        r.v2Subtitle = s.more.v2Subtitle;
        r.discussCapacity = s.more.discussCapacity;
        r.creatorSameAccount = s.more.creatorSameAccount;
        return r;
    });
}

CheckIn checkIn()
{
    return service().withState([](SimState& s) {
        CheckIn c;
        c.running = checkInRuns(s);
        if (c.running) {
            c.creator = s.more.checkInCreator;
            c.code = s.more.checkInCode;
            c.checkedIn.assign(s.more.checkedIn.begin(), s.more.checkedIn.end());
        }
        return c;
    });
}

bool startCheckInBy(const std::string& userId)
{
    SDKSignal* target = SDKSignal::Get();
    const bool ok = service().withState([&userId](SimState& s) {
        const SimMember* m = s.meeting.findByUserId(userId);
        return m && !m->local && !checkInRuns(s);
    });
    if (!ok)
        return false;
    service().run([target, userId](SimState& s) {
        if (!s.meeting.findByUserId(userId) || checkInRuns(s))
            return;
        beginCheckIn(s, userId);
        const QString broadcast = launchObject(s.more, false);
        emitFromJob(target, [broadcast](SDKSignal* sdk) { emit sdk->sigLanuchSignInBroadcast(broadcast); });
    });
    return true;
}

bool finishCheckInBy(const std::string& userId)
{
    SDKSignal* target = SDKSignal::Get();
    const bool ok = service().withState([&userId](SimState& s) { return s.meeting.findByUserId(userId) && checkInRuns(s); });
    if (!ok)
        return false;
    service().run([target, userId](SimState& s) {
        const SimMember* m = s.meeting.findByUserId(userId);
        if (m && checkInRuns(s))
            endCheckIn(s, target, m->customer);
    });
    return true;
}

bool subtitlesOn()
{
    return service().withState([](SimState& s) { return s.more.translating; });
}

bool summaryOn()
{
    return service().withState([](SimState& s) { return s.more.summarising; });
}

} // namespace ZelSim
