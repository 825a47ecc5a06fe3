#pragma once
// What the large-meeting benchmarks share: a scenario room of a given size
// (one listed host, the stand-in's "crowd" for the rest), a watch of the
// room's paints and a wait in the event loop.

#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <functional>

namespace BenchCrowd {

inline QByteArray scenario(int attendees)
{
    return QStringLiteral(R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "全员大会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 } ],
               "crowd": %1 } ]
})")
        .arg(attendees - 1)
        .toUtf8();
}

// Notes when any widget of a meeting room first paints, and ends the loop;
// counts the room's paints from then on.
class RoomPaints : public QObject {
public:
    explicit RoomPaints(QEventLoop& loop) : m_loop(loop) { qApp->installEventFilter(this); }
    ~RoomPaints() override { qApp->removeEventFilter(this); }
    void start()
    {
        m_painted = -1;
        m_paints = 0;
        m_timer.start();
    }
    qint64 paintedAtMs() const { return m_painted; }
    quint64 paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<MeetingRoomDialog*>(static_cast<QWidget*>(watched)->window())) {
            ++m_paints;
            if (m_painted < 0) {
                m_painted = m_timer.elapsed();
                m_loop.exit(0);
            }
        }
        return false;
    }

private:
    QEventLoop& m_loop;
    QElapsedTimer m_timer;
    qint64 m_painted = -1;
    quint64 m_paints = 0;
};

// Sleeps in the event loop until done() holds, woken by each event (what it
// waits for comes as one: a signal, a timer) and at the limit, so the wait
// itself costs the main thread next to nothing.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace BenchCrowd
