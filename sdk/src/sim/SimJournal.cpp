/*
 * Keeps a bounded record of library calls, filled by record() and read back as copies. A
 * whole-journal switch is tested first without the lock, so a disabled journal costs one atomic
 * read; everything else shares one mutex. Counts are kept apart from stored entries, so they
 * survive the dropping of old ones.
 */
#include "SimJournal.h"

#include "SimCore.h"

#include <QElapsedTimer>

namespace ZelSimInternal {

namespace {
qint64 elapsedMs()
{
    // The clock starts at the first recorded call, so times are relative to that call.
    static const QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return t.elapsed();
}
} // namespace

Journal::Journal()
{
    // The shipped program keeps no journal unless asked to.
    m_on.storeRelaxed(qgetenv("ZELMEETING_SIM_JOURNAL") == "1" ? 1 : 0);
}

void Journal::record(const QString& name, const QVariantList& args)
{
    if (!m_on.loadRelaxed())
        return;
    const qint64 at = elapsedMs();
    QMutexLocker lock(&m_mutex);
    // An override beats the default, and a name with neither is stored. A call defaulting to
    // CountOnly but overridden to On is therefore kept in full.
    const ZelSim::JournalMode mode = m_overrides.value(name, m_defaults.value(name, ZelSim::JournalMode::On));
    if (mode == ZelSim::JournalMode::Off)
        return;
    ++m_counts[name];
    if (mode == ZelSim::JournalMode::CountOnly)
        return;
    m_calls.push_back(ZelSim::Call{name, args, at});
    while (int(m_calls.size()) > m_cap) {
        m_calls.pop_front();
        ++m_dropped;
    }
}

QList<ZelSim::Call> Journal::all() const
{
    QMutexLocker lock(&m_mutex);
    return QList<ZelSim::Call>(m_calls.begin(), m_calls.end());
}

QList<ZelSim::Call> Journal::calls(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    QList<ZelSim::Call> out;
    for (const ZelSim::Call& c : m_calls)
        if (c.name == name)
            out.append(c);
    return out;
}

int Journal::count(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    return m_counts.value(name);
}

void Journal::clear()
{
    QMutexLocker lock(&m_mutex);
    m_calls.clear();
    m_counts.clear();
    m_dropped = 0;
}

void Journal::setMode(ZelSim::JournalMode mode)
{
    // CountOnly has no meaning for the whole journal and switches it on, so mode() then reports
    // On.
    m_on.storeRelaxed(mode == ZelSim::JournalMode::Off ? 0 : 1);
}

ZelSim::JournalMode Journal::mode() const
{
    return m_on.loadRelaxed() ? ZelSim::JournalMode::On : ZelSim::JournalMode::Off;
}

void Journal::setDefaultMode(const QString& name, ZelSim::JournalMode mode)
{
    QMutexLocker lock(&m_mutex);
    m_defaults.insert(name, mode);
}

void Journal::setMode(const QString& name, ZelSim::JournalMode mode)
{
    QMutexLocker lock(&m_mutex);
    m_overrides.insert(name, mode);
}

void Journal::clearOverrides()
{
    QMutexLocker lock(&m_mutex);
    m_overrides.clear();
}

void Journal::setCap(int entries)
{
    QMutexLocker lock(&m_mutex);
    // At least one entry is kept: a cap of 0 or -5 becomes 1.
    m_cap = std::max(1, entries);
    while (int(m_calls.size()) > m_cap) {
        m_calls.pop_front();
        ++m_dropped;
    }
}

int Journal::cap() const
{
    QMutexLocker lock(&m_mutex);
    return m_cap;
}

int Journal::dropped() const
{
    QMutexLocker lock(&m_mutex);
    return m_dropped;
}

void countOnly(const QString& name) { core().journal.setDefaultMode(name, ZelSim::JournalMode::CountOnly); }

} // namespace ZelSimInternal
