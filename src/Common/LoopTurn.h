#pragma once
// Work that comes in bursts, done in turns of the main event loop. Queued
// messages from another thread are all delivered in one turn, however many
// piled up: what a burst asks is counted against the turn it arrives in, and
// what goes beyond a turn's share waits for the next one, so the loop answers
// input in between. Main thread only.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class LoopTurn : public QObject {
public:
    // resume runs at the start of a later turn, when asked for with resumeNextTurn.
    explicit LoopTurn(std::function<void()> resume, QObject* parent = nullptr);

    // Joins the running turn, or begins one: it lasts until the loop is back.
    void join();
    // Pieces of work counted in this turn, and the time since it began.
    int pieces() const { return m_pieces; }
    void countPiece() { ++m_pieces; }
    qint64 elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    // resume runs once the loop has been back.
    void resumeNextTurn() { m_resume = true; }

private:
    void turnEnds();

    std::function<void()> m_onResume;
    QTimer m_end;   // a zero timer: it fires once the loop is back
    QElapsedTimer m_clock;
    int m_pieces = 0;
    bool m_resume = false;
};
