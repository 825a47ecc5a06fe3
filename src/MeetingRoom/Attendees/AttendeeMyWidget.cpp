/*
 * Paints a scrollable list by hand, without child widgets for the rows, in one of several modes:
 * attendees, open microphones, invited contacts that have not joined, and a whiteboard variant
 * with radios. Signals from QGlobalData lead to a count of the rows, which sets the content height
 * and thumb size; painting then starts from the shared offset m_iStartPosY. While painting, each
 * row records its rectangles and state, and the mouse handlers test against these records. A press
 * looks the person up again before it is sent on through QGlobalData, because the painted record
 * may be out of date.
 */
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"

#include "Common/GenerateResources.h"
#include "Common/LogText.h"
#include "Common/SkinImages.h"
#include "Common/Toast.h"
#include "Component/AvatarColour.h"
#include "Component/MessageTip.h"
#include "Component/PaintedScroll.h"
#include "MeetingRoom/Attendees/AttendeeRowRules.h"
#include "MeetingRoom/Attendees/ExtentsLogText.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/AnnotationChoice.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelChatUnJoinPerson.h"

#include "ZelSignalHelper.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kListRowHeight = AttendeeRowRules::kRowHeight;
constexpr int kListHeadSize = 32;
constexpr int kListButtonSize = 20;
constexpr int kShortListHeight = 100;   // a list this short shows no scrollbar
constexpr int kRadioSize = 16;

// The list's pictures, made once for the process from the skin in use then.
struct AttendeeListImages {
    QImage camOpen, camClose, micOpen, micClose, more, noAttendee;
    QPixmap noCamera, noMic, tips;

    // The button pictures are rendered at 40 pixels and drawn into 20 pixel squares, the tip at 32
    // for 16 and the empty-list picture at 200 for 100, which leaves detail for scaled displays.
    AttendeeListImages()
    {
        const QString prefix = ImagePath();
        QGlobalFunc::GetSvgImage(prefix + QLatin1String(SkinImages::kAttendeeCameraOpen), 40, 40, camOpen);
        QGlobalFunc::GetSvgImage(prefix + QLatin1String(SkinImages::kAttendeeCameraClose), 40, 40, camClose);
        QGlobalFunc::GetSvgImage(prefix + QLatin1String(SkinImages::kAttendeeMicOpen), 40, 40, micOpen);
        QGlobalFunc::GetSvgImage(prefix + QLatin1String(SkinImages::kAttendeeMicClose), 40, 40, micClose);
        QGlobalFunc::GetSvgImage(prefix + QLatin1String(SkinImages::kCanhuizhegengduo), 40, 40, more);
        QGlobalFunc::GetSvgPixImage(prefix + QLatin1String(SkinImages::kToolButtonCameranone2), 40, 40, noCamera);
        QGlobalFunc::GetSvgPixImage(prefix + QLatin1String(SkinImages::kToolButtonAudionone2), 40, 40, noMic);
        QGlobalFunc::GetSvgPixImage(prefix + QLatin1String(SkinImages::kMeetingTips), 32, 32, tips);
        QGlobalFunc::GetSvgImage(QGlobalFunc::m_bIsNewSkin ? QStringLiteral(":/Image/noAttendee.svg")
                                                           : QStringLiteral(":/Image/noAttendee_kestrove.svg"),
                                 200, 200, noAttendee);
    }
};

const AttendeeListImages& listImages()
{
    // Built on the first call and kept until the process ends, so a later skin change does not
    // reach these pictures. Pixmaps need a running GUI application, which is why this is not a
    // plain global.
    static const AttendeeListImages images;
    return images;
}

// The whiteboard radios, made once the first list switches to whiteboard mode.
struct WhiteboardRadioImages {
    QImage check, uncheck;

    WhiteboardRadioImages()
    {
        // Runs before the pictures are read, because they are loaded once and whatever is read
        // here stays for the process.
        AnnotationChoice::initResources();
        if (QGlobalFunc::m_bIsNewSkin) {
            QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/skin2/WhiteBoard/wb_radio_check.svg"), 32, 32, check);
            QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/skin2/WhiteBoard/wb_radio_uncheck.svg"), 32, 32,
                                     uncheck);
        } else {
            check.load(QStringLiteral(":/Image/WhiteBoard/wb_radio_check.png"));
            uncheck.load(QStringLiteral(":/Image/WhiteBoard/wb_radio_uncheck.png"));
        }
    }
};

const WhiteboardRadioImages& radioImages()
{
    static const WhiteboardRadioImages images;
    return images;
}

// The pixel size set here replaces the size of the default font; its other properties are kept.
QFont listFont(int iPixelSize)
{
    QFont font = MakeDefaultFont(14);
    font.setPixelSize(iPixelSize);
    return font;
}

// With no local attendee yet, the viewer does not count as a manager, so manager buttons stay
// away.
bool listViewerIsManager(const CVideoCtrl* pLocal)
{
    return pLocal && AttendeeRowRules::isManagerRole(pLocal->GetRole());
}

// The text is drawn in the painter's current font, so the caller sets the font first.
void drawListTextButton(QPainter& painter, const QRect& rc, const QPen& pen, const QBrush& brush,
                       const QColor& textColor, const QString& qstrText)
{
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rc, 4, 4);
    painter.setPen(textColor);
    painter.drawText(rc, Qt::AlignCenter, qstrText);
}

} // namespace

AttendeeMyWidget::AttendeeMyWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AttendeeMyWidget"));
    MeetingRoomResources::init();
    // Loads the shared pictures now, after the room's resources were set up, rather than during
    // the first paint.
    listImages();
    // Without tracking, move events arrive only while a button is held, and the hover effects and
    // the tip would not work.
    setMouseTracking(true);
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalData::sigUpdateAttendeeWidget, this, &AttendeeMyWidget::slotUpdateAttendeeWidget);
    // The mode is tested when the signal arrives, not when connecting, because it is set after
    // construction.
    connect(&hub, &QGlobalData::sigZelChatUnJoinListUpdate, this, [this] {
        if (m_eMode == UnJoined)
            slotUpdateZelChatUnJoinList();
    });
    connect(&hub, &QGlobalData::sigOpenForbidScreenShot, this, [this](bool) {
        if (isVisible())
            update();
    });
    // A choice changed elsewhere (a chip's close circle, another list).
    connect(&hub, &QGlobalData::sigWBClickAnnotationItemRadioCheck, this, [this](const QString&) {
        if (m_bForWhiteBoard && isVisible())
            update();
    });
    // A child of this widget, so testHoverAttendeeButton can place it in the same coordinates as
    // the painted rows.
    m_pScreenShotTip = new MessageTip(tr("该用户端暂不支持“禁止截屏”"), this);
    m_pScreenShotTip->hide();
}

AttendeeMyWidget::~AttendeeMyWidget() = default;

// Changes the mode alone; the extents follow with the next slotUpdateAttendeeWidget.
void AttendeeMyWidget::setAttendeeOpenMicList()
{
    m_eMode = MicOn;
}

void AttendeeMyWidget::setZelChatUnJoinList()
{
    m_eMode = UnJoined;
}

void AttendeeMyWidget::setItemXPos(int iX)
{
    m_iItemX = iX;
    update();
}

void AttendeeMyWidget::setPopupIndent(bool bIndent)
{
    m_bPopupIndent = bIndent;
    update();
}

void AttendeeMyWidget::setBackColor(const QColor& color)
{
    m_colorBack = color;
    update();
}

// Goes back to the top, since an offset from the former result means nothing in the new one, then
// recounts. This search takes effect in whiteboard mode; the other modes follow the searches held
// by QGlobalData.
void AttendeeMyWidget::setOwnSearch(const QString& qstrText)
{
    m_qstrOwnSearch = qstrText;
    m_iStartPosY = 0;
    slotUpdateAttendeeWidget();
    update();
}

bool AttendeeMyWidget::ownSearchMatches(const CVideoCtrl* pRecord) const
{
    return m_qstrOwnSearch.isEmpty() || QGlobalData::AttendeeMatchesSearch(pRecord, m_qstrOwnSearch);
}

void AttendeeMyWidget::setForWhiteBoard(bool bForWhiteBoard)
{
    m_bForWhiteBoard = bForWhiteBoard;
    // Turning the mode on recounts at once, because the local attendee loses its row and the
    // content height changes with it.
    if (bForWhiteBoard) {
        radioImages();
        slotUpdateAttendeeWidget();
    }
}

int AttendeeMyWidget::clampedOffset(int iPos) const
{
    return PaintedScroll::clamp(iPos, m_iAllItemHeight, height());
}

// A positive delta scrolls towards the top: at offset 120, a delta of 50 asks for 70, which is
// then clamped.
void AttendeeMyWidget::addCurStartPosY(int iDelta)
{
    setCurStartPosY(m_iStartPosY - iDelta);
}

void AttendeeMyWidget::setCurStartPosY(int iPos)
{
    m_iStartPosY = clampedOffset(iPos);
    update();
}

// ---- extents -----------------------------------------------------------------

void AttendeeMyWidget::updateExtents(int iNum)
{
    // The thumb's share of the view equals the view's share of the content: a view of 300 over
    // content of 900 gives 300 / 900 * 300 = 100. Content of 200 gives 450, more than the view,
    // and drawScrollbar then draws nothing. An empty list gets h + 10 for the same effect and
    // avoids the division by zero.
    const int h = height();
    if (iNum < 1)
        m_iScrollbarH = h + 10;
    else
        m_iScrollbarH = int(double(h) / (double(iNum) * kListRowHeight) * h);
    m_iAllItemHeight = iNum * kListRowHeight;
}

// Counts the rows that the current mode would show and derives the extents from that number. It
// does not keep the rows: drawAttendeeList collects them again, so both have to choose the same
// source list and filter.
void AttendeeMyWidget::slotUpdateAttendeeWidget()
{
    if (m_eMode == UnJoined)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    int iNum = 0;
    if (m_eMode == MicOn) {
        iNum = hub.IsSearchAttendeeMicOnList() ? int(hub.GetAttendeeSnapshot().vecSearchAttendeeOpenMic.size())
                                               : hub.GetAttendeeOpenMicNum();
        // During a search this reports the number of matches, not the number of open microphones.
        emit sigUpdateMicOnNum(iNum);
    } else if (m_bForWhiteBoard) {
        // The local attendee has no row here.
        const QGlobalData::AttendeeSnapshot snapshot = hub.GetAttendeeSnapshot();
        const std::vector<CVideoCtrl*>& source = snapshot.vecAttendee;
        const CVideoCtrl* pLocal = hub.GetLocalVideoCtrlPtr();
        // The same conditions as in drawAttendeeList. If they differed, the content height would
        // not fit the painted rows and scrolling would stop too early or run into blank space.
        iNum = int(std::count_if(source.begin(), source.end(), [this, &hub, pLocal](CVideoCtrl* p) {
            return p && !hub.IsVideoCtrlHadDelete(p, false) && p != pLocal && !p->m_bIsSelf && ownSearchMatches(p);
        }));
    } else {
        iNum = hub.IsSearchAttendeeList() ? int(hub.GetAttendeeSnapshot().vecSearchAttendee.size())
                                          : hub.GetAttendeeNum();
    }
    ZEL_INFO_TEXT(ExtentsLogText::countLine(iNum, rect()));
    updateExtents(iNum);
    // A short list has no room for a thumb.
    if (iNum >= 1 && height() < kShortListHeight)
        m_iScrollbarH = 4096;
    ZEL_INFO_TEXT(ExtentsLogText::extentsLine(m_iScrollbarH, m_iAllItemHeight, m_bForWhiteBoard, this));
    // An offset beyond the whole content goes back to the top: at offset 500 with content of 400
    // it becomes 0. A smaller offset is kept, so an update does not make the list jump.
    if (m_iAllItemHeight < m_iStartPosY)
        m_iStartPosY = 0;
    update();
}

// The counterpart of slotUpdateAttendeeWidget for invited contacts; each of the two returns at
// once in the other's mode. While a search is on, the result's size is the row count and each
// update returns to the top.
void AttendeeMyWidget::slotUpdateZelChatUnJoinList()
{
    if (m_eMode != UnJoined)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    int iNum = hub.GetZelChatUnjoinNum();
    if (hub.IsSearchZelChatUnJoinList()) {
        iNum = hub.m_vecSearchZelChatUnJoin.size();
        m_iStartPosY = 0;
    }
    qInfo() << "[APP]slotUpdateZelChatUnJoinList iAttendeeNum:" << iNum << ",rect:" << rect();
    // Has to run before the clamp below, which measures the offset against the new content height.
    updateExtents(iNum);
    qInfo() << "[APP]slotUpdateZelChatUnJoinList, m_iScrollbarH:" << m_iScrollbarH
            << ",m_iAllItemHeight:" << m_iAllItemHeight << ",this:" << this;
    // The list may have shrunk under the offset.
    m_iStartPosY = clampedOffset(m_iStartPosY);
    update();
}

// ---- painting -----------------------------------------------------------------

void AttendeeMyWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_eMode == UnJoined)
        drawZelChatList(painter);
    else
        drawAttendeeList(painter);
}

// Centres a block of picture and text. In a widget of 300 by 332 the picture starts at (100, 100)
// and its bottom() is 199; the text rectangle then covers rows 198 to 229, both ends included. The
// text is also kept in m_qstrPlaceholder, which each paint clears first.
void AttendeeMyWidget::drawPlaceholder(QPainter& painter, const QString& qstrText, int iTextLeft, int iTextRight)
{
    m_qstrPlaceholder = qstrText;
    const QRect rcPicture((width() - 100) / 2, (height() - 132) / 2, 100, 100);
    painter.drawImage(rcPicture, listImages().noAttendee);
    painter.setPen(QColor(QStringLiteral("#AFB1B3")));
    QFont font = painter.font();
    font.setFamily(QStringLiteral("PingFangSC-Regular"));
    font.setPixelSize(14);
    painter.setFont(font);
    const QRect rcText(QPoint(iTextLeft, rcPicture.bottom() - 1), QPoint(iTextRight, rcPicture.bottom() + 30));
    painter.drawText(rcText, Qt::AlignCenter, qstrText);
}

void AttendeeMyWidget::drawAttendeeList(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Old hit areas are dropped before anything is drawn, so an early return with the placeholder
    // leaves no row or thumb from the last paint to press.
    m_vecRows.clear();
    m_qstrPlaceholder.clear();
    m_rectScrollbar = QRect();
    painter.fillRect(rect(), m_colorBack);

    // One consistent copy: the worker replaces the vectors while we paint.
    QGlobalData& hub = QGlobalData::Instance();
    const QGlobalData::AttendeeSnapshot snapshot = hub.GetAttendeeSnapshot();
    // Points into the snapshot or at ownRows. Both are declared at this level because they must
    // outlive the drawing loop.
    const std::vector<CVideoCtrl*>* pSource = &snapshot.vecAttendee;
    std::vector<CVideoCtrl*> ownRows;
    QString qstrEmpty = tr("没有搜索结果");
    // Tells whether an empty source shows the placeholder. The plain attendee list, and the
    // whiteboard list without a search text, stay blank instead.
    bool bMayBeEmpty = true;
    if (m_eMode == MicOn) {
        if (snapshot.bSearchAttendeeMicOnList) {
            pSource = &snapshot.vecSearchAttendeeOpenMic;
        } else {
            pSource = &snapshot.vecAttendeeOpenMic;
            qstrEmpty = tr("没有未静音的参会者");
        }
    } else if (m_bForWhiteBoard) {
        // The other attendees that its own search finds.
        const CVideoCtrl* pLocalRecord = hub.GetLocalVideoCtrlPtr();
        // A record deleted since the order was made is not read.
        for (CVideoCtrl* pRecord : snapshot.vecAttendee)
            if (pRecord && !hub.IsVideoCtrlHadDelete(pRecord, false) && pRecord != pLocalRecord &&
                !pRecord->m_bIsSelf && ownSearchMatches(pRecord))
                ownRows.push_back(pRecord);
        pSource = &ownRows;
        bMayBeEmpty = !m_qstrOwnSearch.isEmpty();
    } else if (snapshot.bSearchAttendeeList) {
        pSource = &snapshot.vecSearchAttendee;
    } else {
        bMayBeEmpty = false;
    }
    if (bMayBeEmpty && pSource->empty()) {
        drawPlaceholder(painter, qstrEmpty, 0, width() - 1);
        return;
    }

    CVideoCtrl* pLocal = hub.GetLocalVideoCtrlPtr();
    const bool bManager = listViewerIsManager(pLocal);
    // Managers alone get the screenshot tips; for other viewers the helper is not even asked.
    const bool bForbidShots = bManager && CZelSignalHelper::GetInstance()->IsForbidSceenShot();
    painter.setFont(listFont(14));
    // The first row may be partly scrolled out: an offset of two rows plus 10 pixels starts at
    // index 2 with y = -10. The loop ends at the lower edge, so a long list costs no more than the
    // visible rows.
    int y = -(m_iStartPosY % kListRowHeight);
    for (size_t i = size_t(m_iStartPosY / kListRowHeight); i < pSource->size() && y < height(); ++i) {
        CVideoCtrl* pRecord = (*pSource)[i];
        // A record deleted since the order was made takes no room.
        if (!pRecord || hub.IsVideoCtrlHadDelete(pRecord, false))
            continue;
        // The local record was read again after ownRows was filtered, so the test is repeated
        // against the newer value.
        if (m_bForWhiteBoard && (pRecord == pLocal || pRecord->m_bIsSelf))
            continue;
        const QRect rcRow(QPoint(m_iItemX, y), QPoint(width() - 1, y + kListRowHeight - 1));
        drawAttendeeItem(painter, pRecord, rcRow, bManager, snapshot.bHasViewer, bForbidShots, pLocal);
        y += kListRowHeight;
    }
    // Drawn last, so the thumb lies over the rows.
    drawScrollbar(painter);
}

// Paints one row and records what was painted in m_vecRows: the user id, the rectangles and the
// state each button showed. The press and hover tests work from that record, so a button moved
// here moves its click area as well.
void AttendeeMyWidget::drawAttendeeItem(QPainter& painter, CVideoCtrl* pRecord, const QRect& rcRow,
                                        bool bViewerManager, bool bHasViewer, bool bForbidShots,
                                        const CVideoCtrl* pLocal)
{
    PaintedRow row;
    row.record = pRecord;
    row.userId = pRecord->GetUserID();
    row.rect = rcRow;
    const bool bSelf = pRecord == pLocal;
    // Whiteboard rows start at the row's edge, without indent or margin.
    const int x = rcRow.left() + (m_bForWhiteBoard ? -4 : (m_bPopupIndent ? 16 : 0));
    const int top = rcRow.top();
    const int H = rcRow.height() - 1;

    // The 4 added here cancels the -4 of whiteboard mode. For a row starting at 0 the avatar
    // begins at 0 on the whiteboard, at 4 in the plain list and at 20 in an indented pop-up.
    const QRect rcHead(x + 4, top + (H - kListHeadSize + 1) / 2, kListHeadSize, kListHeadSize);
    row.tag = AttendeeRowRules::roleTag(pRecord->GetRole(), pRecord->GetIdentity(), bSelf, bHasViewer, bViewerManager);
    QRect rcName(QPoint(x + 48, top + (H - 19) / 2), QSize(145, 20));
    QRect rcTag(QPoint(x + 48, top + (H - 17) / 2), QSize(145, 18));
    // With a tag, both lines are centred as one block. If H is 55, a name alone starts 18 below
    // the row's top; with a tag the name starts at 8 and the tag at 29.
    if (!row.tag.isEmpty()) {
        rcName.moveTop(top + (H - 38) / 2);
        rcTag.moveTop(rcName.top() + 21);
    }

    // Avatar: the head image cut round, else the initials on the attendee's colour.
    const QImage* pHead = pRecord->GetHeadImgSmallPtr();
    if (pHead && !pHead->isNull()) {
        // The rounding works on a converted copy, so the attendee's own image stays as it is.
        // ARGB32 provides the alpha channel for the cut corners.
        QImage round = pHead->convertToFormat(QImage::Format_ARGB32);
        QGlobalFunc::makeCircleImage(round);
        painter.drawImage(rcHead, round);
        row.avatarImage = true;
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AvatarColour::of(pRecord->m_iFaceColor));
        painter.drawEllipse(rcHead);
        painter.setPen(QColor(QStringLiteral("#FFFFFF")));
        painter.setFont(listFont(12));
        painter.drawText(rcHead, Qt::AlignCenter, pRecord->GetShorName());
    }

    // The screenshot tip marks attendees whose client cannot keep the ban.
    const bool bTip = bForbidShots && !bSelf && pRecord->GetScreenShotAbility() && !m_bForWhiteBoard;
    const QFont nameFont = listFont(14);
    painter.setFont(nameFont);
    // A name that shares the line with the tip icon gets 5 pixels less.
    const AttendeeRowRules::FittedName fitted =
        AttendeeRowRules::fitName(pRecord->GetNickName(), QFontMetrics(nameFont), bTip ? 140 : 145);
    row.name = fitted.text;
    // The rectangle shrinks to the fitted text plus 4 pixels, so the tip can follow directly. With
    // left at 48 and a text width of 80, right() is 131 and the icon starts at 132.
    rcName.setRight(rcName.left() + fitted.width + 4 - 1);
    painter.setPen(QColor(GenerateResources::GetFontColor(false)));
    painter.drawText(rcName, Qt::AlignLeft | Qt::AlignVCenter, row.name);
    if (!row.tag.isEmpty()) {
        painter.setFont(listFont(12));
        painter.setPen(QColor(GenerateResources::GetFontColorLight()));
        painter.drawText(rcTag, Qt::AlignLeft | Qt::AlignVCenter, row.tag);
    }
    if (bTip) {
        row.tipRect = QRect(rcName.right() + 1, rcName.top() + 4, 16, 16);
        painter.drawPixmap(row.tipRect, listImages().tips);
    }

    // Buttons: the more button always; camera and microphone unless a host
    // looks at an audience row. In whiteboard mode only the radio.
    const AttendeeListImages& images = listImages();
    // Buttons are placed from the widget's right edge, whatever the row's indent. In a width of
    // 300, W is 299: the microphone starts at 202, the camera at 234 and the more button at 266,
    // each 20 wide with gaps of 12.
    const int W = width() - 1;
    const int topButtons = top + (H - 19) / 2;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_bForWhiteBoard) {
        // For the radio, the open field holds whether the attendee is chosen.
        PaintedButton radio{AttendeeRowRules::ButtonWhiteboardRadio,
                            QRect(W - 23, top + (H - kRadioSize + 1) / 2, kRadioSize, kRadioSize),
                            pRecord->m_bAnnotationChecked, true};
        painter.drawImage(radio.rect, radio.open ? radioImages().check : radioImages().uncheck);
        row.buttons.push_back(radio);
        m_vecRows.push_back(std::move(row));
        return;
    }
    if (AttendeeRowRules::showsDevices(pRecord->GetIdentity(), bViewerManager)) {
        const QSize size(kListButtonSize, kListButtonSize);
        PaintedButton camera{AttendeeRowRules::ButtonCamera, QRect(QPoint(W - 65, topButtons), size),
                             pRecord->IsOpenCamera(), pRecord->IsHasCamera()};
        PaintedButton mic{AttendeeRowRules::ButtonMic, QRect(QPoint(W - 97, topButtons), size), pRecord->IsOpenMic(),
                          pRecord->IsHasMic()};
        // A missing device gets its own picture but is still recorded as a button;
        // testPressAttendeeButton then finds no device and lets the press start a drag.
        if (camera.present)
            painter.drawImage(camera.rect, camera.open ? images.camOpen : images.camClose);
        else
            painter.drawPixmap(camera.rect, images.noCamera);
        if (mic.present)
            painter.drawImage(mic.rect, mic.open ? images.micOpen : images.micClose);
        else
            painter.drawPixmap(mic.rect, images.noMic);
        row.buttons.push_back(camera);
        row.buttons.push_back(mic);
    }
    PaintedButton more{AttendeeRowRules::ButtonMore,
                       QRect(W - 33, topButtons, kListButtonSize, kListButtonSize), false, true};
    painter.drawImage(more.rect, images.more);
    row.buttons.push_back(more);
    m_vecRows.push_back(std::move(row));
}

// Works like drawAttendeeList but goes by contact ids, which are resolved to persons row by row.
void AttendeeMyWidget::drawZelChatList(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_vecContacts.clear();
    m_qstrPlaceholder.clear();
    m_rectScrollbar = QRect();
    painter.fillRect(rect(), m_colorBack);

    QGlobalData& hub = QGlobalData::Instance();
    QStringList openIds;
    QString qstrEmpty = tr("没有搜索结果");
    for (const tagZelChatUnJoinPerson* pPerson : qAsConst(hub.m_vecZelChatUnJoin))
        if (pPerson)
            openIds.append(pPerson->qstrOpenID);
    // The full list is tested before the search result, so with no open invitations the text says
    // so, even during a search. If contacts exist but none match, the text about an empty search
    // remains.
    if (openIds.isEmpty())
        qstrEmpty = tr("没有未入会的参会者");
    else if (hub.IsSearchZelChatUnJoinList())
        openIds = hub.m_vecSearchZelChatUnJoin;
    if (openIds.isEmpty()) {
        drawPlaceholder(painter, qstrEmpty, 10, width() + 9);
        return;
    }

    const CVideoCtrl* pLocal = hub.GetLocalVideoCtrlPtr();
    const bool bManager = listViewerIsManager(pLocal);
    int y = -(m_iStartPosY % kListRowHeight);
    for (int i = m_iStartPosY / kListRowHeight; i < openIds.size() && y < height(); ++i) {
        // A search result may name a contact the list no longer holds.
        const QRect rcRow(QPoint(m_iItemX, y), QPoint(width() - 1, y + kListRowHeight - 1));
        // An id without a person leaves a blank row, since y moves on regardless. This keeps the
        // positions in step with the row count, unlike the attendee list, where a deleted record
        // takes no room.
        if (const tagZelChatUnJoinPerson* pPerson = hub.GetUnJoinPerson(openIds.at(i)))
            drawZelChatUnJoinItem(painter, *pPerson, rcRow, bManager);
        y += kListRowHeight;
    }
    drawScrollbar(painter);
}

// Paints one contact and records its id and button rectangles in m_vecContacts for the press and
// hover tests.
void AttendeeMyWidget::drawZelChatUnJoinItem(QPainter& painter, const tagZelChatUnJoinPerson& person,
                                             const QRect& rcRow, bool bViewerManager)
{
    PaintedContact contact;
    contact.openId = person.qstrOpenID;
    contact.rect = rcRow;
    const int x = rcRow.left() + (m_bPopupIndent ? 16 : 0);
    const int top = rcRow.top();
    const int right = rcRow.right();
    const int H = rcRow.height() - 1;
    // With right at 299, remove covers 159 to 200 and recall 209 to 286, both 34 high.
    const QRect rcRemove(QPoint(right - 140, top + (H - 33) / 2), QPoint(right - 99, top + (H - 33) / 2 + 33));
    const QRect rcRecall(QPoint(right - 90, rcRemove.top()), QPoint(right - 13, rcRemove.bottom()));

    const AttendeeRowRules::ContactState state = AttendeeRowRules::contactState(person.iStatus);
    contact.status = state.text;
    // For other viewers, and for states without these actions, the rectangles stay empty. An empty
    // rectangle contains no point, so nothing is drawn and nothing can be pressed.
    if (bViewerManager) {
        if (state.bRemove)
            contact.removeRect = rcRemove;
        if (state.bRecall) {
            contact.recallRect = rcRecall;
            contact.callAgain = state.bCallAgain;
        }
    }

    const QImage& head = person.imgHeadSmall.isNull() ? QGlobalData::Instance().defaultHeadSmall()
                                                      : person.imgHeadSmall;
    painter.drawImage(QRect(x + 4, top + (H - kListHeadSize + 1) / 2, kListHeadSize, kListHeadSize), head);

    // The name ends 5 pixels before whatever may stand to its right. With right at 299 that is 281
    // for a plain viewer, 154 for a manager with the remove button and 204 for a manager without
    // it.
    int iNameRight = rcRecall.right() - 5;
    if (bViewerManager)
        iNameRight = (state.bRemove ? rcRemove.left() : rcRecall.left()) - 5;
    // In a very narrow row the right end could fall left of the start; qMax keeps the rectangle at
    // least one pixel wide.
    QRect rcName(QPoint(x + 48, top + (H - 19) / 2), QPoint(qMax(x + 48, iNameRight), top + (H - 19) / 2 + 19));
    QRect rcStatus;
    if (!state.text.isEmpty()) {
        rcName.moveTop(top + (H - 38) / 2);
        rcStatus = QRect(QPoint(x + 48, rcName.top() + 21), QPoint(qMax(x + 48, rcRecall.left() - 4),
                                                                    rcName.top() + 21 + 17));
    }
    const QFont nameFont = listFont(14);
    painter.setFont(nameFont);
    painter.setPen(QColor(GenerateResources::GetFontColor(false)));
    contact.name = QFontMetrics(nameFont).elidedText(AttendeeRowRules::plainName(person.qstrName), Qt::ElideRight,
                                                     qMax(0, rcName.width() - 3));
    painter.drawText(rcName, Qt::AlignLeft | Qt::AlignVCenter, contact.name);
    if (!state.text.isEmpty()) {
        const QFont statusFont = listFont(12);
        painter.setFont(statusFont);
        painter.setPen(QColor(GenerateResources::GetFontColorLight()));
        painter.drawText(rcStatus, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(statusFont).elidedText(state.text, Qt::ElideRight, rcStatus.width()));
    }

    // The status text may have left the smaller font in place, and drawListTextButton uses the
    // current one.
    painter.setFont(nameFont);
    const QColor fontColor(GenerateResources::GetFontColor(false));
    if (!contact.removeRect.isEmpty()) {
        // Hover is remembered by contact id, not by row number, so the highlight stays with the
        // contact when the list moves.
        const bool bHover = m_qstrHoverRemove == contact.openId;
        drawListTextButton(painter, contact.removeRect, QPen(QColor(QStringLiteral("#E0E0E0"))),
                          bHover ? QBrush(QColor(GenerateResources::GetBtnCancelColorPressed())) : QBrush(Qt::NoBrush),
                          fontColor, tr("移除"));
    }
    if (!contact.recallRect.isEmpty()) {
        const bool bHover = m_qstrHoverRecall == contact.openId;
        if (contact.callAgain)
            drawListTextButton(painter, contact.recallRect, Qt::NoPen,
                              QColor(bHover ? GenerateResources::GetBtnOkColorPressed()
                                            : GenerateResources::GetBtnOkColorNormal()),
                              QColor(QStringLiteral("#FFFFFF")), tr("重新呼叫"));
        else
            drawListTextButton(painter, contact.recallRect, QPen(QColor(QStringLiteral("#E0E0E0"))),
                              bHover ? QBrush(QColor(GenerateResources::GetBtnCancelColorPressed()))
                                     : QBrush(Qt::NoBrush),
                              fontColor, tr("取消呼叫"));
    }
    m_vecContacts.push_back(std::move(contact));
}

// Draws nothing if the thumb would be taller than the view. In a view of 300 over content of 900,
// offset 150 puts the thumb's top at 50; the last offset, 600, puts it at 200, where the thumb of
// 100 ends exactly at the lower edge. The rectangle is kept for mousePressEvent.
void AttendeeMyWidget::drawScrollbar(QPainter& painter)
{
    if (height() < m_iScrollbarH || m_iAllItemHeight <= 0)
        return;
    const int iTop = int(double(height()) * m_iStartPosY / m_iAllItemHeight);
    m_rectScrollbar = QRect(width() - 7, iTop, 6, m_iScrollbarH);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(GenerateResources::GetBtnCancelColor()));
    painter.drawRoundedRect(m_rectScrollbar, 4, 4);
}

// ---- mouse -----------------------------------------------------------------------

CVideoCtrl* AttendeeMyWidget::liveRecord(const PaintedRow& row) const
{
    // The painted pointer may point to a freed record, so it is compared but not dereferenced. The
    // lookup goes by the copied user id, and a different record under the same id also counts as
    // gone, because the painted state belonged to the earlier one.
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* pLive = hub.GetVideoCtrPtrByUserID(row.userId);
    if (!pLive || pLive != row.record || hub.IsVideoCtrlHadDelete(pLive, false)) {
        qInfo() << "[APP]AttendeeMyWidget: the attendee left before the press, userID:"
                << QString::fromStdString(row.userId);
        return nullptr;
    }
    return pLive;
}

// Returns true if the press is used up, and false if mousePressEvent may start a drag instead.
// Each branch that emits returns right after it, so a slot that leads to a repaint and a new
// m_vecRows does not disturb the loop.
bool AttendeeMyWidget::testPressAttendeeButton(const QPoint& pt)
{
    QGlobalData& hub = QGlobalData::Instance();
    const CVideoCtrl* pLocal = hub.GetLocalVideoCtrlPtr();
    const bool bManager = listViewerIsManager(pLocal);
    for (const PaintedRow& row : m_vecRows) {
        for (const PaintedButton& button : row.buttons) {
            if (!button.rect.contains(pt))
                continue;
            CVideoCtrl* pLive = liveRecord(row);
            // The press did hit a button, so it is used up although nothing is sent.
            if (!pLive)
                return true;
            // Managers may switch anyone's devices, others just their own.
            const bool bMayAct = bManager || pLive == pLocal;
            switch (button.type) {
            case AttendeeRowRules::ButtonCamera:
                if (bMayAct && pLive->IsHasCamera()) {
                    qInfo() << "[APP]AttendeeMyWidget::testButtonPress1 userName:" << pLive->GetNickName();
                    // Asks for the opposite of what was painted, not of the present state: a press
                    // on a camera shown as open sends false, even if it was closed in the
                    // meantime.
                    emit hub.sigClickAttendeeCamera(pLive, !button.open);
                    return true;
                }
                break;
            case AttendeeRowRules::ButtonMic:
                if (bMayAct && pLive->IsHasMic()) {
                    qInfo() << "[APP]AttendeeMyWidget::testButtonPress2 userName:" << pLive->GetNickName();
                    emit hub.sigClickAttendeeMic(pLive, !button.open);
                    return true;
                }
                break;
            case AttendeeRowRules::ButtonMore:
                // Open to all viewers, without the role test of the device buttons.
                emit hub.sigClickAttendeeMore(pLive);
                return true;
            case AttendeeRowRules::ButtonWhiteboardRadio:
                pressWhiteboardRadio(pLive);
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

void AttendeeMyWidget::pressWhiteboardRadio(CVideoCtrl* pRecord)
{
    // The limit applies to ticking alone, so a choice can be taken back when the maximum is
    // reached.
    if (!pRecord->m_bAnnotationChecked && !AnnotationChoice::mayChooseMore()) {
        // The timer is bound to this widget, so the toast is dropped if the list is destroyed
        // first.
        QTimer::singleShot(kLimitToastDelayMs, this, [] {
            Toast::showTipMeetingRoom(tr("超过最大可选择数量"), nullptr, nullptr, QString(), 3000, true);
        });
        return;
    }
    // The flag changes before the signal goes out, so receivers read the new choice.
    pRecord->m_bAnnotationChecked = !pRecord->m_bAnnotationChecked;
    update();
    emit QGlobalData::Instance().sigWBClickAnnotationItemRadioCheck(QString::fromStdString(pRecord->GetUserID()));
}

bool AttendeeMyWidget::testPressZelChatButton(const QPoint& pt)
{
    QGlobalData& hub = QGlobalData::Instance();
    // The role is read again here, because it may have changed since the buttons were painted.
    if (!listViewerIsManager(hub.GetLocalVideoCtrlPtr()))
        return false;
    for (const PaintedContact& contact : m_vecContacts) {
        const bool bRemove = contact.removeRect.contains(pt);
        const bool bRecall = contact.recallRect.contains(pt);
        if (!bRemove && !bRecall)
            continue;
        // The contact may have joined or gone since the paint.
        tagZelChatUnJoinPerson* pPerson = hub.GetUnJoinPerson(contact.openId);
        if (!pPerson) {
            qInfo() << "[APP]AttendeeMyWidget: the invited contact is gone before the press";
            return true;
        }
        if (bRemove)
            emit hub.sigZelChatRemoveUnJoinPerson(pPerson);
        else
            emit hub.sigZelChatReCallUnJoinPerson(pPerson, contact.callAgain);
        return true;
    }
    return false;
}

void AttendeeMyWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    qInfo() << "[APP]AttendeeMyWidget::mousePressEvent pos:" << pt;
    // The thumb is painted over the rows, so it is tested before the buttons.
    if (!m_rectScrollbar.isEmpty() && m_rectScrollbar.contains(pt)) {
        m_bThumbDragging = true;
    } else {
        const bool bActed = m_eMode == UnJoined ? testPressZelChatButton(pt) : testPressAttendeeButton(pt);
        if (bActed)
            return;
    }
    m_ptLast = pt;
    // Also set when the thumb was hit; mouseMoveEvent tests the thumb flag first, so that drag
    // wins.
    m_bContentDragging = true;
}

void AttendeeMyWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_bThumbDragging = false;
    m_bContentDragging = false;
}

void AttendeeMyWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_bThumbDragging) {
        if (height() > 0)
            m_iStartPosY = PaintedScroll::thumbOffset(pt.y(), m_iScrollbarH, m_iAllItemHeight, height());
    } else if (m_bContentDragging) {
        // The content follows the pointer: moving up from y = 100 to 80 adds 20 to the offset.
        // m_ptLast is renewed below, so each move adds just its own distance.
        m_iStartPosY = clampedOffset(m_iStartPosY + m_ptLast.y() - pt.y());
    } else {
        if (m_eMode == UnJoined)
            testHoverZelChatButton(pt);
        else
            testHoverAttendeeButton(pt);
        // Hovering leaves the offset alone, so the repaint and the drag position below are
        // skipped.
        return;
    }
    update();
    m_ptLast = pt;
}

void AttendeeMyWidget::leaveEvent(QEvent* event)
{
    // No more moves arrive once the pointer is outside, so the tip would otherwise stay up.
    m_pScreenShotTip->hide();
    QWidget::leaveEvent(event);
}

void AttendeeMyWidget::testHoverAttendeeButton(const QPoint& pt)
{
    for (const PaintedRow& row : m_vecRows) {
        if (!row.tipRect.contains(pt))
            continue;
        const QRect& icon = row.tipRect;
        // Centres the tip over the icon, whose middle is 8 left of its end. With right() at 147
        // and a tip 200 wide, it starts at 148 - 100 - 8 = 40. A tip 320 wide would start at -20;
        // it is placed at 5 instead, and the arrow gets the 25 it was shifted by.
        int iLeft = icon.right() + 1 - m_pScreenShotTip->width() / 2 - 8;
        if (iLeft <= 4) {
            m_pScreenShotTip->setArrowsPosition(5 - iLeft);
            iLeft = 5;
        }
        m_pScreenShotTip->move(iLeft, icon.top() - m_pScreenShotTip->height());
        m_pScreenShotTip->show();
        m_pScreenShotTip->raise();
        return;
    }
    // Off every tip icon, also once the rows no longer have one.
    m_pScreenShotTip->hide();
}

void AttendeeMyWidget::testHoverZelChatButton(const QPoint& pt)
{
    if (!listViewerIsManager(QGlobalData::Instance().GetLocalVideoCtrlPtr()))
        return;
    QString qstrRemove;
    QString qstrRecall;
    for (const PaintedContact& contact : m_vecContacts) {
        if (contact.removeRect.contains(pt)) {
            qstrRemove = contact.openId;
            break;
        }
        if (contact.recallRect.contains(pt)) {
            qstrRecall = contact.openId;
            break;
        }
    }
    // Moves within the same button change nothing, so they cause no repaint.
    if (qstrRemove == m_qstrHoverRemove && qstrRecall == m_qstrHoverRecall)
        return;
    m_qstrHoverRemove = qstrRemove;
    m_qstrHoverRecall = qstrRecall;
    update();
}

void AttendeeMyWidget::wheelEvent(QWheelEvent* event)
{
    // Accepted even if no step results, so the event does not go on to a parent that might scroll
    // too.
    event->accept();
    int iStep = 0;
    if (!PaintedScroll::wheelStep(event, iStep))
        return;
    m_iStartPosY = clampedOffset(m_iStartPosY + iStep);
    update();
}

void AttendeeMyWidget::showEvent(QShowEvent* event)
{
    qInfo() << "showEvent";
    QWidget::showEvent(event);
    update();
    // A second repaint follows 10 ms later. qOverload picks the update without arguments, and the
    // timer is bound to this widget.
    QTimer::singleShot(10, this, qOverload<>(&QWidget::update));
    // Recounts the invited contacts on showing. The updates above merely schedule painting, so the
    // new extents are in place before it.
    if (m_eMode == UnJoined)
        slotUpdateZelChatUnJoinList();
}
