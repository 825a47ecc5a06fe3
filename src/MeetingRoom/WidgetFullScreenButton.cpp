/*
 * Shows a small fixed-size button whose tooltip follows the state it was last given.
 */
#include "MeetingRoom/WidgetFullScreenButton.h"

WidgetFullScreenButton::WidgetFullScreenButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("widgetFullScreenButton"));
    setFixedSize(28, 28);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(tr("全屏"));
    // The click sends the present state and does not flip it; only setFullScreen does.
    connect(this, &QPushButton::clicked, this, [this] { emit sigFullScreen(m_bFullScreen); });
}

void WidgetFullScreenButton::setFullScreen(bool bFullScreen)
{
    m_bFullScreen = bFullScreen;
    setToolTip(bFullScreen ? tr("退出全屏") : tr("全屏"));
}
