#pragma once
// This machine's own address on its network: neither loopback nor
// link-local, so avatars may be fetched from there. Null without a network.

#include <QHostAddress>
#include <QNetworkInterface>

namespace TestSupport {

inline QHostAddress lanAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal())
            return address;
    }
    return {};
}

} // namespace TestSupport
