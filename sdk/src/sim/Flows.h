#pragma once
// Answer sequences of the simulated service. Each runs on the service thread
// with the state locked and posts what the library would.

#include "SimState.h"

#include <QString>

#include <string>
#include <unordered_map>

struct stMsgContent;
struct FullCustomerInfo;

namespace ZelSimInternal {

// Customer id of a scenario member, the same in every join: an account's
// own id, else 30000 + the position of the user id among the scenario
// rooms' attendees (first appearance); 0 for a user the scenario does not know.
int stableCustomerId(const SimState& s, const std::string& userId);
FullCustomerInfo toCustomer(const SimState& s, const SimAttendee& a, int index);

// Every scenario member's customer id, looked up once for a whole roster.
class CustomerIds {
public:
    explicit CustomerIds(const SimState& s);
    int of(const std::string& userId) const;

private:
    std::unordered_map<std::string, int> m_ids;
};
FullCustomerInfo toCustomer(const CustomerIds& ids, const SimAttendee& a, int index);
// The state's table, made once until its roster changes.
const CustomerIds& customerIds(const SimState& s);
FullCustomerInfo selfCustomer(const SimState& s, const std::string& nickname, bool owner);

// Join by number: password request, refusals, or the joined record
// followed by the meeting clock.
void flowEnterMeeting(SimState& s, const std::string& number, const std::string& name, const std::string& pwd);
// Join of a share-screen session by its code: refusals or the joined record.
void flowShareCodeJoin(SimState& s, const std::string& code, const std::string& name);
// Start: the joined record, or 2148 when the owner's meeting already runs.
// A planned meeting (appointId above 0) starts under its own number, any
// other meeting in the owner's personal meeting room.
void flowSponsorMeeting(SimState& s, const std::string& name, const std::string& pwd, int appointId, bool forceNew,
                        const std::string& topic);

void flowAutoLogin(SimState& s);
// Reports the transfer in steps, then writes the offered package to the file
// and records how the download ended.
void flowDownloadPackage(SimState& s, const QString& file);
// The SHA-256 (hex) the offer publishes for its package.
std::string publishedPackageSha256(const SimUpgrade& u);
void flowLogout(SimState& s);

} // namespace ZelSimInternal
