#pragma once
// The meeting assistant: groups (quality, subtitles, summary), room and audio link.

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <string>

class IZelMsgListener;

enum e_im_group { IM_GROUP_QUALITY = 1, IM_GROUP_ZH = 2, IM_GROUP_EN = 3, IM_GROUP_SUMMARY = 4 };

struct AssistTokenReqParam {        // 352 bytes
    char reqId[128];
    char groupId[64];
    char businessTag[32];
    char guid[64];
    char userId[64];
};

struct AssistTokenInfo {
    char reserved[80];
    char token[512];
};

struct AssistJoinParamV2 {          // 1152 bytes
    char businessTag[32];
    char client[32];
    char guid[64];
    char json[1024];
};

// Implemented by the client; called on a library thread.
class ZelAssistantCallback {
public:
    virtual ~ZelAssistantCallback() = default;
    virtual void OnAssistantMessage(const char* type, const char* unused, const char* command, const char* group,
                                    const char* sender, int64_t time, const char* content) = 0;
};

class CZelAssistantHelper {
public:
    static CZelAssistantHelper* GetInstance();

    IZelMsgListener* m_pMsgListener = nullptr;
    std::string m_strBusinessTag;
    std::string m_strGuid;
    std::string m_strUserId;
    std::string m_strZhGroupId;
    std::string m_strEnGroupId;
    std::string m_strSummaryGroupId;
    std::string m_strQualityGroupId;
    bool m_bQualityJoined = false;
    bool m_bZhJoined = false;
    bool m_bEnJoined = false;
    bool m_bSummaryJoined = false;
    // The audio link to the assistant is up; read on the media library's
    // capture thread, hence atomic.
    std::atomic<bool> m_bAudioConnected{false};
    // Speech was heard while the audio link was down (set on the capture thread).
    std::atomic<bool> m_bHadVoice{false};

    bool IsConnected() const;
    void Connect();                          // answered by 2205 or 2206
    // Ends the link to the assistant (no answer); Connect makes it anew.
    void Disconnect();
    // Forgets what belonged to the meeting that ended: its groups, their
    // joined flags, the room, the nickname and the audio link's flags.
    void ResetWhenExitMeeting();
    bool IsJoined() const;
    int GetGroupMemberToken(AssistTokenReqParam* req, AssistTokenInfo* out);
    int join(AssistJoinParamV2* param, e_im_group kind);
    int Leave(const std::string& json);
    void ConnectAudio(const std::string& text);
    void DisconnectAudio();
    void TestConnectAudio();
    // Brings the audio link back when it dropped (the subtitle window's check).
    void CheckAudioConnect();
    // One chunk of captured audio for the assistant (16 kHz mono 16-bit);
    // 0 on success. Called on the capture thread.
    int SendAudioData(QByteArray data);
    void SetNickName(const std::string& name);
    void SetRoomId(const std::string& roomId);
    std::string GetRoomId() const;
    int Send(char msgIdOut[32], const std::string& type, const std::string& command, const std::string& group,
             const std::string& sender, const std::string& content);

private:
    CZelAssistantHelper() = default;
    friend struct ZelSingletonAccess;
    std::atomic<bool> m_bConnected{false};   // written by the library thread, read by the client
    std::string m_strRoomId;
    std::string m_strNickName;
};
