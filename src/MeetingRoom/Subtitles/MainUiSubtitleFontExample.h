#pragma once
// The painted sample of the subtitle font: two lines, as the subtitles look
// over the video, in the size stored in the subtitle store. The settings
// page and the meeting's settings dialog both embed it.

#include <QWidget>

class MainUiSubtitleFontExample : public QWidget {
    Q_OBJECT
public:
    explicit MainUiSubtitleFontExample(QWidget* parent = nullptr);

    // 0 large (24), 1 medium (20), 2 small (16). A changed size repaints the
    // sample and the subtitles (QGlobalData::sigUpdateV2Subtitle); any other
    // index keeps the stored size, so a cleared combo box stores nothing.
    void SetFontType(int iType);
    static int GetFontSize();
    // The two lines, in their colours #FFFFFF and #FFBE32.
    static QString firstLine();
    static QString secondLine();
    // The meeting's look: the sample on the translucent rounded box the
    // subtitles have over the video (the in-meeting settings dialog); off,
    // the settings page's darker box. Off by default.
    void setInMeetingLook(bool bInMeeting);
    bool inMeetingLook() const { return m_bInMeetingLook; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bInMeetingLook = false;
};
