#pragma once
// The six hosts the network check probes, one per row: read from the
// settings file "/user_data/sys_netcheck_cfg.ini" under the user-data
// directory (group "NetCheck"), each with its default.

#include <QString>

#include <array>

namespace NetCheckHosts {

inline constexpr char kFile[] = "/user_data/sys_netcheck_cfg.ini";
// Keys in row order: phone log-in, enterprise log-in, public-cloud meetings,
// private-cloud meetings, public and private media access.
inline constexpr const char* kKeys[6] = {"NetCheck/PhoneLogin",     "NetCheck/CompanyLogin",
                                         "NetCheck/PublicMeeting",  "NetCheck/PrivateMeeting",
                                         "NetCheck/PublicMedia",    "NetCheck/PrivateMedia"};
inline constexpr const char* kDefaults[6] = {"passport.kestrove.com", "sso.kestrove.com",
                                             "meeting.kestrove.com",  "pmeeting.kestrove.com",
                                             "media.kestrove.com",    "pmedia.kestrove.com"};

// The hosts as the settings give them (trimmed).
std::array<QString, 6> load();
// A host name or an IPv4/IPv6 address, as a probe may be given one: letters,
// digits, hyphens and dots in labels of 1 to 63 characters, at most 253 in
// all; an optional ":port" is not allowed. Anything else (blanks, paths,
// control characters, URLs) is refused.
bool isValidHost(const QString& qstrHost);

} // namespace NetCheckHosts
