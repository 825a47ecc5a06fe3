#pragma once
// What the large-meeting benchmarks share: a scenario room of a given size
// (one listed host, the stand-in's "crowd" for the rest) and a watch for the
// room's first paint.

#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QString>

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

// Notes when any widget of a meeting room first paints, and ends the loop.
class FirstRoomPaint : public QObject {
public:
    explicit FirstRoomPaint(QEventLoop& loop) : m_loop(loop) { qApp->installEventFilter(this); }
    ~FirstRoomPaint() override { qApp->removeEventFilter(this); }
    void start()
    {
        m_painted = -1;
        m_timer.start();
    }
    qint64 paintedAtMs() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_painted < 0 && event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<MeetingRoomDialog*>(static_cast<QWidget*>(watched)->window())) {
            m_painted = m_timer.elapsed();
            m_loop.exit(0);
        }
        return false;
    }

private:
    QEventLoop& m_loop;
    QElapsedTimer m_timer;
    qint64 m_painted = -1;
};

} // namespace BenchCrowd
