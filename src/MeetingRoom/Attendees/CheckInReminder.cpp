#include "MeetingRoom/Attendees/CheckInReminder.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("CheckInReminder", text); }
QString reminderText() { return tr("会议主持人发起签到流程，请点击下方按钮完成签到"); }
// The one prompt box, which may have moved on to another question since.
QPointer<DlgLumoMsgBox> g_reminder;
} // namespace

void CheckInReminder::show()
{
    g_reminder = DlgLumoMsgBox::ShowDlgNonblockTip(
        tr("签到提醒"), reminderText(),
        [](int iType, void*) {
            qInfo() << "[APP]check-in reminder answered, iType:" << iType;
            if (iType != 1)
                return;
            // The code of the check-in running when the user answers.
            CZelSignalHelper::GetInstance()->UpdateCheckIn(QGlobalData::Instance().m_strASignCode,
                                                           QGlobalFunc::GetJoinMeetingName().toStdString());
        },
        true, tr("签到"), tr("取消"));
}

void CheckInReminder::close()
{
    if (g_reminder && g_reminder == DlgLumoMsgBox::NonblockTip() && g_reminder->messageText() == reminderText())
        DlgLumoMsgBox::EdnDlgCheckInTip();
    g_reminder.clear();
}
