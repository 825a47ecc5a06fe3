#pragma once
// Inner working of the stand-in: journal, switches, payload pool and the
// service thread that answers calls the way the closed library would.

#include "Payloads.h"
#include "SettleBarrier.h"
#include "SimJournal.h"
#include "SimState.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVariantList>

#include <atomic>
#include <utility>
#include <vector>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "ZelSim.h"

struct stMsgContent;
class QTimer;

namespace ZelSimInternal {

class OwnedThread;

struct ScriptedAnswers;   // Answers.cpp

struct Switch {
    std::optional<int> result;
    int delayMs = 0;
    bool silent = false;
    QString call;   // the call the answer belongs to (set by enter)
    // The call's scripted answers, submitted when the last copy of the switch
    // is gone (the call is over), so they follow the call's own answers.
    std::shared_ptr<ScriptedAnswers> scripted;
};

class Switches {
public:
    Switch get(const QString& name) const;
    void setResult(const QString& name, int code);
    void setDelay(const QString& name, int ms);
    void setSilent(const QString& name, bool silent);
    void clear();

private:
    mutable QMutex m_mutex;
    QHash<QString, Switch> m_switches;
};

// Marks the making of a singleton on the calling thread: its constructor runs
// under the singleton lock, so it must not touch the service state (a job
// holding the state lock may be waiting for that singleton).
struct SingletonConstruction {
    SingletonConstruction();
    ~SingletonConstruction();
};
bool constructingSingleton();

// Counts the state locks the calling thread holds (stateLockedHere).
struct StateLockDepth {
    StateLockDepth();
    ~StateLockDepth();
};

// One answer to run on the service thread.
using Job = std::function<void(SimState& state)>;

class Service : public QObject {
    Q_OBJECT
public:
    Service();
    ~Service() override;
    // Ends the service thread after the job it runs; later jobs are dropped.
    void stop();

    // Runs job on the service thread, honouring the switch of the call.
    void submit(const Switch& sw, Job job);
    void run(Job job) { submit(Switch{}, std::move(job)); }
    // Synchronous read or write of the state from any thread.
    template <typename F> auto withState(F&& fn) {
        Q_ASSERT_X(!constructingSingleton(), "withState", "a singleton's constructor touches the service state");
        QMutexLocker lock(&m_stateMutex);
        StateLockDepth depth;
        return fn(m_state);
    }
    QThread* thread_() { return &m_thread; }
    // Answers of the call that have not run yet (queued or delayed).
    int pendingAnswers(const QString& call) const;
    // Drops the delayed answers of the call that have not run yet (service thread only).
    void cancelDelayed(const QString& call);
    // Drops every delayed answer that has not run yet (service thread only).
    void cancelAllDelayed();

    // Posting, service thread only (called from inside jobs).
    void post(int msg, uintptr_t wParam, uintptr_t lParam);
    // Posts a payload with its owner (see Payloads.h); lParam may be another
    // payload the pool has adopted, or a plain value.
    template <typename T>
    void postOwned(int msg, const PayloadKind<T>& kind, std::unique_ptr<T> payload, uintptr_t lParam = 0);
    // Posts parameters adopted earlier (PayloadPool::adopt); they are marked
    // delivered once the message has reached every receiver.
    void postAdopted(int msg, uintptr_t wParam, uintptr_t lParam);
    void postRecord(int msg, stMsgContent* rec, uintptr_t lParam = 0);   // a kRecord payload
    void toast(const QString& text, int type, int duration);

    // Calls a client function (completion, callback) on the service thread
    // once the running job has released the state lock, before the job counts
    // as done; outside a job it runs at once. Client code never runs locked.
    void callClient(std::function<void()> fn);

    QString scenarioError() const { return m_scenarioError; }
    bool loadScenario(const QByteArray& json, QString* error);

private:
    void execute(const Job& job, const QString& call, quint64 ticket);
    void cancelTimers(const QList<QTimer*>& timers);
    void countAnswer(const QString& call, int delta);
    QThread m_thread;
    QObject* m_worker = nullptr;   // lives on m_thread
    mutable QRecursiveMutex m_stateMutex;   // answers may call back into the library
    SimState m_state;
    mutable QMutex m_callsMutex;
    QHash<QString, int> m_pendingCalls;   // by call name
    QString m_scenarioError;
    std::vector<std::function<void()>> m_clientCalls;   // service thread only
    bool m_inJob = false;                               // service thread only
    // The messages posted since the last end of a burst (service thread only).
    struct PostBurst {
        QPointer<QObject> listener;
        std::vector<quint64> tickets;
        std::vector<std::pair<uintptr_t, uintptr_t>> params;
    };
    PostBurst m_burst;
    void endPostBurst();
};

// The process-wide stand-in: every singleton's storage lives here, so that a
// reset destroys them together.
struct Core {
    Journal journal;
    Switches switches;
    PayloadPool payloads;
    SettleBarrier barrier;
    std::unique_ptr<Service> service;
    QMutex serviceMutex;   // guards the service pointer, not the service
    std::vector<std::function<void()>> resetHooks;   // singletons register their deleters
    std::atomic<bool> shutDown{false};               // the process ends: no new service
    QMutex threadsMutex;
    std::set<OwnedThread*> ownedThreads;
};

Core& core();
Service& service();

// The end of the process: every thread of the stand-in stops before any of
// its statics is destroyed. Called at exit (atexit, and the application
// object's end); idempotent.
void shutdown();
// Arms shutdown() for a thread just started or a service just built: an exit
// handler registered after them runs before their statics are destroyed.
void armShutdown();

// Journals the call and returns its switch.
Switch enter(const QString& name, const QVariantList& args = {});
// The scripted answers of the call the switch belongs to, null for none (Answers.cpp).
std::shared_ptr<ScriptedAnswers> scriptedAnswers(const Switch& sw);

// Registers a singleton's deleter, run by ZelSim::reset().
void onReset(std::function<void()> fn);

// Message records (stMsgContent): the receiver releases, the library frees.
inline const PayloadKind<stMsgContent> kRecord{"record", Owner::LibraryAfterRelease};

// Emits signals of a library object (fn emits them) from the calling thread,
// open work until they have reached the main thread, so settle() waits for them.
// Every emission of the library goes through it.
// A payload the signals carry (adopted by the pool) is marked delivered
// behind them.
void emitCounted(QObject* target, const std::function<void()>& fn, uintptr_t payload = 0);

// Emits one signal of a library object through emitCounted.
template <typename Obj, typename... Params, typename... Args>
void emitSignal(Obj* target, void (Obj::*signal)(Params...), Args&&... args)
{
    emitCounted(target, [&] { emit(target->*signal)(std::forward<Args>(args)...); });
}

// Emits through emitCounted once the running job has released the state
// lock: from the service thread, after the job.
template <typename Obj, typename Fn>
void emitFromJob(Obj* target, Fn fn)
{
    service().callClient([target, fn = std::move(fn)] { emitCounted(target, [&] { fn(target); }); });
}

// True while the calling thread holds the service's state lock.
bool stateLockedHere();

template <typename T>
void Service::postOwned(int msg, const PayloadKind<T>& kind, std::unique_ptr<T> payload, uintptr_t lParam)
{
    postAdopted(msg, core().payloads.adopt(kind, std::move(payload)), lParam);
}

} // namespace ZelSimInternal
