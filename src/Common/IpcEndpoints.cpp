/*
 * Works out the semaphore keys and segment names anew on each call, taking a setter's value before
 * the environment's and that before the default; the socket name depends on the edition alone.
 */
#include "IpcEndpoints.h"

#include <QtGlobal>

namespace IpcEndpoints {
namespace {
int s_semBase = 0;
QString s_suffix;
bool s_suffixSet = false;

int envInt(const char* name)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    // Unset or not a number gives 0, which semBase treats as no override.
    return ok ? v : 0;
}

int semBase()
{
    if (s_semBase)
        return s_semBase;
    const int env = envInt("ZELMEETING_SEM_KEY_BASE");
    return env ? env : 44534292;
}

QString suffix()
{
    return s_suffixSet ? s_suffix : qEnvironmentVariable("ZELMEETING_SHM_SUFFIX");
}
} // namespace

QString channelSocketName(bool chatEdition)
{
    return chatEdition ? QStringLiteral("qzelmeeting-chat.sock") : QStringLiteral("qzelmeeting.sock");
}

int semaphoreKeySend() { return semBase(); }

// A base of 5000 gives 5000 for sending and 5001 here.
int semaphoreKeyListen() { return semBase() + 1; }

QString segmentKestroveToMeeting() { return QStringLiteral("share_memory_kestrove2meeting") + suffix(); }

QString segmentMeetingToKestrove() { return QStringLiteral("share_memory_meeting2kestrove") + suffix(); }

void overrideSemaphoreKeyBase(int key) { s_semBase = key; }

void overrideSegmentSuffix(const QString& s)
{
    s_suffix = s;
    s_suffixSet = !s.isEmpty();
}

} // namespace IpcEndpoints
