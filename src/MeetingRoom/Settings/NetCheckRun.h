#pragma once
// One run of the network check, kept apart from the window: the six rows'
// probe ids, the answers as they come in, and the settling of the rows in
// order. A row settles with its answer, or fails when its probe never
// started (id 0) or the wait for answers is over.

#include <QString>

#include <array>
#include <map>
#include <optional>

class NetCheckRun {
public:
    static constexpr int kRows = 6;
    // The library is given 10000 ms per probe; beyond that and a margin no
    // answer is awaited.
    static constexpr int kProbeTimeoutMs = 10000;
    static constexpr int kAnswerWaitMs = kProbeTimeoutMs + 2000;

    struct Answer {
        bool bDone = false;
        QByteArray text;   // the library's text, kept but not shown
        bool bOk = false;
        int iMs = 0;
    };
    struct Settled {
        int iRow = 0;           // 0 to 5
        bool bOk = false;
        int iMs = 0;
        bool bTimedOut = false; // failed without an answer
    };

    // A fresh run: the rows' probe ids (0: the probe did not start), begun
    // at nowMs; answers are awaited until nowMs + iWaitMs.
    void start(const std::array<unsigned int, kRows>& ids, qint64 nowMs, int iWaitMs = kAnswerWaitMs);
    // Clears everything: no row pending.
    void clear();
    // An answer of a probe of this run; false (and nothing kept) otherwise.
    bool answer(unsigned int id, const QByteArray& text, bool bOk, int iMs);
    // Settles the first pending row if it can be: answered, never started,
    // or out of time. Later rows never overtake it.
    std::optional<Settled> resolve(qint64 nowMs);

    // The first row still pending; kRows when none is.
    int currentRow() const;
    bool finished() const { return currentRow() == kRows; }
    unsigned int pendingId(int iRow) const;
    const std::map<unsigned int, Answer>& answers() const { return m_answers; }

private:
    std::array<unsigned int, kRows> m_ids{};
    std::array<bool, kRows> m_pending{};
    std::map<unsigned int, Answer> m_answers;
    qint64 m_llDeadline = 0;
};
