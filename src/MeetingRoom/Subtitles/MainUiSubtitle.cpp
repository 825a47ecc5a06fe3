#include "MeetingRoom/Subtitles/MainUiSubtitle.h"

#include <QLabel>

MainUiSubtitle::MainUiSubtitle(int offset, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiSubtitle"));
    auto* title = new QLabel(tr("字幕"), this);
    title->setObjectName(QStringLiteral("labelTitle"));
    title->setGeometry(40, qMax(0, 47 - offset), 200, 22);
}

void MainUiSubtitle::SaveConfig() {}
