/*
 * Keeps a one-time start flag, so a repeated InitGL does nothing, and signals each resize after
 * QWidget has handled it.
 */
#include "MeetingRoom/AttendeeVideoLayout.h"

#include <QDebug>

AttendeeVideoLayout::AttendeeVideoLayout(QWidget* parent) : QWidget(parent) {}

void AttendeeVideoLayout::InitGL()
{
    if (m_bGLInited)
        return;
    m_bGLInited = true;
    qInfo() << "[APP]AttendeeVideoLayout::InitGL";
}

void AttendeeVideoLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit sigVideoLayoutResize();
}
