#include "SimCore.h"

#include "ZelMeetingTypes.h"
#include "ZelSignalListener.h"
#include "../Singleton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace ZelSimInternal {

namespace {
QElapsedTimer& clock()
{
    static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return t;
}
} // namespace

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

SimRoom* SimState::findRoomByShareCode(const std::string& code)
{
    if (code.empty())
        return nullptr;
    auto it = std::find_if(rooms.begin(), rooms.end(), [&](const SimRoom& r) { return r.shareCode == code; });
    return it == rooms.end() ? nullptr : &*it;
}

// ---- Journal ----------------------------------------------------------------

void Journal::record(const QString& name, const QVariantList& args)
{
    QMutexLocker lock(&m_mutex);
    m_calls.append(ZelSim::Call{name, args, clock().elapsed()});
}

QList<ZelSim::Call> Journal::all() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

void Journal::clear()
{
    QMutexLocker lock(&m_mutex);
    m_calls.clear();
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

// ---- RecordPool -------------------------------------------------------------

RecordPool::~RecordPool() { freeAll(); }

void RecordPool::add(stMsgContent* rec)
{
    QMutexLocker lock(&m_mutex);
    m_records.emplace(rec, Entry{});
}

void RecordPool::markReleased(const stMsgContent* rec)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_records.find(rec);
    if (it == m_records.end())
        return;   // freed already, or never ours: a second release is harmless
    it->second.released = true;
    freeIfDone(rec);
}

void RecordPool::markDelivered(const stMsgContent* rec)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_records.find(rec);
    if (it == m_records.end())
        return;
    it->second.delivered = true;
    freeIfDone(rec);
}

void RecordPool::freeIfDone(const stMsgContent* rec)
{
    auto it = m_records.find(rec);
    if (it->second.released && it->second.delivered) {
        delete it->first;
        m_records.erase(it);
    }
}

bool RecordPool::contains(const stMsgContent* rec) const
{
    QMutexLocker lock(&m_mutex);
    return m_records.count(rec) != 0;
}

int RecordPool::live() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_records.size());
}

void RecordPool::freeAll()
{
    QMutexLocker lock(&m_mutex);
    for (auto& r : m_records)
        delete r.first;
    m_records.clear();
}

// ---- Service ----------------------------------------------------------------

Service::Service()
{
    m_thread.setObjectName(QStringLiteral("ZelSimService"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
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
    // A log-in or log-out of an earlier run decides the saved account.
    QSettings settings(sdkSettingsFile(), QSettings::IniFormat);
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
}

bool Service::idle() const { return m_pending.loadAcquire() == 0; }

void Service::submit(const Switch& sw, Job job)
{
    if (sw.silent)
        return;
    m_pending.ref();
    countAnswer(sw.call, 1);
    const int delay = sw.delayMs;
    QMetaObject::invokeMethod(m_worker, [this, delay, call = sw.call, job = std::move(job)]() mutable {
        if (delay <= 0) {
            execute(job, call);
            return;
        }
        // Parented to the worker, so a reset drops pending answers cleanly.
        auto* timer = new QTimer(m_worker);
        timer->setSingleShot(true);
        timer->setObjectName(call);   // found again by cancelDelayed
        QObject::connect(timer, &QTimer::timeout, m_worker, [this, timer, call, job = std::move(job)] {
            timer->deleteLater();
            execute(job, call);
        });
        timer->start(delay);
    }, Qt::QueuedConnection);
}

void Service::execute(const Job& job, const QString& call)
{
    {
        QMutexLocker lock(&m_stateMutex);
        job(m_state);
    }
    countAnswer(call, -1);
    m_pending.deref();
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
    for (QTimer* timer : m_worker->findChildren<QTimer*>(call, Qt::FindDirectChildrenOnly)) {
        if (!timer->isActive())
            continue;   // fired already; its answer is running or ran
        timer->stop();
        timer->deleteLater();
        countAnswer(call, -1);
        m_pending.deref();
    }
}

void Service::post(int msg, uintptr_t wParam, uintptr_t lParam)
{
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    core().undelivered.ref();
    listener->OnMessage(msg, wParam, lParam);
    // Queued behind the message itself, so it runs once every receiver has seen it.
    QMetaObject::invokeMethod(listener, [] { core().undelivered.deref(); }, Qt::QueuedConnection);
}

void Service::postRecord(int msg, stMsgContent* rec, uintptr_t lParam)
{
    core().records.add(rec);
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    core().undelivered.ref();
    listener->OnMessage(msg, reinterpret_cast<uintptr_t>(rec), lParam);
    QMetaObject::invokeMethod(listener, [rec] {
        core().records.markDelivered(rec);
        core().undelivered.deref();
    }, Qt::QueuedConnection);
}

void Service::toast(const QString& text, int type, int duration)
{
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    core().undelivered.ref();
    listener->OnToast(text, type, duration);
    QMetaObject::invokeMethod(listener, [] { core().undelivered.deref(); }, Qt::QueuedConnection);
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
    if (!c.service)
        c.service = std::make_unique<Service>();
    return *c.service;
}

Switch enter(const QString& name, const QVariantList& args)
{
    core().journal.record(name, args);
    Switch sw = core().switches.get(name);
    sw.call = name;
    return sw;
}

QRecursiveMutex& singletonMutex();

void onReset(std::function<void()> fn)
{
    QMutexLocker lock(&singletonMutex());
    core().resetHooks.push_back(std::move(fn));
}

} // namespace ZelSimInternal
