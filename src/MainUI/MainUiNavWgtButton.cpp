/*
 * Paints the whole button itself without the base class, so Qt's checked, hover and focus states
 * have no visible effect; m_bPress alone picks colours and icon.
 */
#include "MainUI/MainUiNavWgtButton.h"

#include "Common/GenerateResources.h"
#include "QGlobalFunc.h"

#include <QPainter>

MainUiNavWgtButton::MainUiNavWgtButton(QWidget* parent) : QPushButton(parent) {}

void MainUiNavWgtButton::SetButtonParam(const QString& qstrPressedIcon, const QString& qstrNormalIcon,
                                        const QString& qstrText)
{
    // Rendered at four times the 30-pixel drawing size, which keeps detail on high-density
    // screens.
    QGlobalFunc::GetSvgImage(qstrPressedIcon, 120, 120, m_imgPressed, false, 1.0);
    QGlobalFunc::GetSvgImage(qstrNormalIcon, 120, 120, m_imgNormal, false, 1.0);
    m_qstrText = qstrText;
    update();
}

void MainUiNavWgtButton::SetButtonPress(bool bPress)
{
    m_bPress = bPress;
    update();
}

void MainUiNavWgtButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // Centres a block of 30 + 18 = 48 pixels: at height 58, top is 5 and the caption spans 35 to
    // 52.
    const int top = (h - 1 - 47) / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(GenerateResources::GeFont(14));
    const QRect iconRect((w - 1 - 29) / 2, top, 30, 30);
    if (m_bPress) {
        painter.fillRect(rect(), QColor(0x59, 0x98, 0xFF, 0xED));
        if (!m_imgPressed.isNull())
            painter.drawImage(iconRect, m_imgPressed);
        painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    } else {
        painter.fillRect(rect(), QColor(QStringLiteral("#3F4454")));
        if (!m_imgNormal.isNull())
            painter.drawImage(iconRect, m_imgNormal);
        painter.setPen(QColor(QStringLiteral("#B3B4B5")));
    }
    // The label's line as tall as the font needs, centred where the label goes.
    const QRect label(QPoint(0, top + 30), QPoint(w - 1, top + 47));
    // A font 24 pixels high gets a line from 44 - 12 = 32 to 55, still centred on the caption,
    // where the 18-pixel rectangle would clip it.
    const int lineHeight = qMax(label.height(), painter.fontMetrics().height());
    painter.drawText(QRect(0, label.center().y() + 1 - lineHeight / 2, w, lineHeight), Qt::AlignCenter, m_qstrText);
}
