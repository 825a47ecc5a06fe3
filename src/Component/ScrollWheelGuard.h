#pragma once
// Wheel guard of the value controls on a scrolled form: a combo box, spin box
// or date-time field takes the wheel only while it has the keyboard focus.
// Otherwise the wheel is left to the form, which scrolls, so a user scrolling
// down the page never changes a value the pointer happens to pass over.

#include <QObject>

class QWidget;

class ScrollWheelGuard : public QObject {
    Q_OBJECT
public:
    explicit ScrollWheelGuard(QObject* parent = nullptr);

    // Guards every combo box and spin box (date and time fields included)
    // under root with one guard that root owns.
    static ScrollWheelGuard* guardControlsOf(QWidget* root);
    // The wheel no longer gives the control the focus: that would let the
    // very wheel that should scroll the page change the value.
    void guard(QWidget* pControl);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
