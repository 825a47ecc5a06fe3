#include "SleepInhibitor.h"

#include "DesktopPrograms.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>
#include <QProcess>
#include <QThreadStorage>

#include <atomic>

namespace {

const char kWho[] = "QZelMeeting";
const char kWhy[] = "会议进行中";
const char kService[] = "org.freedesktop.ScreenSaver";
const char kPath[] = "/org/freedesktop/ScreenSaver";
// A desktop that does not answer soon is taken as absent.
constexpr int kBusCallMs = 2000;
constexpr int kStartWaitMs = 3000;
constexpr int kKillWaitMs = 3000;

std::atomic<bool> s_warnedNoWay{false};

QDBusConnection connectSessionBus(const QString& name)
{
    // Read on every hold: the address may change while the program runs.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                             : QDBusConnection::connectToBus(address, name);
}

} // namespace

SleepInhibitor& SleepInhibitor::forCurrentThread()
{
    // Deleted on the thread as it ends, before its event dispatcher goes.
    static QThreadStorage<SleepInhibitor*> s_perThread;
    if (!s_perThread.hasLocalData())
        s_perThread.setLocalData(new SleepInhibitor);
    return *s_perThread.localData();
}

SleepInhibitor::~SleepInhibitor() { release(); }

void SleepInhibitor::hold()
{
    if (held() || !ZelSimInternal::desktopEnabled())
        return;
    if (holdOverBus() || holdWithChild())
        return;
    if (!s_warnedNoWay.exchange(true))
        qWarning("[SDK]sleep cannot be held off: no screen saver on the session bus and no systemd-inhibit");
}

void SleepInhibitor::release()
{
    if (!m_busName.isEmpty()) {
        QDBusConnection bus(m_busName);
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                           QLatin1String(kService), QStringLiteral("UnInhibit"));
        call << m_cookie;
        // Closing the connection ends the hold as well, should the call fail.
        bus.call(call, QDBus::Block, kBusCallMs);
        QDBusConnection::disconnectFromBus(m_busName);
        m_busName.clear();
        m_cookie = 0;
        qInfo("[SDK]sleep allowed again (session bus)");
    }
    if (m_child) {
        m_child->disconnect();
        if (m_child->state() != QProcess::NotRunning) {
            m_child->kill();
            m_child->waitForFinished(kKillWaitMs);
        }
        m_child.reset();
        qInfo("[SDK]sleep allowed again (systemd-inhibit)");
    }
}

bool SleepInhibitor::holdOverBus()
{
    const QString name = QStringLiteral("zel-sleep-inhibit-%1").arg(quintptr(this));
    QDBusConnection bus = connectSessionBus(name);
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                           QLatin1String(kService), QStringLiteral("Inhibit"));
        call << QString::fromLatin1(kWho) << QString::fromUtf8(kWhy);
        const QDBusMessage reply = bus.call(call, QDBus::Block, kBusCallMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            m_busName = name;
            m_cookie = reply.arguments().constFirst().toUInt();
            qInfo() << "[SDK]sleep held off over the session bus, cookie:" << m_cookie;
            return true;
        }
        qInfo().noquote() << "[SDK]no screen saver inhibit on the session bus:" << reply.errorMessage();
    }
    QDBusConnection::disconnectFromBus(name);
    return false;
}

bool SleepInhibitor::holdWithChild()
{
    const QString program = ZelSimInternal::findProgram(QStringLiteral("systemd-inhibit"));
    if (program.isEmpty())
        return false;
    auto child = std::make_unique<QProcess>();
    child->setProgram(program);
    // The command ends when we do, so a crash leaves no hold behind.
    child->setArguments({QStringLiteral("--what=idle:sleep"), QStringLiteral("--who=%1").arg(QLatin1String(kWho)),
                         QStringLiteral("--why=%1").arg(QString::fromUtf8(kWhy)), QStringLiteral("tail"),
                         QStringLiteral("--pid=%1").arg(QCoreApplication::applicationPid()), QStringLiteral("-f"),
                         QStringLiteral("/dev/null")});
    child->setStandardOutputFile(QProcess::nullDevice());
    child->setStandardErrorFile(QProcess::nullDevice());
    QProcess* raw = child.get();
    QObject::connect(raw, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), raw, [](int code) {
        qWarning() << "[SDK]systemd-inhibit ended by itself, exit code:" << code;
    });
    child->start();
    if (!child->waitForStarted(kStartWaitMs)) {
        qWarning().noquote() << "[SDK]systemd-inhibit not started:" << child->errorString();
        child->disconnect();
        return false;
    }
    m_child = std::move(child);
    qInfo().noquote() << "[SDK]sleep held off by" << program;
    return true;
}
