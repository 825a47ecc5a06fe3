/*
 * Sets up an empty dialog that carries only its object name and the parent that owns it.
 */
#include "MeetingRoom/MeetingMoreSettingsSubtitleSettingDlg.h"

MeetingMoreSettingsSubtitleSettingDlg::MeetingMoreSettingsSubtitleSettingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeetingMoreSettingsSubtitleSettingDlg"));
}
