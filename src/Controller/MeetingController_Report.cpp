// The "report" values of the version file.
#include "MeetingController.h"

#include <QDebug>

void MeetingController::WriteMeetingid2Ini() { qInfo() << "MeetingController WriteMeetingid2Ini"; }
