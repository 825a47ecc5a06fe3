#pragma once
// Creating breakout groups; the form comes with the breakout feature.

#include <QDialog>

class MeetingRoomGroupDiscussion : public QDialog {
    Q_OBJECT
public:
    explicit MeetingRoomGroupDiscussion(QWidget* parent = nullptr);
};
