/*
 * Holds the state of one participant and guards the part of it that another thread reads. Setters
 * for the user id, attendee record, names, role and identity take the hub's lock, while the
 * microphone and camera flags are atomics and are set without it. A change of network level on the
 * local record is also passed on as a signal from the hub.
 */
#include "MeetingRoom/CVideoCtrl.h"

#include "QGlobalData.h"

#include <QDebug>
#include <QMutexLocker>

namespace {

// The hub's worker reads what the attendee order and the search need under
// the hub's lock, so those fields change under it too. Without a hub there is
// no worker.
QRecursiveMutex* hubLock()
{
    // QMutexLocker accepts a null pointer and then locks nothing, so the setters also work before
    // a hub exists. The mutex is recursive, so a thread already holding it may call them.
    return QGlobalData::s_pInstance ? &QGlobalData::s_pInstance->m_mutexData : nullptr;
}

} // namespace

CVideoCtrl::CVideoCtrl() = default;

CVideoCtrl::~CVideoCtrl()
{
    qDebug() << "~CVideoCtrl, userID:" << m_strUserID.c_str();
}

QString CVideoCtrl::GetNickName() const
{
    return QString::fromStdString(m_stCustomerInfo.nick_name);
}

QString CVideoCtrl::GetPinYin() const
{
    qDebug() << "[APP]GetPinYin:" << m_qstrPinYin;
    return m_qstrPinYin;
}

void CVideoCtrl::SetUserId(const std::string& strUserID)
{
    qDebug() << "[APP]SetUserID:" << strUserID.c_str();
    QMutexLocker lock(hubLock());
    m_strUserID = strUserID;
}

void CVideoCtrl::SetFullCustomerInfo(const FullCustomerInfo& info)
{
    QMutexLocker lock(hubLock());
    m_stCustomerInfo = info;
}

void CVideoCtrl::SetNickName(const QString& qstrName)
{
    std::string strName = qstrName.toStdString();
    const QString trimmed = qstrName.trimmed();
    // The spelling and short name are made before the lock is taken, and the swaps below keep the
    // locked stretch short. The old strings are freed after the unlock, since the locker is
    // destroyed first. The nick name itself is stored untrimmed.
    QString qstrPinYin = QGlobalData::FindChinesePinYin(trimmed);
    QString qstrShortName = QGlobalData::getShortName(trimmed);
    QMutexLocker lock(hubLock());
    m_stCustomerInfo.nick_name.swap(strName);
    m_qstrPinYin.swap(qstrPinYin);
    m_qstrShortName.swap(qstrShortName);
}

void CVideoCtrl::SetRole(int iRole)
{
    qDebug() << "[APP]SetRole, nRoleType:" << iRole << ", name:" << GetNickName();
    QMutexLocker lock(hubLock());
    m_stCustomerInfo.role = iRole;
}

void CVideoCtrl::SetIdentity(int iIdentity)
{
    QMutexLocker lock(hubLock());
    m_stCustomerInfo.identity = iIdentity;
}

void CVideoCtrl::SetOpenMic(bool bOpen)
{
    qDebug() << "[APP]SetOpenMic, bOpenMic:" << bOpen << ",m_bIsMicOn:" << m_bIsMicOn.load();
    m_bIsMicOn = bOpen;
}

void CVideoCtrl::SetOpenCamera(bool bOpen)
{
    m_bIsCameraOn = bOpen;
    // An open camera proves there is one; closing it leaves m_bHasCamera as it was.
    if (bOpen)
        m_bHasCamera = true;
}

bool CVideoCtrl::SetNetWeak(int iLevel, bool bWeak)
{
    // A repeated report ends here, so the signal goes out just for real changes.
    if (iLevel == m_iNetLevel && bWeak == m_bNetWeak)
        return false;
    m_iNetLevel = iLevel;
    m_bNetWeak = bWeak;
    if (m_bIsSelf)
        emit QGlobalData::Instance().sigUpdateLocalNetLevel(bWeak, iLevel);
    qDebug() << "[APP]SetNetWeak, userName:" << GetNickName() << ",userID:" << m_strUserID.c_str()
             << ",iNetLevel:" << iLevel;
    return true;
}

void CVideoCtrl::SetHeadImgBig(QImage& img)
{
    if (img.isNull())
        return;
    qDebug() << "imgBig name:" << GetNickName() << this;
    m_imgHeadBig = img;
}

void CVideoCtrl::SetHeadImgSmall(QImage& img)
{
    if (img.isNull())
        return;
    qDebug() << "imgSmall name:" << GetNickName() << this;
    m_imgHeadSmall = img;
}

// Writes the fields directly instead of through the setters, so a reset does not emit
// sigUpdateLocalNetLevel.
void CVideoCtrl::ResetForSelf()
{
    QMutexLocker lock(hubLock());
    m_bHasCamera = true;
    m_bHasMic = true;
    m_bHandUp = false;
    m_bAllLook = false;
    m_bLockLook = false;
    m_bIsCameraOn = false;
    m_bIsMicOn = false;
    m_bNetWeak = false;
    m_iFaceColor = 0;
    m_llJoinTime = 0;
    m_qstrPinYin.clear();
    m_qstrShortName.clear();
    m_strUserID.clear();
    m_iNetLevel = 6;
}
