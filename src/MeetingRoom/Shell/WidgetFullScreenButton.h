#pragma once
// The small "进入全屏" / "退出全屏" button over the video area. It paints
// itself and shows the state its owner last set; a press only reports it.

#include <QWidget>

class WidgetFullScreenButton : public QWidget {
    Q_OBJECT
public:
    explicit WidgetFullScreenButton(QWidget* parent = nullptr);
    void setFullScreen(bool bFullScreen);
    bool isFullScreenState() const { return m_bFullScreen; }
    // The caption for the state shown.
    QString text() const;
    // Where the caption is drawn, right-aligned.
    QRect textRect() const;

signals:
    void sigFullScreen(bool bCurFullScreen);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bFullScreen = false;
};
