// Video tiles of the hub: the registry by user id, the addresses of deleted
// tiles, the attendee order the panel shows and the searches over it.
#include "QGlobalData.h"
#include "HubTileChanges.h"

#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"

#include "CGlobal.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <unordered_map>

namespace {

// What the order needs of one tile, read once under the lock, so that the
// sort compares values and a tile's group and microphone entry agree.
struct OrderRow {
    CVideoCtrl* pTile;
    int64_t llJoinTime;
    bool bMic;
};

OrderRow orderRow(CVideoCtrl* pTile)
{
    return {pTile, pTile->m_llJoinTime, pTile->IsOpenMic()};
}

void sortByJoinTime(std::vector<OrderRow>& vec)
{
    std::stable_sort(vec.begin(), vec.end(),
                     [](const OrderRow& a, const OrderRow& b) { return a.llJoinTime < b.llJoinTime; });
}

// Nobody shares while the library's share source is the empty record; an
// attendee whose record is not filled in yet must not take the sharer's place.
bool isShareSourceSet(const CCustomerInfo& source)
{
    return source.customer_id != 0 || !source.device_id.empty();
}

// Whether the chat-application meeting already answered its first request
// to speak; for the whole run.
std::atomic<bool> s_bFirstSpeechAsked{false};

} // namespace

namespace {

// Kept with the hub's tile map, under its lock (the hub is one for the
// process): each tile's key by address, the map's tiles with the microphone
// on and its invited placeholders, and the latest changed keys.
struct TileBook {
    std::unordered_map<const CVideoCtrl*, std::string> live;
    int iMicOn = 0;
    int iUnjoined = 0;
    std::deque<std::string> changes;
    uint64_t iSerial = 0;

    void note(const std::string& strKey)
    {
        // A reader further behind than this reads the whole map once.
        constexpr size_t kKeptChanges = 4096;
        changes.push_back(strKey);
        if (changes.size() > kKeptChanges)
            changes.pop_front();
        ++iSerial;
    }
};

TileBook& tileBook()
{
    static TileBook s_book;
    return s_book;
}

QRecursiveMutex& hubMutex() { return QGlobalData::Instance().m_mutexData; }

} // namespace

namespace HubTileChanges {

uint64_t serial()
{
    QMutexLocker lock(&hubMutex());
    return tileBook().iSerial;
}

bool since(uint64_t iSerial, std::vector<std::string>& vecKeys, uint64_t& iSerialNow)
{
    QMutexLocker lock(&hubMutex());
    const TileBook& book = tileBook();
    iSerialNow = book.iSerial;
    if (iSerial > book.iSerial || book.iSerial - iSerial > book.changes.size())
        return false;
    vecKeys.assign(book.changes.end() - long(book.iSerial - iSerial), book.changes.end());
    return true;
}

void renamed(const CVideoCtrl* pTile)
{
    QMutexLocker lock(&hubMutex());
    TileBook& book = tileBook();
    const auto it = book.live.find(pTile);
    if (it != book.live.end())
        book.note(it->second);
}

void micChanged(const CVideoCtrl* pTile, bool bOn)
{
    QMutexLocker lock(&hubMutex());
    TileBook& book = tileBook();
    if (book.live.count(pTile))
        book.iMicOn += bOn ? 1 : -1;
}

} // namespace HubTileChanges

bool QGlobalData::AddVideoCtrl(const std::string& strUserID, CVideoCtrl* pVideoCtrl)
{
    QMutexLocker lock(&m_mutexData);
    if (!pVideoCtrl) {
        qWarning() << "[APP]AddVideoCtrl without a tile, userID:" << strUserID.c_str();
        return false;
    }
    if (UnjoinedTileId::is(strUserID) && !CGlobal::Instance().IsZelChatMeeting())
        return false;
    const bool bInserted = m_UserVideoMap.emplace(strUserID, pVideoCtrl).second;
    // A new tile may live at the address of one deleted earlier.
    m_mapDeletedVideoCtrl.erase(pVideoCtrl);
    if (bInserted) {
        TileBook& book = tileBook();
        book.live.emplace(pVideoCtrl, strUserID);
        if (pVideoCtrl->IsOpenMic())
            ++book.iMicOn;
        if (UnjoinedTileId::is(strUserID, true))
            ++book.iUnjoined;
        book.note(strUserID);
    }
    return bInserted;
}

std::vector<std::string> QGlobalData::TileKeys() const
{
    QMutexLocker lock(&m_mutexData);
    std::vector<std::string> vecKeys;
    vecKeys.reserve(m_UserVideoMap.size());
    for (const auto& entry : m_UserVideoMap)
        vecKeys.push_back(entry.first);
    return vecKeys;
}

void QGlobalData::DestroyTiles(const std::vector<std::string>& vecKeys)
{
    std::vector<std::string> vecUserIDs;
    {
        QMutexLocker lock(&m_mutexData);
        for (const std::string& strKey : vecKeys) {
            const auto it = m_UserVideoMap.find(strKey);
            if (it != m_UserVideoMap.end() && it->second)
                vecUserIDs.push_back(it->second->GetUserID());
        }
    }
    // Outside the lock: the library's detach waits for a frame it is handing
    // over, and that frame looks its tile up under the lock. Once detached,
    // no frame reaches the tile.
    for (const std::string& strUserID : vecUserIDs)
        RtcHelper::instance()->SetRemoteVideoRenderCallback(strUserID, nullptr);

    std::vector<std::unique_ptr<CVideoCtrl>> vecDoomed;
    {
        // A frame handed to a tile holds the frame lock from its lookup on:
        // once it is ours, no frame holds a tile of the map any more.
        QMutexLocker frameLock(&CRTCRenderCallback::FrameLock());
        QMutexLocker lock(&m_mutexData);
        for (const std::string& strKey : vecKeys) {
            const auto it = m_UserVideoMap.find(strKey);
            if (it == m_UserVideoMap.end())
                continue;
            // The attendee vectors and other holders may still point at it.
            TileBook& book = tileBook();
            if (it->second) {
                m_mapDeletedVideoCtrl[it->second] = true;
                book.live.erase(it->second);
                if (it->second->IsOpenMic())
                    --book.iMicOn;
            }
            if (UnjoinedTileId::is(it->first, true))
                --book.iUnjoined;
            book.note(it->first);
            vecDoomed.emplace_back(it->second);
            m_UserVideoMap.erase(it);
        }
    }
}

void QGlobalData::DeleteVideoCtrlByUserID(const std::string& strUserID)
{
    {
        QMutexLocker lock(&m_mutexData);
        qDebug() << "[APP]DeleteVideoCtrlByUserID strAuserID:" << strUserID.c_str()
                 << ",UserVideoMap size:" << m_UserVideoMap.size();
        if (m_UserVideoMap.find(strUserID) == m_UserVideoMap.end())
            return;
    }
    DestroyTiles({strUserID});
    QMutexLocker lock(&m_mutexData);
    m_stQosStatistic.mapRemoteByUser.erase(strUserID);
    qDebug() << "[APP]DeleteVideoCtrlByUserID after delete UserVideoMap size:" << m_UserVideoMap.size();
}

QGlobalData::TileMapView QGlobalData::GetUserVideoMapPtr() const
{
    return TileMapView(&m_mutexData, &m_UserVideoMap);
}

CVideoCtrl* QGlobalData::GetLocalVideoCtrlPtr()
{
    return m_pLocalVideoCtrl;
}

std::map<std::string, CVideoCtrl*> QGlobalData::GetUserVideoMap() const
{
    QMutexLocker lock(&m_mutexData);
    return m_UserVideoMap;
}

CVideoCtrl* QGlobalData::GetVideoCtrPtrByUserID(const std::string& strUserID)
{
    QMutexLocker lock(&m_mutexData);
    // An empty id names nobody, not the local user between meetings.
    if (strUserID.empty())
        return nullptr;
    if (m_pLocalVideoCtrl && strUserID == m_pLocalVideoCtrl->GetUserID())
        return m_pLocalVideoCtrl;
    const auto it = m_UserVideoMap.find(strUserID);
    return it != m_UserVideoMap.end() ? it->second : nullptr;
}

CVideoCtrl* QGlobalData::GetVideoCtrlPtrByOpenID(const std::string& strOpenID)
{
    if (strOpenID.empty())
        return nullptr;
    QMutexLocker lock(&m_mutexData);
    if (m_pLocalVideoCtrl && m_pLocalVideoCtrl->m_strOpenID == strOpenID)
        return m_pLocalVideoCtrl;
    for (const auto& entry : m_UserVideoMap) {
        if (entry.second && entry.second->m_strOpenID == strOpenID)
            return entry.second;
    }
    return nullptr;
}

int QGlobalData::GetCustomerIDByUserID(const std::string& strUserID)
{
    QMutexLocker lock(&m_mutexData);
    const auto it = m_UserVideoMap.find(strUserID);
    if (it == m_UserVideoMap.end() || !it->second)
        return 0;
    return it->second->GetCustomerInfo()->customer_id;
}

QString QGlobalData::GetUserNameByUserID(const QString& qstrUserID)
{
    if (qstrUserID.isEmpty())
        return QString();
    const std::string strUserID = qstrUserID.toStdString();
    QMutexLocker lock(&m_mutexData);
    if (m_pLocalVideoCtrl && strUserID == m_pLocalVideoCtrl->GetUserID())
        return m_pLocalVideoCtrl->GetNickName();
    const auto it = m_UserVideoMap.find(strUserID);
    if (it == m_UserVideoMap.end() || !it->second)
        return QString();
    return it->second->GetNickName();
}

void QGlobalData::CleanAllUserVideoMap()
{
    if (m_pLocalVideoCtrl)
        m_pLocalVideoCtrl->SetRole(0);
    DestroyTiles(TileKeys());
}

bool QGlobalData::IsVideoCtrlHadDelete(CVideoCtrl* pVideoCtrl, bool bRemove)
{
    // Asked from the render and screen-module threads while the main thread
    // deletes tiles: the registry must not change under a look-up.
    QMutexLocker lock(&m_mutexData);
    const auto it = m_mapDeletedVideoCtrl.find(pVideoCtrl);
    if (it == m_mapDeletedVideoCtrl.end())
        return false;
    qDebug() << "[APP]IsVideoCtrlHadDelete";
    if (bRemove) {
        m_mapDeletedVideoCtrl.erase(it);
        qDebug() << "[APP]IsVideoCtrlHadDelete delete";
    }
    return true;
}

bool QGlobalData::IsLiveVideoCtrl(const CVideoCtrl* pVideoCtrl)
{
    if (!pVideoCtrl)
        return false;
    QMutexLocker lock(&m_mutexData);
    return pVideoCtrl == m_pLocalVideoCtrl || tileBook().live.count(pVideoCtrl) != 0;
}

bool QGlobalData::InitLocalVideoCtrl()
{
    if (!m_pLocalVideoCtrl)
        m_pLocalVideoCtrl = new CVideoCtrl;
    return true;
}

void QGlobalData::UpdateUserVectorSort()
{
    QMutexLocker lock(&m_mutexData);
    CZelSignalHelper* pSignal = CZelSignalHelper::GetInstance();
    const CCustomerInfo shareSource = pSignal->GetCurrentShareSource();
    const bool bShareSourceSet = isShareSourceSet(shareSource);
    qDebug() << "[APP]m_UserVideoMap size:" << m_UserVideoMap.size();

    // Several tiles may hold one of the first places (co-administrators,
    // a second host while the role moves); none of them is dropped.
    std::vector<OrderRow> vecHost, vecAdmin, vecSharer;
    std::vector<OrderRow> vecGroup[5];
    for (const auto& entry : m_UserVideoMap) {
        CVideoCtrl* pVideoCtrl = entry.second;
        if (!pVideoCtrl || UnjoinedTileId::is(entry.first, true))
            continue;
        if (ShareTileId::is(pVideoCtrl->GetUserID()))
            continue;
        const OrderRow row = orderRow(pVideoCtrl);
        const int iRole = pVideoCtrl->GetRole();
        if (iRole == 1) {
            vecHost.push_back(row);
        } else if (iRole == 2) {
            vecAdmin.push_back(row);
        } else if (bShareSourceSet && pSignal->IsCustomerEqual(*pVideoCtrl->GetCustomerInfo(), shareSource)) {
            vecSharer.push_back(row);
        } else if (pVideoCtrl->GetIdentity() == 1) {
            const bool bCamera = pVideoCtrl->IsOpenCamera();
            const int iGroup = row.bMic && bCamera ? 0 : row.bMic ? 1 : bCamera ? 2 : 3;
            vecGroup[iGroup].push_back(row);
        } else {
            vecGroup[4].push_back(row);
        }
    }

    std::vector<CVideoCtrl*> vecOrder;
    std::vector<CVideoCtrl*> vecOpenMic;
    vecOrder.reserve(m_UserVideoMap.size() + 1);
    const auto append = [&vecOrder, &vecOpenMic](const OrderRow& row) {
        vecOrder.push_back(row.pTile);
        if (row.bMic)
            vecOpenMic.push_back(row.pTile);
    };
    if (m_pLocalVideoCtrl)
        append(orderRow(m_pLocalVideoCtrl));
    for (std::vector<OrderRow>* pVec : {&vecHost, &vecAdmin, &vecSharer, &vecGroup[0], &vecGroup[1],
                                        &vecGroup[2], &vecGroup[3], &vecGroup[4]}) {
        sortByJoinTime(*pVec);
        for (const OrderRow& row : *pVec)
            append(row);
    }

    m_bHasViewer = !vecGroup[4].empty();
    m_vecAttendee.swap(vecOrder);
    m_vecAttendeeOpenMic.swap(vecOpenMic);
    ++m_iAttendeeOrderVersion;

    qDebug() << "[APP]UpdateUserVectorSort m_vecAttendee size:" << m_vecAttendee.size()
             << ",m_bHasViewer:" << m_bHasViewer << ",m_vecAttendeeOpenMic size:" << m_vecAttendeeOpenMic.size();
    emit sigUpdateAttendeeWidget();
}

namespace {

// Upper-case text against the tile's nick name in upper case, or else its
// pinyin (already upper case): what the search's index compares.
bool tileMatches(const CVideoCtrl* pVideoCtrl, const QString& qstrUpper)
{
    return pVideoCtrl->GetNickName().toUpper().contains(qstrUpper)
           || pVideoCtrl->PinYinForSearch().contains(qstrUpper);
}

} // namespace

bool QGlobalData::AttendeeMatchesSearch(const CVideoCtrl* pVideoCtrl, const QString& qstrText)
{
    return pVideoCtrl && tileMatches(pVideoCtrl, qstrText.toUpper());
}

void QGlobalData::SearchAttendeeListByText(const QString& qstrText)
{
    QMutexLocker lock(&m_mutexData);
    const QString qstrUpper = qstrText.toUpper();
    m_vecSearchAttendee.clear();
    m_bSearchAttendeeList = !qstrUpper.isEmpty();
    if (m_bSearchAttendeeList) {
        // Upper-case text against each tile's upper-case nick name or its
        // pinyin. One log line per search, none per tile: a keystroke in a
        // large meeting would write thousands.
        m_searchAll.update(m_vecAttendee, m_mapDeletedVideoCtrl, m_iAttendeeOrderVersion);
        m_searchAll.find(qstrUpper, m_mapDeletedVideoCtrl, m_vecSearchAttendee);
        qDebug() << "[APP]SearchAttendeeListByText searched:" << m_vecAttendee.size()
                 << ",found:" << m_vecSearchAttendee.size();
    }
    emit sigUpdateAttendeeWidget();
}

void QGlobalData::SearchAttendeeMicOnListByText(const QString& qstrText)
{
    QMutexLocker lock(&m_mutexData);
    const QString qstrUpper = qstrText.toUpper();
    m_vecSearchAttendeeOpenMic.clear();
    m_bSearchAttendeeMicOnList = !qstrUpper.isEmpty();
    if (m_bSearchAttendeeMicOnList) {
        m_searchMicOn.update(m_vecAttendeeOpenMic, m_mapDeletedVideoCtrl, m_iAttendeeOrderVersion);
        m_searchMicOn.find(qstrUpper, m_mapDeletedVideoCtrl, m_vecSearchAttendeeOpenMic);
        qDebug() << "[APP]SearchAttendeeMicOnListByText searched:" << m_vecAttendeeOpenMic.size()
                 << ",found:" << m_vecSearchAttendeeOpenMic.size();
    }
    emit sigUpdateAttendeeWidget();
}

QGlobalData::AttendeeSnapshot QGlobalData::GetAttendeeSnapshot() const
{
    QMutexLocker lock(&m_mutexData);
    AttendeeSnapshot snapshot;
    snapshot.vecAttendee = m_vecAttendee;
    snapshot.vecAttendeeOpenMic = m_vecAttendeeOpenMic;
    snapshot.vecSearchAttendee = m_vecSearchAttendee;
    snapshot.vecSearchAttendeeOpenMic = m_vecSearchAttendeeOpenMic;
    snapshot.bSearchAttendeeList = m_bSearchAttendeeList;
    snapshot.bSearchAttendeeMicOnList = m_bSearchAttendeeMicOnList;
    snapshot.bHasViewer = m_bHasViewer;
    return snapshot;
}

void QGlobalData::SetAttendeeSnapshot(const AttendeeSnapshot& snapshot)
{
    QMutexLocker lock(&m_mutexData);
    m_vecAttendee = snapshot.vecAttendee;
    m_vecAttendeeOpenMic = snapshot.vecAttendeeOpenMic;
    ++m_iAttendeeOrderVersion;
    m_vecSearchAttendee = snapshot.vecSearchAttendee;
    m_vecSearchAttendeeOpenMic = snapshot.vecSearchAttendeeOpenMic;
    m_bSearchAttendeeList = snapshot.bSearchAttendeeList;
    m_bSearchAttendeeMicOnList = snapshot.bSearchAttendeeMicOnList;
    m_bHasViewer = snapshot.bHasViewer;
}

bool QGlobalData::IsSearchAttendeeList() const
{
    QMutexLocker lock(&m_mutexData);
    return m_bSearchAttendeeList;
}

bool QGlobalData::IsSearchAttendeeMicOnList() const
{
    QMutexLocker lock(&m_mutexData);
    return m_bSearchAttendeeMicOnList;
}

int QGlobalData::GetAttendeeOpenMicNum() const
{
    // The worker may be swapping the vector: an unlocked size can be torn.
    QMutexLocker lock(&m_mutexData);
    return int(m_vecAttendeeOpenMic.size());
}

int QGlobalData::GetAttendeeNum()
{
    CGlobal& global = CGlobal::Instance();
    const bool bOtherShares = global.IsOtherShareScreen();
    const bool bChatMeeting = global.IsZelChatMeeting();
    QMutexLocker lock(&m_mutexData);
    // Another user's share tile takes the local user's place in the count.
    int iNum = int(m_UserVideoMap.size()) + (bOtherShares ? 0 : 1);
    if (bChatMeeting)
        iNum -= tileBook().iUnjoined;
    return iNum;
}

int QGlobalData::GetUserNotMuteCount()
{
    QMutexLocker lock(&m_mutexData);
    int iCount = 0;
    if (m_pLocalVideoCtrl && m_pLocalVideoCtrl->IsOpenMic()) {
        qDebug() << "[APP]local micOn";
        ++iCount;
    }
    iCount += tileBook().iMicOn;
    qDebug() << "[APP]micOn Num:" << iCount;
    return iCount;
}

bool QGlobalData::IsVirtualShareUser(const CVideoCtrl* pVideoCtrl) const
{
    return pVideoCtrl && ShareTileId::is(pVideoCtrl->GetUserID());
}

void QGlobalData::ResetAllLocalFocus()
{
    QMutexLocker lock(&m_mutexData);
    if (m_pLocalVideoCtrl)
        m_pLocalVideoCtrl->m_bLockLook = false;
    for (const auto& entry : m_UserVideoMap) {
        if (entry.second)
            entry.second->m_bLockLook = false;
    }
}

bool QGlobalData::CanChangeLayout()
{
    if (CGlobal::Instance().IsOtherShareScreen())
        return false;
    QMutexLocker lock(&m_mutexData);
    if (m_pLocalVideoCtrl && m_pLocalVideoCtrl->m_bAllLook)
        return false;
    for (const auto& entry : m_UserVideoMap) {
        if (entry.second && entry.second->m_bAllLook)
            return false;
    }
    return true;
}

bool QGlobalData::IsNeedRequestpermissionSpeech()
{
    if (CGlobal::Instance().IsZelChatMeeting() && !s_bFirstSpeechAsked.exchange(true)) {
        qDebug() << "[APP]IsNeedRequestpermissionSpeech first request of the chat meeting, bRet:false";
        return false;
    }
    CZelSignalHelper* pSignal = CZelSignalHelper::GetInstance();
    const bool bRet = !pSignal->IsHostOrAdmin() && !pSignal->CanOpenLocalMic();
    qDebug() << "[APP]IsNeedRequestpermissionSpeech bRet:" << bRet
             << ",iLocalIdentity:" << (m_pLocalVideoCtrl ? m_pLocalVideoCtrl->GetIdentity() : -1);
    return bRet;
}

bool QGlobalData::IsLocalStartSignIn()
{
    const std::string strLocalID = m_pLocalVideoCtrl ? m_pLocalVideoCtrl->GetUserID() : std::string();
    const bool bIsEqual = !strLocalID.empty() && strLocalID == m_strAStartSignInUserID;
    qDebug() << "[APP]QGlobalData::IsLocalStartSignIn strALocalUserID:" << strLocalID.c_str()
             << ", m_strAStartSignInUserID:" << m_strAStartSignInUserID.c_str() << ",bIsEqual"
             << (bIsEqual ? "true" : "false");
    return bIsEqual;
}
