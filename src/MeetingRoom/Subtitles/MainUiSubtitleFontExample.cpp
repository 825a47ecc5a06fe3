/*
 * Paints two sample lines on a rounded box, centred as a block, in the pixel size held by
 * CGlobalSubtitleData. The widget keeps no size of its own: SetFontType writes the store, and the
 * next paint reads it back.
 */
#include "MeetingRoom/Subtitles/MainUiSubtitleFontExample.h"

#include "GlobalSubtitleData.h"
#include "HubFont.h"
#include "QGlobalData.h"

#include <QPainter>
#include <QPainterPath>

MainUiSubtitleFontExample::MainUiSubtitleFontExample(QWidget* parent) : QWidget(parent)
{
    // The window flags matter only if the sample is made without a parent; the translucent
    // background keeps the corners outside the rounded box unfilled.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void MainUiSubtitleFontExample::setInMeetingLook(bool bInMeeting)
{
    if (m_bInMeetingLook == bInMeeting)
        return;
    m_bInMeetingLook = bInMeeting;
    update();
}

QString MainUiSubtitleFontExample::firstLine() { return tr("字幕文字大小示例"); }

QString MainUiSubtitleFontExample::secondLine() { return tr("Example of subtitle text size"); }

int MainUiSubtitleFontExample::GetFontSize() { return CGlobalSubtitleData::iFontSizeType; }

void MainUiSubtitleFontExample::SetFontType(int iType)
{
    // An index is no size: one of no item (a cleared box says -1) would be
    // drawn and saved as a pixel size nobody chose.
    if (iType < 0 || iType > 2)
        return;
    const int iOld = CGlobalSubtitleData::iFontSizeType;
    // Items 0, 1 and 2 give 24, 20 and 16 pixels. The store is written before the signal goes out,
    // so receivers already read the new size; choosing the same size again ends below without
    // repaint or signal.
    CGlobalSubtitleData::iFontSizeType = 24 - 4 * iType;
    if (CGlobalSubtitleData::iFontSizeType == iOld)
        return;
    update();
    emit QGlobalData::Instance().sigUpdateV2Subtitle();
}

void MainUiSubtitleFontExample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_bInMeetingLook) {
        painter.setPen(QColor(QStringLiteral("#1AFFFFFF")));
        painter.setBrush(QColor(QStringLiteral("#B3000000")));
        // A one pixel pen is centred on its path, so the half pixel inset puts the outline on
        // whole pixels and inside the widget. The colours are #AARRGGBB: B3 is 179 of 255, about
        // 70% opaque.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 128));
        painter.drawRoundedRect(rect(), 8, 8);
    }

    // Must be set before the metrics are taken, or the lines would be measured in another font.
    painter.setFont(MakeDefaultFont(CGlobalSubtitleData::iFontSizeType));
    const QFontMetrics metrics = painter.fontMetrics();
    const QString first = firstLine();
    const QString second = secondLine();
    const int h1 = metrics.boundingRect(first).height();
    const int h2 = metrics.boundingRect(second).height();
    // drawText takes a baseline, and three quarters of the line height stands in for the ascent.
    // With a height of 84 and two lines of 20, y is 15 + 22 = 37 and the second baseline is 57.
    const int y = h1 - h1 / 4 + (height() - h1 - h2) / 2;
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(24, y, first);
    painter.setPen(QColor(QStringLiteral("#FFBE32")));
    painter.drawText(24, y + h2, second);
}
