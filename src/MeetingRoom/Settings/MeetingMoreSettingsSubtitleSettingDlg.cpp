#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"

MeetingMoreSettingsSubtitleSettingDlg::MeetingMoreSettingsSubtitleSettingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeetingMoreSettingsSubtitleSettingDlg"));
    setWindowTitle(tr("字幕设置"));
}
