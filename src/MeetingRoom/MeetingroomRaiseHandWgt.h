#pragma once
// The raise-hand hint of the room; its look comes with the hand-raise feature.

#include <QWidget>

class MeetingroomRaiseHandWgt : public QWidget {
    Q_OBJECT
public:
    explicit MeetingroomRaiseHandWgt(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void raiseHandWgtClicked();
};
