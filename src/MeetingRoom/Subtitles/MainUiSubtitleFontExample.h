#pragma once
// The painted sample of the subtitle font: a line in the size the user chose
// for the subtitles. In the meeting's settings it sits on a translucent
// rounded background, as the subtitles do over the video.

#include <QWidget>

class MainUiSubtitleFontExample : public QWidget {
    Q_OBJECT
public:
    explicit MainUiSubtitleFontExample(QWidget* parent = nullptr);

    // 0 large (24 px), 1 medium (20 px), 2 small (16 px); other values keep
    // the stored size. A changed size repaints the sample and the subtitles
    // (QGlobalData::sigUpdateV2Subtitle).
    void SetFontType(int iType);
    // The in-meeting look: the sample on a translucent rounded background.
    void setMeetingLook(bool bOn);
    bool meetingLook() const { return m_bMeetingLook; }
    static QString sampleText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bMeetingLook = false;
};
