/*
 * Answers whether another attendee may be given the right to annotate, by comparing the flags in
 * the hub's records with the limit from the signal helper. Nothing is cached, so each answer
 * reflects the records at the time of the call.
 */
#include "MeetingRoom/Whiteboard/AnnotationChoice.h"

#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initAnnotationRightsResourceFile() { Q_INIT_RESOURCE(resources_annotationrights); }

namespace AnnotationChoice {

void initResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MeetingRoomResources::init();
        initAnnotationRightsResourceFile();
    });
}

int memberLimit()
{
    const int iLimit = CZelSignalHelper::GetInstance()->m_iMaxCommentUsers;
    if (iLimit < 0) {
        qWarning() << "[APP]annotation member limit" << iLimit << "is negative: no limit";
        return 0;
    }
    return iLimit;
}

int chosenCount()
{
    const QGlobalData::TileMapView map = QGlobalData::Instance().GetUserVideoMapPtr();
    int iCount = 0;
    // Entries without a record are skipped.
    for (const auto& entry : *map)
        if (entry.second && entry.second->m_bAnnotationChecked)
            ++iCount;
    return iCount;
}

bool mayChooseMore()
{
    const int iLimit = memberLimit();
    // With a limit of 3, two chosen attendees allow another and three do not. A limit of 0 allows
    // more without counting.
    return iLimit <= 0 || chosenCount() < iLimit;
}

CVideoCtrl* liveRecord(const std::string& strUserID)
{
    return QGlobalData::Instance().GetVideoCtrPtrByUserID(strUserID);
}

} // namespace AnnotationChoice
