#pragma once
// The see-through window that marks what the local user shares: four blue
// corner brackets around the shared screen, or around a shared window that
// it follows by itself.

#include <QWidget>

class ShareDesktopScreenFrame : public QWidget {
    Q_OBJECT
public:
    explicit ShareDesktopScreenFrame(QWidget* parent = nullptr);
    // From now on the frame follows this native window (its rectangle read
    // every 200 ms); 0 stops following.
    void SetShareWindow(unsigned long long hShareWindow);
    unsigned long long shareWindow() const { return m_hShareWindow; }
    bool isFollowing() const { return m_iTimerCheckID != 0; }
    // The visible part of a frame of that size: an L-shaped bracket in each corner.
    static QRegion bracketRegion(const QSize& size);

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stopFollowing();

    int m_iTimerCheckID = 0;
    bool m_bBorder = true;
    unsigned long long m_hShareWindow = 0;
    bool m_bWindowGone = false;   // the followed window has no rectangle (logged once)
};
