/*
 * Fetches a head image only after checking where its host name leads. fetch() resolves the name,
 * has allowed() judge each address found, and sends a request built by pinnedRequest() to the
 * first of them. The lookup is asynchronous, so the outcome arrives later through the started
 * callback, or only as a warning in the log. The list of own addresses can be replaced through
 * setOwnAddresses(), guarded by a mutex.
 */
#include "Common/AvatarAddress.h"

#include <QDebug>
#include <QHostInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>

namespace AvatarAddress {

namespace {

QMutex s_mutex;
OwnAddresses s_own;

QList<QHostAddress> ownAddresses()
{
    // Copied under the lock but called after it is released, so the function may take its time or
    // call setOwnAddresses() itself without a deadlock.
    OwnAddresses own;
    {
        QMutexLocker lock(&s_mutex);
        own = s_own;
    }
    return own ? own() : QNetworkInterface::allAddresses();
}

bool isOwn(const QHostAddress& address)
{
    const QList<QHostAddress> own = ownAddresses();
    return std::any_of(own.cbegin(), own.cend(), [&address](const QHostAddress& mine) {
        // Tolerant comparison lets an IPv4 address equal its IPv6-mapped form, whichever way the
        // interface lists it.
        return mine.isEqual(address, QHostAddress::TolerantConversion);
    });
}

} // namespace

bool allowed(const QHostAddress& address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);   // also ::ffff:a.b.c.d
    const QHostAddress plain = isIPv4 ? QHostAddress(ipv4) : address;
    if (plain.isNull() || plain.isLoopback() || plain.isLinkLocal())
        return false;
    if (isIPv4 ? (ipv4 >> 24) == 0 : plain == QHostAddress(QHostAddress::AnyIPv6))
        return false;   // 0/8 is this host on this network
    return !isOwn(plain);
}

void setOwnAddresses(OwnAddresses own)
{
    QMutexLocker lock(&s_mutex);
    s_own = std::move(own);
}

QString forLog(const QUrl& url)
{
    // User info and query can carry log-in data, so only scheme, host, port and path reach the
    // log.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// Puts the checked address into the URL, so that the name is not resolved a second time with
// perhaps another result. The name itself lives on in the Host header and in the certificate
// check.
QNetworkRequest pinnedRequest(const QUrl& url, const QHostAddress& address)
{
    QString host = QString::fromLatin1(QUrl::toAce(url.host()));
    if (host.isEmpty())
        host = url.host();   // an IP address
    // A colon here means an IPv6 address; the brackets keep it apart from a port added next, as in
    // [::1]:8080.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    if (url.port() != -1)
        host += QLatin1Char(':') + QString::number(url.port());
    QUrl target(url);
    target.setHost(address.toString());
    QNetworkRequest request(target);
    request.setRawHeader("Host", host.toLatin1());
    request.setPeerVerifyName(url.host());
    // A redirect would lead to a host whose addresses have not been checked, so it is not followed
    // automatically.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt asks for gzip on its own and inflates the answer before the size
    // bound sees it; asked for the bytes themselves, it passes on what came.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

void fetch(QNetworkAccessManager& net, const QUrl& url, const char* road, QObject* context, const Started& started)
{
    // The lookup ends after this function has returned: the guarded pointer notices if the access
    // manager is gone by then, and the road name is copied because the caller's text may be.
    const QPointer<QNetworkAccessManager> access(&net);
    const QByteArray roadName(road);
    QHostInfo::lookupHost(url.host(), context, [access, url, roadName, started](const QHostInfo& found) {
        if (!access)
            return;
        const QList<QHostAddress> addresses = found.addresses();
        if (found.error() != QHostInfo::NoError || addresses.isEmpty()) {
            qWarning().noquote() << "[APP]" << roadName << "head image host not found:" << forLog(url);
            return;
        }
        // One address of this computer or its link is enough: the name's
        // owner chose it, and the next answer may be that one.
        for (const QHostAddress& address : addresses) {
            if (!allowed(address)) {
                qWarning().noquote() << "[APP]" << roadName
                                     << "head image address refused, it is on this computer or its link:"
                                     << forLog(url) << "at" << address.toString();
                return;
            }
        }
        // Reached only when every address passed; on the other ways out started is never called.
        started(access->get(pinnedRequest(url, addresses.constFirst())));
    });
}

} // namespace AvatarAddress
