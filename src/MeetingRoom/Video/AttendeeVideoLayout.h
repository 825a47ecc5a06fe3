#pragma once
// The video area of the meeting room: the screen module draws the tiles into
// it. InitGL opens the module's view on this widget (its handle kept in the
// library's settings for the video facade), keeps the view fitted to the
// widget and passes the view's tile clicks on.

#include <QWidget>

class CVideoCtrl;
class DlgV2SubtitleArea;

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

    // The live subtitle box over the tiles, made by InitGL when the meeting
    // has the translation right. The module's view lies over it, so the
    // room forwards the cursor: a move, or a press it may take (true).
    bool IsV2SubtitleVisible() const;
    void SimulateMoveOnV2Subtitle();
    bool SimulatePressV2Subtitle();
    DlgV2SubtitleArea* subtitleArea() const { return m_pSubtitleArea; }

signals:
    void layoutMicClick(CVideoCtrl* pVideoCtrl);
    void layoutMoreClick(CVideoCtrl* pVideoCtrl, int ixPos);
    void sigVideoLayoutResize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void* m_hScreen = nullptr;
    DlgV2SubtitleArea* m_pSubtitleArea = nullptr;   // a child, deleted with this area
};
