#pragma once
// Fills the screen module with the tiles of a join: the local attendee first,
// then every guest in the order they joined, a few milliseconds of tiles per
// step with a pause between steps so the user interface keeps responding;
// then tells the module and the hub it is done.
//
// Runs on the thread it lives on (the user-interface thread). Only user ids
// are kept between steps: each step looks its record up again, so an
// attendee who left meanwhile is skipped instead of read after deletion.

#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

class MeetingRoomTileFiller : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstDelayMs = 50;
    static constexpr int kStepDelayMs = 6;
    static constexpr int kStepBudgetMs = 8;   // tiles added per step, at most this long

    explicit MeetingRoomTileFiller(QObject* parent = nullptr);
    // Takes the guests' ids now and starts a fill; a fill still running is
    // replaced.
    void start();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void onStep();
    void addLocal();
    void takeGuests();
    void finish();

    QTimer m_timer;
    bool m_bLocalDone = false;
    std::vector<std::string> m_vecGuests;   // user ids, ascending join time
    size_t m_iNext = 0;
};
