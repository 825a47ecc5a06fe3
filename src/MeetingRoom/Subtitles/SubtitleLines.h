#pragma once
// Which utterances the subtitle box shows: at most one per speaker and at
// most a given number, oldest first. The texts stay in the subtitle store.

#include <QString>
#include <QVector>

struct SubtitleLineEntry {
    QString qstrWordID;
    qint64 i64TS = 0;   // ms since the epoch of the utterance's latest message
    QString qstrUserID;
};

class SubtitleLines {
public:
    // A message of an utterance: a known word id only takes the new time; a
    // new one replaces its speaker's line and, at the cap, the oldest line.
    void add(const QString& wordId, qint64 ts, const QString& userId, int cap);
    // Drops lines whose age is stay or more; true when any went.
    bool expire(qint64 now, qint64 stay);
    void clear() { m_entries.clear(); }
    const QVector<SubtitleLineEntry>& entries() const { return m_entries; }

private:
    QVector<SubtitleLineEntry> m_entries;
};
