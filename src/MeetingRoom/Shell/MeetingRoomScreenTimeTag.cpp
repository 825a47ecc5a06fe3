/*
 * Shows how much of the meeting's set time is left and, once it has run out, by how much it is
 * exceeded. Nothing is counted here: remainingMs derives the value from the start tick and length
 * in QGlobalData. The start signal shows the tag and starts a timer that repaints it and switches
 * it to the overtime width. The stop signal only hides the tag; the timer ends itself on the first
 * tick that finds timing no longer running.
 */
#include "MeetingRoom/Shell/MeetingRoomScreenTimeTag.h"

#include "Common/GenerateResources.h"
#include "HubFont.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QTimerEvent>

namespace {

// These sizes are unscaled and go through RealSize before they reach the widget.
constexpr int kWidth = 183;
constexpr int kOverWidth = 169;
constexpr int kHeight = 32;
// In milliseconds: the digits blink during the last 10 seconds.
constexpr int kLastSeconds = 10000;
constexpr int kMaxShown = 356400000;   // 99 hours

} // namespace

MeetingRoomScreenTimeTag::MeetingRoomScreenTimeTag(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(0, 0, RealSize(kWidth), RealSize(kHeight));
    hide();
    initSlotMap();
}

void MeetingRoomScreenTimeTag::initSlotMap()
{
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalData::sigMeetingTimeStart, this, &MeetingRoomScreenTimeTag::onTimeStart);
    connect(&hub, &QGlobalData::sigMeetingTimeStop, this, &MeetingRoomScreenTimeTag::onTimeStop);
}

bool MeetingRoomScreenTimeTag::isTimeTagShow() const { return QGlobalData::Instance().m_bTimingRunning; }

int MeetingRoomScreenTimeTag::remainingMs()
{
    const QGlobalData& hub = QGlobalData::Instance();
    // 32-bit arithmetic on purpose: the ticks wrap the same way on every side.
    const quint32 start = quint32(hub.m_i64TimingStart);
    const quint32 now = quint32(CGlobal::Instance().GetTickCount());
    // Unsigned wrap-around cancels out. With start 4294967000, a countdown of 60000 and the tick
    // wrapped to 704, 1000 ms have passed and the result is 59000. Past the end the cast gives a
    // negative number.
    return int(start + quint32(hub.m_iCountdown) - now);
}

void MeetingRoomScreenTimeTag::setOverTime(bool bOverTime)
{
    m_bOverTime = bOverTime;
    const int w = RealSize(bOverTime ? kOverWidth : kWidth);
    // Runs on each tick during overtime, so the test keeps the signal to real width changes.
    if (w != width()) {
        setGeometry(x(), y(), w, RealSize(kHeight));
        emit sigScreenTimeTagWidthChange();
    }
}

void MeetingRoomScreenTimeTag::onTimeStart()
{
    qInfo() << "[APP]sigMeetingTimeStart";
    showNormal();
    raise();
    setOverTime(false);
    // Sent even if the width stayed the same, so listeners also learn that the tag has appeared;
    // after an overrun setOverTime has already sent it once.
    emit sigScreenTimeTagWidthChange();
    // 0 means no blink period has begun.
    m_iBlinkStart = 0;
    // A restart while the timer still runs keeps it; a second one would overwrite the id needed to
    // kill the first.
    if (m_iTimerId == 0) {
        qInfo() << "[APP]sigMeetingTimeStart startTimer";
        m_iTimerId = startTimer(100, Qt::CoarseTimer);
    }
}

void MeetingRoomScreenTimeTag::onTimeStop()
{
    qInfo() << "[APP]sigMeetingTimeStop";
    hide();
    m_iBlinkStart = 0;
    emit sigScreenTimeTagWidthChange();
}

void MeetingRoomScreenTimeTag::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_iTimerId || m_iTimerId == 0) {
        QWidget::timerEvent(event);
        return;
    }
    // Switches towards overtime only; the way back is onTimeStart.
    if (remainingMs() < 0)
        setOverTime(true);
    update();
    if (!QGlobalData::Instance().m_bTimingRunning) {
        qInfo() << "[APP]timerEvent killTimer, m_iTimeCount:" << QGlobalData::Instance().m_iCountdown;
        killTimer(m_iTimerId);
        m_iTimerId = 0;
    }
}

void MeetingRoomScreenTimeTag::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const int r = remainingMs();
    const QFont font = GenerateResources::GeFont(14);
    const QFontMetrics fm(font);
    // Every digit pair gets the width of "99", so the text does not shift as the numbers change.
    const int dw = fm.boundingRect(QStringLiteral("99")).width();
    int v = r;
    bool lastSeconds = false;
    if (r < 0) {
        v = -r;
    } else if (r <= kLastSeconds) {
        lastSeconds = true;
        // Remembers the remaining time at which the blink period began. The remaining time falls,
        // so start minus current is the time elapsed in it.
        if (m_iBlinkStart == 0)
            m_iBlinkStart = r;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces old pixels with transparent ones; blending a fully transparent colour
    // over them would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), QColor(QStringLiteral("#00FFFFFF")));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.setFont(font);

    const bool over = r < 0;
    QColor box;
    QString sample;
    if (over) {
        box = QColor(QStringLiteral("#CCFF6464"));
        sample = QStringLiteral("已超时: 99时99分99秒");
    } else {
        box = QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#801C1D20") : QStringLiteral("#CC1C1D20"));
        sample = QStringLiteral("剩余时间: 99时99分99秒");
    }
    // The spare width is measured with a fixed sample, so the left margin stays the same whatever
    // the digits are.
    const int m = width() - fm.boundingRect(sample).width();
    painter.setBrush(box);
    painter.drawRoundedRect(rect(), 4, 4);

    if (v >= kMaxShown) {
        painter.setPen(m_colorText);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("已超时: 99时59分59秒"));
        return;
    }

    const QString label = over ? QStringLiteral("已超时: ") : QStringLiteral("剩余时间: ");
    const int labelWidth = fm.boundingRect(label).width();
    int x = m / 2;
    // Moves x on by the piece's width, so the order of the calls is the order on screen.
    auto drawPiece = [&](const QString& text, int w, const QColor& colour) {
        painter.setPen(colour);
        painter.drawText(QRect(x, 0, w, height()), Qt::AlignCenter, text);
        x += w;
    };
    drawPiece(label, labelWidth + 1, m_colorText);
    if (lastSeconds) {
        // From a start of 10000, 9700 gives 300 and hides the digits, while 9400 gives 600 and
        // shows them. At 8900 the elapsed 1100 restarts the period, so the next paint hides them
        // again.
        const int e = m_iBlinkStart - v;
        if (e < 500)
            return;   // the digits' dark half of the blink
        if (e > 1000)
            m_iBlinkStart = v;
    }
    // Set from the label's width rather than carried on from x, which leaves a 10 pixel gap after
    // the label's piece.
    x = m / 2 + labelWidth + 11;
    const QColor digits = over ? m_colorText : m_colorTime;
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // 3725000 ms gives 01, 02 and 05. Fractions of a second are cut off, so 999 ms shows as 00.
    drawPiece(two(v / 3600000), dw, digits);
    drawPiece(QStringLiteral("时"), fm.boundingRect(QStringLiteral("时")).width(), m_colorText);
    drawPiece(two((v / 1000 % 3600) / 60), dw, digits);
    drawPiece(QStringLiteral("分"), fm.boundingRect(QStringLiteral("分")).width(), m_colorText);
    drawPiece(two(v / 1000 % 60), dw, digits);
    drawPiece(QStringLiteral("秒"), fm.boundingRect(QStringLiteral("秒")).width(), m_colorText);
}
