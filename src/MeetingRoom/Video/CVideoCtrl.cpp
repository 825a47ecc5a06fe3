/*
 * Keeps the state of one meeting participant and carries its changes to the screen module, the
 * media helper and the hub. A setter stores its value first, under the hub's lock where the hub's
 * worker reads the field, and calls the facade or the helper after letting go of that lock. The
 * calls outward are keyed by m_strUserID, so the user id has to be set before the other setters
 * are used. SetIdentity turns the stored camera and microphone flags into subscriptions, and
 * OnRenderVideoFrame uses the camera flags again to decide whether a frame reaches the tile.
 */
#include "MeetingRoom/Video/CVideoCtrl.h"

#include "Common/AppWindows.h"
#include "Common/OutsideText.h"
#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/ExtendScreenSources.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "MeetingRoom/Video/VideoFrameCheck.h"
#include "QGlobalData.h"
#include "HubTileChanges.h"
#include "ZelRTCHelper.h"

#include <QDebug>
#include <QMutexLocker>

#include <atomic>

namespace {

// Sets the microphone flag under the hub's lock: the hub counts the
// microphones of its map as they change.
void storeMic(std::atomic<bool>& bFlag, const CVideoCtrl* pTile, bool bOn)
{
    // A null mutex makes the locker do nothing. The exchange reports real changes only: setting
    // the same value twice must not count a microphone twice.
    QMutexLocker lock(QGlobalData::s_pInstance ? &QGlobalData::s_pInstance->m_mutexData : nullptr);
    if (bFlag.exchange(bOn) != bOn && QGlobalData::s_pInstance)
        HubTileChanges::micChanged(pTile, bOn);
}

// The hub's worker reads what the attendee order and the search need under
// the hub's lock, so those fields change under it too. Without a hub there is
// no worker.
QRecursiveMutex* hubLock()
{
    return QGlobalData::s_pInstance ? &QGlobalData::s_pInstance->m_mutexData : nullptr;
}

const char* yesNo(bool b) { return b ? "true" : "false"; }

// Tiles are added one by one only after the room has put the join's tiles on
// the screen module together.
bool joinApplied() { return QGlobalData::s_pInstance && QGlobalData::s_pInstance->m_bAddTileToScreen; }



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

namespace {
// One counter for all records. It goes up whenever names may have changed, so a reader that kept
// an older value knows that its copy of the names may be stale.
std::atomic<uint64_t> s_namesVersion{0};
} // namespace

uint64_t CVideoCtrl::namesVersion() { return s_namesVersion.load(); }

// Works as a cache: the upper-case name is made again only when the nick name differs from the one
// it was made from. The result refers to the member, so a later rename changes what the caller
// holds.
const QString& CVideoCtrl::NickNameForSearch() const
{
    // The name may also come with a whole customer record: compared, not
    // trusted to have been set through SetNickName.
    if (m_strSearchNickOf != m_stCustomerInfo.nick_name || (m_qstrSearchNick.isNull() && !m_strSearchNickOf.empty())) {
        m_strSearchNickOf = m_stCustomerInfo.nick_name;
        m_qstrSearchNick = QString::fromStdString(m_strSearchNickOf).toUpper();
    }
    return m_qstrSearchNick;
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
    // Back to 0, so the first good frame under the new id is logged (see the count in
    // OnRenderVideoFrame).
    m_iFrameCount = 0;
}

void CVideoCtrl::SetFullCustomerInfo(const FullCustomerInfo& info)
{
    QMutexLocker lock(hubLock());
    // The pinyin and the short name are not made here; they stay as the last SetNickName left
    // them.
    m_stCustomerInfo = info;
    // A tile never holds more of a name than the service allows.
    m_stCustomerInfo.nick_name = OutsideText::cutUtf8(info.nick_name, OutsideText::kMaxNameBytes);
    m_stCustomerInfo.user_name = OutsideText::cutUtf8(info.user_name, OutsideText::kMaxNameBytes);
    ++s_namesVersion;
    if (QGlobalData::s_pInstance)
        HubTileChanges::renamed(this);
}

void CVideoCtrl::SetNickName(const QString& name)
{
    // Cut before anything is derived, so the stored name, its spellings and the name on the tile
    // come from the same text.
    const QString qstrName = OutsideText::cutToUtf8Bytes(name, OutsideText::kMaxNameBytes);
    std::string strName = qstrName.toStdString();
    // Only the pinyin and the short name use the trimmed text; the stored name keeps its outer
    // spaces.
    const QString trimmed = qstrName.trimmed();
    QString qstrPinYin = QGlobalData::FindChinesePinYin(trimmed);
    QString qstrShortName = QGlobalData::getShortName(trimmed);
    // The search's upper-case name is made here with the pinyin, not by the
    // first search in a large meeting.
    QString qstrSearchNick = QString::fromStdString(strName).toUpper();
    std::string strSearchNickOf = strName;
    bool bChanged = false;
    {
        // The slow conversions are done by now, so the lock covers little more than swaps. The old
        // strings end up in the locals outside this block and are freed after the lock is
        // released.
        QMutexLocker lock(hubLock());
        // Must come before the swap, after which strName holds the old name.
        bChanged = strName != m_stCustomerInfo.nick_name;
        m_stCustomerInfo.nick_name.swap(strName);
        m_qstrPinYin.swap(qstrPinYin);
        m_qstrShortName.swap(qstrShortName);
        m_qstrSearchNick.swap(qstrSearchNick);
        m_strSearchNickOf.swap(strSearchNickOf);
        // Counted for an unchanged name too, because the spellings were replaced all the same.
        ++s_namesVersion;
        if (bChanged && QGlobalData::s_pInstance)
            HubTileChanges::renamed(this);
    }
    if (!bChanged)
        return;
    // Takes qstrName, as strName now holds the previous name. The hub's lock is already released
    // here.
    QtVideoHelper::SetPersonInfo(m_strUserID, m_bIsSelf, GetRole(), qstrName);
    if (m_bIsSelf) {
        QtVideoHelper::TestUpdateShareWatermark(m_strUserID, qstrName);
        RtcHelper::instance()->UpdateUserName(qstrName.toStdString());
    }
}

void CVideoCtrl::SetRole(int iRole)
{
    qDebug() << "[APP]SetRole, nRoleType:" << iRole << ", name:" << GetNickName();
    int iOld = 0;
    {
        QMutexLocker lock(hubLock());
        iOld = m_stCustomerInfo.role;
        m_stCustomerInfo.role = iRole;
    }
    // Role 0 is stored but not shown. It still counts as the old role next time: going 3, 0, 3
    // sends the second 3 to the tile again.
    if (iRole == 0 || iRole == iOld)
        return;
    QtVideoHelper::SetPersonInfo(m_strUserID, m_bIsSelf, iRole, GetNickName());
    if (m_bIsSelf)
        emit QGlobalData::Instance().sigLocalRoleChange(iRole);
}

void CVideoCtrl::SetSelf(bool bSelf)
{
    m_bIsSelf = bSelf;
    if (bSelf)
        RtcHelper::instance()->StartPublishVideoStream();
    QtVideoHelper::SetPersonInfo(m_strUserID, m_bIsSelf, GetRole(), GetNickName());
}

void CVideoCtrl::SetIdentity(int iIdentity)
{
    {
        // The lock ends with this block, before the media and facade calls below.
        QMutexLocker lock(hubLock());
        m_stCustomerInfo.identity = iIdentity;
    }
    // A screen share only stores its identity: neither its media nor its tile is touched here.
    if (ShareTileId::is(m_strUserID)) {
        qDebug() << "[APP]sharescreen SetIdentify";
        return;
    }
    qDebug() << "[APP]userID:" << m_strUserID.c_str() << ",userName:" << GetNickName() << ",nIdevtity:" << iIdentity;

    CZelRTCHelper* rtc = RtcHelper::instance();
    // The local user has no remote stream to subscribe to, so this branch publishes, tells the hub
    // and leaves before the tile is added or removed.
    if (m_bIsSelf) {
        rtc->StartPublishVideoStream();
        emit QGlobalData::Instance().sigUpdateLocalIdentity();
        return;
    }
    if (iIdentity == 1) {
        // Read once, so that the stream type and the two checks below agree. Camera on and
        // microphone off, for example, ask for type 2.
        const bool bCamera = m_bIsCameraOn;
        const bool bMic = m_bIsMicOn;
        rtc->StartRemoteStream(m_strUserID, RemoteStreamType(bMic, bCamera));
        // The flag limits hooking and unmuting to the first time. With the camera off nothing is
        // marked, so a later call with the camera on still does it.
        if (!m_bVideoSubscribed && bCamera) {
            rtc->SetRemoteVideoRenderCallback(m_strUserID, CRTCRenderCallback::GetInstPtr());
            rtc->MuteRemoteVideoStream(m_strUserID, false);
            m_bVideoSubscribed = true;
        }
        if (!m_bAudioSubscribed && bMic) {
            rtc->MuteRemoteAudio(m_strUserID, false);
            m_bAudioSubscribed = true;
        }
    } else {
        // Any identity other than 1 ends up here. Clearing both flags lets a later identity 1 hook
        // and unmute the media afresh.
        rtc->StopRemoteViewEx(m_strUserID);
        m_bVideoSubscribed = false;
        m_bAudioSubscribed = false;
    }

    // The media above does not wait for the join: a record that gets its identity early is
    // subscribed already, and only its tile is held back.
    if (!joinApplied())
        return;
    if (iIdentity == 1) {
        QtVideoHelper::AddOnePerson(m_strUserID, m_strOpenID, m_stCustomerInfo.nick_name, m_llJoinTime, m_iFaceColor,
                                    this, m_iStatus);
        // AddOnePerson takes no picture, so the stored one is sent after it.
        QtVideoHelper::SetPersonHeadImg(m_strUserID, m_imgHeadBig);
    } else if (iIdentity == 0) {
        // With the tile gone, the local user's fixed view on this attendee ends as well.
        QtVideoHelper::DelOnePerson(m_strUserID);
        m_bVideoSubscribed = false;
        m_bLockLook = false;
    } else {
        // Other values stop the media above but leave the tile where it is.
        qDebug() << "[APP]nType:" << iIdentity;
    }
}

void CVideoCtrl::SetOpenMic(bool bOpen)
{
    qDebug() << "[APP]SetOpenMic, bOpenMic:" << yesNo(bOpen) << ",m_bIsMicOn:" << yesNo(m_bIsMicOn);
    storeMic(m_bIsMicOn, this, bOpen);
    if (m_bIsSelf) {
        CZelRTCHelper* rtc = RtcHelper::instance();
        if (!rtc->HasMic()) {
            // Without a microphone the flag goes back to off, so the code below stops local audio
            // and shows the tile as muted, although opening was asked for.
            storeMic(m_bIsMicOn, this, false);
            qDebug() << "[APP]RTC HasMic()==false";
        }
        if (m_bIsMicOn)
            rtc->StartLocalAudio();
        else
            rtc->StopLocalAudio();
    }
    QtVideoHelper::SetPersonMute(m_strUserID, !m_bIsMicOn);
    if (ExtendScreenSources::Instance().IsCurrent(this))
        QtVideoHelper::ExtSetOpenMic(bOpen);
}

void CVideoCtrl::SetOpenCamera(bool bOpen)
{
    m_bIsCameraOn = bOpen;
    QtVideoHelper::SetHasVideoFrame(m_strUserID, bOpen);
    if (AppWindows::isExtendedScreenStream(this))
        QtVideoHelper::ExtSetOpenCamera(bOpen);
    // An opened camera must exist, and OnRenderVideoFrame wants both flags before it plays a
    // camera frame. Closing leaves this flag alone.
    if (bOpen)
        m_bHasCamera = true;
}

void CVideoCtrl::SetHasMic(bool bHas)
{
    qDebug() << "[APP]SetHasMic bHas:" << yesNo(bHas) << ", userID:" << m_strUserID.c_str();
    m_bHasMic = bHas;
    QtVideoHelper::SetHasMic(m_strUserID, bHas);
}

void CVideoCtrl::SetHasCamera(bool bHas)
{
    qDebug() << "[APP]SetHasCamera bHas: " << yesNo(bHas) << ", name:" << GetNickName();
    m_bHasCamera = bHas;
    QtVideoHelper::SetHasVideoFrame(m_strUserID, bHas);
}

bool CVideoCtrl::SetNetWeak(int iLevel, bool bWeak)
{
    // The start values count as known: a first report of level 6 without weakness returns false
    // and tells nobody.
    if (iLevel == m_iNetLevel && bWeak == m_bNetWeak)
        return false;
    m_iNetLevel = iLevel;
    m_bNetWeak = bWeak;
    QtVideoHelper::UpdateNetWeak(m_strUserID, bWeak, iLevel);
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
    qDebug() << "imgBig name:" << QString::fromStdString(m_stCustomerInfo.user_name) << this;
    // QImage shares its pixels until one side writes, so keeping a copy is cheap.
    m_imgHeadBig = img;
    QtVideoHelper::SetPersonHeadImg(m_strUserID, m_imgHeadBig);
}

void CVideoCtrl::SetHeadImgSmall(QImage& img)
{
    if (img.isNull())
        return;
    qDebug() << "imgSmall name:" << QString::fromStdString(m_stCustomerInfo.user_name) << this;
    // Only kept for GetHeadImgSmallPtr; the tile shows the big picture.
    m_imgHeadSmall = img;
}

void CVideoCtrl::ResetForSelf()
{
    // Comes first for two reasons: it calls the media helper, which must not happen under the
    // hub's lock, and it needs the camera flag as it was. With the camera off it closes the
    // preview test; with the camera on it only clears the pointer.
    SetVideoCallback(nullptr);
    QMutexLocker lock(hubLock());
    m_bHasCamera = true;
    m_bHasMic = true;
    m_bHandUp = false;
    m_bAllLook = false;
    m_bLockLook = false;
    m_bVideoSubscribed = false;
    m_bAudioSubscribed = false;
    m_bHasVideoFrame2 = false;
    m_bIsCameraOn = false;
    // Takes the hub's lock a second time, which works because the mutex is recursive. Going
    // through storeMic keeps the hub's microphone count right.
    storeMic(m_bIsMicOn, this, false);
    m_bNetWeak = false;
    m_iVolume = 0;
    m_iFrameCount = 0;
    m_iFaceColor = 0;
    m_llJoinTime = 0;
    m_qstrPinYin.clear();
    m_qstrShortName.clear();
    ++s_namesVersion;
    m_strUserID.clear();
    m_iNetLevel = 6;
}

void CVideoCtrl::SetVideoCallback(IZelCloudRTCVideoRenderCallback* pCallback)
{
    // Stored here, before the library hears of it: a frame on the render
    // thread sees the renderer the caller set, and two quick calls reach the
    // library in the order they were made.
    m_pVideoCallback.store(pCallback);
    // With the camera open, only the pointer changes and the preview test is neither opened nor
    // closed.
    if (m_bIsCameraOn)
        return;
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (pCallback) {
        qDebug() << "[APP]SetVideoCallback 1";
        rtc->OpenCameraPreviewTest(pCallback);
    } else {
        qDebug() << "[APP]SetVideoCallback 2";
        rtc->CloseCameraPreviewTest();
    }
}

void CVideoCtrl::OnRenderVideoFrame(TagZelCloudRTCVideoStreamType type, ZelCloudRTCVideoFrame* pFrame)
{
    std::string strUserID;
    {
        // SetUserId may change the id on another thread. The copy also keeps the c_str() passed on
        // below valid for the whole call.
        QMutexLocker lock(hubLock());
        strUserID = m_strUserID;
    }
    if (const char* why = VideoFrameCheck::problem(pFrame)) {
        // One counter serves all the drop reasons in this method, so the log is thinned across
        // them together.
        if (VideoFrameCheck::logDrop(m_iDroppedFrames))
            qWarning() << "[APP]onRenderVideoFrame dropped a frame:" << why << ", userID:" << strUserID.c_str()
                       << ",stream_type:" << int(type);
        return;
    }
    // fetch_add returns the count before this frame, so frames 0, 500, 1000 and so on are logged.
    if (m_iFrameCount.fetch_add(1) % 500 == 0)
        qDebug() << "[APP]onRenderVideoFrame userID:" << strUserID.c_str() << ",stream_type:" << int(type);

    const bool bCamera = type == ZelCloudRTCVideoStreamTypeBig;
    // Served before the camera check below, so a preview gets its pictures while the camera still
    // counts as closed.
    if (bCamera) {
        if (IZelCloudRTCVideoRenderCallback* pRenderer = m_pVideoCallback.load())
            pRenderer->OnRenderVideoFrame(strUserID.c_str(), ZelCloudRTCVideoStreamTypeBig, pFrame);
    }
    // Only the big camera stream depends on the camera flags; other stream types go on to the tile
    // regardless.
    if (bCamera && !(m_bHasCamera && m_bIsCameraOn)) {
        if (VideoFrameCheck::logDrop(m_iDroppedFrames))
            qDebug() << "OnRenderVideoFrame 3 return userID:" << strUserID.c_str() << ",stream_type:" << int(type);
        return;
    }
    // When the facade does not take the frame, the second screen does not get it either.
    if (!QtVideoHelper::PlayFrame(strUserID, pFrame)) {
        if (VideoFrameCheck::logDrop(m_iDroppedFrames))
            qDebug() << "QtVideoHelper::s_mapPlay.end() 1 return userID:" << strUserID.c_str()
                     << ",stream_type:" << int(type);
        return;
    }
    // The second screen plays it too when it shows this record.
    ExtendScreenSources::Instance().Deliver(this, strUserID, type, pFrame);
}
