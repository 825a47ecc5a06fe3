#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

MeetingroomRaiseHandWgt::MeetingroomRaiseHandWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MeetingroomRaiseHandWgt"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 4, 8, 4);
    auto* label = new QLabel(tr("有参会者举手"), this);
    label->setObjectName(QStringLiteral("labelRaiseHand"));
    line->addWidget(label);
    setFixedSize(120, 32);
}

void MeetingroomRaiseHandWgt::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit raiseHandWgtClicked();
    QWidget::mousePressEvent(event);
}
