/*
 * Draws the live subtitle box and decides in which window it shows. A message from the assistant
 * reaches one keeper per process, which files its text in the shared store and its id in the
 * shared list of lines, then emits sigSubtitleHadUpdate on the hub. A visible area answers by
 * scrolling down and refreshing its subtitle widget, while a hidden one catches up when shown.
 * layoutBox turns the shared state into a rectangle and markup that painting and the band's window
 * shape both use, so the two agree. Button and hover rectangles are left behind by painting and
 * read by the mouse handlers.
 */
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"

#include "Common/SkinImages.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "HubFont.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"
#include "MeetingRoom/Subtitles/SubtitleText.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "QGlobalDataProcess.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

namespace {

// The expiry tick's period: a line or the tip can stay up to about a second past its time.
constexpr int kSubtitleCheckMs = 1000;
constexpr int kSubtitleAudioCheckMs = 5000;
constexpr int kSubtitleNameLimit = 6;
constexpr int kSubtitleBoxX = 120;     // the box's x; its width is W - 2 x 120
// Sixteen pixels inside the box on both sides: at W = 1000 the box runs from 120 to 880 and the
// text from 136 to 864.
constexpr int kSubtitleTextX = 136;     // the text's x; its width is W - 272
constexpr int kSubtitleHeaderTop = 12;  // the header row's distance from the box's top
constexpr int kSubtitleIconSize = 20;
constexpr int kSubtitleNoticeWidth = 200;

// False as well while there is no app manager, so a line that comes then is dropped.
bool subtitleInMeeting()
{
    const NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager;
    return manager && manager->m_bInMeeting;
}

qint64 subtitleNowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// One receiver of the assistant's lines and one expiry tick per process,
// whatever subtitle windows come and go; the audio check runs while a
// window exists.
class SubtitleLineKeeper : public QObject {
public:
    // Built by the first call, which also connects the receiver and starts the expiry tick. The
    // timers belong to the thread of that call, so it needs an event loop.
    static SubtitleLineKeeper& instance()
    {
        // Never deleted: lines keep arriving while windows come and go.
        static SubtitleLineKeeper* s_pKeeper = new SubtitleLineKeeper;
        return *s_pKeeper;
    }

    // Holds which utterances are on show, by id; their texts are in the CGlobalSubtitleData map.
    SubtitleLines lines;
    // Windows that exist, hidden ones included: the constructor and destructor of DlgV2Subtitle do
    // the counting.
    int windows = 0;

    void windowAdded()
    {
        // Started only on the step from 0 to 1: starting a running QTimer begins its interval
        // again, so a further window would put off the next check.
        if (++windows == 1)
            m_audioCheck.start();
    }
    void windowRemoved()
    {
        // The count never goes below zero: from -1 the next windowAdded would reach 0 and not 1,
        // and the audio check would not start.
        if (--windows <= 0) {
            windows = 0;
            m_audioCheck.stop();
        }
    }

private:
    SubtitleLineKeeper()
    {
        // AddMessage is static, and the keeper is the connection's context, so a line is stored
        // once, whether there are no windows or several.
        connect(&QGlobalData::Instance(), &QGlobalDataSignals::sigShowSubtitleMsg, this, &DlgV2Subtitle::AddMessage);
        m_check.setInterval(kSubtitleCheckMs);
        connect(&m_check, &QTimer::timeout, this, &SubtitleLineKeeper::checkTick);
        m_check.start();
        m_audioCheck.setInterval(kSubtitleAudioCheckMs);
        connect(&m_audioCheck, &QTimer::timeout, this, &SubtitleLineKeeper::audioTick);
    }

    // The tip comes first: while it is up no lines are expired, and the tick that ends it leaves
    // them to the next tick.
    static void checkTick()
    {
        if (CGlobalSubtitleData::bShowSubtitleTip) {
            // Shown at 10000 with a stay of 3000, the tip survives a tick at 12900 (age 2900) and
            // ends with the one at 13900.
            if (subtitleNowMs() - CGlobalSubtitleData::i64ShowTipMS >= CGlobalSubtitleData::i64DisplayStayMS) {
                // Cleared before the signal, as the redraw reads this flag to choose between tip
                // and lines.
                CGlobalSubtitleData::bShowSubtitleTip = false;
                emit QGlobalData::Instance().sigSubtitleHadUpdate();
            }
            return;
        }
        DlgV2Subtitle::TestShowSubtitleItem();
    }

    // Keeps the assistant's audio link up while the microphone is open.
    static void audioTick()
    {
        const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        // Without a local video control the microphone counts as closed, and the tick does
        // nothing.
        const bool bMicOpen = local && local->IsOpenMic();
        const MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
        if (room && !room->IsRtcConnectionLost() && subtitleInMeeting() && bMicOpen)
            CZelAssistantHelper::GetInstance()->CheckAudioConnect();
    }

    QTimer m_check;
    QTimer m_audioCheck;
};

struct SubtitleIcons {
    QImage close;
    QImage settings;
    QImage side;
};

const SubtitleIcons& subtitleIcons()
{
    // Filled once, on the first call, so the image path in force then holds for the life of the
    // process. The images are asked for at 40 x 40 and drawn into 20 x 20 rectangles, which leaves
    // detail for scaled displays.
    static const SubtitleIcons icons = [] {
        SubtitleIcons i;
        SubtitleResources::init();
        QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnZimuClose), 40, 40, i.close, false, 1.0);
        QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnZimuSet), 40, 40, i.settings, false,
                                 1.0);
        QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnZimuSideWin), 40, 40, i.side, false,
                                 1.0);
        return i;
    }();
    return icons;
}

// Null when no meeting dialog is active; callers test for it.
MeetingRoomDialog* subtitleRoom() { return MeetingController::Instance()->GetActiveMeetingDialog(); }

bool subtitleSharing()
{
    return QGlobalData::Instance().IsSelfShare() || ShareManager::GetInstance()->IsShareWhiteboard();
}

} // namespace

// ---- the lines ----------------------------------------------------------------

const SubtitleLines& DlgV2Subtitle::shownLines() { return SubtitleLineKeeper::instance().lines; }

int DlgV2Subtitle::windowCount() { return SubtitleLineKeeper::instance().windows; }

// Merges one message into the store and the list. Both are up to date before the signal goes out,
// because the redraw it causes reads both.
void DlgV2Subtitle::AddMessage(QString strWordID, QString strUserID, qlonglong i64TS, QString strName,
                               QString strMsgCh, QString strMsgEn)
{
    if (!subtitleInMeeting())
        return;
    // A real line ends the tip at once; otherwise layoutBox would go on drawing the tip in its
    // place.
    CGlobalSubtitleData::bShowSubtitleTip = false;
    qDebug().noquote() << "strWorkID:" << strWordID << "-" << strMsgCh;
    tagSubtitleV2Item item;
    item.qstrMsgCh = strMsgCh;
    item.qstrMsgEn = strMsgEn;
    item.qstrWordID = strWordID;
    item.i64TS = i64TS;
    item.qstrUserID = strUserID;
    item.qstrName = strName;
    // Each language comes in a message of its own: one without a text for a
    // language keeps the text the utterance already has in it.
    const auto& stored = *CGlobalSubtitleData::GetSubtitleMapPtr();
    const auto known = stored.find(strWordID);
    // If utterance "7" came first with only Chinese text and now comes with only English, the new
    // item takes over the stored Chinese, so the update does not wipe it.
    if (known != stored.end()) {
        if (item.qstrMsgCh.isEmpty())
            item.qstrMsgCh = known->second.qstrMsgCh;
        if (item.qstrMsgEn.isEmpty())
            item.qstrMsgEn = known->second.qstrMsgEn;
    }
    // The text is stored before the id is listed, since layoutBox passes over an id it cannot find
    // in the store.
    CGlobalSubtitleData::UpdateSubtitleItem(item);
    SubtitleLineKeeper::instance().lines.add(strWordID, i64TS, strUserID, CGlobalSubtitleData::iShowItemNum);
    emit QGlobalData::Instance().sigSubtitleHadUpdate();
}

// Empties the list only; the texts stay in the store. It sends no signal, so a visible box keeps
// its old words until the next update.
void DlgV2Subtitle::CleanSubtitleList() { SubtitleLineKeeper::instance().lines.clear(); }

void DlgV2Subtitle::TestShowSubtitleItem()
{
    // The signal depends on expire's result, so the tick does not redraw every window each second.
    if (SubtitleLineKeeper::instance().lines.expire(subtitleNowMs(), CGlobalSubtitleData::i64DisplayStayMS))
        emit QGlobalData::Instance().sigSubtitleHadUpdate();
}

// ---- the window ---------------------------------------------------------------

DlgV2Subtitle::DlgV2Subtitle(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt sends moves only while a button is held, and the header would not
    // appear on hover.
    setMouseTracking(true);
    // Loads the icons now, so the first hover does not have to wait for them.
    subtitleIcons();
    SubtitleLineKeeper::instance().windowAdded();
    if (parent)
        setMinimumHeight(parent->height());
    // Passed on as the general update signal, because that is the one the areas scroll and redraw
    // on.
    connect(&QGlobalData::Instance(), &QGlobalDataSignals::sigUpdateV2Subtitle, this,
            [] { emit QGlobalData::Instance().sigSubtitleHadUpdate(); });
}

DlgV2Subtitle::~DlgV2Subtitle() { SubtitleLineKeeper::instance().windowRemoved(); }

// False without an active room. While it is true the side button is neither drawn nor obeyed, and
// TestDisplay does not send the strip to the side window.
bool DlgV2Subtitle::roomIsBig()
{
    const MeetingRoomDialog* room = subtitleRoom();
    return room && (room->IsFullScreen() || room->isMaximized());
}

// The gap from the widget's bottom to the box's bottom: 32 pixels, plus the space the toolbar
// takes. A docked toolbar 64 high gives 96; the extended screen gets the bare 32, as the toolbar
// is in the room.
int DlgV2Subtitle::GetRoomToolbarHeight() const
{
    const MeetingRoomDialog* room = subtitleRoom();
    if (!room || m_bInExtendScreen)
        return 32;
    const ToolBarWidget* toolbar = room->GetRoomToolbarPtr();
    if (!toolbar || !toolbar->isVisible())
        return 32;
    if (!toolbar->IsFloat())
        return toolbar->height() + 32;
    // Going through global coordinates works whether or not the floating toolbar is a child of the
    // room. With the room 800 high and the toolbar's top at 700 the result is 800 - 700 + 32 =
    // 132.
    const QPoint top = room->mapFromGlobal(toolbar->mapToGlobal(QPoint(0, 0)));
    return room->height() - top.y() + 32;
}

// Tests the point against the box as last painted. An index of 0 means the pointer is over the box
// and the header row shows, -1 that it is not.
void DlgV2Subtitle::TestHoverItem(const QPoint& pt)
{
    if (!m_rcHover.isNull() && m_rcHover.contains(pt)) {
        if (m_iHoverIndex != 0) {
            m_iHoverIndex = 0;
            refresh();
        }
        return;
    }
    const bool bWas = m_iHoverIndex != -1;
    m_iHoverIndex = -1;
    if (bWas) {
        QPointer<DlgV2Subtitle> self(this);
        // The index has changed already, but this redraw waits 100 ms. If the pointer is back by
        // then the index is 0 again and the timer does nothing, so a brief slip over the edge does
        // not make the header flicker.
        QTimer::singleShot(100, this, [self] {
            if (self && self->m_iHoverIndex == -1)
                self->refresh();
        });
    }
}

// Returns true when the press belongs to a button, so the caller can stop there. The signal
// carries 0 for close, 1 for settings and 2 for the side window.
bool DlgV2Subtitle::TestPressButton(const QPoint& pt)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (!m_rcClose.isNull() && m_rcClose.contains(pt)) {
        emit hub.sigClickSubtitleItemBtn(0);
        return true;
    }
    if (!m_rcSettings.isNull() && m_rcSettings.contains(pt)) {
        emit hub.sigClickSubtitleItemBtn(1);
        return true;
    }
    if (!m_rcSide.isNull() && m_rcSide.contains(pt)) {
        // The rectangle may date from a paint before the room was enlarged: the press is still
        // used up, but nothing is signalled.
        if (!roomIsBig())
            emit hub.sigClickSubtitleItemBtn(2);
        return true;
    }
    return false;
}

void DlgV2Subtitle::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Only the floating band takes presses here. The area inside the room is transparent to the
    // mouse, and its presses come through TestMousePress.
    if (!m_bFloating)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    if (!m_rcClose.isNull() && m_rcClose.contains(event->pos()))
        emit hub.sigClickSubtitleItemBtn(0);
    else if (!m_rcSettings.isNull() && m_rcSettings.contains(event->pos()))
        emit hub.sigClickSubtitleItemBtn(1);
}

void DlgV2Subtitle::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    TestHoverItem(event->pos());
}

void DlgV2Subtitle::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving the widget drops the header at once, without the delay of TestHoverItem.
    m_iHoverIndex = -1;
    refresh();
}

void DlgV2Subtitle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Updates are ignored while the area is hidden, so what changed in the meantime is scrolled to
    // and drawn now.
    emit QGlobalData::Instance().sigSubtitleHadUpdate();
}

// The box's place in the band changes as the band scrolls and resizes.
void DlgV2Subtitle::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitBandToBox();
}

void DlgV2Subtitle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitBandToBox();
}

// The lines or the hover changed: the band takes the box's new shape
// before it paints, as a window paints nothing outside its shape.
void DlgV2Subtitle::refresh()
{
    fitBandToBox();
    update();
}

namespace {

// A shape that X clips to nothing (an empty one means no shape to Qt).
const QRegion kNoBoxShape(-1, -1, 1, 1);

// The floating band's shape for its box: the box alone, in the band.
QRegion bandShape(const QWidget* box, const QWidget* band, const QRect& rcBox)
{
    // A mask is in the band's coordinates, and the widget may be scrolled inside the band, so the
    // box is mapped first.
    return rcBox.isEmpty() ? kNoBoxShape : QRegion(QRect(box->mapTo(band, rcBox.topLeft()), rcBox.size()));
}

} // namespace

// The floating band is a window the width of the screen, above the user's
// shared screen: only its box belongs to it, the rest shows the screen and
// lets the pointer through. With no box nothing of it is left.
void DlgV2Subtitle::fitBandToBox()
{
    QWidget* band = window();
    // With no area around it the widget is its own window, and there is no band to shape.
    if (!m_bFloating || band == this)
        return;
    const QRegion wanted = bandShape(this, band, layoutBox().rect);
    // Set only on a real change: a new mask repaints the window, and this runs on every move,
    // resize and refresh.
    if (band->mask() != wanted)
        band->setMask(wanted);
}

// Computes the box without drawing, from the shared settings, the lines and the hover. The box
// hangs from its bottom edge, so more text or the header makes it grow upwards. With nothing to
// show the rectangle stays null.
DlgV2Subtitle::Box DlgV2Subtitle::layoutBox() const
{
    Box b;
    const int W = width();
    const int H = height();
    const int M = GetRoomToolbarHeight();
    const QFontMetrics fm(MakeDefaultFont(CGlobalSubtitleData::iFontSizeType), this);
    // Below a width of 273 the difference would be zero or negative, so at least one pixel is
    // kept.
    const int textWidth = std::max(1, W - 2 * kSubtitleTextX);
    if (CGlobalSubtitleData::bShowSubtitleTip) {
        b.bTip = true;
        b.textHeight =
            fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, CGlobalSubtitleData::qstrOpenSubtitleTip)
                .height();
        // With H = 600, a gap of 32 and text 40 high, the box is 64 high and its top is at 600 -
        // 32 - 64 = 504. The 24 is 12 pixels of padding above and below.
        b.rect = QRect(kSubtitleBoxX, H - M - (b.textHeight + 24), W - 2 * kSubtitleBoxX, b.textHeight + 24);
        return b;
    }
    const int fontPx = CGlobalSubtitleData::iFontSizeType;
    const std::map<QString, tagSubtitleV2Item>& items = *CGlobalSubtitleData::GetSubtitleMapPtr();
    const QVector<SubtitleLineEntry>& entries = shownLines().entries();
    const bool bChinese = CGlobalSubtitleData::iSrcLanguageType == 0;
    const bool bDual = CGlobalSubtitleData::bOpenDulLanguage;

    QString plain;
    int drawn = 0;
    for (const SubtitleLineEntry& entry : entries) {
        const auto it = items.find(entry.qstrWordID);
        if (it == items.end())
            continue;   // an id the store lacks draws nothing
        const tagSubtitleV2Item& item = it->second;
        const QString& primary = bChinese ? item.qstrMsgCh : item.qstrMsgEn;
        const QString& secondary = bChinese ? item.qstrMsgEn : item.qstrMsgCh;
        // An utterance without text in the main language is left out even if the other language
        // has some; it appears once the main text arrives.
        if (primary.isEmpty())
            continue;
        const QString name = SubtitleText::TruncateWithMiddleEllipsis(item.qstrName, kSubtitleNameLimit) + QLatin1Char(':');
        // The name stands in front of the text, so its width comes off: at W = 1000 with a name 60
        // wide, 728 - 60 = 668 remain.
        const int available = W - 2 * kSubtitleTextX - fm.horizontalAdvance(name);
        const auto wrap = [&](const QString& text, bool bZh) {
            // The width of two Chinese characters, or of three Latin letters, is held back, so a
            // line broken here has room to spare when the document lays it out.
            return bZh ? SubtitleText::wrapText(text, available - fm.horizontalAdvance(QStringLiteral("中中")), fm)
                       : SubtitleText::wrapTextEN(text, available - fm.horizontalAdvance(QStringLiteral("ABC")), fm);
        };
        const QString first = wrap(primary, bChinese);
        if (bDual) {
            // One utterance may show two lines in each language, several only one each, so one or
            // two utterances both come to four lines at most. The count includes entries that end
            // up not drawn.
            const int keep = entries.size() < 2 ? 2 : 1;
            // The end of the text is kept, because the newest words stand there.
            const QString one = SubtitleText::getLastNLines(first, keep);
            const QString two = SubtitleText::getLastNLines(wrap(secondary, !bChinese), keep);
            b.markup += SubtitleText::lineMarkup(name, one, &two, fontPx);
            plain += one + QLatin1Char('\n') + two + QLatin1Char('\n');
        } else {
            const QString one = SubtitleText::getLastNLines(first, 2);
            b.markup += SubtitleText::lineMarkup(name, one, nullptr, fontPx);
            plain += one + QLatin1Char('\n');
        }
        ++drawn;
    }
    if (drawn == 0)
        return b;
    // Names are not in the measured text, as they share a line with it. Trimming drops the last
    // line break, which would otherwise count as one more line.
    const int h = fm.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, plain.trimmed()).height();
    // The notice's line as tall as its text needs, the fallback font of its
    // characters included: a 14-point font is taller than the icons beside it.
    const QFontMetrics noticeMetrics(MakeDefaultFont(14));
    const QRect noticeRoom(0, 0, kSubtitleNoticeWidth, 100000);
    b.noticeHeight = std::max(
        kSubtitleIconSize, noticeMetrics.boundingRect(noticeRoom, Qt::TextWordWrap, tr("晨潮译识别仅供参考")).height()
                               + noticeMetrics.descent());
    // The header takes room only during hover: a notice 20 high adds 12 + 20 = 32.
    b.header = m_iHoverIndex == 0 ? kSubtitleHeaderTop + b.noticeHeight : 0;
    // Four pixels go between utterances. Two of them with text 60 high make 60 + 4 + 24 = 88, or
    // 120 with a header of 32.
    const int boxHeight = h + 4 * (drawn - 1) + b.header + 24;
    b.rect = QRect(kSubtitleBoxX, H - M - boxHeight, W - 2 * kSubtitleBoxX, boxHeight);
    return b;
}

void DlgV2Subtitle::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const bool bBand = m_bFloating && window() != this;
    if (bBand) {
        // The band is a window of its own: what it showed before is
        // cleared, or the old words would show through the new box.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(MakeDefaultFont(CGlobalSubtitleData::iFontSizeType));
    // Cleared first, so that a paint without a box leaves no old text here.
    m_qstrPainted.clear();
    const Box box = layoutBox();
    // The shape follows the box in any case, but not while painting: a new
    // shape repaints the window.
    if (bBand && window()->mask() != bandShape(this, window(), box.rect))
        QMetaObject::invokeMethod(
            this, [self = QPointer<DlgV2Subtitle>(this)] {
                if (self)
                    self->fitBandToBox();
            },
            Qt::QueuedConnection);
    if (box.bTip)
        PaintTip(painter, box);
    else
        MyPaint2(painter, box);
}

void DlgV2Subtitle::PaintTip(QPainter& painter, const Box& box)
{
    const int textWidth = std::max(1, width() - 2 * kSubtitleTextX);
    painter.setBrush(QColor(QStringLiteral("#B3000000")));
    painter.setPen(QColor(QStringLiteral("#1AFFFFFF")));
    painter.drawRoundedRect(box.rect, 8, 8);
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    // Font, width and wrapping are those layoutBox measured with, so the text breaks the same way
    // and fits the height reserved for it.
    painter.drawText(QRect(kSubtitleTextX, box.rect.top() + 12, textWidth, box.textHeight),
                     Qt::AlignCenter | Qt::TextWordWrap, CGlobalSubtitleData::qstrOpenSubtitleTip);
    m_qstrPainted = CGlobalSubtitleData::qstrOpenSubtitleTip;
}

void DlgV2Subtitle::MyPaint2(QPainter& painter, const Box& box)
{
    const int W = width();
    // Reset on every paint of the lines, so a header no longer drawn leaves no rectangle for a
    // press to hit. The hover area follows the whole box and is null without one.
    m_rcClose = m_rcSettings = m_rcSide = QRect();
    m_rcHover = box.rect;
    if (box.rect.isNull())
        return;
    painter.setBrush(QColor(QStringLiteral("#B3000000")));
    painter.setPen(QColor(QStringLiteral("#1AFFFFFF")));
    painter.drawRoundedRect(box.rect, 8, 8);

    if (box.header) {
        painter.save();
        painter.setFont(MakeDefaultFont(14));
        painter.setPen(QColor(QStringLiteral("#BCBDBF")));
        painter.drawText(QRect(141, box.rect.top() + kSubtitleHeaderTop, kSubtitleNoticeWidth, box.noticeHeight),
                         Qt::TextWordWrap, tr("晨潮译识别仅供参考"));
        painter.restore();
        const SubtitleIcons& icons = subtitleIcons();
        // Centres the icons on the notice: a notice 26 high puts them 3 pixels lower.
        const int y = box.rect.top() + kSubtitleHeaderTop + (box.noticeHeight - kSubtitleIconSize) / 2;
        // The box ends at W - 120, so the close icon keeps 17 pixels from the edge. Each further
        // icon is 32 to the left: its own 20 and a gap of 12.
        m_rcClose = QRect(W - 157, y, kSubtitleIconSize, kSubtitleIconSize);
        m_rcSettings = QRect(W - 189, y, kSubtitleIconSize, kSubtitleIconSize);
        painter.drawImage(m_rcClose, icons.close);
        painter.drawImage(m_rcSettings, icons.settings);
        // The floating band gets no side button, and its mousePressEvent handles none.
        if (!m_bFloating && !roomIsBig()) {
            m_rcSide = QRect(W - 221, y, kSubtitleIconSize, kSubtitleIconSize);
            painter.drawImage(m_rcSide, icons.side);
        }
    }

    QTextDocument doc;
    // The restore above has brought the subtitle font back, so the document does not take the
    // notice's smaller one.
    doc.setDefaultFont(painter.font());
    // QTextDocument keeps a margin of 4 on each side by default, so W - 264 leaves the W - 272
    // that layoutBox measured with.
    doc.setTextWidth(W - 264);
    doc.setHtml(box.markup);
    painter.save();
    // 8 plus the document's own margin of 4 gives the 12 pixels of top padding. The header moves
    // the box's top up and the text down by the same amount, so the words stay put on hover.
    painter.translate(kSubtitleTextX, box.rect.top() + 8 + box.header);
    doc.drawContents(&painter);
    painter.restore();
    m_qstrPainted = doc.toPlainText();
}

// ---- the area -----------------------------------------------------------------

DlgV2SubtitleArea::DlgV2SubtitleArea(QWidget* parent, bool bFloating) : QScrollArea(parent)
{
    if (bFloating) {
        // Shown as subtitles come, over whatever the user works in: it never
        // takes the focus from it.
        WindowKind::setUp(this, WindowKind::Kind::Notice, CGlobal::Instance().GetAppName(), Qt::WindowStaysOnTopHint);
        setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    } else {
        // Clicks go through to what lies under the strip; hover and presses come in by
        // TestMouseMove and TestMousePress instead.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border-style:none;}"));
    viewport()->setAutoFillBackground(false);
    hide();
    m_pSubtitle = new DlgV2Subtitle(this);
    // Set before setWidget places the widget, because the move and resize handlers read this flag.
    m_pSubtitle->SetFloating(bFloating);
    setWidget(m_pSubtitle);
    // setWidget turns the window's background filling on, which makes it
    // count as opaque: a repaint of the window alone would then skip the
    // tiles under it and leave the box's old pixels or a blank area. The
    // window paints only its box; what lies under it shows through.
    m_pSubtitle->setAutoFillBackground(false);

    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalDataSignals::sigSubtitleHadUpdate, this, &DlgV2SubtitleArea::scrollToBottomAndRepaint);
    // Closing empties the list, so that opening again does not start with old lines. Opening with
    // the tip stamps the time from which checkTick measures its stay.
    connect(&hub, &QGlobalDataSignals::sigOpenV2Subtitle, this, [this](bool bOpen, bool bTip) {
        CGlobalSubtitleData::bShowSubtitleTip = bTip;
        if (!bOpen)
            DlgV2Subtitle::CleanSubtitleList();
        else if (bTip)
            CGlobalSubtitleData::i64ShowTipMS = subtitleNowMs();
        TestDisplay(bOpen);
    });
    connect(&hub, &QGlobalDataSignals::sigShowSwitchScreenChange, this, [this] { TestDisplay(true); });
    // Only the side window button matters to the area; 0 and 1 are left to other receivers of the
    // signal.
    connect(&hub, &QGlobalDataSignals::sigClickSubtitleItemBtn, this, [this](int iBtnType) {
        if (iBtnType == 2)
            onSideWindowAsked();
    });
    connect(&hub, &QGlobalDataSignals::sigSubtitlePositionChange, this, [this] {
        if (CGlobalSubtitleData::iPosition == 1 && m_bInExtendScreen)
            hide();
    });
    connect(&hub, &QGlobalDataSignals::sigReJoinMeetingFinish, this, [this] {
        if (CZelSignalHelper::GetInstance()->IsInGroupDiscussion() && isVisible())
            hide();
    });
    connect(&hub, &QGlobalDataSignals::sigLocalShare, this, &DlgV2SubtitleArea::onLocalShare);
    // The screens settle after the area is built.
    QTimer::singleShot(2000, this, [this] {
        const auto redisplay = [this] {
            // Read when the signal comes, so that a change of screens does not bring up subtitles
            // that are closed.
            if (CGlobalSubtitleData::bOpenV2Subtitle)
                TestDisplay(true);
        };
        connect(ExtendScreenManager::GetInstance(), &ExtendScreenManager::sgScreenChanged, this, redisplay);
        connect(&QGlobalData::Instance(), &QGlobalDataSignals::sigWBDulScreenChange, this, redisplay);
    });
}

DlgV2SubtitleArea::~DlgV2SubtitleArea() = default;

void DlgV2SubtitleArea::SetInExtendScreen(bool bIn)
{
    m_bInExtendScreen = bIn;
    // The widget needs the flag too, to leave the room's toolbar out of its bottom gap.
    m_pSubtitle->SetInExtendScreen(bIn);
}

void DlgV2SubtitleArea::scrollToBottomAndRepaint()
{
    if (!isVisible())
        return;
    // The box sits at the bottom of the widget, which can be taller than the viewport.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    update();
    viewport()->update();
    m_pSubtitle->refresh();
}

// Each area decides for itself from the same shared settings, so the room's strip and the one on
// the extended screen come to matching answers. Position 1 stands for the side window.
void DlgV2SubtitleArea::TestDisplay(bool bShow)
{
    if (!bShow) {
        hide();
        return;
    }
    const bool bDual = ExtendScreenManager::GetInstance()->IsDualLayout();
    const bool bBig = DlgV2Subtitle::roomIsBig();
    const bool bSide = CGlobalSubtitleData::iPosition == 1;
    const int screen = CGlobalSubtitleData::iShowScreenType;
    QGlobalData& hub = QGlobalData::Instance();
    const auto toSide = [this, &hub] {
        // The signal also comes back to this area's onSideWindowAsked, which may keep the strip;
        // the hide that follows settles that it goes.
        emit hub.sigClickSubtitleItemBtn(2);
        hide();
    };
    // With one screen, or type 0, only the room's strip can show. It gives way to the side window
    // unless the room is big, or the strip floats while the user shares.
    if (screen == 0 || !bDual) {
        if (m_bInExtendScreen)
            hide();
        else if (bBig || !bSide)
            show();
        else if (m_pSubtitle->IsFloating() && subtitleSharing())
            show();
        else
            toSide();
        return;
    }
    // Type 2 uses both screens: the extended one shows the strip whatever the position, and the
    // room chooses between strip and side window.
    if (screen == 2) {
        if (m_bInExtendScreen) {
            showNormal();
            raise();
        } else if (bBig || !bSide) {
            show();
        } else {
            toSide();
        }
        return;
    }
    // What remains puts the subtitles on the extended screen, or in the side window if that is the
    // position; the room's own strip is hidden either way.
    if (m_bInExtendScreen) {
        if (bSide) {
            hide();
        } else {
            showNormal();
            raise();
        }
    } else if (!bSide) {
        hide();
    } else {
        toSide();
    }
}

// Runs in every area on the side window signal, whichever area or button sent it.
void DlgV2SubtitleArea::onSideWindowAsked()
{
    // A strip over the user's own share stays: the room (and its side window) is out of sight.
    const bool bKeep = !m_bInExtendScreen && subtitleSharing() && !(ExtendScreenManager::GetInstance()->IsDualLayout());
    if (!bKeep)
        hide();
}

void DlgV2SubtitleArea::onLocalShare(bool bShare)
{
    // Acts only for the room's own strip in a dual layout, with type 1 and a position other than
    // the side window. TestDisplay keeps that strip hidden, so it appears here for the length of
    // the share.
    if (!ExtendScreenManager::GetInstance()->IsDualLayout() || CGlobalSubtitleData::iPosition == 1 || CGlobalSubtitleData::iShowScreenType != 1
        || m_bInExtendScreen || m_pSubtitle->IsFloating())
        return;
    qInfo() << "for dulScreen, bShare:" << (bShare ? "true" : "false");
    if (bShare) {
        showNormal();
        raise();
    } else {
        hide();
    }
}

void DlgV2SubtitleArea::TestMouseMove(const QPoint& pt, const QPoint&)
{
    // The point is in the area's coordinates and the widget may be scrolled, so it is mapped
    // before the test.
    m_pSubtitle->TestHoverItem(m_pSubtitle->mapFrom(this, pt));
}

bool DlgV2SubtitleArea::TestMousePress(const QPoint& pt, const QPoint&)
{
    // A point outside the area is refused at once, and false leaves the press to the caller.
    if (!QRect(0, 0, width(), height()).contains(pt))
        return false;
    return m_pSubtitle->TestPressButton(m_pSubtitle->mapFrom(this, pt));
}
