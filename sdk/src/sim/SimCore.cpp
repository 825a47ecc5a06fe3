#include "SimCore.h"

#include "ZelMeetingTypes.h"
#include "ZelSignalListener.h"
#include "../Singleton.h"

#include "Common/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <utility>

#ifdef __GLIBC__
#include <execinfo.h>
#include <unistd.h>
#endif

namespace ZelSimInternal {

namespace {
thread_local int t_stateLockDepth = 0;
// The ticket of a delayed answer, kept on its timer.
constexpr char kTicketProperty[] = "zelSimTicket";
} // namespace

StateLockDepth::StateLockDepth() { ++t_stateLockDepth; }
StateLockDepth::~StateLockDepth() { --t_stateLockDepth; }
bool stateLockedHere() { return t_stateLockDepth > 0; }

namespace {
thread_local int t_singletonConstruction = 0;
}
SingletonConstruction::SingletonConstruction() { ++t_singletonConstruction; }
SingletonConstruction::~SingletonConstruction() { --t_singletonConstruction; }
bool constructingSingleton() { return t_singletonConstruction > 0; }

SimAccount* SimState::findAccount(const std::string& account)
{
    auto it = std::find_if(accounts.begin(), accounts.end(),
                           [&](const SimAccount& a) { return a.account == account || a.phone == account; });
    return it == accounts.end() ? nullptr : &*it;
}

SimRoom* SimState::findRoom(const std::string& number)
{
    auto it = std::find_if(rooms.begin(), rooms.end(), [&](const SimRoom& r) { return r.number == number; });
    return it == rooms.end() ? nullptr : &*it;
}

SimAppointment* SimState::findAppointment(int id)
{
    auto& all = appointments.meetings;
    auto it = std::find_if(all.begin(), all.end(), [id](const SimAppointment& a) { return a.id == id; });
    return it == all.end() ? nullptr : &*it;
}

namespace {
std::string personalNumberOf(const SimAccount& account)
{
    std::string digits = account.customerId;
    digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }),
                 digits.end());
    return "6" + std::string(digits.size() < 8 ? 8 - digits.size() : 0, '0') + digits;
}
} // namespace

std::string SimState::personalRoomNumber() const
{
    if (!loggedIn)
        return std::string();
    for (const SimRoom& r : rooms)
        if (r.owner == loggedIn->userId && !r.plannedOnly)
            return r.number;
    // Every account has one, even before its first meeting.
    return personalNumberOf(*loggedIn);
}

std::string SimState::freshMeetingNumber() const
{
    const auto taken = [this](const std::string& number) {
        for (const SimRoom& r : rooms)
            if (r.number == number)
                return true;
        for (const SimAppointment& a : appointments.meetings)
            if (a.number == number)
                return true;
        for (const SimAccount& a : accounts)
            if (personalNumberOf(a) == number)
                return true;
        return false;
    };
    long long n = 800000000 + (long long)(rooms.size() + appointments.meetings.size()) * 7919 % 100000000;
    while (taken(std::to_string(n)))
        n = 800000000 + (n - 800000000 + 7919) % 100000000;
    return std::to_string(n);
}

SimRoom* SimState::findRoomByShareCode(const std::string& code)
{
    if (code.empty())
        return nullptr;
    auto it = std::find_if(rooms.begin(), rooms.end(), [&](const SimRoom& r) { return r.shareCode == code; });
    return it == rooms.end() ? nullptr : &*it;
}

// ---- Switches ---------------------------------------------------------------

Switch Switches::get(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    return m_switches.value(name);
}

void Switches::setResult(const QString& name, int code)
{
    QMutexLocker lock(&m_mutex);
    m_switches[name].result = code;
}

void Switches::setDelay(const QString& name, int ms)
{
    QMutexLocker lock(&m_mutex);
    m_switches[name].delayMs = std::max(0, ms);
}

void Switches::setSilent(const QString& name, bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_switches[name].silent = silent;
}

void Switches::clear()
{
    QMutexLocker lock(&m_mutex);
    m_switches.clear();
}

// ---- Service ----------------------------------------------------------------

Service::Service()
{
    m_thread.setObjectName(QStringLiteral("ZelSimService"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    // Delayed answers still waiting end on the service thread itself, as the
    // thread finishes: a timer cannot be stopped from another thread.
    QObject::connect(&m_thread, &QThread::finished, m_worker, [worker = m_worker] {
        qDeleteAll(worker->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly));
    }, Qt::DirectConnection);
    m_thread.start();

    const QByteArray path = qgetenv("ZELMEETING_SCENARIO");
    if (path.isEmpty()) {
        loadScenario(ZelSim::demoScenario(), nullptr);
    } else {
        QFile f(QString::fromLocal8Bit(path));
        QString error;
        if (!f.open(QIODevice::ReadOnly))
            error = QStringLiteral("cannot open scenario file %1: %2").arg(f.fileName(), f.errorString());
        else if (!loadScenario(f.readAll(), &error))
            error = QStringLiteral("scenario file %1: %2").arg(f.fileName(), error);
        if (!error.isEmpty()) {
            m_scenarioError = error;
            fprintf(stderr, "[ZelMeetingDLL] %s\n", qPrintable(error));
            fprintf(stderr, "[ZelMeetingDLL] the simulated service starts empty\n");
        }
    }
    armShutdown();
    // A log-in or log-out of an earlier run decides the saved account.
    const SettingsFile::Reader settings(sdkSettingsFile());
    const QString key = QStringLiteral("session/account");
    if (settings.contains(key)) {
        const std::string saved = settings.value(key).toString().toStdString();
        withState([&](SimState& s) { s.savedAccount = s.findAccount(saved) ? saved : std::string(); });
    }
}

Service::~Service()
{
    stop();
    delete m_worker;   // drops answers still queued or delayed
}

void Service::stop()
{
    m_thread.quit();
    m_thread.wait();
    // The loop ends without running what was queued to it: a burst posted
    // last queues its delivery marks here, so no payload a receiver took is
    // freed again as still the library's.
    endPostBurst();
}

void Service::submit(const Switch& sw, Job job)
{
    if (sw.silent)
        return;
    const quint64 ticket = core().barrier.open();
    countAnswer(sw.call, 1);
    const int delay = sw.delayMs;
    QMetaObject::invokeMethod(m_worker, [this, delay, ticket, call = sw.call, job = std::move(job)]() mutable {
        if (delay <= 0) {
            execute(job, call, ticket);
            return;
        }
        // Parented to the worker, so a reset drops pending answers cleanly.
        auto* timer = new QTimer(m_worker);
        timer->setSingleShot(true);
        timer->setObjectName(call);   // found again by cancelDelayed
        timer->setProperty(kTicketProperty, ticket);
        QObject::connect(timer, &QTimer::timeout, m_worker, [this, timer, call, ticket, job = std::move(job)] {
            timer->deleteLater();
            execute(job, call, ticket);
        });
        timer->start(delay);
    }, Qt::QueuedConnection);
}

void Service::execute(const Job& job, const QString& call, quint64 ticket)
{
    CauseScope cause(ticket);
    {
        QMutexLocker lock(&m_stateMutex);
        StateLockDepth depth;
        m_inJob = true;
        job(m_state);
        m_inJob = false;
    }
    // Client functions the job handed over run unlocked, before the answer counts as done.
    std::vector<std::function<void()>> clientCalls;
    clientCalls.swap(m_clientCalls);
    for (auto& fn : clientCalls)
        fn();
    countAnswer(call, -1);
    core().barrier.close(ticket);
}

void Service::countAnswer(const QString& call, int delta)
{
    if (call.isEmpty())
        return;
    QMutexLocker lock(&m_callsMutex);
    const int n = m_pendingCalls.value(call) + delta;
    if (n > 0)
        m_pendingCalls.insert(call, n);
    else
        m_pendingCalls.remove(call);
}

int Service::pendingAnswers(const QString& call) const
{
    QMutexLocker lock(&m_callsMutex);
    return m_pendingCalls.value(call);
}

void Service::cancelDelayed(const QString& call)
{
    if (call.isEmpty())
        return;
    cancelTimers(m_worker->findChildren<QTimer*>(call, Qt::FindDirectChildrenOnly));
}

void Service::cancelAllDelayed()
{
    cancelTimers(m_worker->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly));
}

void Service::cancelTimers(const QList<QTimer*>& timers)
{
    for (QTimer* timer : timers) {
        if (!timer->isActive() || !timer->property(kTicketProperty).isValid())
            continue;   // fired already; its answer is running or ran
        timer->stop();
        timer->deleteLater();
        countAnswer(timer->objectName(), -1);
        core().barrier.close(timer->property(kTicketProperty).toULongLong());
    }
}

// Every post tells the payload pool once delivered: a parameter the pool
// adopted is settled whichever post carried it; other values are ignored.
void Service::post(int msg, uintptr_t wParam, uintptr_t lParam) { postAdopted(msg, wParam, lParam); }

// Messages posted one after the other are one delivery for the settle
// barrier: one begin before the first, one end once the jobs queued by then
// have run, behind every receiver's call of the last. The client's receivers
// take a burst in one go too; a begin and an end per message cost the main
// thread four queued calls, each with a wake-up, for every message.
void Service::postAdopted(int msg, uintptr_t wParam, uintptr_t lParam)
{
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    if (m_burst.listener != listener)
        endPostBurst();   // a listener made anew: the old one's burst ends
    const quint64 ticket = core().barrier.open();
    if (m_burst.tickets.empty()) {
        m_burst.listener = listener;
        queueCauseBegin(listener, ticket);
        QMetaObject::invokeMethod(m_worker, [this] { endPostBurst(); }, Qt::QueuedConnection);
    }
    m_burst.tickets.push_back(ticket);
    m_burst.params.push_back({wParam, lParam});
    listener->OnMessage(msg, wParam, lParam);
}

void Service::endPostBurst()
{
    if (m_burst.tickets.empty())
        return;
    PostBurst burst = std::exchange(m_burst, PostBurst{});
    const quint64 cause = burst.tickets.front();
    burst.tickets.erase(burst.tickets.begin());
    if (!burst.listener)
        return;   // gone with a reset, and the tickets with it
    // Behind the receivers' calls: every receiver has seen the messages by then.
    queueCauseEnd(burst.listener, cause, [params = std::move(burst.params)] {
        for (const auto& p : params) {
            core().payloads.delivered(p.first);
            core().payloads.delivered(p.second);
        }
    }, std::move(burst.tickets));
}

void Service::postRecord(int msg, stMsgContent* rec, uintptr_t lParam)
{
    postOwned(msg, kRecord, std::unique_ptr<stMsgContent>(rec), lParam);
}

void Service::callClient(std::function<void()> fn)
{
    if (!fn)
        return;
    if (m_inJob && QThread::currentThread() == &m_thread) {
        m_clientCalls.push_back(std::move(fn));
        return;
    }
    Q_ASSERT_X(!stateLockedHere(), "callClient", "client code called with the state locked");
    fn();
}

void emitCounted(QObject* target, const std::function<void()>& fn, uintptr_t payload)
{
    const quint64 ticket = core().barrier.open();
    queueCauseBegin(target, ticket);
    fn();
    if (payload)
        queueCauseEnd(target, ticket, [payload] { core().payloads.delivered(payload); });
    else
        queueCauseEnd(target, ticket);
}

void Service::toast(const QString& text, int type, int duration)
{
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    const quint64 ticket = core().barrier.open();
    queueCauseBegin(listener, ticket);
    listener->OnToast(text, type, duration);
    queueCauseEnd(listener, ticket);
}

// ---- Core -------------------------------------------------------------------

Core& core()
{
    static Core c;
    return c;
}

Service& service()
{
    Core& c = core();
    QMutexLocker lock(&c.serviceMutex);
    if (!c.service) {
        // Its scenario sections may be gone already.
        if (c.shutDown) {
#ifdef __GLIBC__
            // Which caller came too late is the whole story: name it.
            void* frames[48];
            backtrace_symbols_fd(frames, backtrace(frames, 48), STDERR_FILENO);
#endif
            qFatal("[ZelMeetingDLL] the library was called after the process began to end");
        }
        c.service = std::make_unique<Service>();
    }
    return *c.service;
}

Switch enter(const QString& name, const QVariantList& args)
{
    core().journal.record(name, args);
    Switch sw = core().switches.get(name);
    sw.call = name;
    sw.scripted = scriptedAnswers(sw);
    return sw;
}

QRecursiveMutex& singletonMutex();

void onReset(std::function<void()> fn)
{
    QMutexLocker lock(&singletonMutex());
    core().resetHooks.push_back(std::move(fn));
}

} // namespace ZelSimInternal
