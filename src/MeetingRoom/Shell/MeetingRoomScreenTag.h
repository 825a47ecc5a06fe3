#pragma once
// The check-in tag over the video area; a click asks the room to react.

#include <QPushButton>

class MeetingRoomScreenTag : public QPushButton {
    Q_OBJECT
public:
    explicit MeetingRoomScreenTag(QWidget* parent = nullptr);

signals:
    void sigClickSignInTag();
};
