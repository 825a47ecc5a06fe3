// The session bus's part of holding off sleep, in a module of its own that
// the library loads on the first hold: the bus library and the dozen it
// needs are then not loaded at every start of the program.

#include "SleepBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>

namespace {

const char kWho[] = "QZelMeeting";
const char kWhy[] = "会议进行中";
const char kService[] = "org.freedesktop.ScreenSaver";
const char kPath[] = "/org/freedesktop/ScreenSaver";
// A desktop that does not answer soon is taken as absent.
constexpr int kBusCallMs = 2000;

QDBusConnection connectSessionBus(const QString& name)
{
    // Read on every hold: the address may change while the program runs.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                             : QDBusConnection::connectToBus(address, name);
}

} // namespace

extern "C" Q_DECL_EXPORT bool zelSleepBusHold(const QString& name, uint* cookie)
{
    QDBusConnection bus = connectSessionBus(name);
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                           QLatin1String(kService), QStringLiteral("Inhibit"));
        call << QString::fromLatin1(kWho) << QString::fromUtf8(kWhy);
        const QDBusMessage reply = bus.call(call, QDBus::Block, kBusCallMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            *cookie = reply.arguments().constFirst().toUInt();
            qInfo() << "[SDK]sleep held off over the session bus, cookie:" << *cookie;
            return true;
        }
        qInfo().noquote() << "[SDK]no screen saver inhibit on the session bus:" << reply.errorMessage();
    }
    QDBusConnection::disconnectFromBus(name);
    return false;
}

extern "C" Q_DECL_EXPORT void zelSleepBusRelease(const QString& name, uint cookie)
{
    QDBusConnection bus(name);
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kService), QStringLiteral("UnInhibit"));
    call << cookie;
    // Closing the connection ends the hold as well, should the call fail.
    bus.call(call, QDBus::Block, kBusCallMs);
    QDBusConnection::disconnectFromBus(name);
    qInfo("[SDK]sleep allowed again (session bus)");
}
