// Small objects of the meeting library: reports, signal object, share state,
// enter type, local data, subtitle state, screen scale and the web interface.
#include "DataManager.h"
#include "EnterMeetingManager.h"
#include "GlobalSubtitleData.h"
#include "PicResHelper.h"
#include "SDKSignal.h"
#include "ShareManager.h"
#include "Singleton.h"
#include "ZelLogReportHelper.h"
#include "ZelMeetingApi.h"

#include "Common/SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <cstring>

using namespace ZelSimInternal;

// ---- CZelLogReportHelper ------------------------------------------------------

namespace {
// Each GetInstance in this file hands its own pointer from this group to singleton(); nothing else
// here reads or writes them.
CZelLogReportHelper* s_report = nullptr;
ShareManager* s_share = nullptr;
EnterMeetingManager* s_enter = nullptr;
DataManager* s_data = nullptr;
}

CZelLogReportHelper* CZelLogReportHelper::GetInstance() { return singleton(s_report); }

// zipName is output only: whatever the caller put in it is replaced on both paths. A scripted
// non-zero result empties the name and returns an empty URL, so the two agree.
std::string CZelLogReportHelper::GetFeedbackLogURL(std::string& zipName, const std::string& roomId)
{
    const Switch sw = enter(QStringLiteral("CZelLogReportHelper::GetFeedbackLogURL"), {qs(roomId)});
    if (sw.result.value_or(0) != 0) {
        zipName.clear();
        return {};
    }
    // With room 77 the name is log_, the fourteen digits of the local time, then _77.zip. Without
    // a room the second underscore goes too. Time counts in whole seconds, so two calls within one
    // second for the same room give the same name.
    zipName = "log_" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
              (roomId.empty() ? std::string() : "_" + roomId) + ".zip";
    return "https://report.invalid/upload/" + zipName;
}

void CZelLogReportHelper::ReportMeetingLog(const std::string& url)
{
    enter(QStringLiteral("CZelLogReportHelper::ReportMeetingLog"), {qs(url)});
}

void CZelLogReportHelper::ResetUploadLogURL() { enter(QStringLiteral("CZelLogReportHelper::ResetUploadLogURL")); }

void CZelLogReportHelper::ReportGood() { enter(QStringLiteral("CZelLogReportHelper::ReportGood")); }

void CZelLogReportHelper::ReportDumpApp(const std::string& url, int sizeKB)
{
    enter(QStringLiteral("CZelLogReportHelper::ReportDumpApp"), {qs(url), sizeKB});
}

void CZelLogReportHelper::ReportStartApp() { enter(QStringLiteral("CZelLogReportHelper::ReportStartApp")); }

// ---- SDKSignal ----------------------------------------------------------------

SDKSignal* SDKSignal::s_pInst = nullptr;

SDKSignal::SDKSignal(QObject* parent) : QObject(parent)
{
    toMainThread(this);
    // The first object alive becomes the shared one and is the one the reset hook deletes. A later
    // object leaves the pointer alone and stays its creator's to delete.
    if (!s_pInst) {
        s_pInst = this;
        // Made by its first user with no parent; a reset of the stand-in ends it.
        onReset([] { delete s_pInst; });
    }
}

SDKSignal::~SDKSignal()
{
    // Without this test the end of a second object would clear the pointer to the shared one.
    if (s_pInst == this)
        s_pInst = nullptr;
}

SDKSignal* SDKSignal::Get()
{
    // The lock covers both the test and the construction, so two threads asking at once can't each
    // make an object.
    QMutexLocker lock(&singletonMutex());
    if (!s_pInst) {
        SingletonConstruction making;
        // The pointer from new is not stored here because the constructor puts itself in s_pInst.
        new SDKSignal;
    }
    return s_pInst;
}

// ---- ShareManager / EnterMeetingManager -------------------------------------

ShareManager* ShareManager::GetInstance() { return singleton(s_share); }

bool ShareManager::IsShareSameToDesktop() const
{
    // Every status outside these four, 0 included, answers false.
    return ShareStatus == 1 || ShareStatus == 4 || ShareStatus == 6 || ShareStatus == 7;
}

EnterMeetingManager* EnterMeetingManager::GetInstance() { return singleton(s_enter); }

// ---- DataManager ----------------------------------------------------------------

DataManager* DataManager::GetInstance() { return singleton(s_data); }

// Settings and meeting history share this one file; the prefixes "config/" and "history/" keep
// their keys apart.
QString DataManager::file() const { return userDataDir() + QStringLiteral("/zelsdk/data.ini"); }

void DataManager::SetConfig(const QString& key, const QString& value)
{
    enter(QStringLiteral("DataManager::SetConfig"), {key, value});
    SettingsFile::store(file(), QStringLiteral("config/") + key, value);
}

std::wstring DataManager::GetConfig(const QString& key) const
{
    // The prefix has to stay the same as in SetConfig, or stored values are no longer found.
    return SettingsFile::Reader(file()).value(QStringLiteral("config/") + key).toString().toStdWString();
}

// Keeps one list for each customer, newest number first and without repeats. With 5, 7, 9 stored,
// inserting 7 gives 7, 5, 9.
void DataManager::InsertMeetingHistoryRecord(const std::string& number, const std::string& customerId)
{
    enter(QStringLiteral("DataManager::InsertMeetingHistoryRecord"), {qs(number), qs(customerId)});
    // An empty number has been passed to enter by now but is not stored.
    if (number.empty())
        return;
    // GetMeetingHistory builds the same key, with "none" for an empty customer id. A change to one
    // needs the same change in the other.
    const QString key = QStringLiteral("history/") + (customerId.empty() ? QStringLiteral("none") : qs(customerId));
    QStringList list = SettingsFile::Reader(file()).value(key).toStringList();
    // Removing comes before prepending; the other way round the new entry would be removed as
    // well.
    list.removeAll(qs(number));
    list.prepend(qs(number));
    SettingsFile::store(file(), key, list);
}

std::vector<std::string> DataManager::GetMeetingHistory(const std::string& customerId) const
{
    const QString key = QStringLiteral("history/") + (customerId.empty() ? QStringLiteral("none") : qs(customerId));
    std::vector<std::string> out;
    // The stored order is kept, so the latest meeting comes first in the result.
    for (const QString& n : SettingsFile::Reader(file()).value(key).toStringList())
        out.push_back(n.toStdString());
    return out;
}

// ---- CGlobalSubtitleData ----------------------------------------------------------

int CGlobalSubtitleData::iSrcLanguageType = 0;
bool CGlobalSubtitleData::bOpenDulLanguage = false;
bool CGlobalSubtitleData::bCheckLangChange = false;
bool CGlobalSubtitleData::bOpenV2Subtitle = false;
bool CGlobalSubtitleData::bOpenLocalSubtitle = false;
bool CGlobalSubtitleData::bAISummaryStream = false;
bool CGlobalSubtitleData::bAISummaryFlowEnd = false;
int64_t CGlobalSubtitleData::nAISummaryRoundId = 0;
std::map<int64_t, std::string> CGlobalSubtitleData::mapAISummaryInfo;
QString CGlobalSubtitleData::qstrAISummary;

// Puts the subtitle and summary settings back to their starting values. These are static and
// outlive a meeting, so a new field keeps its old value across a reset unless it is added here.
void CGlobalSubtitleData::Reset()
{
    iSrcLanguageType = 0;
    iPosition = iShowScreenType = 0;
    iFontSizeType = 20;
    bOpenDulLanguage = bCheckLangChange = bOpenV2Subtitle = bOpenLocalSubtitle = false;
    bAISummaryStream = bAISummaryFlowEnd = false;
    bOpenAISummary = false;
    nAISummaryRoundId = 0;
    mapAISummaryInfo.clear();
    qstrAISummary.clear();
    ResetV2SubtitleParam();
    // These two are set after ResetV2SubtitleParam, so the values here stand whatever that call
    // assigns.
    i64DisplayStayMS = 5000;
    iShowItemNum = 3;
}

// ---- CPicResHelper --------------------------------------------------------------

int CPicResHelper::Is4KScreen()
{
    // Tests script the answer with setResult (0 or 1); not journalled, layout
    // code asks for every size it computes.
    const Switch sw = core().switches.get(QStringLiteral("CPicResHelper::Is4KScreen"));
    // A scripted answer wins over the real screen, and any non-zero value is brought down to 1.
    if (sw.result)
        return *sw.result != 0 ? 1 : 0;
    // Without a GUI application or a primary screen there is nothing to measure and the answer is
    // 0. The cast also gives null when no application object exists.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !QGuiApplication::primaryScreen())
        return 0;
    // Qt reports the size in device-independent pixels, so the ratio is needed to get real ones. A
    // screen of 1920 at ratio 2 is 3840 wide and counts; 2560 at 1.25 is 3200 and doesn't. Only
    // the width decides.
    const QSize size = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    return size.width() >= 3840 ? 1 : 0;
}

// ---- web interface -------------------------------------------------------------------

// Messages of the all-attendee group come "encrypted" as "enc:" + text; the
// plain text is written into out when it fits.
int MeetingApi_DecryptMessage(const char* in, char* out, int size, int mode)
{
    enter(QStringLiteral("MeetingApi_DecryptMessage"), {QString::fromUtf8(in ? in : ""), size, mode});
    // Results are -1 for a missing buffer or a size below 1, 1 for text without the prefix, 2 for
    // a buffer that is too small and 0 for success. Only success writes to out.
    if (!in || !out || size <= 0)
        return -1;
    static const char prefix[] = "enc:";
    // sizeof counts the closing zero of the literal, so 4 characters are compared and skipped.
    const size_t plen = sizeof(prefix) - 1;
    if (std::strncmp(in, prefix, plen) != 0)
        return 1;
    const size_t len = std::strlen(in + plen);
    // The extra 1 is for the closing zero: "enc:hello" needs 6 bytes, so a size of 5 is refused.
    // The cast can't wrap, since sizes below 1 have already returned.
    if (len + 1 > size_t(size))
        return 2;   // output buffer too small
    std::memcpy(out, in + plen, len + 1);
    return 0;
}

int MeetingApi_UploadLogFile(const char* pathUtf8, void*)
{
    const Switch sw = enter(QStringLiteral("MeetingApi_UploadLogFile"), {QString::fromUtf8(pathUtf8 ? pathUtf8 : "")});
    if (sw.result.value_or(0) != 0)
        return *sw.result;   // a scripted 0 leaves the normal answer, as for every call
    // The answer rests on whether the path exists, which a directory also satisfies; a null path
    // gives -1.
    return pathUtf8 && QFileInfo::exists(QString::fromUtf8(pathUtf8)) ? 0 : -1;
}

// Frees the entry array but not the info object, which stays the caller's. The array must come
// from new[]. Clearing pointer and count makes a second call on the same object harmless.
void MeetingApi_ReleaseContactsInfo(MeetingContactsInfo* info)
{
    enter(QStringLiteral("MeetingApi_ReleaseContactsInfo"));
    if (!info)
        return;
    delete[] info->entries;
    info->entries = nullptr;
    info->count = 0;
}
