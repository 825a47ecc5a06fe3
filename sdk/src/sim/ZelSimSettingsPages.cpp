// Settings pages, service side: the system configuration texts (the
// scenario's "sysConfig", replaced by setSysConfig with the settings
// object's update signal), the program's version code and the engine's
// output enhancement.
#include "ZelSim.h"

#include "../Singleton.h"
#include "CGlobal.h"
#include "ScenarioSections.h"
#include "SimCore.h"

using namespace ZelSimInternal;

namespace {

// A text is taken as it is (the service may send anything); any other JSON
// value is written out compactly.
std::string sysConfigText(const Json::Value& v, const char* key)
{
    const Json::Value& item = v[key];
    if (item.isNull())
        return {};
    if (item.isString())
        return item.asString();
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, item);
}

void parseSysConfig(const Json::Value& v, SimState& state)
{
    using namespace scenario;
    if (!v.isObject())
        throw Error{QStringLiteral("field \"sysConfig\" in the scenario must be an object")};
    checkKeys(v, "sysConfig", {"ains", "audioEnhance", "feedbackIssues"});
    state.sysConfig.ains = sysConfigText(v, "ains");
    state.sysConfig.audioEnhance = sysConfigText(v, "audioEnhance");
    state.sysConfig.feedbackIssues = sysConfigText(v, "feedbackIssues");
}

} // namespace

namespace ZelSimInternal {
void registerSysConfigSections() { scenario::registerSection({"sysConfig", parseSysConfig, 0}); }
} // namespace ZelSimInternal

namespace ZelSim {

void setSysConfig(const std::string& ains, const std::string& audioEnhance)
{
    CGlobal* target = &CGlobal::Instance();
    service().run([target, ains, audioEnhance](SimState& s) {
        s.sysConfig.ains = ains;
        s.sysConfig.audioEnhance = audioEnhance;
        emitCounted(target, [target] { emit target->sigUpdateSysAudioConfig(); });
    });
}

void setVersionCode(const QString& code)
{
    ZelSingletonAccess::store(CGlobal::Instance(), QStringLiteral("app/verCode"), code);
}

bool sysAudioEnhance()
{
    return service().withState([](SimState& s) { return s.sysConfig.enhanceOn; });
}

} // namespace ZelSim
