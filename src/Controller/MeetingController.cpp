#include "MeetingController.h"

#include "Common/LibraryMessageTable.h"
#include "Common/LibraryMessages.h"
#include "Controller/LibraryMessageRoutes.h"
#include "Controller/MeetingControllerUi.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelLogReportHelper.h"

#include <QDebug>
#include <QTimer>

MeetingController* MeetingController::Instance()
{
    static MeetingController* s_inst = new MeetingController;
    return s_inst;
}

MeetingController::MeetingController()
{
    // Messages posted from the library's threads reach it on the main thread,
    // before the room: it subscribes first. The table's routes call its handlers.
    LibraryMessages::subscribe(this, &MeetingController::on_middleLayerPostMsg);
    InitSDKSlotMap();
    EnsureCheckInDialog();
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigExitMeetingRoom, this, [this](int iExitCode) {
        qInfo() << "sigExitMeetingRoom, iExitCode:" << iExitCode;
        slotCloseMeetingRoom(iExitCode);
    });
    CZelAccountHelper::GetInstance()->setCallback(this);
}

MeetingController::~MeetingController() = default;

void MeetingController::ReportAppStartEvent()
{
    qInfo() << "[APP]ReportAppStartEvent";
    QTimer::singleShot(1000, this, [] { CZelLogReportHelper::GetInstance()->ReportStartApp(); });
}

void MeetingController::EnsureCheckInDialog()
{
    if (!MeetingRoomCheckInDialog::s_pInst)
        MeetingRoomCheckInDialog::s_pInst = new MeetingRoomCheckInDialog(nullptr);
}

void MeetingController::on_middleLayerPostMsg(const LibraryMessage& message)
{
    if (LibraryMessageRoutes::toController(*this, message))
        return;
    // Every receiver sees every message; ids of the library's range belong
    // to other receivers. Anything outside it is not the library's.
    const int msg = message.id();
    if (msg < LibraryMessageTable::kFirstId || msg > LibraryMessageTable::kLastId)
        qWarning() << "[APP]MeetingController: unknown message id" << msg << "ignored";
}
