// Avatar addresses as peers and the service may send them: which hosts are
// never asked (this computer's loopback, its link, "this network", however
// the address is written), what the log shows of an address (never its query, fragment or
// password), and the request sent to a checked address.
//
// Input: a byte choosing 4 or 16 address bytes, those bytes, then the
// address text.
#include "FuzzSupport.h"

#include "Common/AvatarAddress.h"

#include <QHostAddress>
#include <QUrl>

namespace {

// This computer's addresses, fixed: an input gives one answer on any machine.
const QHostAddress kOwnIPv4(QStringLiteral("198.51.100.7"));
const QHostAddress kOwnIPv6(QStringLiteral("2001:db8::7"));

// The kinds always refused, counted apart from the checker's own way. Others
// may be refused too (the checker promises no more than these).
bool refusedIPv4(quint32 ip)
{
    const quint32 first = ip >> 24;
    return first == 127 || first == 0 || (ip >> 16) == 0xA9FE || ip == kOwnIPv4.toIPv4Address();
}

void checkAddress(const QHostAddress& address)
{
    bool isIPv4 = false;
    const quint32 ip = address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        if (refusedIPv4(ip))
            FUZZ_CHECK(!AvatarAddress::allowed(address));
        return;
    }
    const Q_IPV6ADDR six = address.toIPv6Address();
    const bool linkLocal = six[0] == 0xfe && (six[1] & 0xc0) == 0x80;
    bool zeroHead = true;
    for (int i = 0; i < 15; ++i)
        zeroHead = zeroHead && six[i] == 0;
    const bool loopbackOrUnspecified = zeroHead && (six[15] == 0 || six[15] == 1);
    const bool own = address.isEqual(kOwnIPv6);
    if (linkLocal || loopbackOrUnspecified || own)
        FUZZ_CHECK(!AvatarAddress::allowed(address));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    AvatarAddress::setOwnAddresses([] { return QList<QHostAddress>{kOwnIPv4, kOwnIPv6}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const bool six = in.byte() & 1;
    const QByteArray raw = in.bytes(six ? 16 : 4);
    QHostAddress address;
    if (six && raw.size() == 16)
        address = QHostAddress(reinterpret_cast<const quint8*>(raw.constData()));
    else if (raw.size() == 4)
        address = QHostAddress(quint32(quint8(raw[0])) << 24 | quint32(quint8(raw[1])) << 16
                               | quint32(quint8(raw[2])) << 8 | quint32(quint8(raw[3])));
    if (!address.isNull())
        checkAddress(address);

    const QUrl url(QString::fromUtf8(in.rest()));
    const QString shown = AvatarAddress::forLog(url);
    if (url.hasQuery() && !url.query().isEmpty())
        FUZZ_CHECK(!shown.contains(QLatin1Char('?')));
    FUZZ_CHECK(!shown.contains(QLatin1Char('#')));
    // Nothing of the user, password, query or fragment shows: other ones
    // give the same line. (The password's text may still show where the
    // address itself holds it, in the path say.)
    QUrl otherSecrets(url);
    otherSecrets.setUserInfo(QStringLiteral("someone:other"));
    otherSecrets.setQuery(QStringLiteral("other=1"));
    otherSecrets.setFragment(QStringLiteral("other"));
    if (url.isValid() && otherSecrets.isValid())
        FUZZ_CHECK(AvatarAddress::forLog(otherSecrets) == shown);

    // The address given as text is checked as the address it is.
    const QHostAddress literal(url.host());
    if (!literal.isNull())
        checkAddress(literal);
    if (!address.isNull() && AvatarAddress::allowed(address) && url.isValid() && !url.host().isEmpty()) {
        const QNetworkRequest request = AvatarAddress::pinnedRequest(url, address);
        FUZZ_CHECK(QHostAddress(request.url().host()).isEqual(address, QHostAddress::TolerantConversion));
        FUZZ_CHECK(!request.rawHeader("Host").isEmpty());
        FUZZ_CHECK(request.url().path() == url.path());
    }
    return 0;
}
