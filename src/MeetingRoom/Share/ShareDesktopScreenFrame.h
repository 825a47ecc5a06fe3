#pragma once
// The frame drawn around the screen the local user shares.

#include <QWidget>

class ShareDesktopScreenFrame : public QWidget {
    Q_OBJECT
public:
    explicit ShareDesktopScreenFrame(QWidget* parent = nullptr);
    // From now on the frame follows this native window (0: the screen area).
    void SetShareWindow(quintptr winId) { m_winShare = winId; }
    quintptr shareWindow() const { return m_winShare; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    quintptr m_winShare = 0;
};
