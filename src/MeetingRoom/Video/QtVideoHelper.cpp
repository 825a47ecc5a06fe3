/*
 * Maps user ids to the screen module's play handles and passes attendee state on to the tiles.
 * AddOnePerson creates a handle and DelOnePerson or ExitMeeting removes it; the per-tile calls in
 * between look it up under s_mutexPlay and do nothing to the module when there is none. A mute
 * that arrives before its tile is kept and applied once the tile exists. Changes that affect the
 * second screen also go to the slots of ExtendScreenSources. Calls that concern the whole module,
 * or that name the user by id, bypass the map.
 */
#include "MeetingRoom/Video/QtVideoHelper.h"

#include "CGlobal.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/ExtendScreenSources.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"
#include "QGlobalData.h"
#include "ZELScreenMod2.h"
#include "ZelSignalHelper.h"

#include <QDateTime>
#include <QDebug>
#include <QImage>
#include <QMutexLocker>

std::map<std::string, void*> QtVideoHelper::s_mapPlay;
std::map<std::string, bool> QtVideoHelper::s_mapNotHandleMute;
// Recursive because locked methods call each other: DelOnePerson calls onFocusLocalByUserID and
// AddOnePerson calls TestReHandleMute, and both lock again. Slots are often set while this is
// held, so the order is s_mutexPlay first, then the mutex of ExtendScreenSources. A target that
// took s_mutexPlay inside OnCurrentFrame would reverse that order and could deadlock.
QRecursiveMutex QtVideoHelper::s_mutexPlay;

// Takes the attendee off the second screen first and removes the tile last. The result is true
// even when there was no tile, so it does not tell whether something was removed.
bool QtVideoHelper::DelOnePerson(const std::string& strUserID)
{
    qDebug() << "[APP]QtVideoHelper::DelOnePerson";
    QMutexLocker lock(&s_mutexPlay);
    // For a share tile's id this empties the Share slot; for other ids it changes nothing.
    IsShareVideo(strUserID, nullptr, false);
    CVideoCtrl* record = QGlobalData::s_pInstance ? QGlobalData::s_pInstance->GetVideoCtrPtrByUserID(strUserID) : nullptr;
    if (record) {
        ExtendScreenSources::Instance().Delete(record);
        // The local user's view lock on a leaving attendee ends with it.
        if (record->m_bLockLook)
            onFocusLocalByUserID(strUserID, false);
    }
    // The view lock has to be lifted before this point: onFocusLocalByUserID finds the handle in
    // s_mapPlay, and once the entry is erased it could no longer tell the module.
    const auto it = s_mapPlay.find(strUserID);
    if (it != s_mapPlay.end()) {
        ZELScreen_DelPerson(CGlobal::Instance().m_hScreenModule, it->second);
        s_mapPlay.erase(it);
    }
    return true;
}

// False means the id was refused. True does not prove that a tile exists, since it is also
// returned when the module gave none; HasTile answers that. pRecord must be null or point to a
// CVideoCtrl, because it is cast from void* without a check.
bool QtVideoHelper::AddOnePerson(const std::string& strUserID, const std::string& strOpenID,
                                 const std::string& strName, qint64 llJoinTime, int iFaceColor, void* pRecord,
                                 int iFlag)
{
    QMutexLocker lock(&s_mutexPlay);
    if (strUserID.empty()) {
        qWarning() << "[APP]QtVideoHelper::AddOnePerson without a user id";
        return false;
    }
    // Placeholders of invited chat contacts exist only in the chat application's meetings.
    if (CGlobal::m_startType == 0 && UnjoinedTileId::is(strUserID)) {
        qInfo() << "[APP]QtVideoHelper::AddOnePerson placeholder refused outside a chat meeting";
        return false;
    }
    auto* pVideoCtrl = static_cast<CVideoCtrl*>(pRecord);
    // A shown share carries the watermark, also when its tile is there already.
    if (IsShareVideo(strUserID, pVideoCtrl, true))
        SetShareWatermark(CGlobal::Instance().GetShareWatermark());
    // A second call for the same id leaves the tile as it is: name, role and camera are not sent
    // again. SetPersonInfo is the way to update name and role.
    if (s_mapPlay.count(strUserID))
        return true;
    void* pPlay = ZELScreen_AddPerson(CGlobal::Instance().m_hScreenModule, strUserID.c_str(), strOpenID.c_str(),
                                      strName.c_str(), llJoinTime, iFaceColor, pRecord, iFlag);
    // Nothing is stored for a null handle, so the other methods never pass one on, and a later
    // AddOnePerson for the id asks the module again.
    if (!pPlay) {
        qWarning() << "[APP]QtVideoHelper::AddOnePerson the screen module gave no tile, userID:" << strUserID.c_str();
        return true;
    }
    s_mapPlay[strUserID] = pPlay;
    // State that may have come in before the tile is caught up here from the record. Without a
    // record this is skipped, but a waiting mute is still applied below.
    if (pVideoCtrl) {
        void* h = CGlobal::Instance().m_hScreenModule;
        ZELScreen_SetPersonInfo(h, pPlay, pVideoCtrl->m_bIsSelf, pVideoCtrl->GetRole(),
                                pVideoCtrl->GetNickName().toUtf8().constData());
        // The two tests are independent: a local user with role 1 fills both the Host and the
        // Local slot.
        if (pVideoCtrl->GetRole() == 1)
            ExtendScreenSources::Instance().Set(ExtendScreenSources::Host, pVideoCtrl);
        if (pVideoCtrl->m_bIsSelf)
            ExtendScreenSources::Instance().Set(ExtendScreenSources::Local, pVideoCtrl);
        // The camera may have been reported open before the tile existed.
        if (pVideoCtrl->IsCanOpenCamera())
            ZELScreen_Preview(h, pPlay, true);
        // Everybody may look at this attendee since before its tile existed.
        if (pVideoCtrl->m_bAllLook)
            ZELScreen_AllLook(h, pPlay, true);
    }
    // If SetPersonMute was called with true before the tile existed, this sends that true to the
    // new tile and forgets it.
    TestReHandleMute(strUserID);
    return true;
}

void QtVideoHelper::SetPersonHeadImg(const std::string& strUserID, const QImage& img)
{
    QMutexLocker lock(&s_mutexPlay);
    const auto it = s_mapPlay.find(strUserID);
    if (it == s_mapPlay.end()) {
        qInfo() << "[APP]SetPersonHeadImg no tile";
        return;
    }
    // The module gets only a pointer, a width and a height, so the format must be fixed: ARGB32
    // has four bytes per pixel and no padding between rows. A null image becomes a null pointer
    // with size 0 by 0. The pixels belong to this local copy and are gone when the method returns.
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    ZELScreen_SetPersonHeadImg(CGlobal::Instance().m_hScreenModule, it->second, argb.isNull() ? nullptr : argb.constBits(),
                               argb.width(), argb.height());
}

bool QtVideoHelper::OpenSubtitle(bool bOpen)
{
    ZELScreen_OpenSubtitle(CGlobal::Instance().m_hScreenModule, bOpen);
    return true;
}

bool QtVideoHelper::s_bSharePaused = false;

void QtVideoHelper::SetSharePause(bool bPause)
{
    s_bSharePaused = bPause;
    ZELScreen_SetSharePaush(CGlobal::Instance().m_hScreenModule, bPause);
}

void QtVideoHelper::SetMeetingRoomMinimized(bool bMin)
{
    s_bRoomMinimized = bMin;
    ZELScreen_SetMeetingRoomMinimized(CGlobal::Instance().m_hScreenModule, bMin);
}

namespace {

// The play handle of the user's tile, null when there is none; s_mutexPlay held.
void* playOf(const std::string& strUserID, const char* what)
{
    const auto it = QtVideoHelper::s_mapPlay.find(strUserID);
    if (it != QtVideoHelper::s_mapPlay.end())
        return it->second;
    qDebug() << "[APP]QtVideoHelper::" << what << "no tile, userID:" << strUserID.c_str();
    return nullptr;
}

} // namespace

bool QtVideoHelper::SetPersonInfo(const std::string& strUserID, bool bSelf, int iRole, const QString& qstrName)
{
    QMutexLocker lock(&s_mutexPlay);
    // A late update for an attendee who left must not touch a tile of the same id.
    QGlobalData* hub = QGlobalData::s_pInstance;
    // The lookup and the deletion test both come before the tile is touched; an id without a
    // record ends here even if s_mapPlay has a tile for it.
    CVideoCtrl* record = hub ? hub->GetVideoCtrPtrByUserID(strUserID) : nullptr;
    if (!record)
        return false;
    if (hub->IsVideoCtrlHadDelete(record, false)) {
        qDebug() << "IsVideoCtrlHadDelete == true";
        return false;
    }
    // Without a tile the slots are not filled either. AddOnePerson sets Host and Local from the
    // record when the tile is created.
    void* p = playOf(strUserID, "SetPersonInfo");
    if (!p)
        return false;
    // The temporary from toUtf8() lives until the end of the whole call expression, so the pointer
    // is valid during the call but not after it.
    ZELScreen_SetPersonInfo(CGlobal::Instance().m_hScreenModule, p, bSelf, iRole, qstrName.toUtf8().constData());
    if (iRole == 1)
        ExtendScreenSources::Instance().Set(ExtendScreenSources::Host, record);
    if (bSelf)
        ExtendScreenSources::Instance().Set(ExtendScreenSources::Local, record);
    return true;
}

void QtVideoHelper::SetPersonMute(const std::string& strUserID, bool bMute)
{
    QMutexLocker lock(&s_mutexPlay);
    const auto it = s_mapPlay.find(strUserID);
    if (it == s_mapPlay.end()) {
        // One value is kept per user, so the latest wins: mute followed by unmute before the tile
        // exists leaves only the unmute to apply.
        s_mapNotHandleMute[strUserID] = bMute;
        return;
    }
    ZELScreen_SetMute(CGlobal::Instance().m_hScreenModule, it->second, bMute);
}

void QtVideoHelper::SetHasMic(const std::string& strUserID, bool bHas)
{
    // Unlike a mute, a microphone state without a tile is not kept for later; playOf logs it and
    // it is dropped.
    QMutexLocker lock(&s_mutexPlay);
    if (void* p = playOf(strUserID, "SetHasMic"))
        ZELScreen_SetHasMic(CGlobal::Instance().m_hScreenModule, p, bHas);
}

void QtVideoHelper::SetHasVideoFrame(const std::string& strUserID, bool bHas)
{
    QMutexLocker lock(&s_mutexPlay);
    // No tile is no news here: a crowded room reports every camera before the
    // tiles exist, and AddOnePerson applies the camera then.
    const auto it = s_mapPlay.find(strUserID);
    if (it != s_mapPlay.end())
        ZELScreen_Preview(CGlobal::Instance().m_hScreenModule, it->second, bHas);
}

void QtVideoHelper::UpdateNetWeak(const std::string& strUserID, bool bWeak, int iLevel)
{
    // The module is given the user id instead of a handle, so neither s_mapPlay nor its lock is
    // needed.
    ZELScreen_UpdateNetWeak(CGlobal::Instance().m_hScreenModule, strUserID.c_str(), bWeak, iLevel);
}

void QtVideoHelper::ExtSetOpenCamera(bool bOpen) { ZELScreenExt_Preview(CGlobal::Instance().m_hScreenExtModule, bOpen); }

// The module's call takes "muted", the opposite of "open": an open microphone, bOpen true, is sent
// as false.
void QtVideoHelper::ExtSetOpenMic(bool bOpen) { ZELScreenExt_SetMute(CGlobal::Instance().m_hScreenExtModule, !bOpen); }

void QtVideoHelper::SetUnjoinedPersonInfo(const std::string& strUserID, const QString& qstrName, int iStatus,
                                          const QImage& img)
{
    QMutexLocker lock(&s_mutexPlay);
    void* p = playOf(strUserID, "SetUnjoinedPersonInfo");
    if (!p)
        return;
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    ZELScreen_SetUnjoinedPersonInfo(CGlobal::Instance().m_hScreenModule, p, qstrName.toUtf8().constData(), iStatus,
                                    argb.isNull() ? nullptr : argb.constBits(), argb.width(), argb.height());
}

void QtVideoHelper::StartLocalShare(int iShareType, bool bExtend)
{
    ZELScreen_StartLocalShare(CGlobal::Instance().m_hScreenModule, iShareType, bExtend);
}

void QtVideoHelper::ReposShareWgtForAnnonate() { ZELScreen_ReposShareWgtForAnnonate(CGlobal::Instance().m_hScreenModule); }

// Needs both a waiting mute and a tile. If the tile is still missing the entry stays for the next
// try; once sent it is erased, so an old value cannot be applied again to a later tile of the same
// id.
bool QtVideoHelper::TestReHandleMute(const std::string& strUserID)
{
    QMutexLocker lock(&s_mutexPlay);
    const auto itMute = s_mapNotHandleMute.find(strUserID);
    const auto itPlay = s_mapPlay.find(strUserID);
    if (itMute == s_mapNotHandleMute.end() || itPlay == s_mapPlay.end())
        return false;
    ZELScreen_SetMute(CGlobal::Instance().m_hScreenModule, itPlay->second, itMute->second);
    s_mapNotHandleMute.erase(itMute);
    qDebug() << "TestReHandleMute sucess userID:" << strUserID.c_str();
    return true;
}

bool QtVideoHelper::PlayFrame(const std::string& strUserID, ZelCloudRTCVideoFrame* pFrame)
{
    // Held until the module has the frame: DelOnePerson and ExitMeeting wait,
    // so the handle is never used after its tile was removed.
    QMutexLocker lock(&s_mutexPlay);
    // A frame for a user without a tile is not queued; false tells the caller it was not played.
    const auto it = s_mapPlay.find(strUserID);
    if (it == s_mapPlay.end())
        return false;
    ZELScreen_PlayFrame(CGlobal::Instance().m_hScreenModule, it->second, pFrame);
    return true;
}

bool QtVideoHelper::ExitMeeting()
{
    qInfo() << "[APP]QtVideoHelper::ExitMeeting";
    QMutexLocker lock(&s_mutexPlay);
    void* h = CGlobal::Instance().m_hScreenModule;
    // The handles are given back to the module before the map forgets them, both under one lock,
    // so no other locked method sees a handle already deleted. The second-screen slots are not
    // touched here.
    for (const auto& entry : s_mapPlay)
        ZELScreen_DelPerson(h, entry.second);
    s_mapPlay.clear();
    return true;
}

bool QtVideoHelper::HasTile(const std::string& strUserID)
{
    QMutexLocker lock(&s_mutexPlay);
    return s_mapPlay.count(strUserID) != 0;
}

void QtVideoHelper::SetPersonVolume(const std::string& strUserID, int iVolume)
{
    QMutexLocker lock(&s_mutexPlay);
    // Searched directly instead of through playOf, so a volume for a user without a tile is
    // dropped without a log line.
    const auto it = s_mapPlay.find(strUserID);
    if (it != s_mapPlay.end())
        ZELScreen_SetVolume(CGlobal::Instance().m_hScreenModule, it->second, iVolume);
}

void QtVideoHelper::SetPersonMoreInHide(const std::string& strUserID)
{
    QMutexLocker lock(&s_mutexPlay);
    if (void* p = playOf(strUserID, "SetPersonMoreInHide"))
        ZELScreen_MoreInHide(CGlobal::Instance().m_hScreenModule, p);
}

namespace {
// A record the hub deleted may still be named by a late caller.
CVideoCtrl* liveRecord(const std::string& strUserID, bool* pbDeleted)
{
    *pbDeleted = false;
    // Null can mean no hub, an unknown id or a deleted record, and only the last sets *pbDeleted.
    // onFocusLocalByUserID depends on the difference: it stops for a deleted record but goes on to
    // the tile for an unknown one.
    if (!QGlobalData::s_pInstance)
        return nullptr;
    QGlobalData& hub = *QGlobalData::s_pInstance;
    CVideoCtrl* p = hub.GetVideoCtrPtrByUserID(strUserID);
    if (p && hub.IsVideoCtrlHadDelete(p, false)) {
        qDebug() << "IsVideoCtrlHadDelete == true";
        *pbDeleted = true;
        return nullptr;
    }
    return p;
}
} // namespace

// The result speaks for the tile alone: with a live record but no tile, the LookAt slot and the
// second screen have already been updated when false is returned.
bool QtVideoHelper::onFocusLocalByUserID(const std::string& strUserID, bool bLock)
{
    QMutexLocker lock(&s_mutexPlay);
    bool bDeleted = false;
    CVideoCtrl* p = liveRecord(strUserID, &bDeleted);
    if (bDeleted)
        return false;
    // A tile can exist without a record, as AddOnePerson accepts a null one. Then the second
    // screen is left alone and just the tile's lock is changed.
    if (p) {
        ExtendScreenSources::Instance().Set(ExtendScreenSources::LookAt, bLock ? p : nullptr);
        ZELScreenExt_SetLockLook(CGlobal::Instance().m_hScreenExtModule, bLock);
    }
    const auto it = s_mapPlay.find(strUserID);
    if (it == s_mapPlay.end())
        return false;
    ZELScreen_LockLook(CGlobal::Instance().m_hScreenModule, it->second, bLock);
    return true;
}

bool QtVideoHelper::OnAllLookByUserID(const std::string& strUserID, bool bOn)
{
    QMutexLocker lock(&s_mutexPlay);
    bool bDeleted = false;
    CVideoCtrl* p = liveRecord(strUserID, &bDeleted);
    // Stricter than onFocusLocalByUserID: an unknown id ends here as well as a deleted one.
    if (!p)
        return false;
    ExtendScreenSources::Instance().Set(ExtendScreenSources::AllLook, bOn ? p : nullptr);
    ZELScreenExt_SetAllLook(CGlobal::Instance().m_hScreenExtModule, bOn);
    // The second screen has been updated by now, so a missing tile affects just the main window.
    // If the record's m_bAllLook is set, AddOnePerson applies it when the tile is created.
    const auto it = s_mapPlay.find(strUserID);
    if (it == s_mapPlay.end()) {
        qDebug() << "[APP]OnAllLookByUserID cannot find user";
        return false;
    }
    ZELScreen_AllLook(CGlobal::Instance().m_hScreenModule, it->second, bOn);
    return true;
}

bool QtVideoHelper::SetShareFocusByShareUID(const std::string& strShareUserID)
{
    // The module is told by id whether or not a record exists; the Share slot below changes only
    // for a live record, so an unknown id leaves the previous share in place.
    ZELScreen_FocusByUserID(CGlobal::Instance().m_hScreenModule, strShareUserID.c_str());
    bool bDeleted = false;
    if (CVideoCtrl* p = liveRecord(strShareUserID, &bDeleted))
        ExtendScreenSources::Instance().Set(ExtendScreenSources::Share, p);
    return true;
}

bool QtVideoHelper::SetVoiceActivate(const std::string& strUserID)
{
    CGlobal& settings = CGlobal::Instance();
    ZELScreen_SetVoiceActivateByUserID(settings.m_hScreenModule, strUserID.c_str());
    bool bDeleted = false;
    // With false as the last argument, the same speaker reported again does not trigger
    // OnSourceChanged; a change of speaker does.
    if (CVideoCtrl* p = liveRecord(strUserID, &bDeleted))
        ExtendScreenSources::Instance().Set(ExtendScreenSources::Voice, p, false);
    // The service hears that the local user speaks, at most once an interval.
    const CVideoCtrl* local = QGlobalData::s_pInstance ? QGlobalData::s_pInstance->GetLocalVideoCtrlPtr() : nullptr;
    // The test for an empty id matters because a local record whose own id is empty would
    // otherwise match it and be reported as speaking.
    if (local && !strUserID.empty() && local->GetUserID() == strUserID) {
        const qint64 llNow = QDateTime::currentSecsSinceEpoch();
        // Strictly greater, in whole seconds: with an interval of 5 and the last report at 100,
        // 105 sends nothing and 106 does.
        if (llNow - s_llLastSpeakingReport > settings.m_iSpeakingReportSeconds) {
            s_llLastSpeakingReport = llNow;
            CZelSignalHelper::GetInstance()->UpdateSpeaking();
        }
    }
    return true;
}

bool QtVideoHelper::CancelVoiceActivate()
{
    ZELScreen_CancelVoiceActivate(CGlobal::Instance().m_hScreenModule);
    // Also passed with false, so cancelling when the Voice slot is already empty does not notify
    // the target.
    ExtendScreenSources::Instance().Set(ExtendScreenSources::Voice, nullptr, false);
    return true;
}

bool QtVideoHelper::SetCurSpeakList(const std::string& strNamesUtf8)
{
    ZELScreen_SetCurSpeakPerson(CGlobal::Instance().m_hScreenModule, strNamesUtf8.c_str());
    return true;
}

// More than a test: for a share tile's id it also writes the Share slot, with pRecord when adding
// and null when removing. AddOnePerson calls it before looking for an existing tile, so adding a
// share again refreshes the slot.
bool QtVideoHelper::IsShareVideo(const std::string& strUserID, CVideoCtrl* pRecord, bool bAdd)
{
    qDebug() << "[APP]IsShareVideo qstrUserID:" << strUserID.c_str() << ",bAdd:" << bAdd;
    if (!ShareTileId::is(strUserID))
        return false;
    ExtendScreenSources::Instance().Set(ExtendScreenSources::Share, bAdd ? pRecord : nullptr);
    return true;
}

bool QtVideoHelper::IsUserShare()
{
    void* h = CGlobal::Instance().m_hScreenModule;
    // Either side is enough: the module's answer comes first, and when it says no or its handle is
    // null, the hub's own share state decides. Without a hub the result is then false.
    if (h && ZELScreen_IsUserShare(h))
        return true;
    return QGlobalData::s_pInstance && QGlobalData::s_pInstance->IsSelfShare();
}

void QtVideoHelper::StopLocalShare() { ZELScreen_StopLocalShare(CGlobal::Instance().m_hScreenModule); }

void QtVideoHelper::ShareWhiteboard(const std::string& strUserID, bool bShare, bool bSelf)
{
    // Addressed by user id, so the call does not depend on an entry in s_mapPlay.
    ZELScreen_ShareWhiteBoard(CGlobal::Instance().m_hScreenModule, strUserID.c_str(), bShare, bSelf);
}

void QtVideoHelper::SetShowPicInPic(bool bShow) { ZELScreen_ShowPicInPic(CGlobal::Instance().m_hScreenModule, bShow); }

QWidget* QtVideoHelper::GetPicInPicWidgetPtr()
{
    return ZELScreen_GetPicInPicWidgetPtr(CGlobal::Instance().m_hScreenModule);
}

void QtVideoHelper::PrimaryScreenChanged(bool bChanged)
{
    ZELScreen_ChangePrimaryScreen(CGlobal::Instance().m_hScreenModule, bChanged);
}
