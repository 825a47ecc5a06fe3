#pragma once
// The full-screen button over the video area; a click asks the room to
// toggle full screen.

#include <QPushButton>

class WidgetFullScreenButton : public QPushButton {
    Q_OBJECT
public:
    explicit WidgetFullScreenButton(QWidget* parent = nullptr);
    void setFullScreen(bool bFullScreen);
    bool isFullScreenState() const { return m_bFullScreen; }

signals:
    void sigFullScreen(bool bCurFullScreen);

private:
    bool m_bFullScreen = false;
};
