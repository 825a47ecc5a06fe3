// The assistant's side of live subtitles and the AI summary: the scenario's
// "assistant" section, the speech lines and summaries it delivers through the
// client's assistant callback, and the captured-audio script.
#include "FlowsAssistant.h"

#include "../MediaEngine.h"
#include "ScenarioSections.h"
#include "SimCore.h"
#include "../Singleton.h"
#include "ZelAssistantHelper.h"
#include "ZelSim.h"

#include "GlobalSubtitleData.h"

#include <json/json.h>

#include <QDateTime>

#include <atomic>

using namespace ZelSimInternal;

namespace {

// Plays the scenario's assistant script back to the client. parseAssistant fills s.assistant;
// switching subtitles on starts a chain in which each speechRound hands over one line and submits
// the next, while assistantSummaryAsked submits one delayed job for the summary. Both go through
// callClient to the ZelSim functions below, which build the JSON messages and push them. Summary
// messages carry the round set by startSummaryRound, so that call has to come before the first
// piece. The counters here are atomic because they are shared outside the SimState.
std::atomic<qint64> g_summaryClock{1};
// Kept apart from SummaryRound so that a reset does not reuse a number: after round 3 and a reset,
// the next round is 4.
std::atomic<qint64> g_roundSeq{0};
std::atomic<int> g_wordSeq{0};

// The round the assistant's pieces belong to: a singleton, so that a reset
// starts again from none (as the store's round does).
struct SummaryRound {
    // 0 means that no round has started; rounds are numbered from 1.
    std::atomic<qint64> current{0};
};
SummaryRound* s_round = nullptr;
SummaryRound& summaryRound() { return *singleton(s_round); }

std::string jsonText(const Json::Value& v)
{
    // An empty indentation makes the writer put the whole object on one line.
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, v);
}

std::string groupFor(bool chinese)
{
    CZelAssistantHelper* a = CZelAssistantHelper::GetInstance();
    // Looked up again for each message, so an id the helper gets later takes effect; the fixed
    // names below serve while it has none.
    const std::string& id = chinese ? a->m_strZhGroupId : a->m_strEnGroupId;
    if (!id.empty())
        return id;
    return chinese ? "zh-group" : "en-group";
}

// The two flags tell the kinds apart: a whole summary is stream 0, end 1; a piece is stream 1, end
// 0; the closing message is stream 1, end 1 with empty text. The round is read when the message is
// built, not when the summary was asked for.
void pushSummaryJson(bool stream, bool end, const std::string& text, int result)
{
    Json::Value v;
    v["stream"] = stream ? 1 : 0;
    v["end"] = end ? 1 : 0;
    v["roundId"] = Json::Int64(summaryRound().current.load());
    // The post-increment gives each summary message a number of its own, counting 1, 2, 3, so it
    // is an order and not a time of day.
    v["msgTime"] = Json::Int64(g_summaryClock++);
    v["msgCtx"] = text;
    v["result"] = result;
    ZelSim::pushSummaryPiece("summary-group", jsonText(v));
}

// The next speech line of a run while live subtitles stay on.
void speechRound(SimState& s, int run, size_t index)
{
    // A step may have waited while subtitles were switched. After off and on again speechRun has
    // moved on, so the old chain ends here and two chains never speak at once. The index is
    // checked again because the list may have changed during the wait.
    if (run != s.assistant.speechRun || !s.more.translating || index >= s.assistant.speech.size())
        return;
    // A copy, because the closure runs later on the client's side and must not refer into the
    // state.
    const SimSpeechLine line = s.assistant.speech[index];
    service().callClient([line] {
        ZelSim::SpeechLine said;
        said.userId = line.userId;
        said.name = line.name;
        said.zh = line.zh;
        said.en = line.en;
        ZelSim::speak(said);
    });
    if (index + 1 >= s.assistant.speech.size())
        return;
    Switch next;
    // The delay is that of the line to come and counts from the line just handed over: lines with
    // afterMs 0, 500 and 700 are due at about 0, 500 and 1200 ms.
    next.delayMs = s.assistant.speech[index + 1].afterMs;
    // Lines are work of their own: settle() does not wait for the whole script.
    CauseScope own(0);
    service().submit(next, [run, index](SimState& st) { speechRound(st, run, index + 1); });
}

using namespace scenario;

// "assistant": { "captureLevels": [..], "captureRepeat": bool, "captureRate": n,
//   "speech": [ { "userId", "name", "zh", "en", "afterMs" } ],
//   "summary": { "pieces": [..] | "text": "..", "result": n, "afterMs": n } }
void parseAssistant(const Json::Value& v, SimState& state)
{
    const std::string where = "assistant";
    checkKeys(v, where, {"captureLevels", "captureRepeat", "captureRate", "speech", "summary"});
    SimAssistant& a = state.assistant;
    if (v.isMember("captureLevels")) {
        const Json::Value& levels = array(v, "captureLevels", where);
        // A list in the scenario replaces the old levels instead of adding to them.
        a.captureLevels.clear();
        for (Json::ArrayIndex i = 0; i < levels.size(); ++i) {
            // The type is tested first because asInt throws on a value it cannot convert; the
            // range is that of a signed 16-bit sample.
            if (!levels[i].isInt() || levels[i].asInt() < -32768 || levels[i].asInt() > 32767)
                throw Error{QStringLiteral("%1 must be a sample peak, -32768 to 32767")
                                .arg(QString::fromStdString(at(where + ".captureLevels", i)))};
            a.captureLevels.push_back(levels[i].asInt());
        }
    }
    a.captureRepeat = boolean(v, "captureRepeat", where, a.captureRepeat);
    // The rate is set just when the key is there, so a scenario without it leaves the old value,
    // and the default passed below does not come into play.
    if (v.isMember("captureRate")) {
        const int rate = integer(v, "captureRate", where, 50);
        if (rate < 0 || rate > 1000)
            throw Error{QStringLiteral("field \"captureRate\" in assistant must be 0 to 1000")};
        a.captureRate = rate;
    }
    if (v.isMember("speech")) {
        const Json::Value& lines = array(v, "speech", where);
        a.speech.clear();
        for (Json::ArrayIndex i = 0; i < lines.size(); ++i) {
            const std::string w = at(where + ".speech", i);
            const Json::Value& l = lines[i];
            checkKeys(l, w, {"userId", "name", "zh", "en", "afterMs"});
            SimSpeechLine line;
            line.userId = str(l, "userId", w);
            line.name = str(l, "name", w);
            line.zh = str(l, "zh", w);
            line.en = str(l, "en", w);
            line.afterMs = integer(l, "afterMs", w, line.afterMs);
            // The upper bound is ten minutes, as for the summary's delay.
            if (line.afterMs < 0 || line.afterMs > 600000)
                throw Error{QStringLiteral("field \"afterMs\" in %1 must be 0 to 600000").arg(QString::fromStdString(w))};
            a.speech.push_back(line);
        }
    }
    if (v.isMember("summary")) {
        const std::string w = where + ".summary";
        const Json::Value& sum = v["summary"];
        checkKeys(sum, w, {"pieces", "text", "result", "afterMs"});
        a.summaryPieces.clear();
        if (sum.isMember("pieces")) {
            const Json::Value& pieces = array(sum, "pieces", w);
            for (Json::ArrayIndex i = 0; i < pieces.size(); ++i) {
                if (!pieces[i].isString())
                    throw Error{QStringLiteral("%1 must be a text").arg(QString::fromStdString(at(w + ".pieces", i)))};
                a.summaryPieces.push_back(pieces[i].asString());
            }
        }
        // A missing text leaves summaryText as it was. An empty text still counts as a summary and
        // is delivered, and when pieces are given too, the pieces win.
        if (sum.isMember("text"))
            a.summaryText = str(sum, "text", w);
        a.summaryResult = integer(sum, "result", w, 0);
        a.summaryDelayMs = integer(sum, "afterMs", w, a.summaryDelayMs);
        if (a.summaryDelayMs < 0 || a.summaryDelayMs > 600000)
            throw Error{QStringLiteral("field \"afterMs\" in assistant.summary must be 0 to 600000")};
    }
}

} // namespace

namespace ZelSimInternal {

void registerAssistantSections() { registerSection({"assistant", parseAssistant, 0}); }

// The run number rises for off as well as on, which is what stops a step that is already waiting.
// The first line waits for its own afterMs before it is spoken.
void assistantSubtitlesSwitched(SimState& s, bool on)
{
    const int run = ++s.assistant.speechRun;
    if (!on || s.assistant.speech.empty())
        return;
    Switch first;
    first.delayMs = s.assistant.speech.front().afterMs;
    CauseScope own(0);
    service().submit(first, [run](SimState& st) { speechRound(st, run, 0); });
}

void assistantSummaryAsked(SimState& s)
{
    // Pieces, text and result are copied at the time of asking, so a change to the scenario during
    // the delay does not alter this summary.
    const std::vector<std::string> pieces = s.assistant.summaryPieces;
    const std::optional<std::string> whole = s.assistant.summaryText;
    const int result = s.assistant.summaryResult;
    // With neither pieces nor a text no message is sent at all, not even a closing one.
    if (pieces.empty() && !whole)
        return;
    Switch later;
    later.delayMs = s.assistant.summaryDelayMs;
    CauseScope own(0);
    service().submit(later, [pieces, whole, result](SimState& st) {
        // Checked after the delay, so a summary switched off in the meantime is dropped whole.
        if (!st.more.summarising)
            return;
        service().callClient([pieces, whole, result] {
            // The text is set here, since the case of neither pieces nor text returned earlier.
            // Pieces "a" and "b" instead give three messages: "a", "b" and the closing one, which
            // alone carries the result.
            if (pieces.empty()) {
                ZelSim::summaryWhole(*whole, result);
                return;
            }
            for (const std::string& piece : pieces)
                ZelSim::summaryPiece(piece);
            ZelSim::summaryEnd(result);
        });
    });
}

} // namespace ZelSimInternal

namespace ZelSim {

void setCaptureLevels(const QList<int>& peaks, bool repeat)
{
    service().withState([&](SimState& s) {
        s.assistant.captureLevels.assign(peaks.begin(), peaks.end());
        s.assistant.captureRepeat = repeat;
    });
}

// The order matters: the rate is stored before the engine is woken, so that the woken engine finds
// the new value, and the wait comes last.
void setCaptureRate(int framesPerSecond)
{
    service().withState([framesPerSecond](SimState& s) { s.assistant.captureRate = framesPerSecond; });
    mediaEngine().wake();
    // A frame captured at the old rate is handed over before this returns.
    mediaEngine().waitCaptureRound();
}

int captureRate()
{
    const std::optional<int> rate = service().withState([](SimState& s) { return s.assistant.captureRate; });
    // Tests whether a rate is present, not whether it is nonzero: a stored rate of 0 is returned
    // as 0.
    if (rate)
        return *rate;
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("ZELMEETING_SIM_CAPTURE_RATE", &ok);
    // ok stays false when the variable is unset or not a whole number, and 50 is used then.
    return ok ? env : 50;
}

// Sends up to two messages, Chinese first, each to its language's group. Both carry the same
// wordId and msgTime, so they can be matched as one utterance; a language with empty text is left
// out.
void speak(const SpeechLine& line)
{
    // The counter moves just when an id is made up, giving "w1", "w2" and so on.
    const std::string wordId = line.wordId.empty() ? "w" + std::to_string(++g_wordSeq) : line.wordId;
    const qint64 time = line.msgTime ? line.msgTime : QDateTime::currentMSecsSinceEpoch();
    for (const bool chinese : {true, false}) {
        const std::string& text = chinese ? line.zh : line.en;
        if (text.empty())
            continue;
        Json::Value v;
        v["wordId"] = wordId;
        v["uuId"] = line.userId;
        v["msgTime"] = Json::Int64(time);
        v["name"] = line.name;
        v["msgCtx"] = text;
        pushSpeechLine(groupFor(chinese), jsonText(v));
    }
}

void summaryWhole(const std::string& text, int result)
{
    pushSummaryJson(false, true, text, result);
}

// Makes the new round current before the store is emptied, and returns its number. Pieces pushed
// from now on carry it.
qint64 startSummaryRound()
{
    const qint64 round = ++g_roundSeq;
    summaryRound().current = round;
    // The library's store, on the caller's (main) thread, where the
    // controller keeps only this round's pieces.
    CGlobalSubtitleData::nAISummaryRoundId = round;
    CGlobalSubtitleData::mapAISummaryInfo.clear();
    return round;
}

void summaryPiece(const std::string& text)
{
    pushSummaryJson(true, false, text, 0);
}

void summaryEnd(int result)
{
    pushSummaryJson(true, true, std::string(), result);
}

// The number the next summary message will get, not that of the last one: 3 after two messages.
qint64 summaryClock() { return g_summaryClock; }

} // namespace ZelSim
