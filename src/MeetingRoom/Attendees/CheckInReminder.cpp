#include "MeetingRoom/Attendees/CheckInReminder.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QDebug>

void CheckInReminder::show()
{
    auto tr = [](const char* text) { return QCoreApplication::translate("CheckInReminder", text); };
    DlgLumoMsgBox::ShowDlgNonblockTip(
        tr("签到提醒"), tr("会议主持人发起签到流程，请点击下方按钮完成签到"),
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
