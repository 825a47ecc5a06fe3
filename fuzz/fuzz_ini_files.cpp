// The INI files of the user-data folder, as anyone with access may have
// edited them: the account store, its key settings, the consent file, the
// join names and the library's settings. Input: the files' texts, separated
// by NUL bytes, in that order.
#include "FuzzSupport.h"

#include "AppStartup.h"
#include "CGlobal.h"
#include "Common/IniFileCheck.h"
#include "Common/JsonText.h"
#include "Common/utility.h"
#include "QGlobalFunc.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPair>

#include <json/json.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

bool hasAccount(const QString& account, const QString& password)
{
    QMap<qint64, QPair<QString, QString>> accounts;
    GetLocalAccountList(accounts);
    for (const auto& entry : accounts) {
        if (entry.first == account && entry.second == password)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QString root = CGlobal::Instance().GetUserDataPath();
    const QStringList files{
        QStringLiteral("/user_data/sys_accfg.ini"), QStringLiteral("/user_data/sys_security.ini"),
        QStringLiteral("/user_data/sys_ver.ini"),   QStringLiteral("/user_data/sys_swtich_cfg.ini"),
        QStringLiteral("/zelsdk/zelsdk.ini"),
    };
    for (const QString& file : files)
        writeFile(root + file, in.until('\0'));
    // Damaged ones are said and kept as they were; the start goes on.
    AppStartup::checkSettingsFiles(root);

    QMap<qint64, QPair<QString, QString>> accounts;
    const QString list = GetLocalAccountList(accounts);
    Json::Value json;
    FUZZ_CHECK(JsonText::parse(JsonText::Kind::Store, list, json) && json.isObject());
    FUZZ_CHECK(accounts.size() <= 15);
    GetLastAccount();
    globalGetLastPrivateAccount();
    IsAcceptedPrivacy();
    QGlobalFunc::GetJoinMeetingName();
    CGlobal::Instance().LoadInfo();

    // Whatever the files held, a log-in is kept and reads back.
    const QString account = QStringLiteral("fuzz-user, 张三");
    const QString password = QStringLiteral("pw=1;\"ß\"");
    AddLocalAccount(account, password);
    FUZZ_CHECK(hasAccount(account, password));
    UpdateLastAccount(account, password);
    FUZZ_CHECK(GetLastAccount() == account);
    globalUpdateLastPrivateAccount(account, password);
    FUZZ_CHECK(globalGetLastPrivateAccount() == account);
    UpdateAcceptedPrivacy(true);
    FUZZ_CHECK(IsAcceptedPrivacy());
    // What the program writes always reads whole.
    FUZZ_CHECK(IniFileCheck::problemOf(root + files.at(0)).isEmpty());
    FUZZ_CHECK(IniFileCheck::problemOf(root + files.at(2)).isEmpty());
    return 0;
}
