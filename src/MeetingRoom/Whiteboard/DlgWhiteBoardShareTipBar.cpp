/*
 * Paints a banner telling who shares the whiteboard, either collapsed (status 0) or extended
 * (status 1) with an area for ending the share and a collapse button. A press does not change the
 * status itself: it sends a hub signal with the wish, and the bar changes when SetStatus is
 * called. The extended painting records the two button rectangles that the press handler tests.
 * Whether the user may end the share is worked out anew for each paint and press, so a changed
 * role needs no notification here, though the picture follows at the next repaint.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardShareTipBar.h"
#include "MeetingRoom/Whiteboard/WhiteboardPageSave.h"

#include "Component/WindowKind.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kTipBarHeight = 32;
constexpr int kTipBarHeight720 = 26;
constexpr int kTipBarCollapsed = 200;
constexpr int kTipBarCollapsed720 = 140;
constexpr int kTipBarExtended = 300;
constexpr int kTipBarExtended720 = 240;

// Without a local video control the role counts as 0, which gives no right to end the share.
int tipBarLocalRole()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetRole() : 0;
}

} // namespace

DlgWhiteBoardShareTipBar::DlgWhiteBoardShareTipBar(QWidget* parent)
    : QWidget(parent), m_imgCollapse(QStringLiteral(":/Image/WhiteBoard/wb_sharetip_cllopse.png"))
{
    setObjectName(QStringLiteral("DlgWhiteBoardShareTipBar"));
    // Shown with the board, clicked, never typed into: the focus stays
    // with the board (a window manager refusing it flags it, IceWM).
    WindowKind::setUp(this, WindowKind::Kind::Panel, QStringLiteral("白板共享"),
                      Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setGeometry(0, 0, kTipBarCollapsed, kTipBarHeight);
    QWidget::hide();
    WhiteboardPageSave::keepOutOfPictures(this);
}

// Stores the values without a repaint; a following SetStatus makes a visible bar show them.
void DlgWhiteBoardShareTipBar::SetWBShareParam(const QString& qstrName, bool bLocalShare)
{
    m_qstrName = qstrName;
    m_bLocalShare = bLocalShare;
}

void DlgWhiteBoardShareTipBar::SetStatus(int iStatus)
{
    m_iStatus = iStatus;
    // Other values keep the present size, and paintEvent then draws nothing.
    if (iStatus == 0 || iStatus == 1) {
        const int w = iStatus == 0 ? (m_b720P ? kTipBarCollapsed720 : kTipBarCollapsed)
                                   : (m_b720P ? kTipBarExtended720 : kTipBarExtended);
        // This also moves the bar to 0,0, so whoever changes the status has to position it again
        // afterwards.
        setGeometry(0, 0, w, m_b720P ? kTipBarHeight720 : kTipBarHeight);
    }
    update();
}

void DlgWhiteBoardShareTipBar::set720P(bool b720P)
{
    m_b720P = b720P;
    // Gives the collapsed width whatever the status is; the extended width returns with the next
    // SetStatus(1). The position goes back to 0,0 here too.
    setGeometry(0, 0, b720P ? kTipBarCollapsed720 : kTipBarCollapsed, b720P ? kTipBarHeight720 : kTipBarHeight);
    update();
}

void DlgWhiteBoardShareTipBar::hide()
{
    QWidget::hide();
    // Hiding a bar that is not visible sends no hide event, so the status is reset here as well as
    // in hideEvent.
    m_iStatus = 0;
}

// Catches hiding that does not pass through hide() above, such as setVisible(false), so the bar
// starts collapsed next time.
void DlgWhiteBoardShareTipBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_iStatus = 0;
}

bool DlgWhiteBoardShareTipBar::mayEndShare() const
{
    // Host (1) or administrator (2); a record without a role is neither.
    const int role = tipBarLocalRole();
    // The one who shares may end it whatever the role.
    return m_bLocalShare || role == 1 || role == 2;
}

QString DlgWhiteBoardShareTipBar::extendedText() const
{
    const QString qstrText = mayEndShare() ? tr("结束共享") : tr("正在查看%1的共享").arg(m_qstrName);
    // The extended widths of 300 and 240 leave 155 and 95 pixels for the text.
    const int room = width() - 145;
    const QFontMetrics fm{QFont()};
    if (fm.horizontalAdvance(qstrText) <= room)
        return qstrText;
    // Cut after the first character with which the text and the ending no longer fit.
    const QString qstrEnd = tr("...的共享");
    const int endWidth = fm.horizontalAdvance(qstrEnd);
    QString qstrCut;
    // With room 155, an ending of 60 and characters 16 wide, five characters give 80 + 60 = 140
    // and still fit; the sixth gives 156, is kept, and ends the loop.
    for (const QChar ch : qstrText) {
        qstrCut += ch;
        if (fm.horizontalAdvance(qstrCut) + endWidth > room)
            break;
    }
    return qstrCut + qstrEnd;
}

void DlgWhiteBoardShareTipBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_iStatus == 0)
        paintCollapsed(p);
    else if (m_iStatus == 1)
        paintExtended(p);
}

void DlgWhiteBoardShareTipBar::paintCollapsed(QPainter& p)
{
    const int w = width();
    const int h = height();
    const QString qstrText = m_bLocalShare ? tr("正在共享中...") : tr("%1正在共享").arg(m_qstrName);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#78BB67"));
    p.drawRoundedRect(rect(), 10, 10);
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPointSize(m_b720P ? 10 : 18);
    p.setFont(font);
    p.setPen(QColor("#FFFFFF"));
    // The text is centred in the part left of the triangle, not in the whole bar.
    p.drawText(QRect(0, 0, w - 35, h), Qt::AlignCenter, qstrText);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#FFFFFF"));
    // A triangle pointing up: at 200 x 32 its corners are 170,12, 180,20 and 160,20.
    p.drawPolygon(QPolygon({QPoint(w - 30, 12), QPoint(w - 20, h - 12), QPoint(w - 40, h - 12)}));
}

void DlgWhiteBoardShareTipBar::paintExtended(QPainter& p)
{
    const int w = width();
    const int h = height();
    const QRect left(0, 0, w - 45, h);
    // At width 300 the end area covers x 0 to 254 and the collapse button 260 to 288, so the two
    // never share a point.
    m_rcBtnEndShare = left;
    m_rcBtnCollpase = QRect(w - 40, (h - 24) / 2, 29, 24);
    const bool bEnd = mayEndShare();
    const QString qstrText = extendedText();
    p.setPen(Qt::NoPen);
    // Red marks a bar that ends the share when pressed; a mere viewer sees the green of the
    // collapsed bar.
    p.setBrush(QColor(bEnd ? "#E24C4C" : "#78BB67"));
    p.drawRoundedRect(left, 10, 10);
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPointSize(m_b720P ? 10 : 18);
    p.setFont(font);
    p.setPen(QColor("#FFFFFF"));
    if (!bEnd) {
        p.drawText(left, Qt::AlignCenter, qstrText);
    } else {
        const int textWidth = QFontMetrics(font).horizontalAdvance(qstrText);
        // Centres the 16 pixel square plus the text in the left area, w - 45 - 16 = w - 61. At
        // width 300 a text of 72 puts the square at 83 and the text at 103.
        const int x = (w - 61 - textWidth) / 2;
        const int y = (h - 16) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#FFFFFF"));
        p.drawRoundedRect(QRect(x, y, 16, 16), 4, 4);
        p.setPen(QColor("#FFFFFF"));
        p.drawText(QRect(QPoint(x + 20, 0), QPoint(left.right(), h - 1)), Qt::AlignLeft | Qt::AlignVCenter, qstrText);
    }
    p.drawImage(m_rcBtnCollpase, m_imgCollapse);
}

void DlgWhiteBoardShareTipBar::mousePressEvent(QMouseEvent* event)
{
    QGlobalData& hub = QGlobalData::Instance();
    // Collapsed, the whole bar is one button; true asks for the extended form, false further down
    // for the collapsed one.
    if (m_iStatus == 0) {
        emit hub.sigWBClickShareTipBar(parentWidget(), true);
        return;
    }
    if (m_iStatus != 1)
        return;
    const QPoint pt = event->pos();
    qInfo() << "[APP]DlgWhiteBoardShareTipBar::mousePressEvent ptCur:" << pt << ",m_rcBtnCollpase:" << m_rcBtnCollpase
            << ",m_rcBtnEndShare:" << m_rcBtnEndShare << ",iLocalRole:" << tipBarLocalRole();
    if (m_rcBtnCollpase.contains(pt))
        emit hub.sigWBClickShareTipBar(parentWidget(), false);
    else if (m_rcBtnEndShare.contains(pt) && mayEndShare())
        emit hub.sigWBBtnEndShare();
}
