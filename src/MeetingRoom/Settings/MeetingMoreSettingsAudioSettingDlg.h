#pragma once
// Audio settings of the room; the pages come with the in-meeting settings.

#include <QDialog>

class MeetingMoreSettingsAudioSettingDlg : public QDialog {
    Q_OBJECT
public:
    explicit MeetingMoreSettingsAudioSettingDlg(QWidget* parent = nullptr);
};
