/*
 * Numbers requests from one counter for all keys: after A gets 1, B 2 and A 3, ticket 1 is
 * outdated while B's 2 still holds.
 */
#include "Common/LatestByKey.h"

quint64 LatestByKey::next(const QString& qstrKey)
{
    QMutexLocker lock(&m_mutex);
    const quint64 ticket = ++m_lastTicket;
    m_latest.insert(qstrKey, ticket);
    return ticket;
}

bool LatestByKey::isLatest(const QString& qstrKey, quint64 ticket) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_latest.constFind(qstrKey);
    return it != m_latest.constEnd() && it.value() == ticket;
}
