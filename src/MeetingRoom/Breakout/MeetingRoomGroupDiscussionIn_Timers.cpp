// The panel's three clocks: the time left of a timed discussion (with the
// host's time-up prompt), the same time worked out from the start for a
// panel opened later, and the end countdown shown to the host in the panel
// and to members in their group by the notice.
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"

#include "CGlobal.h"
#include "Common/LogMask.h"
#include "MeetingRoom/Breakout/BreakoutEndWindows.h"
#include "MeetingRoom/Breakout/BreakoutPayloads.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelSignalHelper.h"

#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const char kRunningTitle[] = "分组讨论·进行中";

// Seconds left, worked out from the sender's times and the local clock; the
// clocks may differ, so the result stays within 0 and the configured length.
int secondsLeft(qint64 iLength, qint64 iStart, qint64 iNow)
{
    // qBound needs a lower limit that is not above the upper one, so a zero or negative length is
    // answered before it is reached.
    if (iLength <= 0)
        return 0;
    // With a length of 600 and a start at 1000, a clock at 1250 gives 350. A clock running behind
    // at 990 would give 610 and is cut to 600; one at 1700 would give -100 and is raised to 0.
    return int(qBound<qint64>(0, iLength + iStart - iNow, iLength));
}

} // namespace

// Has to run before any other method here, since they use the timers without a null check, and
// after m_pCountDownWidget has been created, because it is hidden here. The timers are children of
// the panel and go with it.
void MeetingRoomGroupDiscussionIn::buildTimers()
{
    // Whole seconds since the epoch, the unit secondsLeft expects for the start time as well;
    // setClock swaps in another source.
    m_clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    m_pTimerDiscuss = new QTimer(this);
    m_pTimerRemind = new QTimer(this);
    m_pTimerSecondDiscuss = new QTimer(this);
    connect(m_pTimerDiscuss, &QTimer::timeout, this, &MeetingRoomGroupDiscussionIn::slotTimeoutDiscuss);
    m_pBreakDiscussion = new BreakDiscussion(this);
    m_pBreakDiscussion->hide();
    connect(m_pBreakDiscussion, &BreakDiscussion::sigHideGrayWidget, this,
            &MeetingRoomGroupDiscussionIn::slotHideGrayWidget);
    m_pCountDownWidget->hide();
    connect(m_pTimerRemind, &QTimer::timeout, this, &MeetingRoomGroupDiscussionIn::slotTimeoutRemind);
    connect(m_pTimerSecondDiscuss, &QTimer::timeout, this, &MeetingRoomGroupDiscussionIn::slotTimeoutSecondDiscuss);
    // The notice gets a getter instead of a number, so it can read the current m_iEndCountDown,
    // which the panel goes on counting down.
    m_pToastCutDown = new ToastDiscussCutDown([this] { return m_iEndCountDown; }, this);
    m_pToastCutDown->hide();
    connect(&QGlobalData::Instance(), &QGlobalData::sigStartSecondClock, this,
            &MeetingRoomGroupDiscussionIn::startSecondClock);
}

void MeetingRoomGroupDiscussionIn::setClock(Clock clock) { m_clock = std::move(clock); }

// The interval is read when a timer starts, so a running timer keeps its old one. Each tick takes
// one second off a count whatever the interval is, so a shorter interval makes the clocks run
// faster. Values below 1 become 1.
void MeetingRoomGroupDiscussionIn::setTickInterval(int iMs) { m_iTickMs = qMax(1, iMs); }

qint64 MeetingRoomGroupDiscussionIn::now() const { return m_clock(); }

bool MeetingRoomGroupDiscussionIn::isDiscussClockActive() const { return m_pTimerDiscuss->isActive(); }

bool MeetingRoomGroupDiscussionIn::isSecondClockActive() const { return m_pTimerSecondDiscuss->isActive(); }

bool MeetingRoomGroupDiscussionIn::isEndClockActive() const { return m_pTimerRemind->isActive(); }

// Minutes are not carried into hours: 125 gives (02:05) and 3600 gives (60:00).
QString MeetingRoomGroupDiscussionIn::runningTitle(int iSeconds) const
{
    return tr(kRunningTitle) + QString::asprintf("(%02d:%02d)", iSeconds / 60, iSeconds % 60);
}

void MeetingRoomGroupDiscussionIn::stopDiscussClocks()
{
    m_pTimerDiscuss->stop();
    m_pTimerSecondDiscuss->stop();
}

// Stopping the timer also cancels a display still waiting in StartTimerCutdown, because its
// delayed calls check that m_pTimerRemind is active.
void MeetingRoomGroupDiscussionIn::stopEndCountdown()
{
    m_pTimerRemind->stop();
    m_pCountDownWidget->hide();
    m_pToastCutDown->hide();
}

void MeetingRoomGroupDiscussionIn::OnStartDiscussTimers()
{
    CGlobal& settings = CGlobal::Instance();
    const int iLength = m_stSetting.iTimedEndDiscuss;
    // -1 marks a discussion without a timed end, which keeps it apart from a timed one that has
    // counted down to 0.
    settings.m_iDiscussRemainSeconds = iLength != 0 ? iLength : -1;
    if (iLength != 0)
        m_pTimerDiscuss->start(m_iTickMs);
    settings.SetDiscussNotRunning(false);
    settings.m_bEndCountDownStarted = false;
}

// The title shows the count after this tick. A length of 3 shows 00:02, 00:01 and 00:00 on the
// first three ticks; the fourth finds 0, stops the timer and moves on to the prompt or the plain
// title.
void MeetingRoomGroupDiscussionIn::slotTimeoutDiscuss()
{
    if (m_stSetting.iTimedEndDiscuss == 0)
        return;
    int& iLeft = CGlobal::Instance().m_iDiscussRemainSeconds;
    if (iLeft >= 1) {
        m_pLblTitle->setText(runningTitle(iLeft - 1));
        --iLeft;
        return;
    }
    m_pTimerDiscuss->stop();
    // Just a host who asked for the reminder gets the prompt; for everyone else the title falls
    // back to the plain one.
    if (m_stSetting.iTimedEndRemind == 1 && m_stGroupRight.qstrAuth == QLatin1String("HOST")) {
        m_pLblTitle->setText(tr(kRunningTitle));
        ShowBreakDiscussion();
    } else {
        m_pLblTitle->setText(tr("分组讨论"));
    }
}

void MeetingRoomGroupDiscussionIn::ShowBreakDiscussion()
{
    // Both clocks write the same title, so both stop before the prompt comes up.
    stopDiscussClocks();
    m_pBreakDiscussion->show();
    m_pBreakDiscussion->raise();
    showGrayWidget();
}

void MeetingRoomGroupDiscussionIn::startSecondClock()
{
    // A repeated signal while the clock runs is ignored, so the count is not set anew and the tick
    // is not put off.
    if (m_stSetting.iTimedEndDiscuss == 0 || m_pTimerSecondDiscuss->isActive())
        return;
    CGlobal::Instance().m_iDiscussRemainSeconds2 =
        secondsLeft(m_stSetting.iTimedEndDiscuss, m_stSetting.iDiscussStartTime, now());
    m_pTimerSecondDiscuss->start(m_iTickMs);
}

void MeetingRoomGroupDiscussionIn::slotTimeoutSecondDiscuss()
{
    int& iLeft = CGlobal::Instance().m_iDiscussRemainSeconds2;
    // Unlike slotTimeoutDiscuss, running out here raises no prompt and leaves the title at its
    // last text.
    if (iLeft < 1) {
        m_pTimerSecondDiscuss->stop();
        return;
    }
    m_pLblTitle->setText(runningTitle(iLeft - 1));
    --iLeft;
}

void MeetingRoomGroupDiscussionIn::OnStartTimerCutdown(const QString& qstrJson)
{
    qInfo() << "[APP]MeetingRoomGroupDiscussionIn::OnStartTimerCutdown" << LogMask::maskText(qstrJson);
    const std::optional<BreakoutPayloads::Countdown> read = BreakoutPayloads::readCountdown(qstrJson.toStdString());
    if (!read)
        return;
    // Either field may be absent from the message; the value held before then stays in use.
    if (read->iCountdown)
        m_iCountdown = *read->iCountdown;
    if (read->iCountStartTime)
        m_iCountStartTime = *read->iCountStartTime;
    CGlobal::Instance().m_bEndCountDownStarted = true;
    // The tree drops its join links.
    m_pPersonInfo->update();
    m_iEndCountDown = secondsLeft(m_iCountdown, m_iCountStartTime, now());
    StartTimerCutdown();
}

void MeetingRoomGroupDiscussionIn::resumeEndCountdown()
{
    // Here the current time comes from m_stSetting along with the start time, not from now(), so
    // the local clock plays no part. A countdown of 60 started at 500 and read at 520 resumes at
    // 40.
    m_iEndCountDown = secondsLeft(m_stSetting.iCountdown, m_stSetting.iCountStartTime, m_stSetting.iCurTime);
    StartTimerCutdown();
}

void MeetingRoomGroupDiscussionIn::StartTimerCutdown()
{
    if (m_stSetting.iCountdown == 0)
        return;
    // Started ahead of the delayed calls below, which do nothing unless this timer is active.
    m_pTimerRemind->start(m_iTickMs);
    // The discussion clocks would otherwise overwrite the title set on the next line.
    stopDiscussClocks();
    m_pLblTitle->setText(tr(kRunningTitle));
    QPointer<MeetingRoomGroupDiscussionIn> self(this);
    if (m_stGroupRight.qstrAuth == QLatin1String("HOST")) {
        // The host's widget waits one tick, about when slotTimeoutRemind first writes its label,
        // so it does not come up early with the text it held before. If the countdown is stopped
        // in between, nothing is shown.
        QTimer::singleShot(m_iTickMs, this, [self] {
            if (!self || !self->m_pTimerRemind->isActive())
                return;
            self->m_pCountDownWidget->show();
            self->m_pCountDownWidget->raise();
            self->m_pBtnEndDiscuss->hide();
            self->m_pBtnSendAllMsg->hide();
        });
    } else if (CZelSignalHelper::GetInstance()->IsInGroupDiscussion()) {
        QTimer::singleShot(m_iTickMs, this, [self] {
            if (!self || !self->m_pTimerRemind->isActive())
                return;
            // A window of its own: over the middle of the meeting room.
            QGlobalFunc::MakeWidgetToCenter(self->m_pToastCutDown);
            self->m_pToastCutDown->show();
            self->m_pToastCutDown->raise();
        });
    }
}

// From 10, the label reads 09 after the first tick and 00 after the tenth; the eleventh tick takes
// the displays down.
void MeetingRoomGroupDiscussionIn::slotTimeoutRemind()
{
    if (m_stSetting.iCountdown == 0)
        return;
    if (m_iEndCountDown < 1) {
        stopEndCountdown();
        return;
    }
    m_pLblRemind->setText(tr("讨论组将在") + QString::asprintf("%02d", m_iEndCountDown - 1) + tr("秒后结束"));
    --m_iEndCountDown;
}
