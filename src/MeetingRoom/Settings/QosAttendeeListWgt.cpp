/*
 * Paints a scrollable list of attendees with their microphone and camera states, headed by a
 * default row that stands for the automatic choice. UpdateAttendeeList rebuilds m_vecAll from the
 * hub's snapshot, and SearchDefaultListByText filters it into m_vecSearch; shownRows picks between
 * the two. Painting and clicks work on m_vecShown, a copy of those rows that also carries their
 * rectangles. All scrolling goes through m_iStart, the pixel offset of the content, which has to
 * stay non-negative for painting. A choice lands in m_chosen before SelectMember is emitted.
 */
#include "MeetingRoom/Settings/QosAttendeeListWgt.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QString kQosDefaultName = QStringLiteral("默认");
constexpr int kQosNameWidth = 110;

// The row icons, shared by all lists and made once.
struct QosRowIcons {
    QImage imgCameraOn, imgCameraOff, imgAudioOn, imgAudioOff;
    QPixmap pixAudioNone, pixCameraNone, pixChosen;
};

// The lambda runs on the first call only, so the icons come from the image path in force at that
// moment. QPixmap needs the GUI application to exist by then.
const QosRowIcons& qosRowIcons()
{
    static const QosRowIcons icons = [] {
        QosRowIcons i;
        const QString dir = ImagePath();
        QGlobalFunc::GetSvgImage(dir + QLatin1String(SkinImages::kQosCameraOn), 40, 40, i.imgCameraOn);
        QGlobalFunc::GetSvgImage(dir + QLatin1String(SkinImages::kQosCameraOff), 40, 40, i.imgCameraOff);
        QGlobalFunc::GetSvgImage(dir + QLatin1String(SkinImages::kQosAudioOn), 40, 40, i.imgAudioOn);
        QGlobalFunc::GetSvgImage(dir + QLatin1String(SkinImages::kQosAudioOff), 40, 40, i.imgAudioOff);
        QGlobalFunc::GetSvgPixImage(dir + QLatin1String(SkinImages::kQosAudioNone), 40, 40, i.pixAudioNone);
        QGlobalFunc::GetSvgPixImage(dir + QLatin1String(SkinImages::kQosCameraNone), 40, 40, i.pixCameraNone);
        QGlobalFunc::GetSvgPixImage(dir + QLatin1String(SkinImages::kIcoChoseWhite), 40, 40, i.pixChosen);
        return i;
    }();
    return icons;
}

// The row has no user id, and an empty id in m_chosen is what UpdateAttendeeList takes as the
// automatic choice.
QosPersonData defaultQosRow()
{
    QosPersonData row;
    row.qstrName = kQosDefaultName;
    row.bIsDefault = true;
    return row;
}

// Gives 1 for an open device, 0 for a closed one and 2 for none at all; without a device bOpen is
// ignored.
int deviceState(bool bHas, bool bOpen) { return bHas ? (bOpen ? 1 : 0) : 2; }

void drawQosIcon(QPainter& painter, const QRect& rc, int iState, const QImage& imgOn, const QPixmap& pixNone,
                 const QImage& imgOff)
{
    if (iState == 1)
        painter.drawImage(rc, imgOn);
    else if (iState == 2)
        painter.drawPixmap(rc, pixNone);
    else
        painter.drawImage(rc, imgOff);
}

} // namespace

listAttendeeWgt::listAttendeeWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("listAttendeeWgt"));
    resize(240, 310);
    setMouseTracking(true);
    // Loads the shared icons now, so that the first paint does not have to.
    qosRowIcons();
}

listAttendeeWgt::~listAttendeeWgt() = default;

// Returns a reference to a member vector, which the next update or search refills.
const std::vector<QosPersonData>& listAttendeeWgt::shownRows() const
{
    return m_bSearching ? m_vecSearch : m_vecAll;
}

void listAttendeeWgt::UpdateAttendeeList()
{
    // Kept apart because m_chosen is overwritten below while the loop still compares against the
    // old id.
    const QString qstrKept = m_chosen.qstrUserId;
    m_vecAll.clear();
    QosPersonData def = defaultQosRow();
    if (qstrKept.isEmpty()) {
        def.bSelected = true;
        m_chosen = def;
    }
    m_vecAll.push_back(def);

    QGlobalData& hub = QGlobalData::Instance();
    const std::vector<CVideoCtrl*> order = hub.GetAttendeeSnapshot().vecAttendee;
    m_vecAll.reserve(order.size() + 1);
    // With the automatic choice there is nobody to look for, so it counts as found from the start.
    bool bFound = qstrKept.isEmpty();
    for (CVideoCtrl* tile : order) {
        // The order is the worker's copy: a tile may have gone since.
        if (!tile || hub.IsVideoCtrlHadDelete(tile, false) || !hub.IsLiveVideoCtrl(tile))
            continue;
        // Only tiles that passed the checks above get here; they come first because everything
        // below calls into the tile.
        QosPersonData row;
        row.iAudioState = deviceState(tile->IsHasMic(), tile->IsOpenMic());
        row.iCameraState = deviceState(tile->IsHasCamera(), tile->IsOpenCamera());
        row.qstrName = tile->GetNickName();
        row.qstrUserId = QString::fromStdString(tile->GetUserID());
        // m_chosen is replaced by the new row, so it picks up a changed nickname or device state
        // of the same user.
        if (!qstrKept.isEmpty() && row.qstrUserId == qstrKept) {
            row.bSelected = true;
            m_chosen = row;
            bFound = true;
        }
        m_vecAll.push_back(std::move(row));
    }
    // The chosen user left: back to the automatic choice.
    if (!bFound)
        m_chosen = def;
    if (isVisible()) {
        resetStartIfPastEnd();
        update();
    }
}

void listAttendeeWgt::SearchDefaultListByText(const QString& qstrText)
{
    // Both sides are put in upper case, so "an" finds "Anna". An empty text ends the search and
    // brings back the full list.
    const QString qstrUpper = qstrText.toUpper();
    m_vecSearch.clear();
    m_bSearching = !qstrUpper.isEmpty();
    if (m_bSearching) {
        for (const QosPersonData& row : m_vecAll) {
            if (row.qstrName.toUpper().contains(qstrUpper))
                m_vecSearch.push_back(row);
        }
    }
    if (isVisible()) {
        resetStartIfPastEnd();
        update();
    }
}

void listAttendeeWgt::SelectDefault()
{
    // m_vecShown is otherwise refreshed by painting or a press, so it may be empty or out of date
    // here. Before the first UpdateAttendeeList there are no rows at all, and nothing is chosen or
    // emitted.
    takeOverShownRows();
    if (m_vecShown.empty())
        return;
    chooseShownRow(0);
}

// The index must be within m_vecShown; it is not checked here. m_chosen is copied after the flags
// are set and before the signal, so a listener already finds the new choice.
void listAttendeeWgt::chooseShownRow(size_t index)
{
    for (size_t i = 0; i < m_vecShown.size(); ++i)
        m_vecShown[i].bSelected = i == index;
    m_chosen = m_vecShown[index];
    update();
    emit SelectMember();
}

void listAttendeeWgt::takeOverShownRows()
{
    m_vecShown = shownRows();
    layOutShownRows();
}

void listAttendeeWgt::layOutShownRows()
{
    // Rows scrolled out at the top get negative positions, so no point inside the widget can hit
    // them.
    for (size_t i = 0; i < m_vecShown.size(); ++i)
        m_vecShown[i].rcRow = QRect(0, int(i) * kRowHeight - m_iStart, width(), kRowHeight);
}

int listAttendeeWgt::contentHeight() const { return int(shownRows().size()) * kRowHeight; }

void listAttendeeWgt::clampStart()
{
    // The limit is at least 0 even when the rows are shorter than the widget, as std::clamp needs
    // its bounds in order. With 500 px of rows in a height of 310 the offset ends at 190.
    const int iMax = std::max(0, contentHeight() - height());
    m_iStart = std::clamp(m_iStart, 0, iMax);
}

void listAttendeeWgt::resetStartIfPastEnd()
{
    // For a list that got shorter: 200 px of rows with an offset of 240 would show nothing, so it
    // goes back to the top.
    if (contentHeight() < m_iStart)
        m_iStart = 0;
}

void listAttendeeWgt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A fresh copy on every paint; the loop below then gives rectangles to the rows it draws, and
    // a press lays out all of them.
    m_vecShown = shownRows();
    const int W = width();
    const int H = height();
    if (m_bSearching && m_vecShown.empty()) {
        QFont font = painter.font();
        font.setFamily(QStringLiteral("PingFangSC-Regular"));
        font.setPixelSize(RealSize(14));
        painter.setFont(font);
        painter.setPen(QColor(QStringLiteral("#AFB1B3")));
        const QRect rc((W - RealSize(84)) / 2 - 8, (H - RealSize(20)) / 2 - 28, RealSize(84), RealSize(20));
        painter.drawText(rc, Qt::AlignCenter, QStringLiteral("没有搜索结果"));
        // Empties the bar's rectangle so that a press cannot grab a bar that is no longer drawn.
        m_rcBar = QRect();
        return;
    }
    const QosRowIcons& icons = qosRowIcons();
    QFont nameFont = painter.font();
    nameFont.setFamily(QStringLiteral("PingFangSC-Regular"));
    nameFont.setPixelSize(14);
    const QFontMetrics metrics(nameFont);
    // Integer division finds the first row that is still partly in view. A negative offset could
    // wrap to a huge index here, which is why the scrolling code clamps it.
    for (size_t i = size_t(m_iStart / kRowHeight); i < m_vecShown.size(); ++i) {
        const int y = int(i) * kRowHeight - m_iStart;
        if (y > H)
            break;
        QosPersonData& row = m_vecShown[i];
        row.rcRow = QRect(0, y, W, kRowHeight);
        if (row.bSelected)
            painter.drawPixmap(QRect(0, y + 10, 16, 16), icons.pixChosen);
        painter.setFont(nameFont);
        painter.setPen(QColor(QStringLiteral("#FFFFFF")));
        painter.drawText(QRect(22, y + 8, kQosNameWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(row.qstrName, Qt::ElideRight, kQosNameWidth));
        // The default row is no person, so it has no device states to show.
        if (!row.bIsDefault) {
            drawQosIcon(painter, QRect(W - 70, y + 8, 21, 21), row.iAudioState, icons.imgAudioOn, icons.pixAudioNone,
                        icons.imgAudioOff);
            drawQosIcon(painter, QRect(W - 38, y + 8, 21, 21), row.iCameraState, icons.imgCameraOn,
                        icons.pixCameraNone, icons.imgCameraOff);
        }
    }
    const int content = contentHeight();
    m_rcBar = QRect();
    if (content <= 0)
        return;
    // The handle takes the same share of the height as the view takes of the content: 310 px
    // showing 620 px gives 155. Content shorter than the widget makes it larger than the height,
    // and no bar is drawn.
    const int handle = int(double(H) / double(content) * double(H));
    if (handle > H)
        return;
    // The offset is scaled the same way: at the largest offset, 310 of 620, the bar starts at 155
    // and ends exactly at the bottom.
    m_rcBar = QRect(W - 6, int(double(H) * (double(m_iStart) / double(content))), 6, handle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(GenerateResources::GetBtnCancelColor()));
    painter.drawRoundedRect(m_rcBar, 4, 4);
}

void listAttendeeWgt::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    // The bar is tested first because it lies on top of the rows' right edge.
    if (m_rcBar.isValid() && m_rcBar.contains(pt)) {
        m_bBarDrag = true;
        m_bListDrag = true;
        m_ptLast = pt;
        return;
    }
    // A press before the first paint hits the rows where they will be painted.
    if (m_vecShown.size() != shownRows().size())
        takeOverShownRows();
    else
        layOutShownRows();
    for (size_t i = 0; i < m_vecShown.size(); ++i) {
        if (m_vecShown[i].rcRow.contains(pt)) {
            // The choice is made on the press itself, and no drag begins on a row.
            chooseShownRow(i);
            return;
        }
    }
    m_bListDrag = true;
    m_ptLast = pt;
}

void listAttendeeWgt::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    const int H = height();
    if (m_bBarDrag && H > 0) {
        // Puts the middle of the handle under the pointer. With a height of 310, content of 620
        // and a handle of 155, a pointer at y 232 gives (232 - 77) / 310 * 620 = 310. The test for
        // H above avoids a division by zero.
        m_iStart = int(double(contentHeight()) * (double(pt.y() - m_rcBar.height() / 2) / double(H)));
    } else if (m_bListDrag) {
        // The content follows the pointer: moving up from y 200 to 190 raises the offset by 10.
        m_iStart += m_ptLast.y() - pt.y();
    } else {
        // Mouse tracking also reports moves without a button held; those end here.
        return;
    }
    clampStart();
    update();
    m_ptLast = pt;
}

void listAttendeeWgt::mouseReleaseEvent(QMouseEvent*)
{
    m_bBarDrag = false;
    m_bListDrag = false;
}

void listAttendeeWgt::wheelEvent(QWheelEvent* event)
{
    // Accepted in every case, so the wheel does not scroll a parent as well.
    event->accept();
    int iStep = 0;
    if (!event->pixelDelta().isNull()) {
        iStep = event->pixelDelta().y();
    } else {
        // Angles come in eighths of a degree, and each degree scrolls one pixel: a usual notch of
        // 120 gives 15. This is used only when the device reports no pixel distance.
        const QPoint degrees(int(std::lround(event->angleDelta().x() / 8.0)),
                             int(std::lround(event->angleDelta().y() / 8.0)));
        if (degrees.isNull())
            return;
        iStep = degrees.y();
    }
    // A positive step means scrolling up, towards a smaller offset.
    m_iStart -= iStep;
    clampStart();
    layOutShownRows();
    update();
}
