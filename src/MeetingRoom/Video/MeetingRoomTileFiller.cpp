#include "MeetingRoom/Video/MeetingRoomTileFiller.h"

#include "CGlobal.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"
#include "ZELScreenMod2.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {
void addTile(CVideoCtrl* p)
{
    const std::string strUserID = p->GetUserID();
    QtVideoHelper::AddOnePerson(strUserID, p->m_strOpenID, p->GetNickName().toStdString(), p->m_llJoinTime.load(),
                                p->m_iFaceColor, p, 1);
    QtVideoHelper::SetPersonHeadImg(strUserID, p->GetHeadImgBig());
}
} // namespace

MeetingRoomTileFiller::MeetingRoomTileFiller(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MeetingRoomTileFiller::onStep);
}

void MeetingRoomTileFiller::start()
{
    if (m_timer.isActive())
        qInfo() << "[APP]MeetingRoomTileFiller restarted";
    m_bLocalDone = false;
    m_iNext = 0;
    takeGuests();
    m_timer.start(kFirstDelayMs);
}

void MeetingRoomTileFiller::onStep()
{
    if (!m_bLocalDone) {
        addLocal();
        m_bLocalDone = true;
        m_timer.start(kStepDelayMs);
        return;
    }
    QGlobalData& hub = QGlobalData::Instance();
    QElapsedTimer step;
    step.start();
    while (m_iNext < m_vecGuests.size()) {
        // A step adds tiles for a few milliseconds, then the event loop runs
        // (input, the module drawing what came) during the pause.
        if (step.elapsed() >= kStepBudgetMs) {
            m_timer.start(kStepDelayMs);
            return;
        }
        const std::string& strUserID = m_vecGuests[m_iNext++];
        // Looked up again: the attendee may have left since the ids were taken
        // (records are deleted on this thread only).
        CVideoCtrl* p = hub.GetVideoCtrPtrByUserID(strUserID);
        if (!p || p->GetIdentity() != 1)
            continue;
        addTile(p);
    }
    finish();
}

void MeetingRoomTileFiller::addLocal()
{
    // Whatever the local identity, its own tile comes first.
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
        addTile(local);
}

void MeetingRoomTileFiller::takeGuests()
{
    std::vector<std::pair<qint64, std::string>> guests;
    {
        const QGlobalData::TileMapView map = QGlobalData::Instance().GetUserVideoMapPtr();
        for (const auto& entry : *map) {
            const CVideoCtrl* p = entry.second;
            // Audience members get their tile when they become guests.
            if (p && p->GetIdentity() == 1)
                guests.emplace_back(p->m_llJoinTime.load(), p->GetUserID());
        }
    }
    std::stable_sort(guests.begin(), guests.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_vecGuests.clear();
    for (auto& g : guests)
        m_vecGuests.push_back(std::move(g.second));
}

void MeetingRoomTileFiller::finish()
{
    ZELScreen_JoinMeetingFinish(CGlobal::Instance().m_hScreenModule);
    qInfo() << "[APP]ZELScreen_JoinMeetingFinish";
    emit QGlobalData::Instance().sigScreenModAddPersonFinish();
}
