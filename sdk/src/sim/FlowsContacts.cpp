// The organisation's address book of the simulated web interface.
#include "ScenarioSections.h"

#include "SimState.h"

#include <set>

namespace ZelSimInternal {

namespace {
using namespace scenario;

// "contacts": the people the address book lists, in the service's order.
void parseContacts(const Json::Value& v, SimState& state)
{
    const Json::Value& list = rootArray(v, "contacts");
    // The list is built aside and moved into the state at the end, so an error in a later entry
    // leaves the old contacts untouched.
    std::vector<SimContact> contacts;
    std::set<int64_t> seen;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& c = list[i];
        const std::string where = at("contacts", i);
        checkKeys(c, where, {"id", "name", "type"});
        SimContact contact;
        // Read as 64 bits so that 4294967297 is refused below instead of wrapping round to 1. A
        // missing id becomes 0 and is refused by the same check.
        contact.customerId = integer64(c, "id", where, 0);
        if (contact.customerId <= 0 || contact.customerId > 0x7fffffff)
            throw Error{QStringLiteral("field \"id\" in %1 must be a positive 32-bit number")
                            .arg(QString::fromStdString(where))};
        // insert reports false in second when the id was there before.
        if (!seen.insert(contact.customerId).second)
            throw Error{QStringLiteral("id %1 in %2 is listed twice")
                            .arg(contact.customerId)
                            .arg(QString::fromStdString(where))};
        contact.name = str(c, "name", where);
        // Counts bytes, not characters: a Chinese character usually takes three in UTF-8, so 42 of
        // them fit.
        if (contact.name.size() > 127)
            throw Error{QStringLiteral("field \"name\" in %1 is longer than 127 bytes").arg(QString::fromStdString(where))};
        contact.type = int(integer(c, "type", where, 0));
        contacts.push_back(std::move(contact));
    }
    state.contacts = std::move(contacts);
}
} // namespace

void registerContactSections() { registerSection({"contacts", parseContacts, 0}); }

} // namespace ZelSimInternal
