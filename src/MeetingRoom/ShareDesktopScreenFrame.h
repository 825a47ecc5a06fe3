#pragma once
// The frame drawn around the screen the local user shares.

#include <QWidget>

class ShareDesktopScreenFrame : public QWidget {
    Q_OBJECT
public:
    explicit ShareDesktopScreenFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
