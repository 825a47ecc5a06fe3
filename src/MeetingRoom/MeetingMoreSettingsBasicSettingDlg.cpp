#include "MeetingRoom/MeetingMoreSettingsBasicSettingDlg.h"

MeetingMoreSettingsBasicSettingDlg::MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent) : QDialog(parent), m_iRole(iRole)
{
    setObjectName(QStringLiteral("MeetingMoreSettingsBasicSettingDlg"));
}
