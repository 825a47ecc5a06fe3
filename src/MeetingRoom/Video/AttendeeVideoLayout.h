#pragma once
// The video area of the meeting room: the screen module draws the tiles into
// it. InitGL opens the module's view on this widget (its handle kept in the
// library's settings for the video facade), keeps the view fitted to the
// widget and passes the view's tile clicks on.

#include <QWidget>

class CVideoCtrl;

class AttendeeVideoLayout : public QWidget {
    Q_OBJECT
public:
    explicit AttendeeVideoLayout(QWidget* parent = nullptr);
    // Releases the module's view and clears the kept handle.
    ~AttendeeVideoLayout() override;

    // Hands the area to the screen module; once per room.
    void InitGL();
    bool isGLInited() const { return m_hScreen != nullptr; }
    void* screenHandle() const { return m_hScreen; }

signals:
    void layoutMicClick(CVideoCtrl* pVideoCtrl);
    void layoutMoreClick(CVideoCtrl* pVideoCtrl, int ixPos);
    void sigVideoLayoutResize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void* m_hScreen = nullptr;
};
