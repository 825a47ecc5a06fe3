// Meeting helpers: join name, device choice, assistant groups, formats,
// random values and upgrade chores.
#include "QGlobalFunc.h"

#include "Common/AppWindows.h"
#include "Common/LatestByKey.h"
#include "Common/LogMask.h"
#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"
#include "Common/SettingsFile.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <json/json.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

const char kJoinNameFile[] = "/user_data/sys_swtich_cfg.ini";
const char kVersionFile[] = "/user_data/sys_ver.ini";
// Any public HTTPS address: only the system's proxy rule for it matters.
const char kProxyProbeUrl[] = "https://www.baidu.com";

QString joinNameFilePath()
{
    return CGlobal::Instance().GetUserDataPath() + QLatin1String(kJoinNameFile);
}

// 0 when nobody is signed in.
int64_t signedInCustomerId()
{
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    return account->IsUserLogon() ? account->GetLoginUserIntCustomerID() : 0;
}

QString joinNameKey(int64_t customerId)
{
    if (customerId != 0)
        return QStringLiteral("Name/LoginName_%1").arg(customerId);
    return QStringLiteral("Name/noLoginName");
}

// Serialises the detached writers; a writer whose request is no longer the
// newest for its file and key leaves it alone, so the last
// SaveJoinMeetingName per user wins and a save for another user stays.
// Never destroyed: a writer may still run while the process ends.
QMutex& joinNameWriteMutex()
{
    static QMutex* const mutex = new QMutex;
    return *mutex;
}
LatestByKey& joinNameRequests()
{
    static LatestByKey* const requests = new LatestByKey;
    return *requests;
}
std::atomic<int> g_joinNameWriters{0};

// Copies text into a fixed, zero-terminated field of a library record.
template <size_t N> void copyField(char (&field)[N], const std::string& text)
{
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

std::string fieldText(const char* field, size_t size)
{
    return std::string(field, ::strnlen(field, size));
}

// The assistant expects the customer id as a JSON integer; a non-numeric id
// (nobody signed in, an unusual account) is sent as 0.
Json::Int64 customerIdForAssistant()
{
    const QString text = QString::fromStdString(CZelAccountHelper::GetInstance()->GetCustomerId());
    bool ok = false;
    const qlonglong id = text.toLongLong(&ok);
    if (!ok) {
        if (!text.isEmpty())
            qWarning().noquote() << "[APP]assistant: customer id is not a number, sending 0:" << text;
        return 0;
    }
    return Json::Int64(id);
}

Json::Value groupsArray(const std::string& strGrpID)
{
    Json::Value group(Json::objectValue);
    group["groupId"] = strGrpID;
    group["userId"] = CZelAssistantHelper::GetInstance()->m_strUserId;
    Json::Value groups(Json::arrayValue);
    groups.append(group);
    return groups;
}

std::string compactJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Index of the first device named exactly like the configured one, 0 when none.
int configuredDeviceIndex(const std::vector<RtcDeviceRecord>& devices, const QString& qstrName)
{
    for (const RtcDeviceRecord& dev : devices) {
        if (QString::fromUtf8(dev.name.c_str()) == qstrName)
            return dev.index >= 1 ? dev.index : 0;
    }
    return 0;
}

} // namespace

// ---- Join name ----------------------------------------------------------------

QString QGlobalFunc::GetJoinMeetingName()
{
    const int64_t id = signedInCustomerId();
    QString name = SettingsFile::Reader(joinNameFilePath()).value(joinNameKey(id)).toString();
    if (name.isEmpty() && id != 0) {
        CZelAccountHelper* account = CZelAccountHelper::GetInstance();
        if (account->IsUserLogon())
            name = QString::fromStdString(account->GetNickName());
        else
            name = QString::fromUtf8(CZelSignalHelper::GetInstance()->GetNickName().c_str());
    }
    return name;
}

void QGlobalFunc::SaveJoinMeetingName(const QString& qstrName)
{
    const QString path = joinNameFilePath();
    // Asked here, not on the writer thread: the library is not for other threads.
    const QString key = joinNameKey(signedInCustomerId());
    const QString request = path + QLatin1Char('|') + key;
    const quint64 generation = joinNameRequests().next(request);
    ++g_joinNameWriters;
    std::thread([path, key, request, qstrName, generation] {
        {
            QMutexLocker lock(&joinNameWriteMutex());
            // An older request leaves the file to the newer one on its way.
            if (joinNameRequests().isLatest(request, generation))
                SettingsFile::change(path, [&](QSettings& settings) { settings.setValue(key, qstrName); });
        }
        --g_joinNameWriters;
    }).detach();
}

bool QGlobalFunc::WaitJoinMeetingNameSaved(int iTimeoutMs)
{
    QDeadlineTimer deadline(iTimeoutMs);
    while (g_joinNameWriters.load() > 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// ---- Devices ------------------------------------------------------------------

void QGlobalFunc::InitCfgDevMic(bool bOpen)
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    const std::vector<RtcDeviceRecord> devices = rtc->m_vecMicDevices;
    const int index = configuredDeviceIndex(devices, CGlobal::Instance().m_qstrMicName);
    rtc->RTCReStartMicIfNeeded(index, !bOpen);
}

void QGlobalFunc::InitCfgDevSpeaker(bool bOpen)
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    const std::vector<RtcDeviceRecord> devices = rtc->m_vecSpeakerDevices;
    const int index = configuredDeviceIndex(devices, CGlobal::Instance().m_qstrSpeakerName);
    rtc->ReStartSpeakerIfNeeded(index, !bOpen);
}

// ---- Meeting assistant --------------------------------------------------------

void QGlobalFunc::InitAssistJoinParam(const std::string& strBusinessTag, const std::string& strGuid,
                                      const std::string& strUserId)
{
    CZelAssistantHelper* assist = CZelAssistantHelper::GetInstance();
    assist->m_strBusinessTag = strBusinessTag;
    assist->m_strGuid = strGuid;
    assist->m_strUserId = strUserId;
}

void QGlobalFunc::AssistJoinGroup(const std::string& strGrpID, e_im_group groupType)
{
    qInfo().noquote() << "AssistJoinGroup: strGrpID=" << QString::fromStdString(strGrpID)
                      << "groupType=" << int(groupType);
    CZelAssistantHelper* assist = CZelAssistantHelper::GetInstance();

    AssistTokenReqParam req;
    std::memset(&req, 0, sizeof(req));
    copyField(req.reqId, randomString(10).toStdString());
    copyField(req.groupId, strGrpID);
    copyField(req.businessTag, assist->m_strBusinessTag);
    copyField(req.guid, assist->m_strGuid);
    copyField(req.userId, assist->m_strUserId);
    AssistTokenInfo tokenInfo;
    std::memset(&tokenInfo, 0, sizeof(tokenInfo));
    assist->GetGroupMemberToken(&req, &tokenInfo);

    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    CGlobal& global = CGlobal::Instance();
    Json::Value root(Json::objectValue);
    root["deviceId"] = account->DeviceId();
    root["deviceExt"] = "winpc";
    root["deviceType"] = 3;
    root["tvType"] = 1;
    root["versionCode"] = global.GetZelMeetingVerCode().toStdString();
    root["versionName"] = global.GetZelMeetingVerName();
    root["token"] = fieldText(tokenInfo.token, sizeof(tokenInfo.token));
    root["customerId"] = customerIdForAssistant();
    root["nickName"] = GetJoinMeetingName().toStdString();
    root["groups"] = groupsArray(strGrpID);
    const std::string json = compactJson(root);

    AssistJoinParamV2 param;
    std::memset(&param, 0, sizeof(param));
    copyField(param.businessTag, assist->m_strBusinessTag);
    copyField(param.client, "client");
    copyField(param.guid, assist->m_strGuid);
    if (json.size() >= sizeof(param.json))
        qWarning() << "AssistJoinGroup: join text of" << json.size() << "bytes cut to" << sizeof(param.json) - 1;
    copyField(param.json, json);
    assist->join(&param, groupType);
}

void QGlobalFunc::AssistLeaveGroup(const std::string& strGrpID)
{
    qInfo().noquote() << "AssistLeaveGroup " << QString::fromStdString(strGrpID);
    if (strGrpID.empty())
        return;
    Json::Value root(Json::objectValue);
    root["customerId"] = customerIdForAssistant();
    // The service has always been sent this fixed text on leaving.
    root["nickName"] = "winPC";
    root["groups"] = groupsArray(strGrpID);
    CZelAssistantHelper::GetInstance()->Leave(compactJson(root));
}

void QGlobalFunc::CheckLanguageSettings()
{
    qInfo() << "CheckLanguageSettings";
    CGlobalSubtitleData::bCheckLangChange = true;
    CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();

    CZelAssistantHelper* assist = CZelAssistantHelper::GetInstance();
    const bool both = CGlobalSubtitleData::bOpenDulLanguage;
    // Copies: joining may change the helper's members.
    const std::string zh = assist->m_strZhGroupId;
    const std::string en = assist->m_strEnGroupId;
    if (!zh.empty()) {
        if (CGlobalSubtitleData::iSrcLanguageType == 0 || both)
            AssistJoinGroup(zh, IM_GROUP_ZH);
        else
            AssistLeaveGroup(zh);
    }
    if (!en.empty()) {
        if (CGlobalSubtitleData::iSrcLanguageType == 1 || both)
            AssistJoinGroup(en, IM_GROUP_EN);
        else
            AssistLeaveGroup(en);
    }
}

void QGlobalFunc::ReconnectAudioNmai()
{
    qInfo() << "ReconnectAudioNmai";
    CZelAssistantHelper* assist = CZelAssistantHelper::GetInstance();
    if (assist->m_bAudioConnected)
        assist->DisconnectAudio();
    // Scheduled even when the link was down. The tile is looked up when the
    // timer fires: it may have gone in the meantime.
    QTimer::singleShot(900, [] {
        CZelAssistantHelper* helper = CZelAssistantHelper::GetInstance();
        if (const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
            helper->SetNickName(local->GetNickName().toStdString());
        else
            qWarning() << "ReconnectAudioNmai: no local tile, nick name left as it is";
        helper->ConnectAudio(std::string());
    });
}

// ---- Misc ---------------------------------------------------------------------

bool QGlobalFunc::IsUseNetworkProxy()
{
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QString::fromLatin1(kProxyProbeUrl))));
    for (const QNetworkProxy& proxy : proxies) {
        qInfo().noquote() << "[APP]proxy hostName:" << proxy.hostName() << ",port:" << proxy.port();
        if (!proxy.hostName().isEmpty())
            return true;
    }
    return false;
}

std::string QGlobalFunc::GetFormatMeetingID(const std::string& strMeetingID)
{
    std::string id;
    id.reserve(strMeetingID.size());
    for (const char c : strMeetingID) {
        if (c != ' ')
            id += c;
    }
    std::vector<size_t> groups;
    switch (id.size()) {
    case 6: groups = {3, 3}; break;
    case 7: groups = {3, 4}; break;
    case 8: groups = {4, 4}; break;
    case 9: groups = {3, 3, 3}; break;
    case 10: groups = {3, 3, 4}; break;
    case 11: groups = {3, 4, 4}; break;
    case 12: groups = {4, 4, 4}; break;
    default: return id;
    }
    std::string out;
    size_t pos = 0;
    for (const size_t len : groups) {
        if (!out.empty())
            out += ' ';
        out += id.substr(pos, len);
        pos += len;
    }
    return out;
}

QString QGlobalFunc::formatDateStrFromMs(int64_t i64Ms)
{
    return QDateTime::fromMSecsSinceEpoch(i64Ms).toString(QStringLiteral("yyyy年MM月dd日"));
}

QString QGlobalFunc::formatDateStrFromMsLine(int64_t i64Ms)
{
    return QDateTime::fromMSecsSinceEpoch(i64Ms).toString(QStringLiteral("yyyy-MM-dd"));
}

QString QGlobalFunc::GetRandomPassword(int iCount)
{
    // A meeting password: drawn from the system's secure source, not from a
    // generator seeded with the clock, which anyone could replay.
    QString pwd;
    for (int i = 0; i < iCount; ++i)
        pwd += QChar(u'0' + char16_t(QRandomGenerator::system()->bounded(10)));
    qInfo().noquote() << "[APP]GetRandomPassword, qstrPwd:" << LogMask::secret(pwd);
    return pwd;
}

QString QGlobalFunc::randomString(int iCount)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Ids must differ between calls; the shared generator is never reseeded.
    QString out;
    for (int i = 0; i < iCount; ++i)
        out += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(62)]);
    return out;
}

void QGlobalFunc::SaveIgnoreInstalTime()
{
    CGlobal::Instance().SaveSetting(QLatin1String(kVersionFile), QStringLiteral("update/ignore_install_time"),
                                    QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    AppWindows::installUpdateNextTime();
}

void QGlobalFunc::ClearUploadPkg()
{
    const QString dir = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/upgrades");
    QString pattern = dir + QStringLiteral("/*");
    pattern.replace(QLatin1Char(' '), QStringLiteral("\\ "));
    qInfo().noquote() << "ClearUploadPkg, qstrCMD:" << QStringLiteral("rm -rf %1").arg(pattern);

    // Removed here rather than through a shell, so no character of the path
    // (quotes, "$", ";") can change what is deleted. Like the shell's "*",
    // names beginning with a dot are kept.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        bool removed;
        if (entry.isDir() && !entry.isSymLink())
            removed = QDir(entry.filePath()).removeRecursively();
        else
            removed = QFile::remove(entry.filePath());
        if (!removed)
            qWarning().noquote() << "ClearUploadPkg: cannot remove" << entry.filePath();
    }
}
