#pragma once
// Machine-wide resources of the inter-process channels. Each can be moved by
// an environment variable or, in tests, by the setters, so that parallel tests
// and a running client never meet.

#include <QString>

namespace IpcEndpoints {

// Name of the single-instance socket in the user's runtime folder (see
// RuntimeFolder): the chat-embedded edition keeps a channel of its own.
// Moved with the folder ($XDG_RUNTIME_DIR).
QString channelSocketName(bool chatEdition);

// System V semaphore keys of the chat-application channel: 44534292 (send)
// and 44534293 (listen). Override: ZELMEETING_SEM_KEY_BASE moves both, keeping
// the second one higher by one.
int semaphoreKeySend();
int semaphoreKeyListen();

// Keyed shared-memory segments "share_memory_kestrove2meeting" and
// "share_memory_meeting2kestrove". Override: ZELMEETING_SHM_SUFFIX is appended.
QString segmentKestroveToMeeting();
QString segmentMeetingToKestrove();

// Test overrides; 0 or an empty suffix returns to the environment/defaults.
void overrideSemaphoreKeyBase(int key);
void overrideSegmentSuffix(const QString& suffix);

} // namespace IpcEndpoints
