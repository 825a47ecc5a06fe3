#pragma once
// The log-in window's set-up menu, painted by itself: one item, "网络检测",
// which asks for the network check. A pop-up that hides on the first press
// and then goes away; every request builds a new one.

#include <QImage>
#include <QMap>
#include <QRect>
#include <QWidget>

class DlgMenuSetup : public QWidget {
    Q_OBJECT
public:
    explicit DlgMenuSetup(QWidget* parent = nullptr);

    static constexpr int kItemHeight = 32;
    // The row of the one item.
    QRect itemRect() const;
    bool isItemHovered() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Item {
        QRect rect;
        QString text;
        QString iconPath;
        QImage icon;
        bool hover = false;
    };

    int m_iItemCount = 1;
    QMap<QString, Item> m_items;
};
