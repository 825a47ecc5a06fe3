#pragma once
// The menu of actions on one attendee; its items come with the attendee list.

#include <QWidget>

class MoreMenuWidget : public QWidget {
    Q_OBJECT
public:
    explicit MoreMenuWidget(QWidget* parent = nullptr);
    // Look for a pop-up (set) or docked (clear) attendee panel.
    void setFloatStyle() { m_bFloat = true; }
    void clearFloatStyle() { m_bFloat = false; }
    bool isFloatStyle() const { return m_bFloat; }

private:
    bool m_bFloat = false;
};
