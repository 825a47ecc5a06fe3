#pragma once
// The shared video-settings window of the room; its controls come with the
// in-meeting settings.

#include <QWidget>

class VideoSettingPopWindow : public QWidget {
    Q_OBJECT
public:
    explicit VideoSettingPopWindow(QWidget* parent = nullptr);
    ~VideoSettingPopWindow() override;

    static VideoSettingPopWindow* s_pInst;
    // Resets the mirror and clarity-first boxes from the settings for a new meeting.
    void ResetForEndMeeting();
    int resetCount() const { return m_iResets; }

private:
    int m_iResets = 0;
};
