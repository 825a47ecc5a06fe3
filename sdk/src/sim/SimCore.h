#pragma once
// Inner working of the stand-in: journal, switches, record pool and the
// service thread that answers calls the way the closed library would.

#include "SimState.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "ZelSim.h"

struct stMsgContent;

namespace ZelSimInternal {

class Journal {
public:
    void record(const QString& name, const QVariantList& args);
    QList<ZelSim::Call> all() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<ZelSim::Call> m_calls;
};

struct Switch {
    std::optional<int> result;
    int delayMs = 0;
    bool silent = false;
    QString call;   // the call the answer belongs to (set by enter)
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

// Records handed to receivers. A record is freed once a receiver has released
// it and the message carrying it has reached every receiver; records nobody
// releases are freed when the stand-in is reset or the process ends.
class RecordPool {
public:
    ~RecordPool();
    void add(stMsgContent* rec);   // adding a record twice is harmless
    void markReleased(const stMsgContent* rec);   // by a receiver
    void markDelivered(const stMsgContent* rec);  // after the delivery round
    bool contains(const stMsgContent* rec) const;
    int live() const;
    void freeAll();

private:
    struct Entry { bool released = false; bool delivered = false; };
    void freeIfDone(const stMsgContent* rec);
    mutable QMutex m_mutex;
    std::unordered_map<const stMsgContent*, Entry> m_records;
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
        QMutexLocker lock(&m_stateMutex);
        return fn(m_state);
    }
    bool idle() const;
    QThread* thread_() { return &m_thread; }
    // Answers of the call that have not run yet (queued or delayed).
    int pendingAnswers(const QString& call) const;
    // Drops the delayed answers of the call that have not run yet (service thread only).
    void cancelDelayed(const QString& call);

    // Posting, service thread only (called from inside jobs).
    void post(int msg, uintptr_t wParam, uintptr_t lParam);
    void postRecord(int msg, stMsgContent* rec, uintptr_t lParam = 0);
    void toast(const QString& text, int type, int duration);

    QString scenarioError() const { return m_scenarioError; }
    bool loadScenario(const QByteArray& json, QString* error);

private:
    void execute(const Job& job, const QString& call);
    void countAnswer(const QString& call, int delta);
    QThread m_thread;
    QObject* m_worker = nullptr;   // lives on m_thread
    mutable QRecursiveMutex m_stateMutex;   // answers may call back into the library
    SimState m_state;
    QAtomicInt m_pending{0};
    mutable QMutex m_callsMutex;
    QHash<QString, int> m_pendingCalls;   // by call name
    QString m_scenarioError;
};

// The process-wide stand-in: every singleton's storage lives here, so that a
// reset destroys them together.
struct Core {
    Journal journal;
    Switches switches;
    RecordPool records;
    QAtomicInt undelivered{0};
    std::unique_ptr<Service> service;
    QMutex serviceMutex;   // guards the service pointer, not the service
    std::vector<std::function<void()>> resetHooks;   // singletons register their deleters
};

Core& core();
Service& service();

// Journals the call and returns its switch.
Switch enter(const QString& name, const QVariantList& args = {});

// Registers a singleton's deleter, run by ZelSim::reset().
void onReset(std::function<void()> fn);

} // namespace ZelSimInternal
