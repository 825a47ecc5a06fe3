#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

MeetingRoomCheckInDialog* MeetingRoomCheckInDialog::s_pInst = nullptr;

MeetingRoomCheckInDialog::MeetingRoomCheckInDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MeetingRoomCheckInDialog"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

MeetingRoomCheckInDialog::~MeetingRoomCheckInDialog()
{
    if (s_pInst == this)
        s_pInst = nullptr;
}

void MeetingRoomCheckInDialog::remindToCheckIn()
{
    DlgLumoMsgBox::ShowDlgNonblockTip(
        tr("签到提醒"), tr("会议主持人发起签到流程，请点击下方按钮完成签到"),
        [](int iType, void*) {
            qInfo() << "[APP]check-in reminder answered, iType:" << iType;
            if (iType != 1)
                return;
            CZelSignalHelper::GetInstance()->UpdateCheckIn(QGlobalData::Instance().m_strASignCode,
                                                           QGlobalFunc::GetJoinMeetingName().toStdString());
        },
        true, tr("签到"), tr("取消"));
}
