#pragma once
// Subtitle settings of the room; the pages come with the in-meeting settings.

#include <QDialog>

class MeetingMoreSettingsSubtitleSettingDlg : public QDialog {
    Q_OBJECT
public:
    explicit MeetingMoreSettingsSubtitleSettingDlg(QWidget* parent = nullptr);
};
