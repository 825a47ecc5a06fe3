// Settings of the current start or join and the meeting defaults.
#include "CGlobal.h"

#include "Singleton.h"
#include "sim/Calls.h"

using namespace ZelSimInternal;

// Spaces around the number are cut before the lookup, so " 123 " finds room "123". A number that
// matches no room gives false, the same answer as for an open room.
bool CGlobal::IsPrivateRoom(const QString& number) const
{
    const std::string n = number.trimmed().toStdString();
    // The room pointer belongs to the service's state, so it is used inside withState only, and
    // just the bool leaves.
    return service().withState([&n](SimState& s) {
        const SimRoom* r = s.findRoom(n);
        return r && r->isPrivate;
    });
}

// Same answer as IsPrivateRoom(), but looked up by share code; an unknown code also gives false.
bool CGlobal::IsPrivateShareCode(const QString& code) const
{
    const std::string c = code.trimmed().toStdString();
    return service().withState([&c](SimState& s) {
        const SimRoom* r = s.findRoomByShareCode(c);
        return r && r->isPrivate;
    });
}

// For the current start or join: held in the member and not written to the store.
// SetCurKeepCameraOff() does the same for the camera.
void CGlobal::SetCurKeepMute(bool keepMute)
{
    journalOnly(QStringLiteral("CGlobal::SetCurKeepMute"), {keepMute});
    m_bCurKeepMute = keepMute;
}

void CGlobal::SetCurKeepCameraOff(bool keepOff)
{
    journalOnly(QStringLiteral("CGlobal::SetCurKeepCameraOff"), {keepOff});
    m_bCurKeepCameraOff = keepOff;
}

// The stored default for meetings, off until set. The choice for the running meeting is separate,
// in m_bCurMinutes.
bool CGlobal::IsEnableMeetingMinutes() const { return loadValue(QStringLiteral("meeting/minutes"), false).toBool(); }

void CGlobal::SetEnableMeetingMinutes(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetEnableMeetingMinutes"), {on});
    saveValue(QStringLiteral("meeting/minutes"), on);
}

// Affects the current meeting only; the default that IsEnableMeetingMinutes() reads stays as it
// was.
void CGlobal::SetCurrentEnableMeetingMinutes(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetCurrentEnableMeetingMinutes"), {on});
    m_bCurMinutes = on;
}

// Kept per customer by adding the id to the key: "c42" is stored under
// "meeting/joinCloseCamera_c42". LoadJoinCloseCamera() must build the same key, or the choice
// reads as off. The watermark and screenshot settings follow the same pattern.
void CGlobal::SetJoinCloseCamera(bool closed, const std::string& customerId)
{
    journalOnly(QStringLiteral("CGlobal::SetJoinCloseCamera"), {closed, qs(customerId)});
    saveValue(QStringLiteral("meeting/joinCloseCamera_") + qs(customerId), closed);
}

void CGlobal::SetShareWatermark(bool on, const std::string& customerId)
{
    journalOnly(QStringLiteral("CGlobal::SetShareWatermark"), {on, qs(customerId)});
    saveValue(QStringLiteral("meeting/shareWatermark_") + qs(customerId), on);
}

int CGlobal::GetLocalMeetingMute() const { return loadValue(QStringLiteral("meeting/joinMute"), 0).toInt(); }

// The mode is stored as given, and GetLocalMeetingMute() returns it from the store at the next
// call; no member has to be kept in step.
void CGlobal::SetLocalMeetingMute(int mode)
{
    journalOnly(QStringLiteral("CGlobal::SetLocalMeetingMute"), {mode});
    saveValue(QStringLiteral("meeting/joinMute"), mode);
}

namespace {
// Defaults: notices on, to the host and administrators.
const int kRemindDefaults[3] = {0, 1, 0};
} // namespace

int CGlobal::GetMeetingRemind(int index) const
{
    // Guards the array of three defaults as well as the key. Index 1 reads "meeting/remind1" and
    // falls back to 1, while indexes 0 and 2 fall back to 0.
    if (index < 0 || index > 2)
        return 0;
    return loadValue(QStringLiteral("meeting/remind%1").arg(index), kRemindDefaults[index]).toInt();
}

// An index outside 0 to 2 is journalled, so the call can still be seen, but nothing is stored.
void CGlobal::SetMeetingRemind(int index, int value)
{
    journalOnly(QStringLiteral("CGlobal::SetMeetingRemind"), {index, value});
    if (index < 0 || index > 2)
        return;
    saveValue(QStringLiteral("meeting/remind%1").arg(index), value);
}

// Copies the stored flag into the member; a value stored later needs another call to show up
// there.
void CGlobal::LoadLocalGeneralVoiceActivate()
{
    journalOnly(QStringLiteral("CGlobal::LoadLocalGeneralVoiceActivate"));
    m_bVoiceActivate = loadValue(QStringLiteral("General/voiceActivate"), false).toBool();
}

void CGlobal::LoadLocalDoubleScreenMode()
{
    journalOnly(QStringLiteral("CGlobal::LoadLocalDoubleScreenMode"));
    m_bDoubleScreenMode = loadValue(QStringLiteral("General/doubleScreen"), false).toBool();
}

// Updates the member and the store together, so LoadLocalDoubleScreenMode() is not needed after
// it.
void CGlobal::SetDoubleScreenMode(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetDoubleScreenMode"), {on});
    m_bDoubleScreenMode = on;
    saveValue(QStringLiteral("General/doubleScreen"), on);
}

// Returned as text, not as a bool: callers get "1" when nothing is stored, and otherwise exactly
// the text that was set.
QString CGlobal::GetSignalSysCfgUseRandomMeetingID() const
{
    return loadValue(QStringLiteral("sysconfig/useRandomMeetingId"), QStringLiteral("1")).toString();
}

// Stores the text without a journal entry, unlike the other setters around it.
void CGlobal::SetSignalSysCfgUseRandomMeetingID(const QString& value)
{
    saveValue(QStringLiteral("sysconfig/useRandomMeetingId"), value);
}

// The bool argument has no effect; the text is empty when none is stored.
QString CGlobal::GetSignalSysCfgSelectRoomRangeTips(bool) const
{
    return loadValue(QStringLiteral("sysconfig/selectRoomRangeTips")).toString();
}

bool CGlobal::IsExitMeetingAutoLogReport() const
{
    return loadValue(QStringLiteral("meeting/autoLogReport"), false).toBool();
}

void CGlobal::SetExitMeetingAutoLogReport(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetExitMeetingAutoLogReport"), {on});
    saveValue(QStringLiteral("meeting/autoLogReport"), on);
}

bool CGlobal::IsOpenAutoDownloadUpgrade() const
{
    return loadValue(QStringLiteral("upgrade/autoDownload"), false).toBool();
}

void CGlobal::SetOpenAutoDownloadUpgrade(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetOpenAutoDownloadUpgrade"), {on});
    saveValue(QStringLiteral("upgrade/autoDownload"), on);
}

// This call and the two after it only leave a journal entry. Nothing needs loading ahead for the
// mute mode or the cancel-mute permission, whose getters read the store when asked.
void CGlobal::LoadLocalMeetingMute() { journalOnly(QStringLiteral("CGlobal::LoadLocalMeetingMute")); }
void CGlobal::LoadLocalMeetingTips() { journalOnly(QStringLiteral("CGlobal::LoadLocalMeetingTips")); }
void CGlobal::LoadLocalMeetingAllowCancelMute() { journalOnly(QStringLiteral("CGlobal::LoadLocalMeetingAllowCancelMute")); }
// Allowed unless a stored value says otherwise, so a fresh profile lets members cancel their mute.
bool CGlobal::IsLocalMeetingAllowCancelMute() const
{
    return loadValue(QStringLiteral("meeting/allowCancelMute"), true).toBool();
}

void CGlobal::SaveLocalMeetingAllowCancelMute(bool allow)
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalMeetingAllowCancelMute"), {allow});
    saveValue(QStringLiteral("meeting/allowCancelMute"), allow);
}

bool CGlobal::IsVideoClarityFirst() const { return loadValue(QStringLiteral("video/clarityFirst"), false).toBool(); }

void CGlobal::SetVideoClarityFirst(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetVideoClarityFirst"), {on});
    saveValue(QStringLiteral("video/clarityFirst"), on);
}

// Journal entry only; no member or stored value changes.
void CGlobal::LoadLocalMeetingShareDesktop() { journalOnly(QStringLiteral("CGlobal::LoadLocalMeetingShareDesktop")); }

void CGlobal::LoadAudioDevInfoFromMfcVer()
{
    // The stand-in keeps the device choice in memory only.
    journalOnly(QStringLiteral("CGlobal::LoadAudioDevInfoFromMfcVer"));
}

// Reads the store and returns the value without keeping it in a member, so each customer id gets
// its own answer. Off for a customer with nothing stored.
bool CGlobal::LoadJoinCloseCamera(const std::string& customerId) const
{
    journalOnly(QStringLiteral("CGlobal::LoadJoinCloseCamera"), {qs(customerId)});
    return loadValue(QStringLiteral("meeting/joinCloseCamera_") + qs(customerId), false).toBool();
}

bool CGlobal::LoadShareWatermark(const std::string& customerId) const
{
    journalOnly(QStringLiteral("CGlobal::LoadShareWatermark"), {qs(customerId)});
    return loadValue(QStringLiteral("meeting/shareWatermark_") + qs(customerId), false).toBool();
}

void CGlobal::SetForbidScreenShot(bool on, const std::string& customerId)
{
    journalOnly(QStringLiteral("CGlobal::SetForbidScreenShot"), {on, qs(customerId)});
    saveValue(QStringLiteral("meeting/forbidScreenShot_") + qs(customerId), on);
}

// The key prefix has to match the one in SetForbidScreenShot(); a customer without a stored choice
// reads as not forbidden.
bool CGlobal::LoadForbidScreenShot(const std::string& customerId) const
{
    journalOnly(QStringLiteral("CGlobal::LoadForbidScreenShot"), {qs(customerId)});
    return loadValue(QStringLiteral("meeting/forbidScreenShot_") + qs(customerId), false).toBool();
}

// Microphone and camera both default to on for a start, unlike most switches here, so a missing
// value and a stored false differ.
bool CGlobal::GetStartMicSet() const { return loadValue(QStringLiteral("start/mic"), true).toBool(); }

void CGlobal::SaveStartMicSet(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SaveStartMicSet"), {on});
    saveValue(QStringLiteral("start/mic"), on);
}

bool CGlobal::GetStartCamSet() const { return loadValue(QStringLiteral("start/camera"), true).toBool(); }

void CGlobal::SaveStartCamSet(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SaveStartCamSet"), {on});
    saveValue(QStringLiteral("start/camera"), on);
}

// Empty when no password was stored, which looks the same as a stored empty one.
QString CGlobal::GetLocalStartPwd() const { return loadValue(QStringLiteral("start/password"), QString()).toString(); }

// The journal receives the password through secretArg(), while the store receives pwd itself,
// since GetLocalStartPwd() has to return it unchanged. Keep the wrapper when changing the journal
// line.
void CGlobal::SaveLocalStartPwd(const QString& pwd)
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalStartPwd"), {secretArg(pwd)});
    saveValue(QStringLiteral("start/password"), pwd);
}

// Falls back to 0 when no range is stored; other values come back just as SaveLocalMeetingRange()
// wrote them.
int CGlobal::LoadLocalMeetingRange() const { return loadValue(QStringLiteral("start/range"), 0).toInt(); }

void CGlobal::SaveLocalMeetingRange(int range)
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalMeetingRange"), {range});
    saveValue(QStringLiteral("start/range"), range);
}
