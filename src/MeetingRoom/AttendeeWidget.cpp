/*
 * Holds the button strip, an otherwise empty frame owned through its parent, and keeps the list's
 * settings; the setters store values without repainting or emitting a signal.
 */
#include "MeetingRoom/AttendeeWidget.h"

#include <QDebug>
#include <QFrame>

AttendeeWidget::AttendeeWidget(QWidget* parent) : QWidget(parent)
{
    m_pBtnFrame = new QFrame(this);
    m_pBtnFrame->setObjectName(QStringLiteral("frameBtn"));
}

int AttendeeWidget::GetBtnFrameHeight() const
{
    return m_pBtnFrame->height();
}

void AttendeeWidget::setAllowMute(bool bAllow, int iFlag)
{
    m_bAllowMute = bAllow;
    m_iAllowMuteFlag = iFlag;
}

void AttendeeWidget::setAttendeeMyWidgetXPos(int ixPos)
{
    qInfo() << "[APP]setAttendeeMyWidgetXPos, ixPos:" << ixPos;
    m_iRowXPos = ixPos;
}
