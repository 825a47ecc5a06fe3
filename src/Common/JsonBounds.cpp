#include "Common/JsonBounds.h"

#include <QDebug>

namespace JsonText {

namespace {

struct Bound {
    Kind kind;
    qint64 bytes;
};
// A chat message is at most 2,000 characters (each at most six bytes
// escaped), a roster or a group list some thousand attendees with their
// names; control messages and settings are a few members. The store is the
// client's own file, read once at start: long saved texts stay whole.
constexpr Bound kBounds[] = {
    {Kind::Signal, 64 * 1024},
    {Kind::Chat, 16 * 1024},
    {Kind::Settings, 64 * 1024},
    {Kind::Roster, 256 * 1024},
    {Kind::ChatApp, 256 * 1024},
    {Kind::Store, 1024 * 1024},
};

} // namespace

qint64 maxBytes(Kind kind)
{
    for (const Bound& bound : kBounds) {
        if (bound.kind == kind)
            return bound.bytes;
    }
    return 0;
}

bool withinBound(Kind kind, qint64 size, QString* why)
{
    if (size <= maxBytes(kind))
        return true;
    const QString reason = QStringLiteral("larger than %1 bytes").arg(maxBytes(kind));
    qWarning().noquote() << "[APP]JSON text refused:" << reason << ", size:" << size;
    if (why)
        *why = reason;
    return false;
}

} // namespace JsonText
