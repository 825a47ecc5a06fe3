/*
 * Turns the client's signalling calls into journal entries, reads of the simulated meeting and
 * flows that answer with messages. Getters read SimState through withState. A request is
 * journalled first, may be cut short by a scripted result, and otherwise hands a lambda to submit
 * or submitCall; that lambda runs the flow or posts the broadcast the client waits for. Other
 * calls are only journalled, or also change a member or the state on the spot. The share holders
 * and the other m_ fields belong to the helper, not to SimState, so each call has to keep the two
 * in step itself.
 */
#include "ZelSignalHelper.h"

#include "CGlobal.h"
#include "RoomRecorder.h"
#include "SDKSignal.h"
#include "Singleton.h"
#include "ZelMeetingMsg.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/FlowsBreakout.h"
#include "sim/Flows.h"
#include "sim/FlowsShares.h"
#include "sim/SimMeetingRoomRights.h"

#include <algorithm>
#include <cstring>

using namespace ZelSimInternal;

namespace {
CZelSignalHelper* s_signal = nullptr;
}

CZelSignalHelper* CZelSignalHelper::GetInstance() { return singleton(s_signal); }

void CZelSignalHelper::GetSignalUserInfoByCustomerID()
{
    // Without a login nothing is posted, so a caller that waits for the success message gets no
    // answer at all.
    submitCall(QStringLiteral("CZelSignalHelper::GetSignalUserInfoByCustomerID"), {}, [](SimState& s) {
        if (s.loggedIn)
            service().post(WM_SIGNAL_GETUSERINFO_SUCCESS, 0, 0);
    });
}

bool CZelSignalHelper::IsUserValid() const
{
    return service().withState([](SimState& s) { return s.loggedIn.has_value(); });
}

// Depends on the login alone, so it can be true before WM_SIGNAL_GETUSERINFO_SUCCESS was posted.
bool CZelSignalHelper::IsGetUserInfoSuccess() const { return IsUserValid(); }

std::string CZelSignalHelper::GetNickName() const
{
    // Empty when nobody is logged in.
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->nickname : std::string(); });
}

std::string CZelSignalHelper::GetUserRoomID() const
{
    return service().withState([](SimState& s) { return s.personalRoomNumber(); });
}

int64_t CZelSignalHelper::GetCompanyID() const
{
    // Falls back to company 1 when nobody is logged in, so callers do not see a zero id.
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->companyId : qint64(1); });
}

std::string CZelSignalHelper::GetMeetingCompanyName() const
{
    return service().withState([](SimState& s) { return s.meetingCompany; });
}

void CZelSignalHelper::UpdateRecordStatus(bool recording)
{
    journalOnly(QStringLiteral("CZelSignalHelper::UpdateRecordStatus"), {recording});
    recorderReport(recording);
}

void CZelSignalHelper::UpdateHasMic(bool hasMic) { journalOnly(QStringLiteral("CZelSignalHelper::UpdateHasMic"), {hasMic}); }

void CZelSignalHelper::UpdateSpeaking() { journalOnly(QStringLiteral("CZelSignalHelper::UpdateSpeaking")); }

void CZelSignalHelper::UpdateHasCamera(bool hasCamera)
{
    journalOnly(QStringLiteral("CZelSignalHelper::UpdateHasCamera"), {hasCamera});
}

void CZelSignalHelper::SetFeedConfig(const std::string& utf8)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetFeedConfig"), {qs(utf8)});
    m_strFeedConfig = utf8;
}

std::string CZelSignalHelper::GetMacUpgradeType() const
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::GetMacUpgradeType"));
    // A scripted failure shows as an empty string, since the return type has no room for the
    // result code.
    if (failed(sw))
        return {};
    return service().withState([](SimState& s) { return s.upgrade.upgradeType; });
}

void CZelSignalHelper::SetPublicParam(int joinUserType)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetPublicParam"), {joinUserType});
    m_iJoinUserType = joinUserType;
}

void CZelSignalHelper::GetSysConfig2(bool block, bool full)
{
    submitCall(QStringLiteral("CZelSignalHelper::GetSysConfig2"), {block, full},
               [](SimState& s) {
                   // The issues are posted before the finish signal is emitted. Both arguments of
                   // the call are only journalled: asking to block does not change how the answer
                   // is delivered.
                   postFeedbackIssues(s.sysConfig.feedbackIssues);
                   emitSignal(SDKSignal::Get(), &SDKSignal::sigSignalGetSysCfgFinish);
               });
}

bool CZelSignalHelper::EnterMeetingReg(const std::string& roomNo, const std::string& name, const std::string& pwd,
                                       int64_t customerId, int meetingType)
{
    // Only the room number, name and password reach the flow; the customer id and meeting type are
    // just journalled. The password goes into the journal through secretArg, as in the other calls
    // that take one. The lambda captures copies, since the caller's strings may be gone when it
    // runs.
    return submitCall(QStringLiteral("CZelSignalHelper::EnterMeetingReg"),
                      {qs(roomNo), qs(name), secretArg(pwd), qlonglong(customerId), meetingType},
                      [roomNo, name, pwd](SimState& s) { flowEnterMeeting(s, roomNo, name, pwd); });
}

bool CZelSignalHelper::EnterMeetingWithShareCode(const QString& code, const QString& name)
{
    return submitCall(QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode"), {code, name},
                      [code = code.toStdString(), name = name.toStdString()](SimState& s) {
                          flowShareCodeJoin(s, code, name);
                      });
}

bool CZelSignalHelper::SponsorMeetingReg(const std::string& name, const std::string& pwd, int minutesEnabled,
                                         int scope, int appointID, const std::string& text, int launchType,
                                         int meetingType1, int meetingType2, int joinMuteMode, int reminder1,
                                         int reminder2, int reminder3, int reminder4)
{
    // The flow gets the name, password and appointment only; the remaining settings end in the
    // journal. The false and the empty topic are what sets this apart from
    // OwnerReSponsorMeetingReg, which passes true and its own topic.
    return submitCall(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"),
                      {qs(name), secretArg(pwd), minutesEnabled, scope, appointID, qs(text), launchType, meetingType1,
                       meetingType2, joinMuteMode, reminder1, reminder2, reminder3, reminder4},
                      [name, pwd, appointID](SimState& s) { flowSponsorMeeting(s, name, pwd, appointID, false, {}); });
}

bool CZelSignalHelper::OwnerReEnterMeetingReg(const std::string& number, const std::string& name,
                                              const std::string& pwd, int meetingType)
{
    return submitCall(QStringLiteral("CZelSignalHelper::OwnerReEnterMeetingReg"),
                      {qs(number), qs(name), secretArg(pwd), meetingType}, [number, name](SimState& s) {
                          // The owner enters with the password stored in the room, so the one
                          // passed in is only journalled. For a number that matches no room the
                          // flow still runs, with an empty password.
                          SimRoom* r = s.findRoom(number);
                          flowEnterMeeting(s, number, name, r ? r->password : std::string());
                      });
}

bool CZelSignalHelper::OwnerReSponsorMeetingReg(int scope, const std::string& name, const std::string& pwd,
                                                int minutesEnabled, int appointID, int launchType, int meetingType1,
                                                int meetingType2, int joinMuteMode, int reminder1, int reminder2,
                                                int reminder3, int reminder4, const std::string& topic)
{
    return submitCall(QStringLiteral("CZelSignalHelper::OwnerReSponsorMeetingReg"),
                      {scope, qs(name), secretArg(pwd), minutesEnabled, appointID, launchType, meetingType1, meetingType2,
                       joinMuteMode, reminder1, reminder2, reminder3, reminder4, qs(topic)},
                      [name, pwd, appointID, topic](SimState& s) {
                          flowSponsorMeeting(s, name, pwd, appointID, true, topic);
                      });
}

void CZelSignalHelper::LeaveMeetingReq()
{
    journalOnly(QStringLiteral("CZelSignalHelper::LeaveMeetingReq"));
    // The meeting is cleared during the call, not in a queued flow, so getters called right
    // afterwards already see no meeting. The id in CGlobal is kept outside the state and has to be
    // cleared separately.
    service().withState([](SimState& s) { s.meeting.clear(); });
    CGlobal::Instance().m_strCurMeetingID.clear();
}

void CZelSignalHelper::SetMeetingPwd(const std::string& pwd)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetMeetingPwd"), {secretArg(pwd)});
}

void CZelSignalHelper::SetShareCustomerInfo() { journalOnly(QStringLiteral("CZelSignalHelper::SetShareCustomerInfo")); }

std::string CZelSignalHelper::GetMeetingPwd() const
{
    return service().withState([](SimState& s) {
        SimRoom* r = s.currentRoom();
        // Outside a room the result is empty, the same as for a room without a password.
        return r ? r->password : std::string();
    });
}

QString CZelSignalHelper::GetMainMeetingId() const
{
    return service().withState([](SimState& s) { return QString::fromStdString(s.meeting.meetingId); });
}

QString CZelSignalHelper::GetMainGlobalMeetingId() const
{
    return service().withState([](SimState& s) {
        // Derived from the meeting id, so a meeting "123" gives "g-123". The check for an active
        // meeting keeps a bare "g-" from being returned.
        return s.meeting.active() ? QStringLiteral("g-") + QString::fromStdString(s.meeting.meetingId) : QString();
    });
}

QString CZelSignalHelper::GetMeetingRoomName() const
{
    return service().withState([](SimState& s) {
        SimRoom* r = s.currentRoom();
        return r ? QString::fromStdString(r->topic) : QString();
    });
}

void CZelSignalHelper::ReturnMasterPlace(const std::string& meetingId, const std::string& globalId,
                                         const std::string& roomName, int camera, int mic)
{
    journalOnly(QStringLiteral("CZelSignalHelper::ReturnMasterPlace"),
                {qs(meetingId), qs(globalId), qs(roomName), camera, mic});
    // The return works from the state alone, and the arguments are only journalled. It is done by
    // the time the call returns, unlike the flows that go through submit.
    service().withState([](SimState& s) { flowReturnToMain(s); });
}

void CZelSignalHelper::SetGroupSwitchFlag(bool on)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetGroupSwitchFlag"), {on});
    m_bGroupSwitch = on;
}

// Hands back the flag and clears it in one step, so one switch is seen by one taker: after
// SetGroupSwitchFlag(true) the first call returns true and the next false.
bool CZelSignalHelper::TakeGroupSwitchFlag() { return m_bGroupSwitch.exchange(false); }

std::string CZelSignalHelper::GetMeetingTheme() const
{
    // Reads the topic of the current room, the same field SetCurrentMeetingTheme writes; empty
    // without a room.
    return service().withState([](SimState& s) {
        SimRoom* r = s.currentRoom();
        return r ? r->topic : std::string();
    });
}

std::string CZelSignalHelper::GetCurrentMeetingTheme() const { return GetMeetingTheme(); }

bool CZelSignalHelper::IsHostOrAdmin() const
{
    return service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        // False outside a meeting as well, so the calls guarded by it refuse there too.
        return self && self->isHostOrAdmin();
    });
}

bool CZelSignalHelper::MuteCustomer(const CCustomerInfo& who, bool mute)
{
    const QString name = QStringLiteral("CZelSignalHelper::MuteCustomer");
    const QVariantList args{who.customer_id, qs(who.device_id), mute};
    // The service refuses attendees; the request never leaves.
    if (!IsHostOrAdmin()) {
        // The refused attempt is still journalled, with the same name and arguments as one that is
        // sent.
        journalOnly(name, args);
        return false;
    }
    // Answered by 2072 to every attendee: flag false closes the microphone,
    // true only asks the attendee to speak.
    return submitCall(name, args, [who, mute](SimState& s) {
        const SimMember* self = s.meeting.local();
        // Checked again because the flow runs apart from the test above: the local member or the
        // target may have left by then, and nothing is posted in that case.
        if (!self || !s.meeting.find(who))
            return;
        // The flag is the opposite of mute: mute true posts flag false, which closes the
        // microphone, and mute false posts true, which only asks.
        broadcast(WM_OPEN_USER_MIC_BROADCAST).from(self->customer).to(who).flag(!mute).post();
    });
}

bool CZelSignalHelper::CanOpenLocalMic() const
{
    return service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        // Outside a meeting there is no rule to apply, so the answer is true. A host or
        // administrator is not bound by the meeting's setting either.
        if (!self || self->isHostOrAdmin())
            return true;
        // Others need both: a non-zero identity and a meeting that lets attendees unmute
        // themselves. With identity 0 the answer is false even where the meeting allows it.
        return self->customer.identity != 0 && s.meeting.allowSelfUnmute;
    });
}

bool CZelSignalHelper::IsInGroupDiscussion() const
{
    return service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        // An empty group means the main meeting, so it is false there and outside any meeting.
        return self && !self->group.empty();
    });
}

bool CZelSignalHelper::IsTargetCustomer(const CCustomerInfo& info) const
{
    return service().withState([&info](SimState& s) {
        // In a meeting the local member decides alone, even if the comparison fails. Only without
        // one is the device id compared with the logged-in user's id, and without a login the
        // answer is false.
        if (const SimMember* self = s.meeting.local())
            return sameCustomer(info, self->customer);
        return s.loggedIn && info.device_id == s.loggedIn->userId;
    });
}

CCustomerInfo CZelSignalHelper::GetCurrentShareSource() const
{
    // The share the client shows, once it named one; else the screen's sharer.
    return m_stCurrentShare.kind != 0 ? m_stCurrentShare.customer : m_stShareScreenCustomer;
}

bool CZelSignalHelper::IsCustomerEqual(const CCustomerInfo& a, const CCustomerInfo& b) const
{
    // All three fields must agree, so the same customer on a second device, or with another device
    // type, counts as somebody else.
    return a.customer_id == b.customer_id && a.device_id == b.device_id && a.device_type == b.device_type;
}

void CZelSignalHelper::ClearCustomerMessageMap() { journalOnly(QStringLiteral("CZelSignalHelper::ClearCustomerMessageMap")); }

void CZelSignalHelper::CloseLocalSubtitle() { journalOnly(QStringLiteral("CZelSignalHelper::CloseLocalSubtitle")); }

// Fills the caller's struct and returns 0, or -1 when it is null; a scripted failure is returned
// before that check. The entries come from new[] and are not freed here, so they pass to the
// caller. With nothing to list, count is 0 and entries is null.
int CZelSignalHelper::NewMeetingApi_GetContactsInfo(MeetingContactsInfo* info)
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::NewMeetingApi_GetContactsInfo"));
    if (failed(sw))
        return *sw.result;
    if (!info)
        return -1;
    return service().withState([info](SimState& s) {
        // A scripted address book wins as soon as it is set, even an empty one, which then gives
        // no contacts at all. Only without one are the accounts listed.
        if (s.contacts) {
            // The scenario's address book, in its order.
            info->count = int32_t(s.contacts->size());
            info->entries = info->count ? new MeetingContactEntry[size_t(info->count)] : nullptr;
            for (int i = 0; i < info->count; ++i) {
                const SimContact& c = (*s.contacts)[size_t(i)];
                info->entries[i].type = c.type;
                info->entries[i].customer_id = c.customerId;
                std::strncpy(info->entries[i].name, c.name.c_str(), sizeof(info->entries[i].name) - 1);
            }
            return 0;
        }
        info->count = int32_t(s.accounts.size());
        info->entries = info->count ? new MeetingContactEntry[size_t(info->count)] : nullptr;
        for (int i = 0; i < info->count; ++i) {
            const SimAccount& a = s.accounts[size_t(i)];
            // Account ids are kept as text; one that does not begin with a number becomes 0 here.
            info->entries[i].customer_id = std::atoll(a.customerId.c_str());
            std::strncpy(info->entries[i].name, a.nickname.c_str(), sizeof(info->entries[i].name) - 1);
        }
        return 0;
    });
}

// Like the other three answers to a microphone or camera request below, this only leaves a journal
// entry: no broadcast goes out and the meeting's state stays the same.
void CZelSignalHelper::AgreeHostOrAdminOpenMic(const CCustomerInfo& asker)
{
    journalOnly(QStringLiteral("CZelSignalHelper::AgreeHostOrAdminOpenMic"), {asker.customer_id, qs(asker.device_id)});
}

void CZelSignalHelper::RefuseHostOrAdminOpenMic(const CCustomerInfo& asker)
{
    journalOnly(QStringLiteral("CZelSignalHelper::RefuseHostOrAdminOpenMic"), {asker.customer_id, qs(asker.device_id)});
}

void CZelSignalHelper::AgreeHostOrAdminOpenCamera(const CCustomerInfo& asker)
{
    journalOnly(QStringLiteral("CZelSignalHelper::AgreeHostOrAdminOpenCamera"),
                {asker.customer_id, qs(asker.device_id)});
}

void CZelSignalHelper::RefuseHostOrAdminOpenCamera(const CCustomerInfo& asker)
{
    journalOnly(QStringLiteral("CZelSignalHelper::RefuseHostOrAdminOpenCamera"),
                {asker.customer_id, qs(asker.device_id)});
}

int CZelSignalHelper::ApplyDisGroupHelp(const std::string& groupId, const std::string& userId,
                                        const std::string& requestId, bool ask)
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::ApplyDisGroupHelp"),
                                      {qs(groupId), qs(userId), qs(requestId), ask});
    if (failed(sw))
        return *sw.result;
    // The state is changed within the call for both values of ask, and before the flow below is
    // queued, so that flow finds it up to date. With ask false nothing is queued and no message
    // follows. The user and request ids are only journalled.
    service().withState([groupId, ask](SimState& s) { flowLocalHelp(s, groupId, ask); });
    if (ask)
        service().submit(sw, [](SimState& s) { flowHelpApplied(s); });
    return 0;
}

// Renames are answered by 2065 to every attendee; another attendee is
// renamed only by a host or administrator.
void CZelSignalHelper::ModifyNicknameInMeet(int customerId, const std::string& name)
{
    // The customer id is only journalled: whichever id is passed, the local member is the one
    // renamed.
    submitCall(QStringLiteral("CZelSignalHelper::ModifyNicknameInMeet"), {customerId, qs(name)}, [name](SimState& s) {
        SimMember* self = s.meeting.local();
        if (!self)
            return;
        // Both names are set before the customer is copied into the record, so the record and
        // later reads of the state carry the new name.
        self->customer.nick_name = name;
        self->customer.user_name = name;
        auto* rec = new stMsgContent;
        rec->customer = self->customer;
        // Actor and target are the same customer, which together with the self flag marks this as
        // a member renaming itself.
        rec->target = self->customer;
        rec->nick_name = name;
        rec->self = true;
        rec->flag = true;   // the self flag as the client reads it
        service().postRecord(WM_MODIFY_OTHER_NICKNAME, rec);
    });
}

void CZelSignalHelper::ModifyOtherNickName(const CCustomerInfo& who, const std::string& name)
{
    const QString call = QStringLiteral("CZelSignalHelper::ModifyOtherNickName");
    const QVariantList args{who.customer_id, qs(who.device_id), qs(name)};
    // A refused rename has no return value to show it; the journal entry is the only sign.
    if (!IsHostOrAdmin()) {
        journalOnly(call, args);
        return;
    }
    submitCall(call, args, [who, name](SimState& s) {
        const SimMember* self = s.meeting.local();
        // The target is looked up when the flow runs, so a member who has left by then causes no
        // broadcast.
        if (!self || !s.meeting.find(who))
            return;
        broadcast(WM_MODIFY_OTHER_NICKNAME).from(self->customer).to(who).text(name).post();
    });
}


int CZelSignalHelper::RequestpermissionShareScreen(int width, int height, int a, int b)
{
    const Switch sw =
        journalAndCheck(QStringLiteral("CZelSignalHelper::RequestpermissionShareScreen"), {width, height, a, b});
    if (failed(sw))
        return *sw.result;
    // Set before the request is submitted, so GetCurrentShareSource can already name the local
    // member when the answer comes. The size and the other two numbers are only journalled.
    m_stShareScreenCustomer = service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        return self ? CCustomerInfo(self->customer) : CCustomerInfo{};
    });
    // A share-code room always grants: its terminal shows the local screen.
    // Elsewhere the room's rules answer. Either way the answer is 2113 or 2114.
    service().submit(sw, [](SimState& s) {
        // The room's rules are asked only when the share-code flow did not grant, so a request
        // does not go through both.
        if (!flowShareCodeGrant(s))
            flowShareRequest(s, 1);
    });
    return 0;
}

// Sharing without asking is the default; a scripted non-zero result forbids it.
bool CZelSignalHelper::IsShareScreenDirectly() const
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::IsShareScreenDirectly"));
    if (failed(sw))
        return false;
    // Outside a meeting there is nobody to ask, so the answer is true; in one, the meeting's
    // setting decides.
    return service().withState([](SimState& s) { return !s.meeting.active() || s.meeting.allowDirectShare; });
}

void CZelSignalHelper::SetCurrentMeetingTheme(const std::string& theme)
{
    journalOnly(QStringLiteral("CZelSignalHelper::SetCurrentMeetingTheme"), {qs(theme)});
    // The theme is kept twice: here on the helper and below as the room's topic, which is what
    // GetMeetingTheme and GetMeetingRoomName return. Without a current room only this copy
    // changes.
    m_strCurrentMeetingTheme = theme;
    service().withState([theme](SimState& s) {
        if (SimRoom* r = s.currentRoom())
            r->topic = theme;
    });
}
