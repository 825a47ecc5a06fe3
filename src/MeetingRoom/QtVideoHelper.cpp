#include "MeetingRoom/QtVideoHelper.h"

#include "CGlobal.h"
#include "ZELScreenMod2.h"

#include <QDebug>
#include <QImage>
#include <QMutexLocker>

std::map<std::string, void*> QtVideoHelper::s_mapPlay;
std::map<std::string, bool> QtVideoHelper::s_mapNotHandleMute;
QRecursiveMutex QtVideoHelper::s_mutexPlay;

bool QtVideoHelper::DelOnePerson(const std::string& strUserID)
{
    qDebug() << "[APP]QtVideoHelper::DelOnePerson";
    QMutexLocker lock(&s_mutexPlay);
    const auto it = s_mapPlay.find(strUserID);
    if (it != s_mapPlay.end()) {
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
    if (strUserID.empty() || s_mapPlay.count(strUserID))
        return false;
    void* pPlay = ZELScreen_AddPerson(CGlobal::Instance().m_hScreenModule, strUserID.c_str(), strOpenID.c_str(),
                                      strName.c_str(), llJoinTime, iFaceColor, pRecord, iFlag);
    s_mapPlay[strUserID] = pPlay;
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

void QtVideoHelper::SetShareWatermark(bool bOn) { Q_UNUSED(bOn); }
