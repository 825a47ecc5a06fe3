/*
 * Paints the meeting summary from one shared string, CGlobalSubtitleData::qstrAISummary, which the
 * signal handlers write and paintEvent() reads. The string alone decides the picture: empty gives
 * the spinner, text that AISummary::hasRealText() rejects gives a centred notice, anything else is
 * drawn as wrapped text. Showing the page or sigAISummaryAgain starts a timer that turns the
 * spinner and reports the loading state to the hub. A result, an error or hiding the page stops
 * that timer and reports that loading has ended.
 */
#include "MeetingRoom/Subtitles/MeetingRoomSideWndAISummary.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "HubFont.h"
#include "MeetingRoom/Subtitles/AISummaryCommands.h"
#include "MeetingRoom/Subtitles/AISummaryStream.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "QGlobalDataProcess.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

namespace {

// Frame 15 stands at 15 * 22 = 330 degrees, so the wrap to frame 0 turns the last 30. At 100 ms a
// tick one turn takes 1.6 seconds.
constexpr int kSummaryFrameCount = 16;
constexpr int kSummaryFrameStep = 22;
constexpr int kSummaryFrameSize = 32;
constexpr int kSummaryTickMs = 100;
constexpr int kSummaryNoticeMinHeight = 100;

// Without an app manager this counts as being outside a meeting.
bool summaryInMeeting()
{
    const NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager;
    return manager && manager->m_bInMeeting;
}

void reportSummaryLoading(bool bLoading) { emit QGlobalData::Instance().sigUpdateAiSummaryBtnsState(bLoading); }

} // namespace

MeetingRoomSideWndAISummary::MeetingRoomSideWndAISummary(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    GenerateLoadingFrames();
    // No SetAISummary(""): a page built during a meeting would put the
    // not-enough-content notice over the summary that runs.
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalDataSignals::sigShowAISummary, this, &MeetingRoomSideWndAISummary::onShowAISummary);
    connect(&hub, &QGlobalDataSignals::sigAISummaryAgain, this, &MeetingRoomSideWndAISummary::startLoading);
    connect(SDKSignal::Get(), &SDKSignal::sigGetAISummaryError, this, &MeetingRoomSideWndAISummary::onSummaryError);
}

void MeetingRoomSideWndAISummary::GenerateLoadingFrames()
{
    // Emptied first, so that a second call replaces the frames and does not append 16 more.
    m_vecFrames.clear();
    SubtitleResources::init();
    const QPixmap source = QPixmap(QStringLiteral(":/Image/MeetingRoom/loading_2x.png"))
                               .scaled(kSummaryFrameSize, kSummaryFrameSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (int i = 0; i < kSummaryFrameCount; ++i) {
        QPixmap frame(kSummaryFrameSize, kSummaryFrameSize);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the origin to the centre, turning and moving back makes the picture spin about
        // (16, 16) and not about its corner.
        painter.translate(kSummaryFrameSize / 2, kSummaryFrameSize / 2);
        painter.rotate(kSummaryFrameStep * i);
        painter.translate(-kSummaryFrameSize / 2, -kSummaryFrameSize / 2);
        // Keeping the aspect ratio can leave one side shorter than 32, and the offset centres it:
        // a 32 x 20 picture is drawn at y = 6.
        painter.drawPixmap((kSummaryFrameSize - source.width()) / 2, (kSummaryFrameSize - source.height()) / 2, source);
        m_vecFrames.append(frame);
    }
}

void MeetingRoomSideWndAISummary::SetAISummary(const QString& qstrText)
{
    if (!summaryInMeeting())
        return;
    CGlobalSubtitleData::qstrAISummary = qstrText;
    if (qstrText.isEmpty()) {
        DlgLumoMsgBox::ShowDlgNonblockTip(tr("提示"), AISummary::notEnoughContentNotice(), {}, true, tr("知道了"),
                                          QString());
        // paintEvent() takes an empty string for a summary still loading, so the notice has to
        // replace it or the spinner would stay.
        CGlobalSubtitleData::qstrAISummary = AISummary::notEnoughContentNotice();
    }
    // A running timer means the page is waiting. Without one the text is only stored, and the next
    // paint picks it up.
    if (m_iLoadingTimer) {
        stopLoading();
        update();
        reportSummaryLoading(false);
    }
}

void MeetingRoomSideWndAISummary::onShowAISummary(const QString& strMsg, bool isStream, bool isEnd, int nResult)
{
    if (!summaryInMeeting())
        return;
    if (!isStream) {
        SetAISummary(strMsg);
        update();
        return;
    }
    // For a stream strMsg is not read: the text gathered so far comes from AISummaryStream and
    // replaces the shared string whole.
    CGlobalSubtitleData::qstrAISummary = AISummaryStream::text();
    // update() only schedules a paint, so a notice put into the string further down is what gets
    // drawn.
    update();
    if (!isEnd)
        return;
    reportSummaryLoading(false);
    // Result 1 wins over the text: even a partly received summary gives way to the failure notice.
    if (nResult == 1)
        CGlobalSubtitleData::qstrAISummary = AISummary::failureNotice();
    else if (CGlobalSubtitleData::qstrAISummary.isEmpty())
        CGlobalSubtitleData::qstrAISummary = AISummary::notEnoughContentNotice();
    if (m_iLoadingTimer) {
        stopLoading();
        update();
        reportSummaryLoading(false);
    }
}

void MeetingRoomSideWndAISummary::onSummaryError(int iCode)
{
    // Code 0 is no error and must not overwrite the summary.
    if (iCode == 0)
        return;
    qInfo() << "[APP]sigFailToOpenSubtitle";
    CGlobalSubtitleData::qstrAISummary = AISummary::notEnoughContentNotice();
    stopLoading();
    update();
    reportSummaryLoading(false);
}

void MeetingRoomSideWndAISummary::startLoading()
{
    // A second startTimer() would overwrite the first id, and that timer could then no longer be
    // killed by stopLoading(). The summary string is left alone here, so the spinner appears only
    // if it is empty.
    if (!m_iLoadingTimer)
        m_iLoadingTimer = startTimer(kSummaryTickMs, Qt::CoarseTimer);
    update();
}

void MeetingRoomSideWndAISummary::stopLoading()
{
    if (m_iLoadingTimer)
        killTimer(m_iLoadingTimer);
    // Zero is the mark for "no timer", which isLoading() and the handlers test.
    m_iLoadingTimer = 0;
}

void MeetingRoomSideWndAISummary::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startLoading();
}

void MeetingRoomSideWndAISummary::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopLoading();
    update();
    // No tick reports anything once the timer is gone, so the loading state is ended here.
    reportSummaryLoading(false);
}

void MeetingRoomSideWndAISummary::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_iLoadingTimer) {
        QWidget::timerEvent(event);
        return;
    }
    m_iFrame = (m_iFrame + 1) % kSummaryFrameCount;
    update();
    // An empty string reports loading at each tick, a notice reports its end, and real text
    // reports nothing from here.
    const QString& summary = CGlobalSubtitleData::qstrAISummary;
    if (summary.isEmpty())
        reportSummaryLoading(true);
    else if (!AISummary::hasRealText(summary))
        reportSummaryLoading(false);
}

void MeetingRoomSideWndAISummary::drawBackground(QPainter& painter)
{
    const int w = width();
    const int h = height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w - 1, 0);
    // Only the bottom right corner is rounded. At 300 x 200 the curve runs from (299, 191) to
    // (291, 199), and the translucent widget leaves the corner outside it unpainted.
    path.lineTo(w - 1, h - 9);
    path.quadTo(w - 1, h - 1, w - 9, h - 1);
    path.lineTo(0, h - 1);
    path.closeSubpath();
    painter.fillPath(path, QColor(QStringLiteral("#383C44")));
}

void MeetingRoomSideWndAISummary::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    if (m_bInDialog)
        painter.fillRect(rect(), QColor(QStringLiteral("#383C44")));
    else
        drawBackground(painter);
    painter.setFont(MakeDefaultFont(14));
    const QFontMetrics fm = painter.fontMetrics();
    const QString summary = CGlobalSubtitleData::qstrAISummary;
    if (summary.isEmpty()) {
        const QString text = tr("正在总结中，请稍候...");
        const int a = fm.horizontalAdvance(text);
        // Centres icon and text as one block: with w = 300 and a = 150 the icon starts at 64 and
        // the text at 85.
        const int x = (w - a - 22) / 2;
        const int y = (h - 16) / 2;
        if (!m_vecFrames.isEmpty())
            painter.drawPixmap(QRect(x, y, 16, 16), m_vecFrames.at(m_iFrame % m_vecFrames.size()));
        painter.setPen(QColor(QStringLiteral("#E6E9ED")));
        painter.drawText(QRect(x + 21, y - 2, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
        setMinimumHeight(kSummaryNoticeMinHeight);
        return;
    }
    if (!AISummary::hasRealText(summary)) {
        const int a = fm.horizontalAdvance(summary);
        painter.setPen(QColor(QStringLiteral("#E6E9ED")));
        painter.drawText(QRect((w - a) / 2, (h - 20) / 2, a, 20), Qt::AlignLeft | Qt::AlignVCenter, summary);
        setMinimumHeight(kSummaryNoticeMinHeight);
        return;
    }
    const int x = m_bInDialog ? 20 : 16;
    // Without a scroll bar the text gets a little more room. For w = 300 the dialog uses 260 with
    // the bar and 266 without, the side window 268 and 272.
    const int textWidth = m_bHasScrollBar ? (m_bInDialog ? w - 40 : w - 32) : (m_bInDialog ? w - 34 : w - 28);
    // The huge height lets the text wrap freely, and drawing below uses the same width, so the
    // measured height fits. The lower bound of 1 keeps the width valid on a very narrow page.
    const QRect bounds = fm.boundingRect(QRect(x, -2, std::max(1, textWidth), 1000000), Qt::TextWordWrap, summary);
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(QRect(x, -2, std::max(1, textWidth), bounds.height()), Qt::AlignLeft | Qt::TextWordWrap,
                     summary);
    // The page does not resize itself for real text; it reports the height needed, 424 for text
    // 400 high, at each such paint.
    emit sigUpdateAISummaryHeight(bounds.height() + 24);
}
