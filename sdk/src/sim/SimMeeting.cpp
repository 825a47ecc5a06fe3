#include "SimMeeting.h"

#include "SimCore.h"

#include <algorithm>

namespace ZelSimInternal {

bool sameCustomer(const CCustomerInfo& a, const CCustomerInfo& b)
{
    // Device ids are the members' user ids and unique; records built by the
    // client may carry only the customer id.
    if (!a.device_id.empty() && !b.device_id.empty())
        return a.device_id == b.device_id;
    return a.customer_id != 0 && a.customer_id == b.customer_id;
}

SimMember* SimMeeting::local()
{
    auto it = std::find_if(members.begin(), members.end(), [](const SimMember& m) { return m.local; });
    return it == members.end() ? nullptr : &*it;
}

SimMember* SimMeeting::find(const CCustomerInfo& who)
{
    auto it = std::find_if(members.begin(), members.end(),
                           [&who](const SimMember& m) { return sameCustomer(m.customer, who); });
    return it == members.end() ? nullptr : &*it;
}

SimMember* SimMeeting::findByUserId(const std::string& userId)
{
    auto it = std::find_if(members.begin(), members.end(),
                           [&userId](const SimMember& m) { return m.customer.device_id == userId; });
    return it == members.end() ? nullptr : &*it;
}

SimMember* SimMeeting::findById(int customerId)
{
    auto it = std::find_if(members.begin(), members.end(),
                           [customerId](const SimMember& m) { return m.customer.customer_id == customerId; });
    return it == members.end() ? nullptr : &*it;
}

const SimMember* SimMeeting::screenSharer() const
{
    for (int kind : {1, 2})
        for (const SimMember& m : members)
            if (m.share == kind)
                return &m;
    return nullptr;
}

SimMember& SimMeeting::upsert(const FullCustomerInfo& customer)
{
    if (SimMember* m = find(customer)) {
        m->customer = customer;
        return *m;
    }
    members.push_back(SimMember{customer});
    return members.back();
}

bool SimMeeting::remove(const CCustomerInfo& who)
{
    auto it = std::find_if(members.begin(), members.end(),
                           [&who](const SimMember& m) { return !m.local && sameCustomer(m.customer, who); });
    if (it == members.end())
        return false;
    members.erase(it);
    return true;
}

bool setLocalGroup(const std::string& group)
{
    using namespace ZelSimInternal;
    return service().withState([&group](SimState& s) {
        SimMember* self = s.meeting.local();
        if (!self)
            return false;
        self->group = group;
        return true;
    });
}

} // namespace ZelSimInternal

namespace ZelSim {

Meeting meeting()
{
    using namespace ZelSimInternal;
    return service().withState([](SimState& s) {
        Meeting out;
        out.number = s.meeting.number;
        out.meetingId = s.meeting.meetingId;
        out.locked = s.meeting.locked;
        out.muteAll = s.meeting.muteAll;
        out.allowSelfUnmute = s.meeting.allowSelfUnmute;
        out.allowSelfCamera = s.meeting.allowSelfCamera;
        out.annotationLimit = s.meeting.annotationLimit;
        if (s.meeting.focus)
            out.focusUserId = s.meeting.focus->device_id;
        if (const SimRoom* room = s.currentRoom())
            out.password = room->password;
        const SimMember* sharer = s.meeting.screenSharer();
        for (const SimMember& m : s.meeting.members) {
            Member copy{m.customer, m.hand, m.share, m.group, m.local, m.invitedToSpeak,
                        m.askedToOpenCamera, m.cameraRequested, m.isTerminal(), {}};
            if (copy.terminal && sharer)
                copy.showsShareOf = sharer->customer.device_id;
            out.members.push_back(copy);
        }
        return out;
    });
}

bool setLocalGroup(const std::string& group)
{
    using namespace ZelSimInternal;
    return service().withState([&group](SimState& s) {
        SimMember* self = s.meeting.local();
        if (!self)
            return false;
        self->group = group;
        return true;
    });
}

} // namespace ZelSim
