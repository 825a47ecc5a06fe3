#include "MeetingRoom/MeetingMoreSettingsBasicSettingDlg.h"

#include "CGlobal.h"

MeetingMoreSettingsBasicSettingDlg::MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent) : QDialog(parent), m_iRole(iRole)
{
    setObjectName(QStringLiteral("MeetingMoreSettingsBasicSettingDlg"));
}

void MeetingMoreSettingsBasicSettingDlg::setConfigInfo()
{
    CGlobal& settings = CGlobal::Instance();
    settings.LoadLocalGeneralVoiceActivate();
    settings.LoadLocalDoubleScreenMode();
    ++m_iConfigLoads;
}
