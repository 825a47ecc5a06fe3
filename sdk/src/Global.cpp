/*
 * Holds the client's global settings and the start data handed over by the chat application. Most
 * stored values go through loadValue() and saveValue(), which work on one settings file below the
 * user data folder; load() copies some of them into members, while other getters read the file at
 * each call. A member changed without a save is therefore lost at the next load(). Chat data is
 * parsed from JSON into members and is not written to the file here.
 */
#include "CGlobal.h"

#include "Singleton.h"
#include "SubtitleConfig.h"
#include "sim/JsonRead.h"

#include "Common/SettingsFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <json/json.h>

#include <memory>

using namespace ZelSimInternal;

int CGlobal::m_startType = 0;
QString CGlobal::s_qstrHWMode;

namespace {
CGlobal* s_global = nullptr;
}

// The environment variable wins over the standard data location, which lets a run use a folder of
// its own. The folder is created at each call, so callers may add a file name straight away.
QString ZelSimInternal::userDataDir()
{
    QString dir = qEnvironmentVariable("ZELMEETING_USER_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/QZelMeeting");
    // Callers append "/name", so trailing slashes go: "/tmp/a//" becomes "/tmp/a". The size check
    // keeps the root "/" from becoming empty.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    QDir().mkpath(dir);
    return dir;
}

QString ZelSimInternal::sdkSettingsFile()
{
    return userDataDir() + QStringLiteral("/zelsdk/zelsdk.ini");
}

CGlobal::CGlobal()
{
    toMainThread(this);
    load();
}

// With bReload the stored values are read again over the members, and changes not yet saved are
// lost.
CGlobal& CGlobal::Instance(bool bReload)
{
    CGlobal* g = singleton(s_global);
    if (bReload)
        g->load();
    return *g;
}

void CGlobal::load()
{
    m_bAutoStartup = loadValue(QStringLiteral("app/autoStartup"), false).toBool();
    m_bLocalStoreDelHistory = loadValue(QStringLiteral("store/delHistory"), false).toBool();
    m_qstrLocalStoreDirectory = loadValue(QStringLiteral("store/directory")).toString();
    m_bFeedBackEnable = loadValue(QStringLiteral("app/feedBack"), false).toBool();
    // Keeps the environment within 0 to 3: a stored 7 reads as 3 and -1 as 0. Text that is no
    // number converts to 0.
    m_iEnvironment = qBound(0, loadValue(QStringLiteral("app/environment"), 0).toInt(), 3);
    loadDeviceChoice();
    loadWhiteboardTools();
    loadSubtitleConfig(settingsFile());
}

QString CGlobal::settingsFile() const { return sdkSettingsFile(); }

// Opens the file for each read, so getters built on it see what saveValue() stored last, without a
// reload.
QVariant CGlobal::loadValue(const QString& key, const QVariant& def) const
{
    return SettingsFile::Reader(settingsFile()).value(key, def);
}

void CGlobal::saveValue(const QString& key, const QVariant& value)
{
    SettingsFile::store(settingsFile(), key, value);
}

void CGlobal::SetDeviceType(int type)
{
    enter(QStringLiteral("CGlobal::SetDeviceType"), {type});
    m_iDeviceType = type;
}

int CGlobal::GetDeviceType() const { return m_iDeviceType; }

QString CGlobal::GetUserDataPath() const { return userDataDir(); }

// Reads the store itself, not m_qstrLocalStoreDirectory, which may be older. With nothing stored
// it falls back to "store" in the user data folder; that default is not written back. The folder
// is created before the path is returned.
QString CGlobal::GetStoreDirectory() const
{
    QString dir = loadValue(QStringLiteral("store/directory")).toString();
    if (dir.isEmpty())
        dir = userDataDir() + QStringLiteral("/store");
    QDir().mkpath(dir);
    return dir;
}

QString CGlobal::GetAppName() const { return QStringLiteral("Kestrove会议"); }

QString CGlobal::GetSystemName(bool)
{
    return QSysInfo::prettyProductName();
}

QString CGlobal::GetZelMeetingVerCode() const
{
    return loadValue(QStringLiteral("app/verCode"), QStringLiteral("10000")).toString();
}

std::string CGlobal::GetZelMeetingVerName() const { return "1.0.0"; }

// Milliseconds since the first call, not since the system or program start: the static timer
// starts when this is first reached. Use it for differences between two calls only.
qint64 CGlobal::GetTickCount() const
{
    static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return t.elapsed();
}

// Changes the member and the stored value together; registering the program with the desktop is
// not done here.
void CGlobal::SetAutoStartup(bool on)
{
    enter(QStringLiteral("CGlobal::SetAutoStartup"), {on});
    m_bAutoStartup = on;
    saveValue(QStringLiteral("app/autoStartup"), on);
}

// Stores what the member holds now, so the caller sets m_bLocalStoreDelHistory first.
void CGlobal::SaveLocalStoreDelHistory()
{
    enter(QStringLiteral("CGlobal::SaveLocalStoreDelHistory"), {m_bLocalStoreDelHistory});
    saveValue(QStringLiteral("store/delHistory"), m_bLocalStoreDelHistory);
}

void CGlobal::SetSignalSysCfgLastVersion(int version)
{
    enter(QStringLiteral("CGlobal::SetSignalSysCfgLastVersion"), {version});
    saveValue(QStringLiteral("sysconfig/lastVersion"), version);
}

int CGlobal::GetSignalSysCfgLastVersion() const
{
    return loadValue(QStringLiteral("sysconfig/lastVersion"), 0).toInt();
}

int CGlobal::GetSignalSysCfgQosReportTimes() const
{
    return loadValue(QStringLiteral("sysconfig/qosReportTimes"), 3).toInt();
}

void CGlobal::SetSignalSysCfgQosReportTimes(int times)
{
    enter(QStringLiteral("CGlobal::SetSignalSysCfgQosReportTimes"), {times});
    saveValue(QStringLiteral("sysconfig/qosReportTimes"), times);
}

// file is relative to the user data folder, with or without a leading slash: "a.ini" and "/a.ini"
// name the same file. GetSettingStr() builds its path by the same rule; change both together, or
// saved values are no longer found.
void CGlobal::SaveSetting(const QString& file, const QString& key, const QString& value)
{
    enter(QStringLiteral("CGlobal::SaveSetting"), {file, key, value});
    const QString path = userDataDir() + (file.startsWith(QLatin1Char('/')) ? file : QLatin1Char('/') + file);
    SettingsFile::change(path, [&](QSettings& s) { s.setValue(key, value); });
}

// value is overwritten in any case: with the stored text, or with def when the key is missing.
void CGlobal::GetSettingStr(QString& value, const QString& file, const QString& key, const QString& def) const
{
    const QString path = userDataDir() + (file.startsWith(QLatin1Char('/')) ? file : QLatin1Char('/') + file);
    value = SettingsFile::Reader(path).value(key, def).toString();
}

// A start parameter already held in the member wins over the command line.
std::string CGlobal::getZelChatStartParam() const
{
    if (!m_strChatStartParam.empty())
        return m_strChatStartParam;
    // The chat application hands the start data (Base64) as the argument
    // after "-ZelChat Start".
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // Three arguments exactly: the program, the switch and the data. The switch contains a space,
    // so it must arrive as one argument; split in two it makes four arguments and the result is
    // empty.
    if (args.size() == 3 && args.at(1) == QLatin1String("-ZelChat Start"))
        return args.at(2).toStdString();
    return std::string();
}

namespace {
// Chat start and join data: JSON with the room, its password, scope and
// choices. Data that is none is said, with why, and read as empty.
Json::Value parseChatData(const char* what, const std::string& utf8)
{
    Json::Value v;
    std::string err;
    if (!ZelSimInternal::readJson(utf8.data(), utf8.data() + utf8.size(), &v, &err,
                                  ZelSimInternal::kJsonMaxChatDataBytes))
        qWarning().noquote() << "[SDK]" << what << "refused:" << QString::fromStdString(err).simplified();
    else if (!v.isObject())
        qWarning().noquote() << "[SDK]" << what << "refused: not a JSON object";
    else
        return v;
    // An empty object rather than a null or a list, so the callers can look up members by name
    // without checking; each lookup then finds nothing and gives its default.
    return Json::Value(Json::objectValue);
}
// A member as text; a member of another kind (an object, a list) reads as empty.
std::string textOf(const Json::Value& v, const char* key)
{
    // The lookup is on a const value, so a missing key gives null, which converts to empty text,
    // and adds nothing to the data. Numbers convert as well: a password sent as 1234 reads as
    // "1234".
    const Json::Value& m = v[key];
    return m.isConvertibleTo(Json::stringValue) ? m.asString() : std::string();
}
// The data carries the room password and the log-in: journalled as its presence.
QString dataPresence(const std::string& utf8) { return utf8.empty() ? QString() : QStringLiteral("<data>"); }
} // namespace

// Sets each of its fields at every call, so refused data or a missing member clears what an
// earlier start left. The room id is not among them; parseZelchatJoinData() sets it.
void CGlobal::parseZelchatStartData(const std::string& utf8)
{
    enter(QStringLiteral("CGlobal::parseZelchatStartData"), {dataPresence(utf8)});
    const Json::Value v = parseChatData("chat start data", utf8);
    m_strChatRoomPwd = textOf(v, "pwd");
    // Only whole numbers count for scope, microphone and camera: 1 is taken, while the text "1"
    // reads as 0.
    m_iChatMeetingScope = v["scope"].isInt() ? v["scope"].asInt() : 0;
    m_iChatMicOn = v["mic"].isInt() ? v["mic"].asInt() : 0;
    m_iChatCameraOn = v["camera"].isInt() ? v["camera"].asInt() : 0;
    // Stricter than textOf(): a number here reads as empty instead of being converted.
    m_strZelchatPersons = v["persons"].isString() ? v["persons"].asString() : std::string();
    m_strZelChatOpenID = v["open_id"].isString() ? v["open_id"].asString() : std::string();
    m_strLoginDatas = textOf(v, "login");
}

// Replaces the room id, the password and the log-in data only. Scope, microphone, camera, persons
// and open id keep the values of an earlier start.
void CGlobal::parseZelchatJoinData(const std::string& utf8)
{
    enter(QStringLiteral("CGlobal::parseZelchatJoinData"), {dataPresence(utf8)});
    const Json::Value v = parseChatData("chat join data", utf8);
    m_strChatRoomID = textOf(v, "roomid");
    m_strChatRoomPwd = textOf(v, "pwd");
    m_strLoginDatas = textOf(v, "login");
}

std::string CGlobal::getLoginDatas() const { return m_strLoginDatas; }

// Replaces the log-in data in memory; nothing goes to the settings file. The journal learns only
// whether there was any.
void CGlobal::saveLoginDatas(const std::string& data)
{
    enter(QStringLiteral("CGlobal::saveLoginDatas"), {data.empty() ? QString() : QStringLiteral("<data>")});
    m_strLoginDatas = data;
}

// Same reading as Instance(true), but journalled; unsaved member changes are lost here too.
void CGlobal::LoadInfo()
{
    enter(QStringLiteral("CGlobal::LoadInfo"));
    load();
}

bool CGlobal::IsTVVersion() const { return loadValue(QStringLiteral("app/tvEdition"), false).toBool(); }
