// Check-in in the live meeting: launching, checking in and ending. Every
// change reaches every member as an SDKSignal broadcast (launch, list,
// update, update event, finish); the local member's own requests are
// answered first (sigLaunchSignIn, sigSignInUpdateResp, sigFinishSignIn).
// Signals are emitted from the service thread once the job has released the
// state lock.
#include "SDKSignal.h"
#include "Singleton.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "sim/Calls.h"
#include "sim/SimState.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <optional>

using namespace ZelSimInternal;

namespace {
// The answer to ending a check-in when none runs.
constexpr int kNoCheckIn = -1;

QString jsonText(const QJsonObject& obj) { return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact)); }

QJsonObject attendeeObject(const SimCheckInEntry& e)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("uuid"), qs(e.userId));
    obj.insert(QStringLiteral("nick"), qs(e.nick));
    obj.insert(QStringLiteral("contact"), qs(e.contact));
    obj.insert(QStringLiteral("device_type"), e.deviceType);
    // JSON numbers are doubles here. Epoch milliseconds are around 1.7e12, far below 2^53, so the
    // value stays exact.
    obj.insert(QStringLiteral("time"), static_cast<double>(e.timeMs));
    obj.insert(QStringLiteral("type"), e.type);
    return obj;
}

QString attendeeText(const SimCheckInEntry& e) { return jsonText(attendeeObject(e)); }

void putHeader(QJsonObject& obj, const SimCheckIn& c)
{
    obj.insert(QStringLiteral("creator_uuid"), qs(c.creator));
    obj.insert(QStringLiteral("sign_code"), qs(c.code));
    obj.insert(QStringLiteral("sign_short_url"), QStringLiteral("http://127.0.0.1/checkin/") + qs(c.code));
    obj.insert(QStringLiteral("sign_start_time"), static_cast<double>(c.startMs));
}

// signedIn tells the receiving local user whether they are checked in already: 1 when they
// launched the check-in themselves, 0 when another member did.
QString launchText(const SimCheckIn& c, bool signedIn)
{
    QJsonObject obj;
    putHeader(obj, c);
    obj.insert(QStringLiteral("status"), signedIn ? 1 : 0);
    return jsonText(obj);
}

QString listText(const SimCheckIn& c)
{
    QJsonObject obj;
    putHeader(obj, c);
    QJsonArray rows;
    // Rows keep the order of checking in, so the launcher comes first.
    for (const SimCheckInEntry& e : c.entries)
        rows.append(attendeeObject(e));
    obj.insert(QStringLiteral("sign_list"), rows);
    return jsonText(obj);
}

// The nick is a separate argument because the local user types a name for the check-in, while
// simulated members use the one from their record. Contact and type keep their defaults;
// checkInMember fills them in afterwards.
SimCheckInEntry entryOf(const SimMember& m, const std::string& nick)
{
    SimCheckInEntry e;
    e.userId = m.customer.device_id;
    e.nick = nick;
    e.deviceType = m.customer.device_type;
    e.timeMs = QDateTime::currentMSecsSinceEpoch();
    return e;
}

// A check-in starts with its launcher checked in at once.
void beginCheckIn(SimState& s, const SimMember& launcher, const std::string& nick)
{
    SimCheckIn& c = s.meeting.checkIn;
    // Drops everything left from an earlier check-in. No check is made here whether one is
    // running, so the caller has to do that first, or its entries would be lost.
    c = SimCheckIn{};
    c.running = true;
    c.creator = launcher.customer.device_id;
    // Keeps the code at six digits: sequence 1 gives 100001, 899999 gives 999999, and 900000 wraps
    // round to 100000. The sequence lives outside the check-in, so the reset above does not
    // restart it and consecutive check-ins get different codes.
    c.code = QString::number(100000 + (++s.more.checkInSeq % 900000)).toStdString();
    c.startMs = QDateTime::currentMSecsSinceEpoch();
    c.entries.push_back(entryOf(launcher, nick));
}

// Ends the running check-in: sigFinishSignInBroadcast with a record naming
// who ended it (the receiver releases it).
void endCheckIn(SimState& s, SDKSignal* target, const CCustomerInfo& by)
{
    // The state is cleared before the signal goes out, so a client that asks for the check-in
    // while handling it finds none running. by must not refer to anything inside the check-in,
    // which is gone after this line.
    s.meeting.checkIn = SimCheckIn{};
    auto rec = std::make_unique<stMsgContent>();
    rec->customer = by;
    rec->meeting_number = s.meeting.number;
    const uintptr_t p = core().payloads.adopt(kRecord, std::move(rec));
    service().callClient([target, p] {
        emitCounted(target, [&] { emit target->sigFinishSignInBroadcast(reinterpret_cast<void*>(p)); }, p);
    });
}

void broadcastList(SimState& s, SDKSignal* target)
{
    // Rendered to text right away, so the signal shows the list as of this moment even if someone
    // checks in before it is delivered.
    const QString list = listText(s.meeting.checkIn);
    emitFromJob(target, [list](SDKSignal* sdk) { emit sdk->sigSignInListBroadcast(list); });
}
} // namespace

void CZelSignalHelper::LaunchCheckIn(bool launch, const std::string& name)
{
    SDKSignal* target = SDKSignal::Get();
    submitCall(QStringLiteral("CZelSignalHelper::LaunchCheckIn"), {launch, qs(name)}, [target, launch, name](SimState& s) {
        const SimMember* self = s.meeting.local();
        if (!launch || !self) {
            qWarning() << "[SDK]LaunchCheckIn: nothing launched (outside a meeting or launch false)";
            return;
        }
        if (s.meeting.checkIn.running) {
            qWarning() << "[SDK]LaunchCheckIn: a check-in runs already";
            return;
        }
        // Must come before the two texts below: they read the new code and the first entry, which
        // is the launcher that beginCheckIn has just added.
        beginCheckIn(s, *self, name);
        const QString answer = attendeeText(s.meeting.checkIn.entries.front());
        const QString launched = launchText(s.meeting.checkIn, true);
        // The order is part of the behaviour: the launcher's own answer, then the launch
        // broadcast, then the list.
        emitFromJob(target, [answer](SDKSignal* sdk) { emit sdk->sigLaunchSignIn(answer); });
        emitFromJob(target, [launched](SDKSignal* sdk) { emit sdk->sigLanuchSignInBroadcast(launched); });
        broadcastList(s, target);
    });
}

void CZelSignalHelper::UpdateCheckIn(const std::string& signCode, const std::string& name)
{
    SDKSignal* target = SDKSignal::Get();
    submitCall(QStringLiteral("CZelSignalHelper::UpdateCheckIn"), {qs(signCode), qs(name)},
               [target, signCode, name](SimState& s) {
                   const SimMember* self = s.meeting.local();
                   SimCheckIn& c = s.meeting.checkIn;
                   // The code must be that of the running check-in, so a request with the code of
                   // a finished one is dropped with a warning and gets no signal.
                   if (!self || !c.running || signCode != c.code) {
                       qWarning() << "[SDK]UpdateCheckIn: no running check-in with that code";
                       return;
                   }
                   // Checked in already: answered again with the first check-in.
                   const std::string& me = self->customer.device_id;
                   auto it = std::find_if(c.entries.begin(), c.entries.end(),
                                          [&me](const SimCheckInEntry& e) { return e.userId == me; });
                   // insert returns the position of the new entry. The old iterator may not be
                   // used after the list has grown, so it is replaced here.
                   if (it == c.entries.end())
                       it = c.entries.insert(c.entries.end(), entryOf(*self, name));
                   const QString text = attendeeText(*it);
                   // A repeated call emits both signals again with the time and name of the first
                   // check-in; the new name is ignored.
                   emitFromJob(target, [text](SDKSignal* sdk) { emit sdk->sigSignInUpdateResp(text); });
                   emitFromJob(target, [text](SDKSignal* sdk) { emit sdk->sigSignInUpdateBroadcast(text); });
               });
}

void CZelSignalHelper::FinishCheckIn()
{
    SDKSignal* target = SDKSignal::Get();
    const Switch sw = enter(QStringLiteral("CZelSignalHelper::FinishCheckIn"));
    const int code = sw.result.value_or(0);
    service().submit(sw, [target, code](SimState& s) {
        const SimMember* self = s.meeting.local();
        // A scripted code wins over the real state: with 5 the answer is 5 and the check-in goes
        // on running. Without one, the answer is 0 if a check-in runs and kNoCheckIn if not.
        const int answer = code != 0 ? code : (self && s.meeting.checkIn.running ? 0 : kNoCheckIn);
        emitFromJob(target, [answer](SDKSignal* sdk) { emit sdk->sigFinishSignIn(answer); });
        // Answer 0 is possible only with a local member present, so self needs no further check.
        // The broadcast follows the answer emitted above.
        if (answer == 0)
            endCheckIn(s, target, self->customer);
    });
}

namespace ZelSim {

CheckIn checkIn()
{
    return service().withState([](SimState& s) {
        CheckIn c;
        const SimCheckIn& running = s.meeting.checkIn;
        // A caller gets an empty result when nothing runs. Otherwise everything is copied out, so
        // the result stays valid when the check-in changes or ends.
        c.running = s.meeting.active() && running.running;
        if (!c.running)
            return c;
        c.creator = running.creator;
        c.code = running.code;
        for (const SimCheckInEntry& e : running.entries) {
            c.checkedIn.push_back(e.userId);
            c.entries.push_back({e.userId, e.nick, e.contact, e.deviceType, e.timeMs, e.type});
        }
        return c;
    });
}

bool startCheckInBy(const std::string& userId)
{
    SDKSignal* target = SDKSignal::Get();
    // Decides the return value now; the job repeats the test, because another check-in may have
    // started before its turn. The local member is refused, as its way is LaunchCheckIn.
    const bool ok = service().withState([&userId](SimState& s) {
        const SimMember* m = s.meeting.findByUserId(userId);
        return m && !m->local && !s.meeting.checkIn.running;
    });
    if (!ok)
        return false;
    service().run([target, userId](SimState& s) {
        const SimMember* m = s.meeting.findByUserId(userId);
        if (!m || s.meeting.checkIn.running)
            return;
        beginCheckIn(s, *m, m->customer.nick_name);
        // false, because here the local user has not checked in yet, unlike in LaunchCheckIn.
        const QString launched = launchText(s.meeting.checkIn, false);
        emitFromJob(target, [launched](SDKSignal* sdk) { emit sdk->sigLanuchSignInBroadcast(launched); });
        broadcastList(s, target);
    });
    return true;
}

bool finishCheckInBy(const std::string& userId)
{
    SDKSignal* target = SDKSignal::Get();
    // Any member of the meeting may end the check-in, not just its creator. No sigFinishSignIn is
    // sent on this path, since that signal answers a request of the local user.
    const bool ok = service().withState(
        [&userId](SimState& s) { return s.meeting.findByUserId(userId) && s.meeting.checkIn.running; });
    if (!ok)
        return false;
    service().run([target, userId](SimState& s) {
        const SimMember* m = s.meeting.findByUserId(userId);
        if (m && s.meeting.checkIn.running)
            endCheckIn(s, target, m->customer);
    });
    return true;
}

bool checkInMember(const std::string& userId, int deviceType, const std::string& contact, bool asEvent)
{
    SDKSignal* target = SDKSignal::Get();
    // Checked in at once, so that a second call sees it; announced in call order.
    std::optional<SimCheckInEntry> entry = service().withState([&](SimState& s) -> std::optional<SimCheckInEntry> {
        const SimMember* m = s.meeting.findByUserId(userId);
        SimCheckIn& c = s.meeting.checkIn;
        // hasCheckedIn keeps each user to one entry: a second call for the same user returns false
        // and announces nothing.
        if (!m || m->local || !c.running || c.hasCheckedIn(userId))
            return std::nullopt;
        SimCheckInEntry e = entryOf(*m, m->customer.nick_name);
        // The arguments replace the device type from the member's record and the empty contact, so
        // a member can check in from another device than the one it attends with.
        e.deviceType = deviceType;
        e.contact = contact;
        e.type = asEvent ? 1 : 0;
        c.entries.push_back(e);
        return e;
    });
    if (!entry)
        return false;
    const QString text = attendeeText(*entry);
    // Takes the finished text rather than reading the state again, so the announcement matches the
    // entry added above. asEvent decides which of the two signals carries it, and also the type in
    // the text: 1 for an event, 0 otherwise.
    service().run([target, text, asEvent](SimState&) {
        if (asEvent)
            emitFromJob(target, [text](SDKSignal* sdk) { emit sdk->sigSignInUpdateEventBroadcast(text); });
        else
            emitFromJob(target, [text](SDKSignal* sdk) { emit sdk->sigSignInUpdateBroadcast(text); });
    });
    return true;
}

bool broadcastCheckInList()
{
    SDKSignal* target = SDKSignal::Get();
    if (!service().withState([](SimState& s) { return s.meeting.active() && s.meeting.checkIn.running; }))
        return false;
    // The check-in can end before the job runs; without the second test an empty list with no code
    // would be sent.
    service().run([target](SimState& s) {
        if (s.meeting.checkIn.running)
            broadcastList(s, target);
    });
    return true;
}

} // namespace ZelSim
