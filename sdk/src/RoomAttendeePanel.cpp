// The attendee panel's requests: cameras of everybody, the creator taking the
// host role back, and the chat contacts called into the meeting (their calls,
// which ZelSim changes, and their removal).
#include "SDKSignal.h"
#include "sim/JsonRead.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "Singleton.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/Flows.h"
#include "sim/SimState.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace ZelSimInternal;

namespace {

// Emits once the running job has released the state lock.
void panelEmit(SDKSignal* target, std::function<void(SDKSignal*)> fn)
{
    // fn is moved into the closure because the caller's copy is gone by the time it runs. The
    // inner lambda borrows fn and target by reference, so it has to run before the outer closure
    // ends.
    service().callClient([target, fn = std::move(fn)] { emitCounted(target, [&] { fn(target); }); });
}

QString panelOpenIdObject(const std::string& openId)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("zel_open_id"), qs(openId));
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// The creator of the joined meeting: the scenario room's owner, or the
// signed-in account while the rights say it created the meeting.
CCustomerInfo panelCreator(SimState& s)
{
    // Returned unfilled when there is no creator to name. panelLocalIsCreator recognises that case
    // by the empty device_id.
    CCustomerInfo creator;
    const SimRoom* room = s.currentRoom();
    if (!room)
        return creator;
    std::string userId = room->owner;
    // The flag has three states. Unset keeps the room's owner. True replaces the owner with the
    // signed-in account. False matters when that account is the owner: with owner u1 and u1 signed
    // in the result is empty, while with u2 signed in it stays u1. With nobody signed in the owner
    // stays, whatever the flag says.
    if (s.more.creatorSameAccount) {
        const bool bSigned = s.loggedIn.has_value();
        if (*s.more.creatorSameAccount && bSigned)
            userId = s.loggedIn->userId;
        else if (bSigned && userId == s.loggedIn->userId)
            return creator;   // told otherwise: the signed-in account did not create it
    }
    creator.customer_id = stableCustomerId(s, userId);
    // The user id doubles as the device id here, so an empty device_id means that no creator was
    // found.
    creator.device_id = userId;
    creator.device_type = 1;
    return creator;
}

bool panelLocalIsCreator(SimState& s)
{
    const SimMember* self = s.meeting.local();
    const CCustomerInfo creator = panelCreator(s);
    // The test for an empty device_id comes before the id comparison, so an unfilled creator
    // cannot match a local member by its default customer_id.
    return self && !creator.device_id.empty() && creator.customer_id == self->customer.customer_id;
}

} // namespace

CCustomerInfo CZelSignalHelper::GetCreaterInfo() const
{
    return service().withState([](SimState& s) { return panelCreator(s); });
}

int CZelSignalHelper::OpenAllCamera(bool open)
{
    const QString call = QStringLiteral("CZelSignalHelper::OpenAllCamera");
    // The right is checked before enter is called, so a refused request gets no switch and submits
    // no job.
    const bool bRight = service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        return self && self->isHostOrAdmin();
    });
    if (!bRight) {
        journalOnly(call, {open});
        qInfo() << "[SDK]" << call << "without the right: refused";
        return -1;
    }
    const Switch sw = enter(call, {open});
    // Dereferencing result relies on failed() being true only for a switch that holds a result.
    if (failed(sw))
        return *sw.result;
    // The return value of 0 below means that the job was submitted, not that the cameras have
    // already changed.
    service().submit(sw, [open](SimState& s) {
        // The request reaches the other members; hosts and administrators keep their cameras.
        for (SimMember& m : s.meeting.members) {
            if (m.local || m.isHostOrAdmin())
                continue;
            // Opening just records that the member was asked and leaves camera_open alone; closing
            // takes effect at once.
            if (open)
                m.askedToOpenCamera = true;
            else
                m.customer.camera_open = 0;
        }
    });
    return 0;
}

int CZelSignalHelper::RetrieveHost(const CCustomerInfo& self)
{
    const QString call = QStringLiteral("CZelSignalHelper::RetrieveHost");
    // The decision rests on the meeting's own local member. The self argument goes to the journal
    // and has no part in the check or in the message.
    const bool bCreator = service().withState([](SimState& s) { return panelLocalIsCreator(s); });
    if (!bCreator) {
        journalOnly(call, customerArgs(self));
        qInfo() << "[SDK]" << call << "by somebody other than the creator: refused";
        return -1;
    }
    const bool bSent = submitCall(call, customerArgs(self), [](SimState& s) {
        const SimMember* local = s.meeting.local();
        // The creator check ran in a separate state access, so the local member is looked up again
        // in case the meeting has ended since.
        if (!local)
            return;
        const CCustomerInfo me = local->customer;
        // Sender and receiver are both the local member: the creator hands the host role to
        // itself.
        broadcast(WM_SET_HOST).from(me).to(me).lParam(1).post();
    });
    return bSent ? 0 : -1;
}

// ---- chat contacts ---------------------------------------------------------------

void CZelSignalHelper::ZelchatInviteJoin(const std::string& json)
{
    SDKSignal* target = SDKSignal::Get();
    submitCall(QStringLiteral("CZelSignalHelper::ZelchatInviteJoin"), {qs(json)}, [target, json](SimState& s) {
        if (!s.meeting.active())
            return;
        // The size is checked before parsing, so an oversized text never reaches the JSON parser.
        if (json.size() > kJsonMaxChatDataBytes) {
            qWarning() << "[SDK]ZelchatInviteJoin: the list of contacts is larger than" << kJsonMaxChatDataBytes << "bytes";
            return;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
        // Malformed text fails here too, since fromJson then returns a null document. An empty
        // array passes and is answered with an empty list.
        if (!doc.isArray()) {
            qWarning() << "[SDK]ZelchatInviteJoin: not a list of contacts";
            return;
        }
        QJsonArray answer;
        for (const QJsonValue& v : doc.array()) {
            // An entry that is not an object becomes an empty object, has no open id and is
            // skipped below without ending the whole request.
            const QJsonObject o = v.toObject();
            const std::string openId = o.value(QStringLiteral("zel_open_id")).toString().toStdString();
            if (openId.empty())
                continue;
            auto& list = s.meeting.invitees;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.openId == openId; });
            // A contact already in the list is reused, so calling somebody again refreshes the
            // name and picture and sets the status back to 10. If one request names the same id
            // twice, the list keeps one invitee while the answer carries two items.
            if (it == list.end())
                it = list.insert(list.end(), SimMeeting::Invitee{});
            it->openId = openId;
            it->name = o.value(QStringLiteral("zel_name")).toString().toStdString();
            it->avatarUrl = o.value(QStringLiteral("zel_avatar_url")).toString().toStdString();
            it->status = 10;
            QJsonObject item;
            item.insert(QStringLiteral("zel_open_id"), qs(it->openId));
            item.insert(QStringLiteral("zel_name"), qs(it->name));
            item.insert(QStringLiteral("zel_avatar_url"), qs(it->avatarUrl));
            item.insert(QStringLiteral("status"), 10);
            answer.append(item);
        }
        const QString text = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        panelEmit(target, [text](SDKSignal* sdk) { emit sdk->sigZelChatInViteJoinRep(text); });
    });
}

void CZelSignalHelper::ZelChatDelUnJoined(const std::string& openId)
{
    SDKSignal* target = SDKSignal::Get();
    submitCall(QStringLiteral("CZelSignalHelper::ZelChatDelUnJoined"), {qs(openId)}, [target, openId](SimState& s) {
        auto& list = s.meeting.invitees;
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.openId == openId; });
        // An unknown id ends here without a signal, so the client hears of a removal only when an
        // entry was really erased.
        if (it == list.end()) {
            qInfo() << "[SDK]ZelChatDelUnJoined: no such called contact";
            return;
        }
        list.erase(it);
        const QString text = panelOpenIdObject(openId);
        panelEmit(target, [text](SDKSignal* sdk) { emit sdk->sigZelChatDelUnjoin(text); });
    });
}

namespace ZelSim {

std::vector<Invitee> invitees()
{
    return service().withState([](SimState& s) {
        std::vector<Invitee> list;
        for (const auto& i : s.meeting.invitees)
            list.push_back({i.openId, i.name, i.status});
        return list;
    });
}

bool setInviteeCallState(const std::string& openId, int status)
{
    using Emit = void (SDKSignal::*)(QString);
    // The status picks the signal before the state is touched, so an unsupported value returns
    // false with the list unchanged.
    Emit signal = nullptr;
    switch (status) {
    case 1: signal = &SDKSignal::sigZelChatJoined; break;
    case 11: signal = &SDKSignal::sigZelChatCallTimeout; break;
    case 12: signal = &SDKSignal::sigZelChatCallCancel; break;
    case 13: signal = &SDKSignal::sigZelChatCallReject; break;
    default: return false;
    }
    const bool bKnown = service().withState([openId, status](SimState& s) {
        auto& list = s.meeting.invitees;
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.openId == openId; });
        if (it == list.end())
            return false;
        // A contact who joined leaves the list of called contacts; the other outcomes stay in it
        // under their new status. A second call with status 1 for the same id therefore returns
        // false, unless the contact was invited again.
        if (status == 1)
            list.erase(it);
        else
            it->status = status;
        return true;
    });
    if (!bKnown)
        return false;
    const QString text = panelOpenIdObject(openId);
    // The signal goes out after withState has returned, so the receivers do not run inside the
    // state access. emit expands to nothing, which leaves a plain call through the member pointer.
    emitSignal([signal, text](SDKSignal* sdk) { emit(sdk->*signal)(text); });
    return true;
}

} // namespace ZelSim
