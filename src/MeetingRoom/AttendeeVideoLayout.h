#pragma once
// The video area of the meeting room. The screen module draws the tiles into
// it; until the tiles come, it is an empty panel that reports its resizes.

#include <QWidget>

class CVideoCtrl;

class AttendeeVideoLayout : public QWidget {
    Q_OBJECT
public:
    explicit AttendeeVideoLayout(QWidget* parent = nullptr);

    // Hands the area to the screen module; once per room.
    void InitGL();
    bool isGLInited() const { return m_bGLInited; }

signals:
    void layoutMicClick(CVideoCtrl* pVideoCtrl);
    void layoutMoreClick(CVideoCtrl* pVideoCtrl, int ixPos);
    void sigVideoLayoutResize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_bGLInited = false;
};
