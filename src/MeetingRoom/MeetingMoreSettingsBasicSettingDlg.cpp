/*
 * Counts how often the join range, the share mode and the settings were refreshed, so that callers
 * can read the counts back. The two refresh methods only count and log, while setConfigInfo also
 * makes the global settings reload two of their values. The role is just stored here.
 */
#include "MeetingRoom/MeetingMoreSettingsBasicSettingDlg.h"

#include "CGlobal.h"
#include <QDebug>

MeetingMoreSettingsBasicSettingDlg::MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent) : QDialog(parent), m_iRole(iRole)
{
    setObjectName(QStringLiteral("MeetingMoreSettingsBasicSettingDlg"));
}

void MeetingMoreSettingsBasicSettingDlg::refreshJoinMeetRange()
{
    ++m_iJoinRangeRefreshes;
    qInfo() << "[APP]MeetingMoreSettingsBasicSettingDlg::refreshJoinMeetRange";
}

void MeetingMoreSettingsBasicSettingDlg::refreshShareMode()
{
    ++m_iShareModeRefreshes;
    qInfo() << "[APP]MeetingMoreSettingsBasicSettingDlg::refreshShareMode";
}

void MeetingMoreSettingsBasicSettingDlg::setConfigInfo()
{
    CGlobal& settings = CGlobal::Instance();
    // Both loads act on the shared CGlobal instance, so their results are not held in this dialog;
    // the counter rises after they return.
    settings.LoadLocalGeneralVoiceActivate();
    settings.LoadLocalDoubleScreenMode();
    ++m_iConfigLoads;
}
