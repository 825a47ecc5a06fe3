// Holds one start the user asked for while a meeting runs and runs it once
// that meeting is really over.
#pragma once

#include <QObject>

#include <functional>

class MeetingEndWait : public QObject {
    Q_OBJECT
public:
    explicit MeetingEndWait(QObject* parent = nullptr);

    // A meeting counts as running while the manager says so or a room is open.
    static bool meetingOn();

    // Replaces a start that was waiting.
    void wait(std::function<void()> start);
    void cancel() { m_start = nullptr; }
    bool isWaiting() const { return bool(m_start); }

private:
    void checkSoon();
    void startIfOver();

    std::function<void()> m_start;
    bool m_bCheckQueued = false;
};
