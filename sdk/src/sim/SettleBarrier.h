#pragma once
// What ZelSim::settle() waits for. Every unit of the stand-in's work (an
// answer to run, a message, toast or signal on its way to the main thread)
// holds a ticket while it is open. Work started by other work (a job's
// posts, a follow-up answer, a receiver's call back into the library while
// it handles a message) takes the ticket of what caused it; anything else a
// fresh one. settle() waits for the tickets handed out before it was called,
// so it follows a cascade to its end without waiting for work that began
// on its own later (a periodic simulation, a timer of the client).
// A periodic simulation's next round is opened as a round of its own: one
// scheduled while settle() waits never holds it.

#include <QMutex>
#include <QtGlobal>

#include <functional>
#include <vector>
#include <map>
#include <set>

class QObject;

namespace ZelSimInternal {

class SettleBarrier {
public:
    // Opens a unit of work: the calling thread's cause's ticket, else a fresh one.
    quint64 open();
    void close(quint64 ticket);
    // The newest ticket handed out: settle() waits for every ticket up to it.
    quint64 newest() const;
    // No unit with a ticket up to `ticket` is open, leaving aside rounds of
    // their own with a ticket after `roundsAfter`.
    bool doneUpTo(quint64 ticket, quint64 roundsAfter) const;
    // Forgets every open unit (a reset); tickets go on counting.
    void clear();
    quint64 generation() const;

private:
    mutable QMutex m_mutex;
    std::map<quint64, int> m_open;   // ticket -> open units
    std::set<quint64> m_ownRounds;   // open tickets opened under CauseScope(0)
    quint64 m_newest = 0;
    quint64 m_generation = 0;
};

// The cause of the work the calling thread starts while the scope lives:
// a job on the service thread, a message being handled on the main thread.
// 0 starts work of its own (a periodic simulation's next round).
class CauseScope {
public:
    explicit CauseScope(quint64 ticket);
    ~CauseScope();
    CauseScope(const CauseScope&) = delete;
    CauseScope& operator=(const CauseScope&) = delete;

private:
    quint64 m_previous;
    bool m_wasScoped;
};

// Delivery to the main thread: `begin` is queued to the receiving object
// before the emission, `end` behind it, so the receivers run in between with
// the ticket as their cause. end runs `delivered` (unless a reset came
// first); the ticket stays the thread's cause, and open, for one more turn
// of the event loop, so work a receiver deferred to it counts too.
// `alsoClosed`: tickets of the same delivery that were no cause of their own,
// closed together with `ticket`.
void queueCauseBegin(QObject* receiver, quint64 ticket);
void queueCauseEnd(QObject* receiver, quint64 ticket, std::function<void()> delivered = {},
                   std::vector<quint64> alsoClosed = {});

} // namespace ZelSimInternal
