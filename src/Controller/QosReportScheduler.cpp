/*
 * Drives one timer from two tables keyed by sender: the remaining counts in QGlobalData and the
 * groups kept here. StartReports fills both and arms the timer; on timeout OnReportTimer picks a
 * sender, SendReport sends its report and lowers the count, and ScheduleNext arms the timer again
 * until HasPending finds nobody left. Because the counts can be cleared from outside, HasPending
 * trims the groups before each decision.
 */
#include "Controller/QosReportScheduler.h"

#include "Controller/MeetingController.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"

#include "ZelAssistantHelper.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>
#include <cstring>

QosReportScheduler::QosReportScheduler(QObject* parent)
    : QObject(parent)
    , m_timer(this)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // Each further timeout has to be armed by ScheduleNext, so the timer falls silent once nobody
    // waits.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QosReportScheduler::OnReportTimer);
}

void QosReportScheduler::StartReports(const std::string& strSender, const std::string& strGroup, int iTimes)
{
    auto& counts = QGlobalData::Instance().m_mapQosReportTimes;
    if (iTimes <= 0) {
        counts.erase(strSender);
        m_mapGroups.erase(strSender);
    } else {
        counts[strSender] = iTimes;
        m_mapGroups[strSender] = strGroup;
    }
    // Needed after an erase too: it stops the timer when the last requester is gone.
    ScheduleNext();
}

bool QosReportScheduler::HasPending()
{
    // The hub empties the count table with its statistics; forget those requesters.
    const auto& counts = QGlobalData::Instance().m_mapQosReportTimes;
    for (auto it = m_mapGroups.begin(); it != m_mapGroups.end();) {
        const auto found = counts.find(it->first);
        if (found == counts.end() || found->second == 0)
            it = m_mapGroups.erase(it);
        else
            ++it;
    }
    return !m_mapGroups.empty();
}

void QosReportScheduler::ScheduleNext()
{
    if (!HasPending()) {
        m_timer.stop();
        return;
    }
    // A last time of 0 means no slot was used yet, so the first report goes at once. With the last
    // at 10000 and the clock at 12000 the wait is 3000; the clamp turns an overdue slot into 0 and
    // limits the wait after a clock set back to 5000.
    const qint64 wait = m_i64LastReportMs == 0 ? 0 : m_i64LastReportMs + kReportIntervalMs - m_clock();
    m_timer.start(int(std::clamp<qint64>(wait, 0, kReportIntervalMs)));
}

void QosReportScheduler::OnReportTimer()
{
    if (!HasPending()) {
        m_timer.stop();
        return;
    }
    const qint64 now = m_clock();
    // Qt's default coarse timer may fire slightly early, and the slot is public, so the gap is
    // measured again here.
    if (m_i64LastReportMs != 0 && now - m_i64LastReportMs < kReportIntervalMs) {
        ScheduleNext();
        return;
    }
    // Requesters take turns: the next one after the last served, in table order.
    auto it = m_mapGroups.upper_bound(m_strLastSender);
    // With senders a, b, c and b served last, c comes next, then the search hits the end and wraps
    // to a. It works even if the last sender has left the table.
    if (it == m_mapGroups.end())
        it = m_mapGroups.begin();
    // Copies, because SendReport may erase this map entry while its arguments are still in use.
    const std::string strSender = it->first;
    const std::string strGroup = it->second;
    m_strLastSender = strSender;
    // The slot counts as used even if nothing can be sent, which spaces out the retries while the
    // assistant is not joined.
    m_i64LastReportMs = now;

    auto& counts = QGlobalData::Instance().m_mapQosReportTimes;
    const int iCount = counts[strSender];
    SendReport(strSender, strGroup, iCount);
    ScheduleNext();
}

void QosReportScheduler::SendReport(const std::string& strSender, const std::string& strGroup, int iCount)
{
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    if (!assistant->IsJoined()) {
        // The count stays: the next slot tries again.
        qInfo() << "CZelAssistantHelper::IsJoined = false";
        return;
    }
    std::string strReport;
    MeetingController::generateQosJS(strReport, std::string(), std::string(), strSender);
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const std::string strSelf = local ? local->GetUserID() : std::string();
    char msgId[32];
    std::memset(msgId, 0, sizeof(msgId));
    const int ret = assistant->Send(msgId, "meeting.quality.report", "send", strGroup, strSelf, strReport);
    qInfo() << "CZelAssistantHelper::Send(), return:" << ret;

    auto& counts = QGlobalData::Instance().m_mapQosReportTimes;
    // A count of 3 becomes 2; a count of 1 removes the requester from both tables, which must stay
    // in step.
    if (iCount - 1 <= 0) {
        counts.erase(strSender);
        m_mapGroups.erase(strSender);
    } else {
        counts[strSender] = iCount - 1;
    }
}
