/*
 * Holds the member list of the joined meeting and finds, adds and removes members in it. Look-ups
 * by user id go through an index of places in the list, rebuilt when its recorded size differs
 * from the list's; upsert() and remove() keep it current themselves. The functions at the end read
 * or change this state under the service's state lock.
 */
#include "SimMeeting.h"

#include "SimCore.h"

#include <algorithm>

namespace ZelSimInternal {

// When both records have a device id it alone decides, even if the customer ids agree. Otherwise
// the customer ids must match and be non-zero, so two blank records are never the same customer.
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

SimMeeting::UserIndex& SimMeeting::userIndex()
{
    // Size is the only sign of a stale index, so a user id changed in place must invalidate it
    // explicitly, as upsert() does.
    if (m_index.size != members.size()) {
        m_index.at.clear();
        m_index.withoutUserId = false;
        for (size_t i = 0; i < members.size(); ++i) {
            const std::string& id = members[i].customer.device_id;
            if (id.empty())
                m_index.withoutUserId = true;
            else
                m_index.at.emplace(id, i);   // the first of a user id, as a walk finds it
        }
        m_index.size = members.size();
    }
    return m_index;
}

SimMember* SimMeeting::find(const CCustomerInfo& who)
{
    // The index suffices only if every member has a user id. Otherwise a member without one could
    // still match by customer id, which needs the walk.
    if (!who.device_id.empty() && !userIndex().withoutUserId)
        return findByUserId(who.device_id);
    auto it = std::find_if(members.begin(), members.end(),
                           [&who](const SimMember& m) { return sameCustomer(m.customer, who); });
    return it == members.end() ? nullptr : &*it;
}

SimMember* SimMeeting::findByUserId(const std::string& userId)
{
    if (!userId.empty()) {
        const UserIndex& index = userIndex();
        const auto it = index.at.find(userId);
        return it == index.at.end() ? nullptr : &members[it->second];
    }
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
    // Screens are sought through the whole list before windows: a window sharer at place 0 loses
    // to a screen sharer at place 3. Whiteboards (3) are ignored.
    for (int kind : {1, 2})
        for (const SimMember& m : members)
            if (m.share == kind)
                return &m;
    return nullptr;
}

SimMember& SimMeeting::upsert(const FullCustomerInfo& customer)
{
    // Only the customer record is replaced; hand, share, group and the other member state stay as
    // they were.
    if (SimMember* m = find(customer)) {
        if (m->customer.device_id != customer.device_id)
            m_index.size = size_t(-1);
        m->customer = customer;
        return *m;
    }
    // The index must be current before the list grows, so that adding one entry is enough. The
    // returned reference holds only until the list next changes.
    UserIndex& index = userIndex();
    members.push_back(SimMember{customer});
    if (customer.device_id.empty())
        index.withoutUserId = true;
    else
        index.at.emplace(customer.device_id, members.size() - 1);
    index.size = members.size();
    return members.back();
}

bool SimMeeting::remove(const CCustomerInfo& who)
{
    auto it = members.end();
    SimMember* indexed = !who.device_id.empty() && !userIndex().withoutUserId ? findByUserId(who.device_id) : nullptr;
    if (indexed && !indexed->local)
        it = members.begin() + (indexed - members.data());
    else if (!indexed || indexed->local)
        // The local member is never removed; another with its id may be.
        it = std::find_if(members.begin(), members.end(),
                          [&who](const SimMember& m) { return !m.local && sameCustomer(m.customer, who); });
    if (it == members.end())
        return false;
    // The place is taken before erase(), which invalidates the iterator.
    const size_t gone = size_t(it - members.begin());
    members.erase(it);
    UserIndex& index = m_index;
    // True only if the index was current before the erase, such as size 5 with 4 members left. A
    // stale index is left for userIndex() to rebuild.
    if (index.size == members.size() + 1) {
        // The members after it moved up one place.
        for (auto entry = index.at.begin(); entry != index.at.end();) {
            if (entry->second == gone)
                entry = index.at.erase(entry);
            else {
                // Removing place 2 of 5 turns places 3 and 4 into 2 and 3.
                if (entry->second > gone)
                    --entry->second;
                ++entry;
            }
        }
        index.size = members.size();
    }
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
    // The result is a copy made under the lock, so the caller can read it while the service
    // changes the meeting.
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
            // Only terminals get this field, and it stays empty when nobody shares a screen or
            // window.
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
        // Without a local member there is nothing to change, and the caller gets false.
        if (!self)
            return false;
        self->group = group;
        return true;
    });
}

} // namespace ZelSim
