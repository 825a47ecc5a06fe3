/*
 * Keeps the screen module's tile handle for each user id and passes the user's state on to that
 * tile. AddOnePerson makes the handle and DelOnePerson gives it back; the per-user setters in
 * between look it up in s_mapPlay under s_mutexPlay and do nothing to the module when there is no
 * tile. A mute state is the exception: it is stored until the tile exists. UpdateNetWeak and the
 * share calls reach the module without the map.
 */
#include "MeetingRoom/QtVideoHelper.h"

#include "CGlobal.h"
#include "ZELScreenMod2.h"

#include <QDebug>
#include <QImage>
#include <QMutexLocker>

std::map<std::string, void*> QtVideoHelper::s_mapPlay;
// Mute states that came before their user's tile; AddOnePerson applies and removes them.
std::map<std::string, bool> QtVideoHelper::s_mapNotHandleMute;
// Recursive, so a thread that already holds it can enter another of these methods without
// deadlock.
QRecursiveMutex QtVideoHelper::s_mutexPlay;

// Also returns true when the user has no tile, so the result does not tell whether one was
// removed.
bool QtVideoHelper::DelOnePerson(const std::string& strUserID)
{
    qDebug() << "[APP]QtVideoHelper::DelOnePerson";
    QMutexLocker lock(&s_mutexPlay);
    const auto it = s_mapPlay.find(strUserID);
    if (it != s_mapPlay.end()) {
        // The module call comes before the erase, which destroys the entry the handle is read
        // from.
        ZELScreen_DelPerson(CGlobal::Instance().m_hScreenModule, it->second);
        s_mapPlay.erase(it);
    }
    return true;
}

bool QtVideoHelper::AddOnePerson(const std::string& strUserID, const std::string& strOpenID,
                                 const std::string& strName, qint64 llJoinTime, int iFaceColor, void* pRecord,
                                 int iFlag)
{
    QMutexLocker lock(&s_mutexPlay);
    // A second tile for a known id would overwrite the first handle, and that tile could no longer
    // be removed.
    if (strUserID.empty() || s_mapPlay.count(strUserID))
        return false;
    // Placeholders of invited chat contacts exist only in the chat application's meetings.
    if (CGlobal::m_startType == 0 && strUserID.rfind("unjoined_", 0) == 0) {
        // The test matches the prefix only: "unjoined_42" is refused when m_startType is 0, while
        // "a_unjoined_42" would pass.
        qInfo() << "[APP]QtVideoHelper::AddOnePerson placeholder refused outside a chat meeting";
        return false;
    }
    void* pPlay = ZELScreen_AddPerson(CGlobal::Instance().m_hScreenModule, strUserID.c_str(), strOpenID.c_str(),
                                      strName.c_str(), llJoinTime, iFaceColor, pRecord, iFlag);
    s_mapPlay[strUserID] = pPlay;
    // The stored state is applied once and dropped; from now on SetPersonMute finds the tile and
    // calls the module directly.
    const auto itMute = s_mapNotHandleMute.find(strUserID);
    if (itMute != s_mapNotHandleMute.end()) {
        ZELScreen_SetMute(CGlobal::Instance().m_hScreenModule, pPlay, itMute->second);
        s_mapNotHandleMute.erase(itMute);
    }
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
    // The fixed format gives the module four bytes per pixel whatever the source was. The local
    // copy has to live through the call, as constBits() points into it; a null image is passed as
    // nullptr with size 0 x 0.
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
    // The module's share view comes with the video area; the state is kept.
    s_bSharePaused = bPause;
}

namespace {

// The play handle of the user's tile, null when there is none; s_mutexPlay held.
void* playOf(const std::string& strUserID, const char* what)
{
    // Takes no lock itself: the caller has to keep the mutex while it uses the handle, or another
    // thread could delete the tile in between.
    const auto it = QtVideoHelper::s_mapPlay.find(strUserID);
    if (it != QtVideoHelper::s_mapPlay.end())
        return it->second;
    qDebug() << "[APP]QtVideoHelper::" << what << "no tile, userID:" << strUserID.c_str();
    return nullptr;
}

} // namespace

void QtVideoHelper::SetPersonInfo(const std::string& strUserID, bool bSelf, int iRole, const QString& qstrName)
{
    QMutexLocker lock(&s_mutexPlay);
    if (void* p = playOf(strUserID, "SetPersonInfo"))
        ZELScreen_SetPersonInfo(CGlobal::Instance().m_hScreenModule, p, bSelf, iRole, qstrName.toUtf8().constData());
}

void QtVideoHelper::SetPersonMute(const std::string& strUserID, bool bMute)
{
    QMutexLocker lock(&s_mutexPlay);
    const auto it = s_mapPlay.find(strUserID);
    if (it == s_mapPlay.end()) {
        // The latest state wins: true followed by false before the tile exists leaves false to be
        // applied.
        s_mapNotHandleMute[strUserID] = bMute;
        return;
    }
    ZELScreen_SetMute(CGlobal::Instance().m_hScreenModule, it->second, bMute);
}

void QtVideoHelper::SetHasMic(const std::string& strUserID, bool bHas)
{
    QMutexLocker lock(&s_mutexPlay);
    if (void* p = playOf(strUserID, "SetHasMic"))
        ZELScreen_SetHasMic(CGlobal::Instance().m_hScreenModule, p, bHas);
}

void QtVideoHelper::SetHasVideoFrame(const std::string& strUserID, bool bHas)
{
    QMutexLocker lock(&s_mutexPlay);
    if (void* p = playOf(strUserID, "SetHasVideoFrame"))
        ZELScreen_Preview(CGlobal::Instance().m_hScreenModule, p, bHas);
}

// The module gets the user id and not a handle, so neither the map nor the lock is needed.
void QtVideoHelper::UpdateNetWeak(const std::string& strUserID, bool bWeak, int iLevel)
{
    ZELScreen_UpdateNetWeak(CGlobal::Instance().m_hScreenModule, strUserID.c_str(), bWeak, iLevel);
}

void QtVideoHelper::ExtSetOpenCamera(bool bOpen) { qDebug() << "[APP]QtVideoHelper::ExtSetOpenCamera" << bOpen; }

void QtVideoHelper::ExtSetOpenMic(bool bOpen) { qDebug() << "[APP]QtVideoHelper::ExtSetOpenMic" << bOpen; }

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
