#pragma once
// Answers quality queries of other clients: one report at a time for all
// requesters, at least 5 seconds apart, each requester getting its count of
// reports. Runs on the main thread, where the statistics it reads are written.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

class QosReportScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kReportIntervalMs = 5000;

    explicit QosReportScheduler(QObject* parent = nullptr);

    // A query: the requester's count starts again at iTimes (a running series
    // for it ends); 0 or less sends nothing.
    void StartReports(const std::string& strSender, const std::string& strGroup, int iTimes);
    // Milliseconds since the epoch; replaceable for tests.
    void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    bool IsTimerActive() const { return m_timer.isActive(); }
    int RemainingTimeMs() const { return m_timer.remainingTime(); }

public slots:
    // One report attempt when the 5-second slot is free.
    void OnReportTimer();

private:
    void ScheduleNext();
    bool HasPending();
    void SendReport(const std::string& strSender, const std::string& strGroup, int iCount);

    QTimer m_timer;
    std::function<qint64()> m_clock;
    qint64 m_i64LastReportMs = 0;
    std::string m_strLastSender;
    std::map<std::string, std::string> m_mapGroups;   // requester to the group the query came through
};
