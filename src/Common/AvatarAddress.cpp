#include "Common/AvatarAddress.h"

#include <QDebug>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace AvatarAddress {

bool allowed(const QHostAddress& address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);   // also ::ffff:a.b.c.d
    const QHostAddress plain = isIPv4 ? QHostAddress(ipv4) : address;
    if (plain.isNull() || plain.isLoopback() || plain.isLinkLocal())
        return false;
    if (isIPv4)
        return (ipv4 >> 24) != 0;   // 0/8 is this host on this network
    return plain != QHostAddress(QHostAddress::AnyIPv6);
}

QString forLog(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QNetworkRequest pinnedRequest(const QUrl& url, const QHostAddress& address)
{
    QString host = QString::fromLatin1(QUrl::toAce(url.host()));
    if (host.isEmpty())
        host = url.host();   // an IP address
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    if (url.port() != -1)
        host += QLatin1Char(':') + QString::number(url.port());
    QUrl target(url);
    target.setHost(address.toString());
    QNetworkRequest request(target);
    request.setRawHeader("Host", host.toLatin1());
    request.setPeerVerifyName(url.host());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

void fetch(QNetworkAccessManager& net, const QUrl& url, const char* road, QObject* context, const Started& started)
{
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
        started(access->get(pinnedRequest(url, addresses.constFirst())));
    });
}

} // namespace AvatarAddress
