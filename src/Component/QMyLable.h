#pragma once
// A label painted white with its text 5 pixels in from the left edge:
// right-aligned on one line when it fits, else wrapped at any character.

#include <QLabel>

class QMyLable : public QLabel {
    Q_OBJECT
public:
    explicit QMyLable(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
