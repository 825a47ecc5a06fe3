#pragma once
// Subtitle settings of the room; the pages come with the in-meeting settings.

#include <QDialog>

class MeetingMoreSettingsSubtitleSettingDlg : public QDialog {
    Q_OBJECT
public:
    explicit MeetingMoreSettingsSubtitleSettingDlg(QWidget* parent = nullptr);
    // Speech recognition on (language type, -1 the configured one) and off;
    // the recognition itself comes with the subtitles.
    void InitSpeechRecognize(int iLangType) { m_bRecognizing = true; m_iLangType = iLangType; }
    void CloseSpeechRecognize() { m_bRecognizing = false; }
    bool isRecognizing() const { return m_bRecognizing; }
    int langType() const { return m_iLangType; }

private:
    bool m_bRecognizing = false;
    int m_iLangType = 0;
};
