#pragma once
// A window that places itself each time it shows, centred on the window of
// the moment unless it places itself otherwise (placeAsShown). It is placed
// as it is about to show, before Qt makes its native window: the window is
// made where it shows and is mapped without a move before it. Placed in
// its show event instead, it is made where it was and moved between the
// making and the map, which the window manager sees while it takes the
// window in.

class QWidget;

namespace PlacedAsShownRule {
// The place of a window that says no other: centred on the window of the moment.
void centre(QWidget* window);
} // namespace PlacedAsShownRule

template <class Base>
class PlacedAsShown : public Base {
public:
    using Base::Base;

    void setVisible(bool visible) override
    {
        if (visible && !this->isVisible())
            placeAsShown();
        Base::setVisible(visible);
    }

protected:
    virtual void placeAsShown() { PlacedAsShownRule::centre(this); }
};
