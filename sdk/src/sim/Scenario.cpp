// Scenario files: the sections registered by the features, read into a fresh
// service state.
#include "ScenarioSections.h"

#include "JsonRead.h"
#include "SimCore.h"

#include <algorithm>
#include <mutex>

namespace ZelSimInternal {
namespace scenario {

namespace {
// Error texts are QString while the parsers pass locations as std::string, hence this conversion
// in the messages below.
QString where_(const std::string& where) { return QString::fromStdString(where); }

// A function-local static is built on first use, so a registration never meets an unconstructed
// list. Callers hold registryMutex() while they touch it.
std::vector<Section>& registry()
{
    static std::vector<Section> list;
    return list;
}

QMutex& registryMutex()
{
    static QMutex m;
    return m;
}
} // namespace

// The Section is copied, but its key stays a bare pointer, so the string must outlive the
// registry, as a literal does.
void registerSection(const Section& section)
{
    QMutexLocker lock(&registryMutex());
    registry().push_back(section);
}

std::vector<Section> sections()
{
    static std::once_flag once;
    // Runs before the mutex is taken below: registerSection() locks the same non-recursive mutex,
    // so registering with it held would deadlock. A second thread arriving meanwhile waits here
    // until the list is complete.
    std::call_once(once, [] {
        registerLoginSections();
        registerRoomSections();
        registerAnswerSections();
        registerHistorySections();
        registerAppointmentSections();
        registerContactSections();
        registerMediaSections();
        registerAssistantSections();
        registerMoreFeatureSections();
        registerReconnectSections();
        registerUpgradeSections();
        registerDisplaySections();
        registerBreakoutSections();
        registerShareSourceSections();
        registerChatSections();
        registerSysConfigSections();
    });
    QMutexLocker lock(&registryMutex());
    std::vector<Section> out = registry();
    // Stable, so sections of equal order keep their registration sequence: orders 1, 0, 0 come out
    // as the two zeros in the order registered, then the 1.
    std::stable_sort(out.begin(), out.end(), [](const Section& a, const Section& b) { return a.order < b.order; });
    return out;
}

// The readers below return the default for an absent key, so without this check a misspelt field
// would go unnoticed. It also establishes that obj is an object, which their isMember() calls
// need.
void checkKeys(const Json::Value& obj, const std::string& where, std::initializer_list<const char*> allowed)
{
    if (!obj.isObject())
        throw Error{QStringLiteral("%1 must be an object").arg(where_(where))};
    for (const std::string& key : obj.getMemberNames()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&key](const char* k) { return key == k; }))
            throw Error{QStringLiteral("unknown field \"%1\" in %2").arg(QString::fromStdString(key), where_(where))};
    }
}

// Only an absent key yields def; a key present with null is a wrong type and throws.
std::string str(const Json::Value& obj, const char* key, const std::string& where, const std::string& def)
{
    if (!obj.isMember(key))
        return def;
    const Json::Value& v = obj[key];
    if (!v.isString())
        throw Error{QStringLiteral("field \"%1\" in %2 must be a string").arg(QLatin1String(key), where_(where))};
    return v.asString();
}

int integer(const Json::Value& obj, const char* key, const std::string& where, int def)
{
    if (!obj.isMember(key))
        return def;
    const Json::Value& v = obj[key];
    // isInt() also checks the range and accepts a real without a fraction: 3.0 passes, 3.5 and
    // 2147483648 throw.
    if (!v.isInt())
        throw Error{QStringLiteral("field \"%1\" in %2 must be an integer").arg(QLatin1String(key), where_(where))};
    return v.asInt();
}

qint64 integer64(const Json::Value& obj, const char* key, const std::string& where, qint64 def)
{
    if (!obj.isMember(key))
        return def;
    const Json::Value& v = obj[key];
    if (!v.isInt64())
        throw Error{QStringLiteral("field \"%1\" in %2 must be an integer").arg(QLatin1String(key), where_(where))};
    return v.asInt64();
}

bool boolean(const Json::Value& obj, const char* key, const std::string& where, bool def)
{
    if (!obj.isMember(key))
        return def;
    const Json::Value& v = obj[key];
    // The numbers 0 and 1 are refused too.
    if (!v.isBool())
        throw Error{
            QStringLiteral("field \"%1\" in %2 must be true or false").arg(QLatin1String(key), where_(where))};
    return v.asBool();
}

const Json::Value& array(const Json::Value& obj, const char* key, const std::string& where)
{
    static const Json::Value empty(Json::arrayValue);
    if (!obj.isMember(key))
        return empty;
    const Json::Value& v = obj[key];
    if (!v.isArray())
        throw Error{QStringLiteral("field \"%1\" in %2 must be an array").arg(QLatin1String(key), where_(where))};
    return v;
}

// Takes the value itself and has no default, since a section's parser runs only when its key is
// present.
std::string rootString(const Json::Value& v, const char* key)
{
    if (!v.isString())
        throw Error{QStringLiteral("field \"%1\" in the scenario must be a string").arg(QLatin1String(key))};
    return v.asString();
}

const Json::Value& rootArray(const Json::Value& v, const char* key)
{
    if (!v.isArray())
        throw Error{QStringLiteral("field \"%1\" in the scenario must be an array").arg(QLatin1String(key))};
    return v;
}

} // namespace scenario

namespace {

SimState parse(const QByteArray& json)
{
    Json::Value root;
    std::string errors;
    if (!readJson(json.constData(), json.constData() + json.size(), &root, &errors, kJsonMaxScenarioBytes))
        throw scenario::Error{
            QStringLiteral("not valid JSON: %1").arg(QString::fromStdString(errors).trimmed())};
    if (!root.isObject())
        throw scenario::Error{QStringLiteral("the scenario must be an object")};

    const std::vector<scenario::Section> sections = scenario::sections();
    // Every root key is checked before the first parser runs, so an unknown one is reported ahead
    // of errors inside the sections.
    for (const std::string& key : root.getMemberNames()) {
        if (std::none_of(sections.begin(), sections.end(), [&key](const scenario::Section& s) { return key == s.key; })) {
            QStringList known;
            for (const scenario::Section& s : sections)
                known << QLatin1String(s.key);
            known.sort();
            throw scenario::Error{QStringLiteral("unknown field \"%1\" in the scenario (known: %2)")
                                      .arg(QString::fromStdString(key), known.join(QStringLiteral(", ")))};
        }
    }
    SimState state;
    // Walks the sections, not the file's keys, so that Section::order decides the sequence
    // wherever a key stands in the file.
    for (const scenario::Section& s : sections) {
        if (root.isMember(s.key))
            s.parse(root[s.key], state);
    }
    return state;
}

} // namespace

bool Service::loadScenario(const QByteArray& json, QString* error)
{
    // A scenario starts the service afresh: what the last one still had
    // coming (an end countdown, a delayed answer) is dropped, and settle()
    // does not wait for it.
    run([this](SimState&) { cancelAllDelayed(); });
    try {
        // Parsing fills a local state without the state lock; the live one is replaced only once
        // the whole file has been accepted.
        SimState state = parse(json);
        replaceAnswers(std::move(state.answers));
        // A moved-from vector has unspecified contents; clearing it ensures the stored state
        // carries no answers, which replaceAnswers() has taken over.
        state.answers.clear();
        withState([&](SimState& s) { s = std::move(state); });
        m_scenarioError.clear();
        return true;
    } catch (const scenario::Error& e) {
        // A failed load doesn't keep the previous scenario: answers and state are both emptied,
        // and the text stays in m_scenarioError even when the caller passed no error pointer.
        replaceAnswers({});
        withState([](SimState& s) { s = SimState{}; });
        m_scenarioError = e.text;
        if (error)
            *error = e.text;
        return false;
    }
}

} // namespace ZelSimInternal
