#pragma once
// The journal of library calls. Off in the program unless
// ZELMEETING_SIM_JOURNAL=1; tests turn it on. A ring of at most cap()
// entries (the oldest dropped and counted); calls set to CountOnly are
// counted, not stored, for high-frequency calls (frames, volumes, audio).

#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QVariantList>

#include <deque>

#include "ZelSim.h"

namespace ZelSimInternal {

class Journal {
public:
    static constexpr int kDefaultCap = 10000;

    Journal();
    void record(const QString& name, const QVariantList& args);
    QList<ZelSim::Call> all() const;
    QList<ZelSim::Call> calls(const QString& name) const;
    int count(const QString& name) const;   // includes dropped and count-only calls
    void clear();                           // entries, counts, dropped

    void setMode(ZelSim::JournalMode mode);   // whole journal: Off or On
    ZelSim::JournalMode mode() const;
    // A call's own mode: the library's default (feature files, for calls that
    // come many times a second) and a test's override (cleared by a reset).
    void setDefaultMode(const QString& name, ZelSim::JournalMode mode);
    void setMode(const QString& name, ZelSim::JournalMode mode);
    void clearOverrides();
    void setCap(int entries);
    int cap() const;
    int dropped() const;

private:
    QAtomicInt m_on{0};
    mutable QMutex m_mutex;
    std::deque<ZelSim::Call> m_calls;
    QHash<QString, int> m_counts;
    QHash<QString, ZelSim::JournalMode> m_defaults;
    QHash<QString, ZelSim::JournalMode> m_overrides;
    int m_cap = kDefaultCap;
    int m_dropped = 0;
};

// Registers a call of the library whose journal entries are only counted
// (static initialisers of feature files may call it).
void countOnly(const QString& name);

} // namespace ZelSimInternal
