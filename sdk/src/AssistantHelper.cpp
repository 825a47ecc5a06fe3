/*
 * Plays the assistant service for the client: group joins, tokens, sent messages and pushed
 * messages. Calls pass through enter(), whose Switch may carry a scripted result; where a result
 * is used, none means 0, success. The connection, the joined groups and the audio link are plain
 * flags of the one helper object, and IsJoined() combines two of them. Messages to the client take
 * the other way: the push functions run the account helper's callback on a separate assistant
 * thread.
 */
#include "ZelAssistantHelper.h"

#include "Singleton.h"
#include "ZelAccountHelper.h"
#include "ZelSim.h"
#include "ZelMeetingMsg.h"
#include "sim/SimThreads.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include <QThread>

using namespace ZelSimInternal;

namespace {
CZelAssistantHelper* s_assistant = nullptr;
QAtomicInt s_msgCounter{0};
}

CZelAssistantHelper* CZelAssistantHelper::GetInstance() { return singleton(s_assistant); }

bool CZelAssistantHelper::IsConnected() const { return m_bConnected; }

// The flag changes inside the submitted work and before the event is posted, so a client that
// handles IM_CONNECT_SUCCESS already reads IsConnected() as true. Keep that order. A scripted
// failure also clears a connection that was up before.
void CZelAssistantHelper::Connect()
{
    const Switch sw = enter(QStringLiteral("CZelAssistantHelper::Connect"));
    const bool ok = sw.result.value_or(0) == 0;
    service().submit(sw, [this, ok](SimState&) {
        m_bConnected = ok;   // atomic: the client reads it on the main thread
        service().post(ok ? IM_CONNECT_SUCCESS : IM_CONNECT_FAIL, 0, 0);
    });
}

// Takes the audio link down with the connection. The joined flags stay as they are; IsJoined()
// still turns false, because it needs the connection as well.
void CZelAssistantHelper::Disconnect()
{
    enter(QStringLiteral("CZelAssistantHelper::Disconnect"));
    m_bConnected = false;
    m_bAudioConnected = false;
}

// Returns the helper to its state between meetings: ids, names, joined flags, audio link and voice
// flag. The connection flag is left out on purpose of scope: a connected helper stays connected
// and can join the groups of the next meeting. A new member that belongs to one meeting has to be
// cleared here too.
void CZelAssistantHelper::ResetWhenExitMeeting()
{
    enter(QStringLiteral("CZelAssistantHelper::ResetWhenExitMeeting"));
    m_strBusinessTag.clear();
    m_strGuid.clear();
    m_strUserId.clear();
    m_strZhGroupId.clear();
    m_strEnGroupId.clear();
    m_strSummaryGroupId.clear();
    m_strQualityGroupId.clear();
    m_bQualityJoined = m_bZhJoined = m_bEnJoined = m_bSummaryJoined = false;
    m_bAudioConnected = false;
    m_bHadVoice = false;
    m_strRoomId.clear();
    m_strNickName.clear();
}

// Only the quality group counts as joined; being in the Chinese, English or summary group alone
// gives false.
bool CZelAssistantHelper::IsJoined() const { return m_bConnected && m_bQualityJoined; }

int CZelAssistantHelper::GetGroupMemberToken(AssistTokenReqParam* req, AssistTokenInfo* out)
{
    const Switch sw = enter(QStringLiteral("CZelAssistantHelper::GetGroupMemberToken"),
                            {req ? QString::fromUtf8(req->groupId) : QString()});
    // A scripted failure is returned before the null check and before out is touched, so out keeps
    // its old contents then.
    if (sw.result.value_or(0) != 0)
        return *sw.result;
    if (!req || !out)
        return -1;
    // Clears the whole structure first, so fields other than the token read as zero. The token
    // repeats the group id: "g1" gives "token-g1", cut to the size of out->token.
    std::memset(out, 0, sizeof(*out));
    std::snprintf(out->token, sizeof(out->token), "token-%.*s", int(sizeof(req->groupId)), req->groupId);
    return 0;
}

// Shared by the groups; kind picks the flag to raise. A flag goes up only with a parameter and
// result 0. A null param returns -1 even when a result is scripted, and it is still journalled,
// with empty text.
int CZelAssistantHelper::join(AssistJoinParamV2* param, e_im_group kind)
{
    const Switch sw = enter(QStringLiteral("CZelAssistantHelper::join"),
                            {param ? QString::fromUtf8(param->json) : QString(), int(kind)});
    const int result = sw.result.value_or(0);
    if (result == 0 && param) {
        switch (kind) {
        case IM_GROUP_QUALITY: m_bQualityJoined = true; break;
        case IM_GROUP_ZH: m_bZhJoined = true; break;
        case IM_GROUP_EN: m_bEnJoined = true; break;
        case IM_GROUP_SUMMARY: m_bSummaryJoined = true; break;
        }
    }
    return param ? result : -1;
}

// Gives back the scripted result or 0 and leaves the joined flags alone; ResetWhenExitMeeting()
// lowers them.
int CZelAssistantHelper::Leave(const std::string& json)
{
    const Switch sw = enter(QStringLiteral("CZelAssistantHelper::Leave"), {qs(json)});
    return sw.result.value_or(0);
}

// Raises the link whatever result is scripted, since the Switch is not looked at;
// CheckAudioConnect() does look at it.
void CZelAssistantHelper::ConnectAudio(const std::string& text)
{
    enter(QStringLiteral("CZelAssistantHelper::ConnectAudio"), {qs(text)});
    m_bAudioConnected = true;
}

void CZelAssistantHelper::DisconnectAudio()
{
    enter(QStringLiteral("CZelAssistantHelper::DisconnectAudio"));
    m_bAudioConnected = false;
}

void CZelAssistantHelper::TestConnectAudio() { enter(QStringLiteral("CZelAssistantHelper::TestConnectAudio")); }

void CZelAssistantHelper::SetNickName(const std::string& name)
{
    enter(QStringLiteral("CZelAssistantHelper::SetNickName"), {qs(name)});
    m_strNickName = name;
}

void CZelAssistantHelper::SetRoomId(const std::string& roomId)
{
    enter(QStringLiteral("CZelAssistantHelper::SetRoomId"), {qs(roomId)});
    m_strRoomId = roomId;
}

std::string CZelAssistantHelper::GetRoomId() const { return m_strRoomId; }

// A scripted failure still writes an id, so msgIdOut is filled in both cases. It may be null;
// otherwise it needs room for 32 bytes.
int CZelAssistantHelper::Send(char msgIdOut[32], const std::string& type, const std::string& command,
                              const std::string& group, const std::string& sender, const std::string& content)
{
    const Switch sw = enter(QStringLiteral("CZelAssistantHelper::Send"),
                            {qs(type), qs(command), qs(group), qs(sender), qs(content)});
    // fetchAndAddRelaxed returns the value before the addition, hence the + 1: the first id is
    // "msg-1". Relaxed order is enough, as the ids only have to differ. A call without msgIdOut
    // uses up no number.
    if (msgIdOut)
        std::snprintf(msgIdOut, 32, "msg-%d", s_msgCounter.fetchAndAddRelaxed(1) + 1);
    return sw.result.value_or(0);
}

// ---- The simulated assistant service: its own thread, outside the service lock ----

namespace {

// The simulated assistant service's thread: a singleton, so a reset joins it.
struct SimAssistantThread : OwnedThread {
    SimAssistantThread() : OwnedThread(QStringLiteral("SimAssistant")) {}
};

SimAssistantThread* s_simAssistant = nullptr;

} // namespace

namespace ZelSim {

// Delivers one message through the callback on the assistant thread. The callback is looked up
// there for each message, and with none set the message is dropped.
void pushAssistantMessage(const std::string& type, const std::string& group, const std::string& sender,
                          const std::string& content, const std::string& command)
{
    enter(QStringLiteral("ZelSim::assistantMessage"), {qs(type), qs(group), qs(sender)});
    // This has to block until the work is done: the lambda holds the caller's strings by reference
    // and hands out their c_str() pointers. A receiver that needs the text later must copy it.
    singleton(s_simAssistant)->runBlocking([&] {
        ZelAssistantCallback* cb = CZelAccountHelper::GetInstance()->callback();
        if (cb)
            cb->OnAssistantMessage(type.c_str(), "", command.c_str(), group.c_str(), sender.c_str(), 0,
                                   content.c_str());
    });
}

void pushSpeechLine(const std::string& group, const std::string& json)
{
    pushAssistantMessage("speech.msg.push", group, "assistant", json);
}

void pushSummaryPiece(const std::string& group, const std::string& json)
{
    pushAssistantMessage("summary.msg.push", group, "assistant", json);
}

void pushQualityQuery(const std::string& group, const std::string& sender)
{
    pushAssistantMessage("meeting.quality.query", group, sender, "{}", "query");
}

// The same singleton the pushes run on, so a test can compare a callback's thread with this one.
QThread* assistantThread() { return singleton(s_simAssistant)->thread(); }

} // namespace ZelSim
