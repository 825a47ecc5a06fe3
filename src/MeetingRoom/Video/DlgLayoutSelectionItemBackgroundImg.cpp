#include "MeetingRoom/Video/DlgLayoutSelectionItemBackgroundImg.h"

#include "QGlobalFunc.h"

#include <QPainter>

namespace {
constexpr int kDisabledAlpha = 51;   // a fifth of full opacity
}

DlgLayoutSelectionItemBackgroundImg::DlgLayoutSelectionItemBackgroundImg(QWidget* parent) : QPushButton(parent) {}

void DlgLayoutSelectionItemBackgroundImg::setBackgroundImg(const QString& qstrPath)
{
    QGlobalFunc::GetSvgAlphaImage(qstrPath, width(), height(), m_imgEnable, 255);
    QGlobalFunc::GetSvgAlphaImage(qstrPath, width(), height(), m_imgDisable, kDisabledAlpha);
}

void DlgLayoutSelectionItemBackgroundImg::setImgEnable(bool bEnable)
{
    m_bEnable = bEnable;
    QPushButton::setEnabled(bEnable);
    update();
}

void DlgLayoutSelectionItemBackgroundImg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 0));
    const QImage& source = m_bEnable ? m_imgEnable : m_imgDisable;
    if (source.isNull())
        return;
    // Scaling a copy each time keeps the rendered picture sharp: scaling the
    // kept picture in place would lose a little of it on every paint.
    const qreal ratio = devicePixelRatioF();
    const QImage scaled = source.scaled(qRound(width() * ratio), qRound(height() * ratio), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    painter.drawImage(QRect(0, 0, width(), height()), scaled, scaled.rect());
}
