/*
 * Paints a picture and a caption as one centred block. The picture is rendered into a static image
 * that later instances reuse, so it keeps the skin in force at that rendering, while the
 * background colour is looked up again at each paint.
 */
#include "Component/WidgetNoApply.h"

#include "Common/AppWindows.h"
#include "Common/GenerateResources.h"
#include "Component/ComponentResources.h"
#include "HubFont.h"
#include "QGlobalFunc.h"

#include <QPainter>

QImage WidgetNoApply::s_imgNoApply;

WidgetNoApply::WidgetNoApply(QWidget* parent) : QWidget(parent), m_strText(tr("没有申请信息"))
{
    initComponentResources();
    // As long as the image is null, a new instance tries again.
    if (s_imgNoApply.isNull()) {
        const QString qstrPath = QGlobalFunc::m_bIsNewSkin ? QStringLiteral(":/Image/noAttendee.svg")
                                                           : QStringLiteral(":/Image/noAttendee_kestrove.svg");
        QGlobalFunc::GetSvgImage(qstrPath, 200, 200, s_imgNoApply, false, 1.0);
    }
}

void WidgetNoApply::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    painter.setBrush(QColor(QGlobalFunc::m_bIsNewSkin ? GenerateResources::GetDlgBkColor()
                                                       : GenerateResources::GetPopDlgBkColor()));
    painter.drawRoundedRect(QRect(0, 0, w, h), 8, 8);

    // Top of the block: with h 593 and a strip of 60, t is 200, the picture starts there and the
    // caption at 299.
    const int t = (h - 133 - AppWindows::attendeeButtonStripHeight()) / 2;
    if (!s_imgNoApply.isNull())
        painter.drawImage(QRect((w - 101) / 2 - 1, t, 100, 100), s_imgNoApply);

    QFont font = painter.font();
    font.setPixelSize(14);
    SetDefaultFontFamily(font);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#AFB1B3")));
    painter.drawText(QRect(0, t + 99, w, 32), Qt::AlignCenter, m_strText);
}
