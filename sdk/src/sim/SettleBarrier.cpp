#include "SettleBarrier.h"

#include "SimCore.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <vector>

namespace ZelSimInternal {

namespace {
// A scope's cause wins over the messages being handled on the thread.
thread_local bool t_scoped = false;
thread_local quint64 t_scopeCause = 0;
// Messages whose receivers run now on this (the main) thread, innermost last.
thread_local std::vector<quint64> t_delivering;

quint64 currentCause()
{
    if (t_scoped)
        return t_scopeCause;
    return t_delivering.empty() ? 0 : t_delivering.back();
}

// Not necessarily the innermost: a receiver may have run a nested loop.
void stopDelivering(quint64 ticket)
{
    auto it = std::find(t_delivering.rbegin(), t_delivering.rend(), ticket);
    if (it != t_delivering.rend())
        t_delivering.erase(std::next(it).base());
}
} // namespace

quint64 SettleBarrier::open()
{
    QMutexLocker lock(&m_mutex);
    quint64 ticket = currentCause();
    // A cause from before a reset is gone: its follow-ups are work of their own.
    if (ticket == 0 || m_open.find(ticket) == m_open.end()) {
        ticket = ++m_newest;
        if (t_scoped && t_scopeCause == 0)
            m_ownRounds.insert(ticket);
    }
    ++m_open[ticket];
    return ticket;
}

void SettleBarrier::close(quint64 ticket)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_open.find(ticket);
    if (it != m_open.end() && --it->second == 0) {
        m_open.erase(it);
        m_ownRounds.erase(ticket);
    }
}

quint64 SettleBarrier::newest() const
{
    QMutexLocker lock(&m_mutex);
    return m_newest;
}

bool SettleBarrier::doneUpTo(quint64 ticket, quint64 roundsAfter) const
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_open.begin(); it != m_open.end() && it->first <= ticket; ++it)
        if (it->first <= roundsAfter || !m_ownRounds.count(it->first))
            return false;
    return true;
}

void SettleBarrier::clear()
{
    QMutexLocker lock(&m_mutex);
    m_open.clear();
    m_ownRounds.clear();
    ++m_generation;
}

quint64 SettleBarrier::generation() const
{
    QMutexLocker lock(&m_mutex);
    return m_generation;
}

CauseScope::CauseScope(quint64 ticket)
    : m_previous(t_scopeCause)
    , m_wasScoped(t_scoped)
{
    t_scoped = true;
    t_scopeCause = ticket;
}

CauseScope::~CauseScope()
{
    t_scoped = m_wasScoped;
    t_scopeCause = m_previous;
}

void queueCauseBegin(QObject* receiver, quint64 ticket)
{
    QMetaObject::invokeMethod(receiver, [ticket] { t_delivering.push_back(ticket); }, Qt::QueuedConnection);
}

namespace {
// How many turns the mark behind a message waits before it closes the
// ticket: a receiver that deferred its work to the event loop
// (QTimer::singleShot(0, ...), a queued call) runs it before then, still
// with the message as its cause.
constexpr int kDeferralTurns = 2;

void queueClose(QObject* receiver, quint64 ticket, quint64 generation, int turnsLeft, std::vector<quint64> alsoClosed)
{
    QMetaObject::invokeMethod(receiver, [receiver, ticket, generation, turnsLeft, alsoClosed = std::move(alsoClosed)] {
        if (core().barrier.generation() != generation) {
            stopDelivering(ticket);
            return;   // a reset came first
        }
        if (turnsLeft > 0) {
            queueClose(receiver, ticket, generation, turnsLeft - 1, alsoClosed);
            return;
        }
        stopDelivering(ticket);
        core().barrier.close(ticket);
        for (const quint64 other : alsoClosed)
            core().barrier.close(other);
    }, Qt::QueuedConnection);
}
} // namespace

void queueCauseEnd(QObject* receiver, quint64 ticket, std::function<void()> delivered, std::vector<quint64> alsoClosed)
{
    const quint64 generation = core().barrier.generation();
    QMetaObject::invokeMethod(receiver, [receiver, ticket, generation, delivered = std::move(delivered),
                                         alsoClosed = std::move(alsoClosed)]() mutable {
        if (core().barrier.generation() != generation) {
            stopDelivering(ticket);
            return;   // a reset came first: what the message carried is gone
        }
        // Every receiver has seen the message now.
        if (delivered)
            delivered();
        queueClose(receiver, ticket, generation, kDeferralTurns - 1, std::move(alsoClosed));
    }, Qt::QueuedConnection);
}

} // namespace ZelSimInternal
