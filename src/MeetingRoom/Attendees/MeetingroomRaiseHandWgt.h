#pragma once
// The raise-hand hint of the room: a short note above the toolbar's attendee
// button that somebody raised the hand; a click on it opens the attendee panel.

#include <QWidget>

class MeetingroomRaiseHandWgt : public QWidget {
    Q_OBJECT
public:
    explicit MeetingroomRaiseHandWgt(QWidget* parent = nullptr);

signals:
    void raiseHandWgtClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
