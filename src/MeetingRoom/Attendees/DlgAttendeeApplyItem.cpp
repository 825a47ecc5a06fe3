/*
 * Paints one application row and turns presses on its two round buttons into signals that carry
 * the request id. Each paint looks up the applicant's tile anew, so a head image that arrives
 * later shows at the next repaint, and it also records where the buttons lie. The press handler
 * tests against those recorded rectangles, so a row answers no press before its first paint.
 * setColor takes the avatar text from the stored application, so setApplyInfo has to come first.
 */
#include "MeetingRoom/Attendees/DlgAttendeeApplyItem.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Component/AvatarColour.h"
#include "HubFont.h"
#include "MeetingRoom/Attendees/CheckInResources.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kAvatar = 34;
constexpr int kButton = 28;

// Built by the first row, shared by all, kept until the process ends.
const QImage& agreeImage()
{
    // Rendered at 56 by 56, twice kButton, and scaled into the 28 pixel rectangle when painted.
    static const QImage img = [] {
        QImage i;
        QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnApplyAgree), 56, 56, i, false, 1.0);
        return i;
    }();
    return img;
}

const QImage& refuseImage()
{
    static const QImage img = [] {
        QImage i;
        QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnApplyRefuse), 56, 56, i, false, 1.0);
        return i;
    }();
    return img;
}

} // namespace

DlgAttendeeApplyItem::DlgAttendeeApplyItem(QWidget* parent) : QWidget(parent)
{
    CheckInResources::init();
    setObjectName(QStringLiteral("DlgAttendeeApplyItem"));
    resize(320, kHeight);
    setFixedHeight(kHeight);
    // These two calls render the shared images now, so the first paint does not have to.
    agreeImage();
    refuseImage();
    show();
}

QString DlgAttendeeApplyItem::KindText(int iApplyType)
{
    switch (iApplyType) {
    case 0: return tr("申请录制");
    case 1: return tr("申请共享");
    case 2: return tr("申请发言");
    case 3: return tr("申请打开摄像头");
    default: return {};
    }
}

void DlgAttendeeApplyItem::setColor(int iColor)
{
    m_iColor = iColor;
    // The text is fixed at this call: a tile that appears later changes the head image but not the
    // letters until setColor runs again. Without a tile, "Anna" gives "A" and an empty name gives
    // no text.
    const CVideoCtrl* tile = QGlobalData::Instance().GetVideoCtrPtrByUserID(m_info.strUserID);
    m_qstrShortName = tile ? tile->GetShorName() : QString::fromStdString(m_info.strNickName).left(1);
}

void DlgAttendeeApplyItem::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QFont font = MakeDefaultFont(14);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.fillRect(rect(), QColor(GenerateResources::GetPopDlgBkColor()));

    const QRect rcAvatar(16, (h - kAvatar) / 2, kAvatar, kAvatar);
    CVideoCtrl* tile = QGlobalData::Instance().GetVideoCtrPtrByUserID(m_info.strUserID);
    const QImage* head = tile ? tile->GetHeadImgSmallPtr() : nullptr;
    if (head && !head->isNull()) {
        // The circle is cut into a copy, because the image behind the pointer belongs to the tile.
        QImage round = *head;
        QGlobalFunc::makeCircleImage(round);
        painter.drawImage(rcAvatar, round);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AvatarColour::of(m_iColor));
        painter.drawEllipse(rcAvatar);
        painter.setPen(QColor(QStringLiteral("#FFFFFF")));
        painter.drawText(rcAvatar, Qt::AlignCenter, m_qstrShortName);
    }

    // w - 255 equals the width of the rectangle below: in a 320 pixel row the name gets 65 pixels
    // from x = 59 and ends before the kind text at x = 134.
    const QString qstrName =
        QFontMetrics(font).elidedText(QString::fromStdString(m_info.strNickName), Qt::ElideRight, w - 255);
    painter.setPen(QColor(GenerateResources::GetFontColor()));
    painter.drawText(QRect(59, 0, w - 197 - 59 + 1, h), Qt::AlignLeft | Qt::AlignVCenter, qstrName);
    painter.setPen(QColor(GenerateResources::GetFontColorLight()));
    painter.drawText(QRect(w - 186, 0, 96, h), Qt::AlignLeft | Qt::AlignVCenter, KindText(m_info.iApplyType));

    // With a height of 50 the top is 11, which leaves 11 pixels below the 28 pixel button as well.
    // In a 320 pixel row the buttons start at x = 236 and x = 276.
    const int iTop = (h - 1 - 27) / 2;
    m_rectAgree = QRect(w - 84, iTop, kButton, kButton);
    m_rectRefuse = QRect(w - 44, iTop, kButton, kButton);
    if (!agreeImage().isNull()) {
        painter.drawImage(m_rectAgree, agreeImage());
        painter.drawImage(m_rectRefuse, refuseImage());
    }
}

void DlgAttendeeApplyItem::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_rectAgree.contains(pt))
        emit sigAgreeBtnClick(m_info.strReqID);
    else if (m_rectRefuse.contains(pt))
        emit sigRefuseBtnClick(m_info.strReqID);
}

void DlgAttendeeApplyItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}
