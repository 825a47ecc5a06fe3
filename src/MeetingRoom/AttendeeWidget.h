#pragma once
// The attendee list of the meeting room. Only its button strip exists so
// far: the empty-list placeholder of the application list centres itself
// above it. The list itself, its buttons and signals come with the attendee
// panel.

#include <QWidget>

class QFrame;

class AttendeeWidget : public QWidget {
    Q_OBJECT
public:
    explicit AttendeeWidget(QWidget* parent = nullptr);

    // The button strip's current height in pixels.
    int GetBtnFrameHeight() const;

private:
    QFrame* m_pBtnFrame = nullptr;
};
