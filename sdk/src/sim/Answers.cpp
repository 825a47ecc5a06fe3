// Scripted answers: posts a call makes after a delay, without code for the call.
#include "Broadcast.h"
#include "ScenarioSections.h"
#include "SimCore.h"

namespace ZelSimInternal {

namespace {
// Its own lock, not the state's: enter() consults it from any thread, also
// while a job on the service thread holds the state.
QMutex& tableMutex()
{
    static QMutex m;
    return m;
}
std::vector<SimAnswer>& table()
{
    static std::vector<SimAnswer> t;
    return t;
}
} // namespace

void replaceAnswers(std::vector<SimAnswer> answers)
{
    QMutexLocker lock(&tableMutex());
    table() = std::move(answers);
}

// Held by the call's switch; when the call is over (the last copy of the
// switch gone) the answers are submitted, so they follow the call's own.
struct ScriptedAnswers {
    Switch sw;
    std::vector<SimAnswer> answers;

    ~ScriptedAnswers()
    {
        if (sw.silent || sw.result.value_or(0) != 0)
            return;
        for (const SimAnswer& a : answers) {
            Switch later = sw;
            later.delayMs += a.afterMs;
            service().submit(later, [posts = a.posts](SimState& s) {
                for (const ZelSim::Message& m : posts)
                    postMessage(s, m);
            });
        }
    }
};

std::shared_ptr<ScriptedAnswers> scriptedAnswers(const Switch& sw)
{
    // No library call answers from inside a singleton's constructor, which
    // must not make the service (its construction reads the state).
    if (constructingSingleton())
        return nullptr;
    service();   // a service made anew after a reset has loaded its scenario's table
    std::vector<SimAnswer> found;
    {
        QMutexLocker lock(&tableMutex());
        if (table().empty())
            return nullptr;
        const std::string call = sw.call.toStdString();
        for (const SimAnswer& a : table())
            if (a.call == call)
                found.push_back(a);
    }
    if (found.empty())
        return nullptr;
    auto token = std::make_shared<ScriptedAnswers>();
    token->sw = sw;
    token->answers = std::move(found);
    return token;
}

// ---- scenario section "answers" --------------------------------------------
//   "answers": [ { "call": "Class::Method", "afterMs": 100,
//                  "post": [ { "id": 2146, "w": 0, "l": 0, "text": "…", "from": "u2", "to": "u3", "flag": true } ] } ]

namespace {
using namespace scenario;

ZelSim::Message parsePost(const Json::Value& v, const std::string& where)
{
    checkKeys(v, where, {"id", "w", "l", "text", "from", "to", "flag"});
    ZelSim::Message m;
    m.id = integer(v, "id", where, 0);
    m.w = uintptr_t(integer64(v, "w", where, 0));
    m.l = uintptr_t(integer64(v, "l", where, 0));
    if (v.isMember("text"))
        m.text = str(v, "text", where);
    m.from = str(v, "from", where);
    m.to = str(v, "to", where);
    if (v.isMember("flag"))
        m.flag = boolean(v, "flag", where, false);
    if (m.id <= 0)
        throw Error{QStringLiteral("%1 needs a positive \"id\"").arg(QString::fromStdString(where))};
    if (carriesOwnPayload(m.id))
        throw Error{QStringLiteral("%1: message %2 carries a payload of its own kind, not a record; a scenario "
                                   "cannot post it")
                        .arg(QString::fromStdString(where))
                        .arg(m.id)};
    const QString refused = rawWordRefusal(m);
    if (!refused.isEmpty())
        throw Error{QStringLiteral("%1: %2").arg(QString::fromStdString(where), refused)};
    return m;
}

void parseAnswers(const Json::Value& v, SimState& state)
{
    const Json::Value& answers = rootArray(v, "answers");
    for (Json::ArrayIndex i = 0; i < answers.size(); ++i) {
        const Json::Value& a = answers[i];
        const std::string where = at("answers", i);
        checkKeys(a, where, {"call", "post", "afterMs"});
        SimAnswer answer;
        answer.call = str(a, "call", where);
        answer.afterMs = integer(a, "afterMs", where, 0);
        const Json::Value& posts = array(a, "post", where);
        for (Json::ArrayIndex j = 0; j < posts.size(); ++j)
            answer.posts.push_back(parsePost(posts[j], at(where + ".post", j)));
        if (answer.call.empty())
            throw Error{QStringLiteral("%1 needs \"call\"").arg(QString::fromStdString(where))};
        if (answer.afterMs < 0)
            throw Error{QStringLiteral("field \"afterMs\" in %1 must not be negative").arg(QString::fromStdString(where))};
        state.answers.push_back(std::move(answer));
    }
}
} // namespace

void registerAnswerSections() { registerSection({"answers", parseAnswers, 20}); }

} // namespace ZelSimInternal

namespace ZelSim {

void scriptAnswer(const QString& call, const QList<Message>& posts, int afterMs)
{
    using namespace ZelSimInternal;
    SimAnswer a;
    a.call = call.toStdString();
    a.posts.assign(posts.begin(), posts.end());
    a.afterMs = std::max(0, afterMs);
    service();   // loads the scenario first, which would replace the table
    QMutexLocker lock(&tableMutex());
    table().push_back(std::move(a));
}

void clearAnswers()
{
    ZelSimInternal::replaceAnswers({});
}

} // namespace ZelSim
