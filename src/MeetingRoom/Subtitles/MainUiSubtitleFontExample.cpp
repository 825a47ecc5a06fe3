#include "MeetingRoom/Subtitles/MainUiSubtitleFontExample.h"

#include "GlobalSubtitleData.h"
#include "QGlobalData.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kFontPixels[] = {24, 20, 16};
constexpr int kCornerRadius = 8;
} // namespace

MainUiSubtitleFontExample::MainUiSubtitleFontExample(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QString MainUiSubtitleFontExample::sampleText() { return tr("字幕示例 Subtitle example"); }

void MainUiSubtitleFontExample::SetFontType(int iType)
{
    if (iType < 0 || iType > 2)
        return;
    const int iPixels = kFontPixels[iType];
    if (CGlobalSubtitleData::iFontSizeType == iPixels)
        return;
    CGlobalSubtitleData::iFontSizeType = iPixels;
    update();
    emit QGlobalData::Instance().sigUpdateV2Subtitle();
}

void MainUiSubtitleFontExample::setMeetingLook(bool bOn)
{
    if (m_bMeetingLook == bOn)
        return;
    m_bMeetingLook = bOn;
    update();
}

void MainUiSubtitleFontExample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_bMeetingLook) {
        QPainterPath path;
        path.addRoundedRect(rect(), kCornerRadius, kCornerRadius);
        painter.fillPath(path, QColor(0, 0, 0, 128));
    }
    QFont font = painter.font();
    font.setPixelSize(CGlobalSubtitleData::iFontSizeType > 0 ? CGlobalSubtitleData::iFontSizeType : kFontPixels[1]);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, sampleText());
}
