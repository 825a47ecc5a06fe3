// More menu features of the room: live subtitles, the AI summary, the
// meeting's feature rights and opening the control assistant's page
// (check-in: RoomCheckIn.cpp). Requests answer through SDKSignal from the
// service thread; a scripted non-zero result of UpdateSetTranslateStatus and
// UpdateGetAISummary is the code their answer carries.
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

#include <QDebug>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

using namespace ZelSimInternal;

bool CGlobalSubtitleData::bOpenAISummary = false;

namespace {
// The service's answer when the summary is asked for without live subtitles.
constexpr int kSubtitlesNotOn = 100149;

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

bool subtitlesOn()
{
    return service().withState([](SimState& s) { return s.more.translating; });
}

bool summaryOn()
{
    return service().withState([](SimState& s) { return s.more.summarising; });
}

} // namespace ZelSim
