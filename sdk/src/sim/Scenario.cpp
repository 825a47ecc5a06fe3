// Scenario files: the accounts, rooms and attendees of the simulated service.
#include "SimCore.h"

#include <json/json.h>

#include <set>
#include <sstream>

namespace ZelSimInternal {
namespace {

struct ScenarioError {
    QString text;
};

void checkKeys(const Json::Value& obj, const std::string& where, std::initializer_list<const char*> allowed)
{
    if (!obj.isObject())
        throw ScenarioError{QStringLiteral("%1 must be an object").arg(QString::fromStdString(where))};
    std::set<std::string> known(allowed.begin(), allowed.end());
    for (const std::string& key : obj.getMemberNames()) {
        if (!known.count(key))
            throw ScenarioError{QStringLiteral("unknown field \"%1\" in %2")
                                    .arg(QString::fromStdString(key), QString::fromStdString(where))};
    }
}

std::string str(const Json::Value& obj, const char* key, const std::string& where, const std::string& def = {})
{
    if (!obj.isMember(key))
        return def;
    const Json::Value& v = obj[key];
    if (!v.isString())
        throw ScenarioError{QStringLiteral("field \"%1\" in %2 must be a string")
                                .arg(QLatin1String(key), QString::fromStdString(where))};
    return v.asString();
}

int integer(const Json::Value& obj, const char* key, const std::string& where, int def)
{
    if (!obj.isMember(key))
        return def;
    const Json::Value& v = obj[key];
    if (!v.isInt())
        throw ScenarioError{QStringLiteral("field \"%1\" in %2 must be an integer")
                                .arg(QLatin1String(key), QString::fromStdString(where))};
    return v.asInt();
}

bool boolean(const Json::Value& obj, const char* key, const std::string& where, bool def)
{
    if (!obj.isMember(key))
        return def;
    const Json::Value& v = obj[key];
    if (!v.isBool())
        throw ScenarioError{QStringLiteral("field \"%1\" in %2 must be true or false")
                                .arg(QLatin1String(key), QString::fromStdString(where))};
    return v.asBool();
}

const Json::Value& array(const Json::Value& obj, const char* key, const std::string& where)
{
    static const Json::Value empty(Json::arrayValue);
    if (!obj.isMember(key))
        return empty;
    const Json::Value& v = obj[key];
    if (!v.isArray())
        throw ScenarioError{QStringLiteral("field \"%1\" in %2 must be an array")
                                .arg(QLatin1String(key), QString::fromStdString(where))};
    return v;
}

SimAccount parseAccount(const Json::Value& v, const std::string& where)
{
    checkKeys(v, where, {"account", "password", "userId", "nickname", "phone", "customerId", "private"});
    SimAccount a;
    a.account = str(v, "account", where);
    a.password = str(v, "password", where);
    a.userId = str(v, "userId", where);
    a.nickname = str(v, "nickname", where);
    a.phone = str(v, "phone", where);
    a.customerId = str(v, "customerId", where);
    a.isPrivate = boolean(v, "private", where, false);
    if (a.account.empty() || a.userId.empty())
        throw ScenarioError{QStringLiteral("%1 needs \"account\" and \"userId\"").arg(QString::fromStdString(where))};
    return a;
}

SimAttendee parseAttendee(const Json::Value& v, const std::string& where)
{
    checkKeys(v, where, {"userId", "nickname", "role", "identity", "mic", "camera", "joinLater"});
    SimAttendee a;
    a.userId = str(v, "userId", where);
    a.nickname = str(v, "nickname", where);
    a.role = integer(v, "role", where, 0);
    a.identity = integer(v, "identity", where, 1);
    a.mic = boolean(v, "mic", where, false);
    a.camera = boolean(v, "camera", where, false);
    a.joinLater = boolean(v, "joinLater", where, false);
    if (a.userId.empty())
        throw ScenarioError{QStringLiteral("%1 needs \"userId\"").arg(QString::fromStdString(where))};
    return a;
}

SimRoom parseRoom(const Json::Value& v, const std::string& where)
{
    checkKeys(v, where,
              {"number", "topic", "password", "owner", "started", "full", "private", "shareCode", "attendees"});
    SimRoom r;
    r.number = str(v, "number", where);
    r.topic = str(v, "topic", where);
    r.password = str(v, "password", where);
    r.owner = str(v, "owner", where);
    r.started = boolean(v, "started", where, true);
    r.full = boolean(v, "full", where, false);
    r.isPrivate = boolean(v, "private", where, false);
    r.shareCode = str(v, "shareCode", where);
    const Json::Value& attendees = array(v, "attendees", where);
    for (Json::ArrayIndex i = 0; i < attendees.size(); ++i)
        r.attendees.push_back(parseAttendee(attendees[i], where + ".attendees[" + std::to_string(i) + "]"));
    if (r.number.empty())
        throw ScenarioError{QStringLiteral("%1 needs \"number\"").arg(QString::fromStdString(where))};
    return r;
}

// The code every SMS holds, and the QR scan that happens while polling runs.
void parseLogin(const Json::Value& root, SimState& state)
{
    state.login.smsCode = str(root, "smsCode", "the scenario", state.login.smsCode);
    if (state.login.smsCode.empty())
        throw ScenarioError{QStringLiteral("field \"smsCode\" in the scenario must not be empty")};
    if (!root.isMember("qrScan"))
        return;
    const Json::Value& scan = root["qrScan"];
    checkKeys(scan, "qrScan", {"account", "afterMs"});
    state.login.qrScanAccount = str(scan, "account", "qrScan");
    state.login.qrScanAfterMs = integer(scan, "afterMs", "qrScan", 0);
    if (state.login.qrScanAccount.empty() || !state.findAccount(state.login.qrScanAccount))
        throw ScenarioError{QStringLiteral("qrScan account \"%1\" is not among the accounts")
                                .arg(QString::fromStdString(state.login.qrScanAccount))};
    if (state.login.qrScanAfterMs < 0)
        throw ScenarioError{QStringLiteral("field \"afterMs\" in qrScan must not be negative")};
}

SimState parse(const QByteArray& json)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(json.constData(), json.constData() + json.size(), &root, &errors))
        throw ScenarioError{QStringLiteral("not valid JSON: %1").arg(QString::fromStdString(errors).trimmed())};
    checkKeys(root, "the scenario", {"accounts", "savedAccount", "rooms", "smsCode", "qrScan"});

    SimState state;
    const Json::Value& accounts = array(root, "accounts", "the scenario");
    for (Json::ArrayIndex i = 0; i < accounts.size(); ++i)
        state.accounts.push_back(parseAccount(accounts[i], "accounts[" + std::to_string(i) + "]"));
    const Json::Value& rooms = array(root, "rooms", "the scenario");
    for (Json::ArrayIndex i = 0; i < rooms.size(); ++i)
        state.rooms.push_back(parseRoom(rooms[i], "rooms[" + std::to_string(i) + "]"));
    state.savedAccount = str(root, "savedAccount", "the scenario");
    if (!state.savedAccount.empty() && !state.findAccount(state.savedAccount))
        throw ScenarioError{QStringLiteral("savedAccount \"%1\" is not among the accounts")
                                .arg(QString::fromStdString(state.savedAccount))};
    parseLogin(root, state);
    return state;
}

} // namespace

bool Service::loadScenario(const QByteArray& json, QString* error)
{
    try {
        SimState state = parse(json);
        withState([&](SimState& s) { s = std::move(state); });
        m_scenarioError.clear();
        return true;
    } catch (const ScenarioError& e) {
        withState([](SimState& s) { s = SimState{}; });
        m_scenarioError = e.text;
        if (error)
            *error = e.text;
        return false;
    }
}

} // namespace ZelSimInternal
