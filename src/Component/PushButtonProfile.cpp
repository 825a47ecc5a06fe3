/*
 * Paints a profile button in one of two ways: a negative head index shows the image, any other a
 * circle in that index's colour. The button's text goes over either in white.
 */
#include "Component/PushButtonProfile.h"

#include "Common/GenerateResources.h"
#include "Component/AvatarColour.h"
#include "Component/KitResources.h"

#include <QPainter>

PushButtonProfile::PushButtonProfile(QWidget* parent) : QPushButton(parent)
{
    initKitResources();
    m_img.load(QStringLiteral(":/Image/head.png"));
}

// Like setHeadIdx it asks for no repaint, so the change shows at the next one. A failed load
// leaves the image null, and then only the text is painted.
void PushButtonProfile::setBakImgPath(const QString& qstrPath)
{
    m_img.load(qstrPath);
}

void PushButtonProfile::setHeadIdx(int iIdx)
{
    m_iHeadIdx = iIdx;
}

QColor PushButtonProfile::headColour(int iIdx)
{
    return AvatarColour::of(iIdx);
}

// The base class is not called, so no frame, pressed or focus look is drawn.
void PushButtonProfile::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setFont(GenerateResources::GeFont(14));
    const QRect rc = rect();
    if (m_iHeadIdx < 0) {
        painter.fillRect(rc, QColor(QStringLiteral("#00ffffff")));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (!m_img.isNull())
            painter.drawImage(rc, m_img);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(headColour(m_iHeadIdx), Qt::SolidPattern));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawEllipse(rc);
    }
    painter.setPen(QColor(QStringLiteral("#ffffffff")));
    painter.drawText(rc, Qt::AlignHCenter | Qt::AlignVCenter, text());
}
