#pragma once
// Shared-memory channel with the chat application. Each direction is a keyed
// segment holding one message (a QString as QDataStream writes it) and a
// System V semaphore counting the messages posted:
//   client -> chat: "share_memory_kestrove2meeting", semaphore 44534292
//   chat -> client: "share_memory_meeting2kestrove", semaphore 44534293
// (keys from IpcEndpoints). The listener is a native thread; it hands every
// message to the main thread, where it is acted on.

#include <QMutex>
#include <QSharedMemory>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CProcessHelper {
public:
    // The chat application's messages are short texts and invitations; a
    // segment larger than this is bad input, dropped unread.
    static constexpr int kMaxSegmentBytes = 1024 * 1024;

    // The one instance; the first call creates both semaphores and starts
    // the listener. Never destroyed.
    static CProcessHelper* Instance();

    // Writes the message to the client-to-chat segment and posts the send
    // semaphore. 0 when written and posted, -1 when nothing was.
    int SendShareData(const QString& text);
    // "ToastKvoMsg@" + text: a toast shown by the chat application.
    static void Toast2MeetingManager(const QString& text);
    // "DisplayKvoMsg@" + text: a message box shown by the chat application.
    static void MsgBox2MeetingManager(const QString& text);
    // "DisplayKvoModelMsg@" + text: a modal message box.
    static void MsgBoxModel2MeetingManager(const QString& text);

    // The listener thread's body: waits for a post, reads the segment and
    // queues the message to the main thread. Ends when its semaphore is gone
    // or after the program has asked to exit.
    void ListenShareData();
    // Acts on one received message; main thread.
    void OnHandleReceiveData(const QString& text);
    // What "ExitKestrove" does outside a meeting; empty: the program's exit.
    // Fuzzing puts a recorder here. Main thread.
    void SetExitAction(std::function<void()> action);

    // The segment's content as one message; nothing (and *why) when the
    // length prefix is missing, odd, beyond the segment, or the text is null.
    static QByteArray EncodeMessage(const QString& text);
    static std::optional<QString> DecodeMessage(const QByteArray& segment, QString* why = nullptr);
    // The invitation JSON with its keys "name", "avatarUrl" and "openId" (any
    // letter case, at any depth) renamed to "zel_name", "zel_avatar_url" and
    // "zel_open_id"; values untouched. Nothing when it is not a JSON object.
    static std::optional<std::string> RenameInviteKeys(const QString& json, QString* why = nullptr);

    int SendSemId() const { return m_iSendSemId; }
    int ListenSemId() const { return m_iListenSemId; }
    bool IsListening() const { return m_bListening; }
    // Orderly end, also the program's last step before its kill: removes
    // both semaphore sets, which ends the listener, and releases the send
    // segment.
    void Shutdown();

private:
    CProcessHelper();
    void readSegmentAndQueue();

    QMutex m_sendMutex;
    // Attached from one send to the next; deleted by Shutdown, which also
    // removes the lock semaphore Qt made for it.
    std::unique_ptr<QSharedMemory> m_sendSegment;
    std::atomic<int> m_iSendSemId{-1};
    std::atomic<int> m_iListenSemId{-1};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bListening{false};
    std::function<void()> m_exitAction;
};
