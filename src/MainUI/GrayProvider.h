#pragma once
// A window that can dim itself while a modal box is up over it.

class GrayProvider {
public:
    virtual ~GrayProvider() = default;
    virtual void showGray() = 0;
    virtual void hideGray() = 0;
};
