// Meeting-room event handling: filling the room from the join and the
// library's messages inside the room.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "Common/LibraryMessages.h"
#include "Common/LogMask.h"
#include "Common/RtcHelper.h"
#include "Common/WindowIds.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "MeetingRoom/WindowTitleWidget.h"
#include "MeetingRoom/MeetingRoomDialogForm.h"
#include "MeetingRoom/RoomJoinRecord.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

void MeetingRoomDialog::updateLabels()
{
    ui->windowTitleWidget->setMeetingNum(m_qstrNumber);
    ui->pushButtonAllAttendee->setText(QStringLiteral("全部(%1人)").arg(qMax(1, m_lstAttendees.size())));
}

void MeetingRoomDialog::UpdateChatMessage(uintptr_t pRecord, bool bAllGroup, bool bSelf)
{
    auto* record = reinterpret_cast<MeetingChatRecord*>(pRecord);
    if (!record)
        return;
    qInfo() << "[APP]MeetingRoomDialog::UpdateChatMessage, all:" << bAllGroup << ", self:" << bSelf
            << ", sender:" << record->qstrSender << ", length:" << record->qstrMessage.size();
    delete record;
}

void MeetingRoomDialog::OnSetCustomerGroupRiht(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSetCustomerGroupRiht"
                      << LogMask::maskText(QString::fromStdString(json));
}
void MeetingRoomDialog::OnSyncDiscussGroupSetting(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSyncDiscussGroupSetting"
                      << LogMask::maskText(QString::fromStdString(json));
}
void MeetingRoomDialog::OnSyncDiscussGroupMember(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSyncDiscussGroupMember"
                      << LogMask::maskText(QString::fromStdString(json));
}
void MeetingRoomDialog::OnSyncAskHelpList(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSyncAskHelpList" << LogMask::maskText(QString::fromStdString(json));
}
void MeetingRoomDialog::OnStartDiscuss(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnStartDiscuss" << LogMask::maskText(QString::fromStdString(json));
}

