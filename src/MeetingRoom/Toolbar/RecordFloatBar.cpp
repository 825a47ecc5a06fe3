/*
 * Keeps the clock of a recording and turns its buttons into signals; it does no recording itself.
 * The time shown is now() minus m_i64Start, and the timer merely refreshes the label, so late
 * ticks cost no accuracy. StartRecord checks the space, resets the clock and prepares the folder;
 * a recording then ends by the stop button, FinishRecord or StopRecordWhenJoinGroup, which clear
 * the flags and emit recordEnded. The mouse handlers move the bar within the screen it was pressed
 * on and pull it back to the edge on release.
 */
#include "MeetingRoom/Toolbar/RecordFloatBar.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "Dialog/QDlgMessageBox.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTime>

namespace {
// Two ticks a second, so the shown second trails the clock by about half a second at most.
constexpr int kDisplayMs = 500;
constexpr qint64 kMinimumMs = 5000;
constexpr qint64 kBytesPerMiB = 1048576;
constexpr int kEdgeSlack = 16;
constexpr int kResizeAgainMs = 80;
constexpr int kToastMs = 3000;
// As round as its style sheet paints the bar.
constexpr int kRadius = 4;
} // namespace

RecordFloatBar::RecordFloatBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RecordFloatBar"));
    // A floating bar: a tool window, not in the task bar. Whether it stays
    // on top (over the user's own share) the room decides before each show;
    // built as it first shows, the join does not restyle it.
    WindowKind::setUp(this, WindowKind::Kind::Panel, QStringLiteral("录制"), {}, kRadius);
    buildForm();
    // After buildForm, since it styles the label and buttons made there.
    applyImages();
    m_timerDisplay.setInterval(kDisplayMs);
    connect(&m_timerDisplay, &QTimer::timeout, this, &RecordFloatBar::updateDisplay);
}

RecordFloatBar::~RecordFloatBar() = default;

void RecordFloatBar::buildForm()
{
    setFixedSize(168, 32);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("recordframe"));
    m_pFrame->setGeometry(0, 0, 168, 32);
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pRecordImage = new QLabel(m_pFrame);
    m_pRecordImage->setObjectName(QStringLiteral("recordImage"));
    m_pRecordImage->setGeometry(12, 8, 16, 16);
    m_pRecordImage->setScaledContents(true);
    m_pTimeLabel = new QLabel(m_pFrame);
    m_pTimeLabel->setObjectName(QStringLiteral("timelabel"));
    m_pTimeLabel->setGeometry(36, 6, 58, 20);
    m_pTimeLabel->setText(QStringLiteral("00:00:00"));
    m_pPauseStart = new QPushButton(m_pFrame);
    m_pPauseStart->setObjectName(QStringLiteral("pausestartButton"));
    m_pPauseStart->setGeometry(108, 8, 16, 16);
    m_pEnd = new QPushButton(m_pFrame);
    m_pEnd->setObjectName(QStringLiteral("endButton"));
    m_pEnd->setGeometry(142, 8, 16, 16);
    // Plain connects: the form's connection by name is not used here.
    connect(m_pPauseStart, &QPushButton::clicked, this, &RecordFloatBar::on_pausestartButton_clicked);
    connect(m_pEnd, &QPushButton::clicked, this, &RecordFloatBar::on_endButton_clicked);
}

void RecordFloatBar::applyImages()
{
    GenerateResources(this, QStringLiteral(":/qss/RecordFloatBar.qss"));
    // The old skin takes its pictures from the style sheet alone; the new one overrides them
    // widget by widget.
    if (!QGlobalFunc::m_bIsNewSkin)
        return;
    m_pRecordImage->setStyleSheet(QStringLiteral("image: url(:/Image/skin2/video/luzhi.svg);"));
    m_pPauseStart->setStyleSheet(QStringLiteral("image: url(:/Image/skin2/video/pauserecord.svg);border:noe;"));
    m_pEnd->setStyleSheet(QStringLiteral("image: url(:/Image/skin2/video/tingzhi.svg);border:noe;"));
}

// Start, pause, display and the minimum length all use this one source, so that their differences
// stay meaningful. Without a replacement it is the system's wall clock, which can be set back
// while a recording runs.
qint64 RecordFloatBar::now() const { return m_fnNow ? m_fnNow() : QDateTime::currentMSecsSinceEpoch(); }

bool RecordFloatBar::StartRecord()
{
    m_pTimeLabel->setText(QStringLiteral("00:00:00"));
    // Still the store's root here, as the space check needs it; the video subfolder is added only
    // once the check has passed.
    m_qstrRecordFolder = CGlobal::Instance().GetStoreDirectory();
    // The probe file below is a temporary object, so it is removed again as soon as the condition
    // is evaluated. A directory that does not exist is not probed.
    const QStorageInfo storage(m_qstrRecordFolder);
    // Space the client cannot write to holds no recording: a directory that
    // exists but refuses a file counts as full.
    const bool bRefusesFiles =
        QFileInfo(m_qstrRecordFolder).isDir() &&
        !QTemporaryFile(m_qstrRecordFolder + QStringLiteral("/.record-probe-XXXXXX")).open();
    // An unusable volume or a negative answer counts as 0 and is refused as soon as any minimum is
    // set. Whole MiB are compared, rounded down: 1572864 bytes count as 1, enough for a minimum of
    // 1 but not of 2.
    const qint64 bytes = storage.isValid() ? storage.bytesAvailable() : 0;
    const qint64 freeMiB = bytes > 0 ? bytes / kBytesPerMiB : 0;
    const int minMiB = CGlobal::Instance().GetMinFreeSpaceMB();
    if (bRefusesFiles || minMiB > freeMiB) {
        qInfo() << "[APP]RecordFloatBar::StartRecord refused, free MiB:" << freeMiB << ", needed:" << minMiB
                << ", writable:" << !bRefusesFiles;
        QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
        box->CustomizeDialog(tr("存储空间已满，请删除其他文件后再试。"), tr("确定"), QString(), MsgDlgBox_RecordDiskFull,
                             tr("提示"));
        m_bRecording = false;
        close();
        return false;
    }
    resetStatus();
    m_bRecording = true;
    m_qstrRecordFolder += QStringLiteral("/video/");
    QGlobalData::mkMutiDir(m_qstrRecordFolder);
    // A folder that cannot be made is only logged; the start still succeeds.
    if (!QDir(m_qstrRecordFolder).exists() && !QDir().mkpath(m_qstrRecordFolder))
        qWarning() << "[APP]RecordFloatBar: cannot create the record folder" << m_qstrRecordFolder;
    return true;
}

void RecordFloatBar::resetStatus()
{
    m_pTimeLabel->setText(QStringLiteral("00:00:00"));
    m_qstrDisplay = QStringLiteral("00:00:00");
    // Earlier pauses are forgotten with this, as they exist only as shifts of the start.
    // m_bRecording is left alone; StartRecord sets it.
    m_i64Start = now();
    m_bRunning = true;
    m_timerDisplay.start(kDisplayMs);
}

void RecordFloatBar::updateDisplay()
{
    const qint64 elapsed = now() - m_i64Start;
    // Kept within one day, the range of QTime: a clock set back shows 00:00:00, and after a day
    // the label stays at 23:59:59 instead of wrapping. 3725400 ms show as 01:02:05.
    m_qstrDisplay = QTime(0, 0, 0, 0).addMSecs(int(qBound<qint64>(0, elapsed, 86399999))).toString(QStringLiteral("hh:mm:ss"));
    m_pTimeLabel->setText(m_qstrDisplay);
}

void RecordFloatBar::on_pausestartButton_clicked()
{
    m_bRunning = !m_bRunning;
    if (!m_bRunning) {
        m_pPauseStart->setStyleSheet(QGlobalFunc::m_bIsNewSkin
                                         ? QStringLiteral("image: url(:/Image/skin2/video/startrecord.svg);border:noe;")
                                         : QStringLiteral("image: url(:/Image/video/tingzhibeifen 3_2x.svg);border:noe;"));
        m_i64Pause = now();
        // Stopping the timer is what freezes the label. The start is not moved until the resume,
        // so calling updateDisplay during a pause would count the paused time in.
        m_timerDisplay.stop();
        emit pauseRequested(true);
        return;
    }
    m_pPauseStart->setStyleSheet(QGlobalFunc::m_bIsNewSkin
                                     ? QStringLiteral("image: url(:/Image/skin2/video/pauserecord.svg);border:noe;")
                                     : QStringLiteral("image: url(:/Image/video/tingzhi_2x.png);border:noe;"));
    // The start moves forward by the length of the pause. Started at 0 s, paused at 10 s and
    // resumed at 25 s, it becomes 15 s; at 30 s the bar shows 15 s, the 10 before the pause and
    // the 5 after it.
    m_i64Start += now() - m_i64Pause;
    m_timerDisplay.start(kDisplayMs);
    emit pauseRequested(false);
}

void RecordFloatBar::stopAndHandOver()
{
    // Clock and flags are settled before the signal, so a receiver that asks isRecording or
    // isRunning already gets false.
    m_timerDisplay.stop();
    m_bRunning = false;
    m_bRecording = false;
    // No start has set a folder yet; the user data path stands in, so that a Stopped end has one
    // to name.
    if (m_qstrRecordFolder.isEmpty())
        m_qstrRecordFolder = CGlobal::Instance().GetUserDataPath();
    emit recordEnded(RecordEnd::Stopped, m_qstrRecordFolder);
}

void RecordFloatBar::on_endButton_clicked()
{
    // 4999 ms are refused, 5000 accepted. The absolute value lets the button work after the clock
    // was set back by more than the minimum.
    if (qAbs(now() - m_i64Start) < kMinimumMs) {
        Toast::showTipMeetingRoom(tr("请录制至少5秒"), nullptr, nullptr, QString(), kToastMs, true);
        return;
    }
    stopAndHandOver();
    emit FinishRecordSignal();
    close();
    // Cleared last, so receivers of the signals above still see whether the user had moved the
    // bar.
    m_bMovedByUser = false;
}

void RecordFloatBar::FinishRecord(bool bCloseOnly)
{
    qInfo() << "[APP]RecordFloatBar::FinishRecord, bCloseOnly:" << bCloseOnly << ", recording:" << m_bRecording;
    // Counts calls, including those that only close the bar; the stop button and the group move do
    // not come through here.
    ++m_iFinished;
    // A second call after an end lands here as well, as m_bRecording is then false, so the
    // recorder is not asked to stop twice. This way out sends no FinishRecordSignal.
    if (bCloseOnly || !m_bRecording) {
        // The recorder ended by itself (or never ran): only the bar closes.
        m_timerDisplay.stop();
        m_bRunning = false;
        m_bRecording = false;
        close();
        emit recordEnded(RecordEnd::BarOnly, QString());
        return;
    }
    // A forced end (leaving, the meeting's end, the record command) always
    // stops the recorder; the 5-second minimum is the stop button's only.
    stopAndHandOver();
    emit FinishRecordSignal();
    close();
    m_bMovedByUser = false;
}

void RecordFloatBar::StopRecordWhenJoinGroup()
{
    m_timerDisplay.stop();
    m_bRunning = false;
    m_bRecording = false;
    // No folder goes along, and neither the minimum length nor m_bRecording is checked.
    emit recordEnded(RecordEnd::StoppedForGroup, QString());
    emit FinishRecordSignal();
    close();
}

// ---- dragging ---------------------------------------------------------------------------

QRect RecordFloatBar::dragArea() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The index dates from the press, and screens may have gone since; -1 or an index past the end
    // falls back to the primary screen. With no screen at all the rectangle is invalid, which
    // mouseReleaseEvent tests.
    if (m_iDragScreen >= 0 && m_iDragScreen < screens.size())
        return screens.at(m_iDragScreen)->availableGeometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

QPoint RecordFloatBar::releasePosition(const QRect& rcBar, const QRect& rcArea)
{
    const int x1 = rcArea.left(), y1 = rcArea.top(), x2 = rcArea.right(), y2 = rcArea.bottom();
    const int w = rcBar.width(), h = rcBar.height();
    int x = rcBar.x(), y = rcBar.y();
    // right() is the last pixel inside, one less than left plus width. On an area from 0 to 1919 a
    // bar 168 wide released at 1900 goes to 1919 - 168 + 16 = 1767 and covers up to 1934, 15
    // beyond the edge. Released at -40 it goes to -16.
    if (x + w - kEdgeSlack > x2)
        x = x2 - w + kEdgeSlack;
    else if (x + kEdgeSlack < x1)
        x = x1 - kEdgeSlack;
    if (y + h - kEdgeSlack > y2)
        y = y2 - h + kEdgeSlack;
    else if (y + kEdgeSlack < y1)
        y = y1 - kEdgeSlack;
    return {x, y};
}

void RecordFloatBar::mousePressEvent(QMouseEvent* event)
{
    m_ptLastDrag = event->globalPos();
    // The drag is tied to this screen until the next press, even if the pointer reaches another.
    m_iDragScreen = QGuiApplication::screens().indexOf(screen());
    QWidget::mousePressEvent(event);
}

void RecordFloatBar::mouseMoveEvent(QMouseEvent* event)
{
    // Exactly the left button: with a second one held down the bar stays put.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QRect area = dragArea();
    const QPoint global = event->globalPos();
    if (area.contains(global)) {
        // Moves by the step since the last accepted point, which is then renewed so that no step
        // is applied twice.
        move(pos() + (global - m_ptLastDrag));
        m_ptLastDrag = global;
        m_bMovedByUser = true;
    } else {
        // Outside the area the pointer is put back to the last accepted point. The bar does not
        // move, and the next step is measured from there.
        QCursor::setPos(m_ptLastDrag);
    }
}

void RecordFloatBar::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    const QRect area = dragArea();
    if (!area.isValid())
        return;
    const QSize size = this->size();
    setGeometry(QRect(releasePosition(geometry(), area), size));
    // Sets the same size once more after the move has settled. With the bar as context, the call
    // is dropped if the bar is destroyed first.
    QTimer::singleShot(kResizeAgainMs, this, [this, size] { resize(size); });
}
