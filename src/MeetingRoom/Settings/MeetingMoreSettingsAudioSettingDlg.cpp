#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"

MeetingMoreSettingsAudioSettingDlg::MeetingMoreSettingsAudioSettingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeetingMoreSettingsAudioSettingDlg"));
    setWindowTitle(tr("音频设置"));
}
