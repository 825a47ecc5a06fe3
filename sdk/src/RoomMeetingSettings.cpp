// In-meeting settings: the meeting-wide settings of the host page (join
// range, mute mode, notices, sharing, self-unmute, cameras, minutes,
// watermark, screenshot ban, password), the general and subtitle switches of
// the settings object, and a scenario room's "hostSettings". Every request
// from the local host or administrator is answered by its broadcast;
// ZelSim::changeSettingBy posts the same broadcasts as another host.
#include "CGlobal.h"
#include "GlobalSubtitleData.h"
#include "ZelMeetingMsg.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"

#include "Singleton.h"
#include "SubtitleConfig.h"
#include "ZelSim.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/ScenarioSections.h"
#include "sim/SimState.h"

#include <QDebug>
#include <QMetaObject>

#include <functional>

using namespace ZelSimInternal;

namespace {

// The quiet mode's broadcast: 1 on entry (2093), 2 above six (2173), else none (2092).
int muteModeMessage(int mode)
{
    return mode == 1 ? WM_SINGAL_OPEN_MEETING_MUTE
           : mode == 2 ? WM_SINGAL_OVER6_PARTICIPANTS_MUTE
                       : WM_SINGAL_CLOSE_MEETING_MUTE;
}

// The notices' receiver and switch reach the signalling helper's plain
// members on the main thread, queued ahead of the broadcast that tells it.
void publishNotices(int receiver, bool notRemind)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    QMetaObject::invokeMethod(
        &CGlobal::Instance(),
        [signal, receiver, notRemind] {
            // This runs once the main thread's event loop reaches it, after publishNotices() has
            // returned, so the lambda holds its own copies of both values.
            signal->iRemindReceiver = receiver;
            signal->iNotMeetingRemind = notRemind ? 1 : 0;
        },
        Qt::QueuedConnection);
}

// One setting changed by `by`: the live meeting takes it and the broadcast
// follows. Service thread, state locked.
void applySetting(SimState& s, const CCustomerInfo& by, ZelSim::HostSetting which, int value)
{
    SimMeeting& m = s.meeting;
    using ZelSim::HostSetting;
    switch (which) {
    case HostSetting::JoinRange:
        // Scope 1 is the narrow range and is announced as the range closing; 0 is announced as the
        // range opening to all. SetMeetingOrganizationJoinRange() sends 1,
        // SetMeetingAllJoinRange() sends 0.
        m.hostSettings.scope = value;
        broadcast(value == 1 ? WM_SINGAL_CLOSE_MEETING_RANGE : WM_SINGAL_OPEN_MEETING_RANGE).from(by).post();
        break;
    case HostSetting::MuteMode:
        m.quietMode = value;
        broadcast(muteModeMessage(value)).from(by).post();
        break;
    case HostSetting::Notices: {
        // Value 3 means that nobody is notified and is not a receiver. With receiver 2 stored, a 3
        // sets notRemind, keeps the 2 and posts the close message; a later 1 clears notRemind,
        // stores receiver 1 and posts the open message.
        const bool nobody = value == 3;
        m.hostSettings.notRemind = nobody;
        if (!nobody)
            m.hostSettings.remindReceiver = value;
        // The stored receiver is passed on instead of value, because value may be the 3 that only
        // switches the notices off.
        publishNotices(m.hostSettings.remindReceiver, nobody);
        broadcast(nobody ? WM_SINGAL_CLOSE_MEETING_TIPS : WM_SINGAL_OPEN_MEETING_TIPS).from(by).post();
        break;
    }
    case HostSetting::Share:
        // The switches from here to Camera treat a value other than 0 as on, and have one message
        // for on and another for off.
        m.allowDirectShare = value != 0;
        broadcast(value != 0 ? WM_SINGAL_OPEN_MEETING_SCREEN_SHARE : WM_SINGAL_CLOSE_MEETING_SCREEN_SHARE).from(by).post();
        break;
    case HostSetting::SelfUnmute:
        m.allowSelfUnmute = value != 0;
        broadcast(value != 0 ? WM_SINGAL_OPEN_MEETING_AUDIO_MUTE : WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE).from(by).post();
        break;
    case HostSetting::Camera:
        m.allowSelfCamera = value != 0;
        broadcast(value != 0 ? WM_SIGNAL_OPEN_ALLOW_USER_CAMERA : WM_SIGNAL_CLOSE_ALLOW_USER_CAMERA).from(by).post();
        break;
    case HostSetting::Watermark:
        // Watermark and screenshot ban leave no trace in the live meeting: a single message serves
        // both directions, and lParam, 1 or 0, is what tells on from off. meetingSettings()
        // therefore has nothing to report for them.
        broadcast(WM_OPEN_SHARE_WATERMARK).from(by).lParam(value != 0 ? 1 : 0).post();
        break;
    case HostSetting::ScreenshotBan:
        broadcast(WM_OPEN_FORBID_SCREENSHOT).from(by).lParam(value != 0 ? 1 : 0).post();
        break;
    }
}

bool localIsHostOrAdmin(SimState& s)
{
    // Without a local member there is no role to look at, so settings requests made outside a
    // meeting are refused as well.
    const SimMember* self = s.meeting.local();
    return self && self->isHostOrAdmin();
}

// A request of the local user: -1 (journalled, nothing sent) without a
// host's or administrator's role; a scripted result is returned and nothing
// follows; else 0 and the job runs with the local customer as the operator.
int settingsRequest(const char* name, const QVariantList& args,
                    std::function<void(SimState&, const CCustomerInfo&)> job)
{
    const QString call = QString::fromLatin1(name);
    // The role is checked before enter(), so a caller without the right gets -1 whatever result is
    // scripted for the call.
    if (!service().withState(localIsHostOrAdmin)) {
        journalOnly(call, args);
        qInfo() << "[SDK]" << call << "without the right: refused";
        return -1;
    }
    const Switch sw = enter(call, args);
    // The dereference relies on failed() being true only when a result is set.
    if (failed(sw))
        return *sw.result;
    // The job is moved into the submitted work, which may run after this call has returned. Jobs
    // must therefore capture by value and not refer to the caller's arguments.
    service().submit(sw, [job = std::move(job)](SimState& s) {
        const SimMember* self = s.meeting.local();
        // The member is looked up again because the role check above held the state only for its
        // own duration. If the local user has left in between, the change is dropped, although the
        // caller already has its 0.
        if (!self)
            return;
        // A copy is taken so that the operator's data stays valid while the job changes the state
        // that holds the member.
        const CCustomerInfo by = self->customer;
        job(s, by);
    });
    return 0;
}

int settingRequest(const char* name, const QVariantList& args, ZelSim::HostSetting which, int value)
{
    return settingsRequest(name, args,
                           [which, value](SimState& s, const CCustomerInfo& by) { applySetting(s, by, which, value); });
}

// "" the first remote host, else administrator; any other id the member's
// record, or the scenario's for a user who is no member (one the room
// cannot place).
std::optional<CCustomerInfo> settingsOperator(SimState& s, const std::string& userId)
{
    if (!userId.empty())
        return customerOf(s, userId);
    // The outer loop goes by role, so a host wins over an administrator listed before them: with
    // members administrator A, then host B, the result is B. The local user is skipped, as the
    // change has to come from somebody else.
    for (int role : {1, 2})
        for (const SimMember& m : s.meeting.members)
            if (!m.local && m.customer.role == role)
                return CCustomerInfo(m.customer);
    // An empty result makes changeSettingBy() answer false and change nothing.
    return std::nullopt;
}

} // namespace

// ---- requests of the host page ---------------------------------------------------

int CZelSignalHelper::SetMeetingAllJoinRange()
{
    return settingRequest("CZelSignalHelper::SetMeetingAllJoinRange", {}, ZelSim::HostSetting::JoinRange, 0);
}

int CZelSignalHelper::SetMeetingOrganizationJoinRange()
{
    return settingRequest("CZelSignalHelper::SetMeetingOrganizationJoinRange", {}, ZelSim::HostSetting::JoinRange, 1);
}

int CZelSignalHelper::GetMeetingScope() const
{
    // Without an active meeting the answer is 0, the same number as a range open to all, so a
    // caller who must tell the two apart has to check for a meeting first.
    return service().withState([](SimState& s) { return s.meeting.active() ? s.meeting.hostSettings.scope : 0; });
}

bool CZelSignalHelper::CanChangeMuteMode() const
{
    // This is false outside a meeting, even though a room's parsed settings allow the change by
    // default.
    return service().withState([](SimState& s) { return s.meeting.active() && s.meeting.hostSettings.canChangeMuteMode; });
}

int CZelSignalHelper::OpenMuteMeeting()
{
    // The three mute requests share one setting, and the last argument is the mode stored in
    // quietMode: 1 here, 2 for the variant above six participants, 0 for none. A later request
    // replaces the mode of an earlier one.
    return settingRequest("CZelSignalHelper::OpenMuteMeeting", {}, ZelSim::HostSetting::MuteMode, 1);
}

int CZelSignalHelper::Open6ParicipantsMuteMeeting()
{
    return settingRequest("CZelSignalHelper::Open6ParicipantsMuteMeeting", {}, ZelSim::HostSetting::MuteMode, 2);
}

int CZelSignalHelper::CloseMuteMeeting()
{
    return settingRequest("CZelSignalHelper::CloseMuteMeeting", {}, ZelSim::HostSetting::MuteMode, 0);
}

int CZelSignalHelper::setTipsMeeting(int index)
{
    // The range is checked ahead of the role, so a host's index of 4 is refused too. Indexes 0 to
    // 2 pick a receiver and 3 switches the notices off. The refusal is journalled here because
    // settingsRequest() is not reached.
    if (index < 0 || index > 3) {
        journalOnly(QStringLiteral("CZelSignalHelper::setTipsMeeting"), {index});
        qInfo() << "[SDK]CZelSignalHelper::setTipsMeeting with an unknown index" << index << ": refused";
        return -1;
    }
    return settingRequest("CZelSignalHelper::setTipsMeeting", {index}, ZelSim::HostSetting::Notices, index);
}

int CZelSignalHelper::OpenScnShareMeeting()
{
    return settingRequest("CZelSignalHelper::OpenScnShareMeeting", {}, ZelSim::HostSetting::Share, 1);
}

int CZelSignalHelper::CloseScnShareMeeting()
{
    return settingRequest("CZelSignalHelper::CloseScnShareMeeting", {}, ZelSim::HostSetting::Share, 0);
}

int CZelSignalHelper::OpenAllowOpenCamera(bool allow)
{
    return settingRequest("CZelSignalHelper::OpenAllowOpenCamera", {allow}, ZelSim::HostSetting::Camera, allow ? 1 : 0);
}

// Only an answer of exactly 1 counts as yes.
bool CZelSignalHelper::IsRemoveAudioMute() const { return GetAllowSelfUnmute() == 1; }

int CZelSignalHelper::OpenMeetingMinutes()
{
    // Minutes bypass applySetting(): the job sets the flag that meetingSettings() reports and
    // posts no broadcast, so no message tells the client of the change.
    return settingsRequest("CZelSignalHelper::OpenMeetingMinutes", {},
                           [](SimState& s, const CCustomerInfo&) { s.meeting.hostSettings.minutes = true; });
}

int CZelSignalHelper::CloseMeetingMinutes()
{
    return settingsRequest("CZelSignalHelper::CloseMeetingMinutes", {},
                           [](SimState& s, const CCustomerInfo&) { s.meeting.hostSettings.minutes = false; });
}

int CZelSignalHelper::GetUseMeetingMinutes() const
{
    // This is the room's own setting, filled by applyRoomSettings(), and not the switch that
    // OpenMeetingMinutes() and CloseMeetingMinutes() flip.
    return service().withState([](SimState& s) { return s.meeting.hostSettings.useMinutes; });
}

int CZelSignalHelper::OpenShareWatermark(bool on)
{
    return settingRequest("CZelSignalHelper::OpenShareWatermark", {on}, ZelSim::HostSetting::Watermark, on ? 1 : 0);
}

int CZelSignalHelper::OpenForbidScreenShot(bool on)
{
    return settingRequest("CZelSignalHelper::OpenForbidScreenShot", {on}, ZelSim::HostSetting::ScreenshotBan,
                          on ? 1 : 0);
}

bool CZelSignalHelper::IsNeedPwd() const
{
    return service().withState([](SimState& s) {
        // With no current room the answer is false, as it is for a room with an empty password.
        const SimRoom* room = s.currentRoom();
        return room && !room->password.empty();
    });
}

int CZelSignalHelper::ModifyPasswordMeeting(const std::string& pwd)
{
    // The journal receives the password through secretArg(), while the broadcast's text carries it
    // as given. The job captures pwd by value because the caller's string may be gone when it
    // runs.
    return settingsRequest("CZelSignalHelper::ModifyPasswordMeeting", {secretArg(pwd)},
                           [pwd](SimState&, const CCustomerInfo& by) {
                               broadcast(WM_SINGAL_MODIFY_MEETING_PWD).from(by).text(pwd).post();
                           });
}

int CZelSignalHelper::DeletePasswordMeeting()
{
    return settingsRequest("CZelSignalHelper::DeletePasswordMeeting", {}, [](SimState&, const CCustomerInfo& by) {
        broadcast(WM_SINGAL_DELETE_MEETING_PWD).from(by).post();
    });
}

bool CZelSignalHelper::IsCreater() const
{
    return service().withState([](SimState& s) {
        const SimRoom* room = s.currentRoom();
        if (!room || !s.loggedIn)
            return false;
        // A creator named in the scenario takes precedence over the room's owner. With owner "u1"
        // and creator "u2", the user logged in as "u2" gets true and "u1" gets false; with no
        // creator given, "u1" gets true.
        const std::string& creator =
            s.meeting.hostSettings.creator.empty() ? room->owner : s.meeting.hostSettings.creator;
        return creator == s.loggedIn->userId;
    });
}

// ---- settings object -----------------------------------------------------------------

void CGlobal::SetOpenVoiceActivate(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetOpenVoiceActivate"), {on});
    // Only the member changes here; SaveLocalGeneralVoiceActivate() has to follow for the choice
    // to reach the stored settings.
    m_bVoiceActivate = on;
}

void CGlobal::SaveLocalGeneralVoiceActivate()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalGeneralVoiceActivate"), {m_bVoiceActivate});
    saveValue(QStringLiteral("General/voiceActivate"), m_bVoiceActivate);
}

void CGlobal::SaveLocalGeneralAutoStartup()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalGeneralAutoStartup"), {m_bAutoStartup});
    saveValue(QStringLiteral("app/autoStartup"), m_bAutoStartup);
}

void CGlobal::SaveLocalGeneralAutoDownloadUpgrade()
{
    // Nothing is written here; the call only journals the current value.
    journalOnly(QStringLiteral("CGlobal::SaveLocalGeneralAutoDownloadUpgrade"), {IsOpenAutoDownloadUpgrade()});
}

void CGlobal::SetMiniOrExit(bool exitApp)
{
    journalOnly(QStringLiteral("CGlobal::SetMiniOrExit"), {exitApp});
    // The choice stays in the member; this setter does not store it.
    m_bCloseExitApp = exitApp;
}

void CGlobal::SaveLocalDoubleScreenMode()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalDoubleScreenMode"), {m_bDoubleScreenMode});
    saveValue(QStringLiteral("General/doubleScreen"), m_bDoubleScreenMode);
}

void CGlobal::SetPicInPicHide(bool hide)
{
    journalOnly(QStringLiteral("CGlobal::SetPicInPicHide"), {hide});
    // There is no member in between: the value goes straight to the store, where IsPicInPicHide()
    // reads it, with false until it is first set. SetEnable1080() works the same way.
    saveValue(QStringLiteral("video/picInPicHide"), hide);
}

bool CGlobal::IsPicInPicHide() const { return loadValue(QStringLiteral("video/picInPicHide"), false).toBool(); }

void CGlobal::SetEnable1080(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetEnable1080"), {on});
    saveValue(QStringLiteral("video/enable1080"), on);
}

bool CGlobal::IsEnable1080() const { return loadValue(QStringLiteral("video/enable1080"), false).toBool(); }

void CGlobal::SaveLocalMeetingMute()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalMeetingMute"), {GetLocalMeetingMute()});
}

int CGlobal::GetLocalMeetingNotRemind() const { return loadValue(QStringLiteral("meeting/notRemind"), 0).toInt(); }

void CGlobal::SetLocalMeetingNotRemind(int notRemind)
{
    journalOnly(QStringLiteral("CGlobal::SetLocalMeetingNotRemind"), {notRemind});
    // The setter already writes to the store, so the change needs no later save call. The receiver
    // and the desktop sharing switch below follow the same pattern.
    saveValue(QStringLiteral("meeting/notRemind"), notRemind);
}

int CGlobal::GetRemindReceiver() const { return loadValue(QStringLiteral("meeting/remindReceiver"), 0).toInt(); }

void CGlobal::SetRemindReceiver(int receiver)
{
    journalOnly(QStringLiteral("CGlobal::SetRemindReceiver"), {receiver});
    saveValue(QStringLiteral("meeting/remindReceiver"), receiver);
}

void CGlobal::SaveLocalMeetingTips()
{
    // Both setters have stored their values by now, so only the journal entry is left to do;
    // SaveLocalMeetingShareDesktop() is the same.
    journalOnly(QStringLiteral("CGlobal::SaveLocalMeetingTips"), {GetLocalMeetingNotRemind(), GetRemindReceiver()});
}

int CGlobal::GetLocalMeetingShareDesktop() const
{
    // A key that was never stored reads as 1, unlike the two notice settings above, which start
    // from 0.
    return loadValue(QStringLiteral("meeting/shareDesktop"), 1).toInt();
}

void CGlobal::SetLocalMeetingShareDesktop(int allowed)
{
    journalOnly(QStringLiteral("CGlobal::SetLocalMeetingShareDesktop"), {allowed});
    saveValue(QStringLiteral("meeting/shareDesktop"), allowed);
}

void CGlobal::SaveLocalMeetingShareDesktop()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalMeetingShareDesktop"), {GetLocalMeetingShareDesktop()});
}

// ---- subtitles and the local camera ---------------------------------------------------

int CGlobalSubtitleData::iPosition = 0;
int CGlobalSubtitleData::iShowScreenType = 0;
int CGlobalSubtitleData::iFontSizeType = 20;

void CGlobalSubtitleData::SaveSubtitleConfig()
{
    journalOnly(QStringLiteral("CGlobalSubtitleData::SaveSubtitleConfig"),
                {iSrcLanguageType, iPosition, iShowScreenType, iFontSizeType, bOpenDulLanguage});
    // The values listed above go to the journal only; the saving function is given just the
    // settings file, not the values.
    saveSubtitleConfig(sdkSettingsFile());
}

void CZelRTCHelper::SetLocalRes()
{
    // The call records the current 1080 choice and applies nothing to a camera.
    journalOnly(QStringLiteral("CZelRTCHelper::SetLocalRes"), {CGlobal::Instance().IsEnable1080()});
}

// ---- scenario ------------------------------------------------------------------------

namespace ZelSimInternal {

SimRoomSettings parseRoomSettings(const Json::Value& room, const std::string& where)
{
    using namespace scenario;
    SimRoomSettings out;
    // A room without the section gets the defaults of SimRoomSettings, which is not an error.
    if (!room.isMember("hostSettings"))
        return out;
    const Json::Value& v = room["hostSettings"];
    // The path is built up for error messages: where "rooms[0]" gives "rooms[0].hostSettings", so
    // the author of a scenario can find the faulty entry.
    const std::string here = where + ".hostSettings";
    if (!v.isObject())
        throw Error{QStringLiteral("%1 must be an object").arg(QString::fromStdString(here))};
    // A new setting needs its name in this list as well as a read below.
    checkKeys(v, here,
              {"scope", "muteMode", "shareDirectly", "remindReceiver", "notRemind", "canChangeMuteMode",
               "useMinutes", "creator", "translationRight", "pwdLimit"});
    out.scope = integer(v, "scope", here, 0);
    out.muteMode = integer(v, "muteMode", here, 0);
    out.shareDirectly = boolean(v, "shareDirectly", here, true);
    out.remindReceiver = integer(v, "remindReceiver", here, 0);
    out.notRemind = boolean(v, "notRemind", here, false);
    out.canChangeMuteMode = boolean(v, "canChangeMuteMode", here, true);
    out.useMinutes = integer(v, "useMinutes", here, 1);
    out.creator = str(v, "creator", here);
    // This field and pwdLimit are filled only when their key is present, so applyRoomSettings()
    // can tell "not given" from a given false or empty value and leave the current setting alone.
    if (v.isMember("translationRight"))
        out.translationRight = boolean(v, "translationRight", here, true);
    if (v.isMember("pwdLimit"))
        out.pwdLimit = str(v, "pwdLimit", here);
    return out;
}

void applyRoomSettings(SimState& s, const SimRoom& room)
{
    const SimRoomSettings& r = room.hostSettings;
    SimMeeting& m = s.meeting;
    // The reset comes first so that nothing of an earlier meeting survives. It also returns the
    // minutes switch, which is not assigned below, to its default.
    m.hostSettings = SimMeetingSettings{};
    m.hostSettings.scope = r.scope;
    m.hostSettings.remindReceiver = r.remindReceiver;
    m.hostSettings.notRemind = r.notRemind;
    m.hostSettings.canChangeMuteMode = r.canChangeMuteMode;
    m.hostSettings.useMinutes = r.useMinutes;
    m.hostSettings.creator = r.creator;
    // The mute mode and direct sharing are kept in the meeting itself, outside hostSettings; these
    // are the same fields that applySetting() changes later.
    m.quietMode = r.muteMode;
    m.allowDirectShare = r.shareDirectly;
    // The right belongs to s.more, which is not reset here, so a room that does not mention it
    // leaves the value in force unchanged.
    if (r.translationRight)
        s.more.translationRight = *r.translationRight;
    // The starting values are set without a broadcast, but the signalling helper still needs its
    // two notice members filled.
    publishNotices(r.remindReceiver, r.notRemind);
    if (r.pwdLimit) {
        CGlobal* settings = &CGlobal::Instance();
        const QString limit = QString::fromStdString(*r.pwdLimit);
        // The limit is handed over as a queued call on the settings object, so it takes effect
        // when that object's thread next handles its events, not by the time this function
        // returns.
        QMetaObject::invokeMethod(
            settings, [settings, limit] { settings->SetSignalSysCfgPwdLimit(limit); }, Qt::QueuedConnection);
    }
}

} // namespace ZelSimInternal

// ---- control surface -------------------------------------------------------------------

namespace ZelSim {

MeetingSettings meetingSettings()
{
    // The fields are copied under one hold of the state, so they belong to the same moment. There
    // is no check for an active meeting: outside one, the caller gets whatever the meeting object
    // holds.
    return service().withState([](SimState& s) {
        MeetingSettings out;
        const SimMeeting& m = s.meeting;
        out.scope = m.hostSettings.scope;
        out.muteMode = m.quietMode;
        out.remindReceiver = m.hostSettings.remindReceiver;
        out.notRemind = m.hostSettings.notRemind;
        out.shareDirectly = m.allowDirectShare;
        out.selfUnmute = m.allowSelfUnmute;
        out.selfCamera = m.allowSelfCamera;
        out.minutes = m.hostSettings.minutes;
        return out;
    });
}

bool changeSettingBy(const std::string& userId, HostSetting which, int value)
{
    // This check runs to its end before the call goes on, so its lambda may refer to userId; the
    // job below takes a copy instead.
    const bool ready = service().withState(
        [&userId](SimState& s) { return s.meeting.active() && settingsOperator(s, userId).has_value(); });
    if (!ready)
        return false;
    service().run([userId, which, value](SimState& s) {
        // The operator is resolved a second time because members may change between the check and
        // the job. If nobody fits any more, nothing happens, even though the caller is told true.
        if (const std::optional<CCustomerInfo> by = settingsOperator(s, userId))
            applySetting(s, *by, which, value);
    });
    return true;
}

bool setCanChangeMuteMode(bool can)
{
    return service().withState([can](SimState& s) {
        if (!s.meeting.active())
            return false;
        // The change is silent, with no broadcast, and lasts until applyRoomSettings() next sets
        // the flag from a room.
        s.meeting.hostSettings.canChangeMuteMode = can;
        return true;
    });
}

} // namespace ZelSim
