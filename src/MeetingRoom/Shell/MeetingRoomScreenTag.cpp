#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"

MeetingRoomScreenTag::MeetingRoomScreenTag(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("meetingRoomScreenTag"));
    setText(tr("签到"));
    setFocusPolicy(Qt::NoFocus);
    adjustSize();
    hide();
    connect(this, &QPushButton::clicked, this, &MeetingRoomScreenTag::sigClickSignInTag);
}
