/*
 * A small frameless, see-through widget filled by one image button, whose click it passes on as
 * raiseHandWgtClicked, without acting on it or hiding itself.
 */
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"

#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include <QPushButton>

MeetingroomRaiseHandWgt::MeetingroomRaiseHandWgt(QWidget* parent) : QDialog(parent)
{
    MeetingRoomResources::init();
    setObjectName(QStringLiteral("MeetingroomRaiseHandWgt"));
    resize(46, 39);
    m_pButton = new QPushButton(this);
    m_pButton->setObjectName(QStringLiteral("raiseHandButton"));
    m_pButton->setGeometry(0, 0, 46, 39);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
    // trigger the hand without a click.
    m_pButton->setAutoDefault(false);
    // Without a dialog flag the hint is a child of the room, not a window.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("#raiseHandButton {background: transparent; image: url(:/Image/fenzu 3_2x.png);}"));
    connect(m_pButton, &QPushButton::clicked, this, &MeetingroomRaiseHandWgt::on_raiseHandButton_clicked);
}

void MeetingroomRaiseHandWgt::on_raiseHandButton_clicked() { emit raiseHandWgtClicked(); }
