/*
 * Follows heap payloads from adoption until they are freed or handed to a receiver. add() files an
 * entry under the pointer, delivered() marks it, and settleEntry() or trimRecent() then decides by
 * owner whether it leaves the pool; release() supplies the second condition that
 * LibraryAfterRelease needs. The public methods take m_mutex themselves, while the two helpers
 * expect it held and only collect the free functions, which run after unlocking. m_pending counts
 * the entries not delivered yet.
 */
#include "Payloads.h"

#include <algorithm>
#include <vector>

namespace ZelSimInternal {

PayloadPool::~PayloadPool() { freeAll(); }

void PayloadPool::add(const void* p, const char* kind, Owner owner, int keep, std::function<void()> free)
{
    QMutexLocker lock(&m_mutex);
    // The second free function is dropped without being run and m_pending stays as it is, so the
    // payload is freed and counted once.
    if (m_entries.count(p))
        return;
    Entry e;
    e.kind = QString::fromLatin1(kind);
    e.owner = owner;
    // trimRecent() converts keep to size_t, where a negative number would become huge and nothing
    // would be trimmed.
    e.keep = std::max(0, keep);
    e.seq = ++m_seq;
    e.free = std::move(free);
    m_entries.emplace(p, std::move(e));
    ++m_pending;
}

// Delivery and release may come in either order; whichever is second completes the entry. When it
// is erased the iterator is invalid, so callers must not use it afterwards.
void PayloadPool::settleEntry(std::unordered_map<const void*, Entry>::iterator it, std::function<void()>* toFree)
{
    Entry& e = it->second;
    bool done = false;
    switch (e.owner) {
    case Owner::Receiver: done = e.delivered; break;   // handed over: no longer ours
    case Owner::LibraryAfterDelivery: done = e.delivered; break;
    case Owner::LibraryAfterRelease: done = e.delivered && e.released; break;
    case Owner::LibraryKeepsRecent: done = false; break;   // trimRecent decides
    }
    if (!done)
        return;
    // A receiver frees its own payload, so running the free function here as well would free it
    // twice.
    if (e.owner != Owner::Receiver)
        *toFree = std::move(e.free);
    m_entries.erase(it);
}

void PayloadPool::trimRecent(const QString& kind, int keep, std::vector<std::function<void()>>* toFree)
{
    std::vector<std::pair<quint64, const void*>> delivered;
    for (const auto& [p, e] : m_entries)
        if (e.kind == kind && e.owner == Owner::LibraryKeepsRecent && e.delivered)
            delivered.emplace_back(e.seq, p);
    if (int(delivered.size()) <= keep)
        return;
    // Sorts by seq, the order of adoption, not of delivery. With keep 2 and delivered entries 4, 7
    // and 9, index 0 passes (0 + 2 < 3) and entry 4 is freed; index 1 does not (1 + 2 < 3), so 7
    // and 9 stay.
    std::sort(delivered.begin(), delivered.end());
    for (size_t i = 0; i + size_t(keep) < delivered.size(); ++i) {
        auto it = m_entries.find(delivered[i].second);
        toFree->push_back(std::move(it->second.free));
        m_entries.erase(it);
    }
}

void PayloadPool::delivered(uintptr_t value)
{
    if (!value)
        return;
    std::vector<std::function<void()>> toFree;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_entries.find(reinterpret_cast<const void*>(value));
        // A repeated delivery stops here, otherwise m_pending would be lowered twice for one
        // payload.
        if (it == m_entries.end() || it->second.delivered)
            return;
        it->second.delivered = true;
        --m_pending;
        if (it->second.owner == Owner::LibraryKeepsRecent) {
            trimRecent(it->second.kind, it->second.keep, &toFree);
        } else {
            std::function<void()> one;
            settleEntry(it, &one);
            if (one)
                toFree.push_back(std::move(one));
        }
    }
    // Outside the lock: a payload's destructor may be anything.
    for (auto& f : toFree)
        f();
}

bool PayloadPool::release(const void* p)
{
    std::function<void()> toFree;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_entries.find(p);
        if (it == m_entries.end() || it->second.owner != Owner::LibraryAfterRelease)
            return false;
        it->second.released = true;
        // Released before delivery, the payload stays in the pool and toFree stays empty;
        // delivered() frees it later. The caller gets true in both cases.
        settleEntry(it, &toFree);
    }
    if (toFree)
        toFree();
    return true;
}

bool PayloadPool::contains(const void* p) const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.count(p) != 0;
}

int PayloadPool::live(const QString& kind) const
{
    QMutexLocker lock(&m_mutex);
    // Includes delivered entries the pool still holds, unlike pending().
    return int(std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.second.kind == kind; }));
}

int PayloadPool::pending() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

void PayloadPool::freeAll()
{
    std::unordered_map<const void*, Entry> all;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping empties the pool in one step under the lock, so the free functions below run
        // unlocked and may call the pool again.
        all.swap(m_entries);
        m_pending = 0;
    }
    // Receiver payloads still here never reached a receiver: nobody else frees them.
    for (auto& e : all)
        e.second.free();
}

} // namespace ZelSimInternal
