#pragma once
// Which request is the newest one for its key. Writers that run late (on
// detached threads) ask before writing: one overtaken by a newer request
// under the same key leaves its work to that one, while requests under other
// keys never overtake it. Thread-safe.

#include <QHash>
#include <QMutex>
#include <QString>

class LatestByKey {
public:
    // Registers a new request under the key and returns its ticket.
    quint64 next(const QString& qstrKey);
    // Whether the ticket is still the newest one handed out for the key.
    bool isLatest(const QString& qstrKey, quint64 ticket) const;

private:
    mutable QMutex m_mutex;
    quint64 m_lastTicket = 0;
    QHash<QString, quint64> m_latest;
};
