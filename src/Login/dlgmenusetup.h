#pragma once
// The log-in window's set-up menu: one painted item, "网络检测", which asks
// for the network check. A pop-up that closes on any click and then goes away.

#include <QDialog>

class DlgMenuSetup : public QDialog {
    Q_OBJECT
public:
    explicit DlgMenuSetup(QWidget* parent = nullptr);

    QRect itemRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_bHover = false;
};
