#include "MeetingController.h"

#include "ZelLogReportHelper.h"

#include <QTimer>

MeetingController* MeetingController::Instance()
{
    static MeetingController* s_inst = new MeetingController;
    return s_inst;
}

void MeetingController::ReportAppStartEvent()
{
    QTimer::singleShot(1000, this, [] { CZelLogReportHelper::GetInstance()->ReportStartApp(); });
}
