#pragma once
// This machine's own address on its network: neither loopback nor
// link-local. Avatars are not fetched from there (it is this computer);
// LanAsElsewhere lets a listener there stand in for a server on the network.

#include "Common/AvatarAddress.h"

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

// While alive, the avatar address check takes lanAddress() for another
// machine's.
class LanAsElsewhere {
public:
    LanAsElsewhere()
    {
        const QHostAddress lan = lanAddress();
        AvatarAddress::setOwnAddresses([lan] {
            QList<QHostAddress> own = QNetworkInterface::allAddresses();
            own.removeAll(lan);
            return own;
        });
    }
    ~LanAsElsewhere() { AvatarAddress::setOwnAddresses({}); }
    LanAsElsewhere(const LanAsElsewhere&) = delete;
    LanAsElsewhere& operator=(const LanAsElsewhere&) = delete;
};

} // namespace TestSupport
