// Calls the client's attendee records make towards the media helper and the
// screen module's tiles; journalled only.
#include "ZELScreenMod2.h"
#include "ZelRTCHelper.h"

#include "sim/Calls.h"

using namespace ZelSimInternal;

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }
// A null pointer becomes an empty string, so null and empty text look the same in the journal.
QString qs(const char* text) { return QString::fromUtf8(text ? text : ""); }
} // namespace

// The calls in this group carry no arguments, so only the method's name is passed on. They read
// and change no member, and so set no order among themselves.
void CZelRTCHelper::StartLocalAudio() { journalOnly(QStringLiteral("CZelRTCHelper::StartLocalAudio")); }
void CZelRTCHelper::StopLocalAudio() { journalOnly(QStringLiteral("CZelRTCHelper::StopLocalAudio")); }
void CZelRTCHelper::StartPublishVideoStream() { journalOnly(QStringLiteral("CZelRTCHelper::StartPublishVideoStream")); }

void CZelRTCHelper::UpdateUserName(const std::string& name)
{
    journalOnly(QStringLiteral("CZelRTCHelper::UpdateUserName"), {qs(name)});
}

// The id is converted to a QString for the argument list, while the type goes through as the plain
// number, with no check of its range.
void CZelRTCHelper::StartRemoteStream(const std::string& userId, int type)
{
    journalOnly(QStringLiteral("CZelRTCHelper::StartRemoteStream"), {qs(userId), type});
}

void CZelRTCHelper::MuteRemoteVideoStream(const std::string& userId, bool mute)
{
    journalOnly(QStringLiteral("CZelRTCHelper::MuteRemoteVideoStream"), {qs(userId), mute});
}

void CZelRTCHelper::MuteRemoteAudio(const std::string& userId, bool mute)
{
    journalOnly(QStringLiteral("CZelRTCHelper::MuteRemoteAudio"), {qs(userId), mute});
}

void CZelRTCHelper::StopRemoteViewEx(const std::string& userId)
{
    journalOnly(QStringLiteral("CZelRTCHelper::StopRemoteViewEx"), {qs(userId)});
}

// Both pointers are passed on only as true or false for "not null" and are not dereferenced.
// Entries therefore do not depend on addresses, which differ from run to run. The tile functions
// below treat their pointers the same way.
void ZELScreen_SetPersonInfo(void* h, void* p, bool bSelf, int role, const char* nameUtf8)
{
    journalOnly(QStringLiteral("ZELScreen_SetPersonInfo"), {h != nullptr, p != nullptr, bSelf, role, qs(nameUtf8)});
}

void ZELScreen_SetMute(void* h, void* p, bool bMute)
{
    journalOnly(QStringLiteral("ZELScreen_SetMute"), {h != nullptr, p != nullptr, bMute});
}

void ZELScreen_SetHasMic(void* h, void* p, bool bHas)
{
    journalOnly(QStringLiteral("ZELScreen_SetHasMic"), {h != nullptr, p != nullptr, bHas});
}

void ZELScreen_Preview(void* h, void* p, bool bShow)
{
    journalOnly(QStringLiteral("ZELScreen_Preview"), {h != nullptr, p != nullptr, bShow});
}

// The tile is named by user id here, not by a second pointer, and a null id is journalled as empty
// text.
void ZELScreen_UpdateNetWeak(void* h, const char* userIdUtf8, bool bWeak, int level)
{
    journalOnly(QStringLiteral("ZELScreen_UpdateNetWeak"), {h != nullptr, qs(userIdUtf8), bWeak, level});
}
