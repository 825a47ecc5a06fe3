// Meeting-scope state of the hub: the organisation's address book and the
// pinyin spelling behind its keys, the breakout help texts, the RTC
// statistics, the record folder and its tip, the local share flag, avatar
// colours, and the reset of everything a meeting leaves behind.
#include "QGlobalData.h"

#include "Common/AppWindows.h"
#include "Common/mycontact.h"
#include "Component/MainUIContactListFrm.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"

#include "CGlobal.h"
#include "ShareManager.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"

#include "QGlobalFunc.h"

#include <QColor>
#include <QDebug>
#include <QImage>
#include <QNetworkReply>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Colour index of the next customer seen for the first time; for the run.
int s_iNextFaceColor = 0;

} // namespace

void QGlobalData::InitMeetingScope()
{
    connect(this, &QGlobalData::sigSDKThreadRespGetContactList, this, &QGlobalData::onHandleContactsInfo);
    connect(this, &QGlobalData::sigUpdateContactList, this, &QGlobalData::onUpdateContactList);
    m_netAccessHeadImg.whenBuilt([this](QNetworkAccessManager& access) {
        connect(&access, &QNetworkAccessManager::finished, this, &QGlobalData::onHeadImgReplyFinished);
    });
    InitZelChatUnJoin();
}

// ---- Address book ----

void QGlobalData::onHandleContactsInfo(MeetingContactsInfo* pInfo)
{
    qDebug() << "onHandleContactsInfo, threadid:" << QThread::currentThreadId();
    if (!pInfo)
        return;

    qDeleteAll(m_lstEnterpriseContact);
    m_lstEnterpriseContact.clear();
    qDebug() << "onHandleContactsInfo num_members:" << pInfo->count;

    const int64_t i64Self = CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID();
    const int iCount = pInfo->entries ? pInfo->count : 0;
    for (int i = 0; i < iCount; ++i) {
        const MeetingContactEntry& entry = pInfo->entries[i];
        if (entry.customer_id == i64Self)
            continue;
        m_lstEnterpriseContact.append(new EnterpriseContact(entry.type, int(entry.customer_id),
                                                            FieldText(entry.name), FieldText(entry.extra),
                                                            QString()));
    }

    SortContactsByKey(m_lstEnterpriseContact);
    if (m_pContactListFrm)
        m_pContactListFrm->addContactsList();

    emit sigUpdateContactList();
    MeetingApi_ReleaseContactsInfo(pInfo);
    delete pInfo;
}

void QGlobalData::onUpdateContactList()
{
    qDebug() << "onUpdateContactList";
}

QList<EnterpriseContact*>* QGlobalData::GetEnterpriseContactListPtr()
{
    return &m_lstEnterpriseContact;
}

void QGlobalData::SortContactsByKey(QList<EnterpriseContact*>& contacts)
{
    // By key in UTF-16 code units, keys taken once; equal keys keep the
    // order they came in.
    std::vector<std::pair<QString, EnterpriseContact*>> keyed;
    keyed.reserve(size_t(contacts.size()));
    for (EnterpriseContact* c : contacts)
        keyed.emplace_back(c ? c->pinyin : QString(), c);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < contacts.size(); ++i)
        contacts[i] = keyed[size_t(i)].second;
}

MainUIContactListFrm* QGlobalData::GetContactListFrmPtr()
{
    // Made on first use: the hub exists before the application object.
    if (!m_pContactListFrm) {
        m_pContactListFrm = new MainUIContactListFrm;
        connect(this, &QGlobalData::sigUpdateOneContact, m_pContactListFrm, &MainUIContactListFrm::onAddOneContact);
        m_pContactListFrm->hide();
        m_pContactListFrm->addContactsList();
    }
    return m_pContactListFrm;
}

void QGlobalData::ResetGetContactListTag()
{
    // The hub owns the records; the picker holds copies, so none keeps a
    // pointer past this.
    qDeleteAll(m_lstEnterpriseContact);
    m_lstEnterpriseContact.clear();
    m_bGetContactListTag = false;
    if (m_pContactListFrm)
        m_pContactListFrm->addContactsList();
}

// ---- Breakout help request ----

void QGlobalData::SaveClickHelpInfo(const QString& qstrHelp1, const QString& qstrHelp2)
{
    m_qstrClickHelp1 = qstrHelp1;
    m_qstrClickHelp2 = qstrHelp2;
}

void QGlobalData::ClearClickHelpInfo()
{
    m_qstrClickHelp1.clear();
    m_qstrClickHelp2.clear();
}

// ---- RTC statistics ----

void QGlobalData::ClearRTCStatisticInfo()
{
    m_stQosStatistic.stNet = stNetStats();
    m_stQosStatistic.mapRemoteByUser.clear();
    m_mapQosReportTimes.clear();
}

void QGlobalData::UpdateRTCStatisticByAudioAvailable(const std::string& strUserID, bool bAvailable)
{
    const auto it = m_stQosStatistic.mapRemoteByUser.find(strUserID);
    if (it == m_stQosStatistic.mapRemoteByUser.end() || bAvailable)
        return;
    it->second.audioLevel = 0;
    it->second.audioBitrate = 0;
}

void QGlobalData::UpdateRTCStatisticByVideoAvailable(const std::string& strUserID, bool bAvailable)
{
    const auto it = m_stQosStatistic.mapRemoteByUser.find(strUserID);
    if (it == m_stQosStatistic.mapRemoteByUser.end() || bAvailable)
        return;
    it->second.width = 0;
    it->second.height = 0;
    it->second.frameRate = 0;
    it->second.videoBitrate = 0;
}

// ---- Local recording ----

QString QGlobalData::GetRecordSavePath()
{
    return m_qstrRecordSavePath;
}

void QGlobalData::SetRecordSavePath(const QString& qstrPath)
{
    m_qstrRecordSavePath = qstrPath;
}

void QGlobalData::ShowRecordTipDlg(const QString& qstrPath, QWidget* pParent)
{
    Q_UNUSED(qstrPath)
    QDlgMessageBox* pBox = QDlgMessageBox::GetInstance(pParent, true);
    pBox->setMessage(QStringLiteral("录制结束，已自动保存文件，\n稍后可通过设置-存储页面快速打开。"), MsgDlgBox_Tip,
                     QStringLiteral("确定"), QString(), QStringLiteral("提示"));
}

// ---- Local share ----

void QGlobalData::SetMySelfShare(bool bShare)
{
    qDebug() << "[APP]bShare=" << (bShare ? "true" : "false");
    const bool bOld = m_bSelfShare;
    m_bSelfShare = bShare;
    if (bOld && !bShare)
        AppWindows::restoreScreensAfterShare();
    if (bOld != bShare)
        emit sigLocalShareStatusChange();
}

bool QGlobalData::IsSelfShare()
{
    return m_bSelfShare;
}

// ---- Avatar colours ----

int QGlobalData::GetFaceColorByCustomerID(int iCustomerID, const std::string&, int)
{
    const auto it = m_mapFaceColor.constFind(iCustomerID);
    if (it != m_mapFaceColor.constEnd())
        return it.value();
    const int iColor = s_iNextFaceColor;
    s_iNextFaceColor = (s_iNextFaceColor + 1) % 4;
    m_mapFaceColor.insert(iCustomerID, iColor);
    return iColor;
}

// ---- Head images ----

void QGlobalData::onHeadImgReplyFinished(QNetworkReply* pReply)
{
    if (!pReply)
        return;
    pReply->deleteLater();
    CVideoCtrl* pTile = m_mapHeadImgNetReply.take(pReply);
    if (!pTile || pReply->error() != QNetworkReply::NoError)
        return;

    // The attendee may have left, or the meeting ended, while the picture
    // was on its way: only a tile the hub still holds is touched.
    if (!IsLiveVideoCtrl(pTile))
        return;

    const QImage picture = QGlobalFunc::ReadHeadImage(pReply);
    QImage imgSmall = picture;
    QGlobalFunc::GetHeadImage(32, 32, imgSmall, QColor(QStringLiteral("#FFFFFF")));
    pTile->SetHeadImgSmall(imgSmall);
    QImage imgBig = picture;
    QGlobalFunc::GetHeadImage(80, 80, imgBig, QColor(QStringLiteral("#E6E6E6")));
    pTile->SetHeadImgBig(imgBig);
}

// ---- Meeting end ----

namespace {
void resetMeetingSettings(CGlobal& settings)
{
    // What one meeting's messages set holds for that meeting only.
    settings.m_iMeetingJoinMute = 0;
    settings.m_bShareWatermark = false;
    settings.m_bForbidScreenShot = false;
    settings.m_iDiscussRemainSeconds = -1;
    settings.m_iDiscussRemainSeconds2 = -1;
    settings.m_iGroupMeetingSeconds = 0;
    settings.SetDiscussNotRunning(true);
    settings.m_bEndCountDownStarted = false;
}
} // namespace

void QGlobalData::ResetGlobalData()
{
    // The tiles leave first, by the road every tile leaves by: their render
    // callbacks are detached before any lock is taken (frame delivery, then
    // the screen module's lock, then the hub's), and they go in one step.
    DestroyTiles(TileKeys());

    // The rest under the lock: a sort or search on the worker never sees a
    // half-reset state. The screen module's lock comes first, as everywhere.
    QMutexLocker playLock(&QtVideoHelper::s_mutexPlay);
    QMutexLocker lock(&m_mutexData);

    m_bSelfShare = false;
    if (m_pLocalVideoCtrl)
        m_pLocalVideoCtrl->ResetForSelf();
    ClearZelChatUnJoin();
    m_mapZelChatNetReply.clear();
    if (m_pLocalVideoCtrl)
        m_pLocalVideoCtrl->SetNetWeak(6, false);

    m_mapDeletedVideoCtrl.clear();
    m_vecAttendee.clear();
    m_vecAttendeeOpenMic.clear();
    ++m_iAttendeeOrderVersion;
    m_vecSearchAttendee.clear();
    m_vecSearchAttendeeOpenMic.clear();
    m_bSearchAttendeeList = false;
    m_bSearchAttendeeMicOnList = false;
    m_bSearchZelChatUnJoinList = false;
    m_bHasViewer = false;
    m_bJoinByShareCode = false;

    m_strAStartSignInUserID.clear();
    m_strASignCode.clear();
    m_bStartCheckIn = true;
    m_bSignedIn = false;
    m_iCountdown = 0;
    m_bTimingRunning = false;
    m_i64TimingStart = 0;
    m_bAnnotateActive = false;
    m_bClickAnnonate = false;
    m_iEditControl = 2;
    m_iEditorName = 1;
    m_bMeetingLock = false;

    m_bClickAnnonate = false;
    m_bClickAnnonate1 = false;

    CGlobal& settings = CGlobal::Instance();
    settings.SetOtherShareScreen(false);
    settings.SetOtherShareBoard(false);
    ShareManager* share = ShareManager::GetInstance();
    share->SetShareTypeAndIndex(0, 0);
    share->SetShareStatus(0);
    // Nobody shares in the next meeting until it says so.
    share->SetOtherShare(false, false);
    share->SetPrepareShareStatus(0);
    share->m_bShareWgtShown = false;
    resetMeetingSettings(settings);

    QtVideoHelper::s_mapPlay.clear();
    QtVideoHelper::s_mapNotHandleMute.clear();

    m_i64MeetingElapsed = 0;
    m_i64SyncTick = -1;
}
