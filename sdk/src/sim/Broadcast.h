#pragma once
// The room's broadcasts: one builder that fills the message record, applies
// what the id means to the live meeting and posts. Service thread only.
//
//   broadcast(2072).from(host).to(member).flag(false).post();

#include "SimState.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace ZelSimInternal {

class Broadcast {
public:
    explicit Broadcast(int id) : m_id(id) {}
    Broadcast& from(const CCustomerInfo& who);        // first customer: who acted
    Broadcast& to(const CCustomerInfo& who);          // second customer: whom it concerns
    Broadcast& member(const FullCustomerInfo& who);   // attendee record (2060)
    Broadcast& flag(bool on);
    Broadcast& text(const std::string& s);   // nickname (2065), password (2089), topic (2155), else content
    Broadcast& meetingId(const std::string& id);
    Broadcast& wParam(uintptr_t w) { m_w = w; return *this; }   // only without record fields
    Broadcast& lParam(uintptr_t l) { m_l = l; return *this; }
    // Updates the live meeting and posts: a record when any record field was
    // set (the receiver releases it), else (id, wParam, lParam).
    void post();

private:
    void apply(SimState& s) const;
    int m_id;
    uintptr_t m_w = 0;
    uintptr_t m_l = 0;
    bool m_record = false;
    std::optional<CCustomerInfo> m_from;
    std::optional<CCustomerInfo> m_to;
    std::optional<FullCustomerInfo> m_member;
    bool m_flag = false;
    std::optional<std::string> m_text;
    std::string m_meetingId;
    // Room media: the member whose stream availability follows the broadcast.
    mutable std::optional<FullCustomerInfo> m_availability;
};

inline Broadcast broadcast(int id) { return Broadcast(id); }

// The customer record of a user id: the meeting member's, else the
// scenario's stable one for that user (device id = user id).
CCustomerInfo customerOf(SimState& s, const std::string& userId);
// Posts a scripted or injected message through the builder.
void postMessage(SimState& s, const ZelSim::Message& m);

// Messages whose word is a payload of its own kind (a chat line, a page, a
// text or figures the receiver frees), never the record: a scripted post of
// one would hand the receiver a record, or a number, as that payload.
bool carriesOwnPayload(int id);
// Messages whose word is the record (null or a record, never a number).
bool carriesRecord(int id);
// Why the message cannot be posted as given (a number in a record's word),
// or empty.
QString rawWordRefusal(const ZelSim::Message& m);

} // namespace ZelSimInternal
