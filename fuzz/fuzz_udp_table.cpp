// A /proc/net/udp table as the single-instance channel reads it to find a
// datagram's sender where the kernel cannot be asked for the one socket.
// The sender found is always the socket asked for.
#include "FuzzSupport.h"

#include "Common/UdpPeerOwner.h"

namespace {
const quint16 kChannel = 12234;
const quint16 kSender = 40000;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray table(reinterpret_cast<const char*>(data), int(size));
    const QHostAddress loopback(QHostAddress::LocalHost);
    const std::optional<UdpPeerOwner::Socket> sender =
        UdpPeerOwner::senderInTable(table, loopback, kSender, kChannel);
    if (sender) {
        FUZZ_CHECK(sender->local == loopback && sender->localPort == kSender);
        FUZZ_CHECK(sender->remote == loopback && sender->remotePort == kChannel);
    }
    // Never a sender outside 127.0.0.1.
    FUZZ_CHECK(!UdpPeerOwner::senderInTable(table, QHostAddress(QStringLiteral("::1")), kSender, kChannel));
    UdpPeerOwner::ownerInTable(table, kChannel);
    UdpPeerOwner::receiveQueueInTable(table, kChannel);

    // The same table in place of the kernel: only this user's sender is heard.
    UdpPeerOwner::setSenderTable([table] { return table; });
    const QString why = UdpPeerOwner::senderRefusal(loopback, kSender, kChannel);
    UdpPeerOwner::setSenderTable({});
    FUZZ_CHECK(why.isEmpty() == (sender && sender->uid == UdpPeerOwner::ownUid()));
    return 0;
}
