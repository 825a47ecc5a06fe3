#pragma once
// The drop button of the side panel's title row; its menu comes with the
// attendee panel.

#include <QPushButton>

class WidgetForAttendeeBtnDrop : public QPushButton {
    Q_OBJECT
public:
    explicit WidgetForAttendeeBtnDrop(QWidget* parent = nullptr) : QPushButton(parent) { setFlat(true); }
};
