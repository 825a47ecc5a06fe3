#pragma once
// Where an avatar may be fetched from. Avatar addresses come from peers and
// the service, and every attendee's client fetches them: an address on this
// computer or on its link (a local admin page, a cloud's metadata service)
// would have every client send a request there, and so would an address of
// this computer's own interfaces (a service listening on all of them answers
// there too). So the host is checked once
// its name is resolved, and the request goes to the very address checked,
// never to a second answer of the name server. Private ranges stay allowed:
// a private deployment serves its avatars there.

#include <QHostAddress>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace AvatarAddress {

// False for loopback (127/8, ::1), link-local (169.254/16, fe80::/10),
// unspecified and "this network" (0/8) addresses and for the addresses of
// this computer's interfaces, also as IPv4 written in IPv6 (::ffff:127.0.0.1).
bool allowed(const QHostAddress& address);

// Tests: the addresses allowed takes for this computer's own; an empty
// function restores the interfaces'.
using OwnAddresses = std::function<QList<QHostAddress>()>;
void setOwnAddresses(OwnAddresses own);

// What the log may show of an address: no user, password, query or fragment.
QString forLog(const QUrl& url);

// A GET of url sent to address; the host's name stays in the Host header
// and in the certificate check. Redirects are not followed: their target
// was never checked. The answer is asked for as it is stored, not
// compressed: Qt would inflate a compressed one before its size is seen.
QNetworkRequest pinnedRequest(const QUrl& url, const QHostAddress& address);

using Started = std::function<void(QNetworkReply*)>;
// Resolves url's host; when every address it has is allowed, GETs url from
// the first and gives the reply to started, on context's thread. Refused or
// unresolved, it is logged (with road) and started is not called; nothing
// happens once context is gone.
void fetch(QNetworkAccessManager& net, const QUrl& url, const char* road, QObject* context, const Started& started);

} // namespace AvatarAddress
