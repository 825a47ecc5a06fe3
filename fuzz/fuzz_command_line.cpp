// The program's arguments: the start kind, the invitation argument
// "ruzodozad:id=…;password=…;", a scheme URL, and what the log shows of them.
// Input: the arguments after the program name, one per line.
#include "FuzzSupport.h"

#include "AppStartup.h"
#include "CGlobal.h"
#include "QMyGlobalApplication.h"
#include "Common/LogMask.h"
#include "SchemeUrl.h"

#include <QRegularExpression>

#include <string>
#include <vector>

namespace {
QMyGlobalApplication* g_app = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    static int argc = 1;
    static char name[] = "QZelMeeting";
    static char* argv[] = {name, nullptr};
    g_app = new QMyGlobalApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    std::vector<std::string> args{"QZelMeeting"};
    while (!in.atEnd() && args.size() < 5)
        args.push_back(in.until('\n').toStdString());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = int(args.size());

    const int startType = AppStartup::decideStartType(argc, argv.data());
    FUZZ_CHECK(startType == AppStartup::NormalStart || startType == AppStartup::ChatStart
               || startType == AppStartup::ChatJoin);
    AppStartup::isRefusedAutoStart(argc, argv.data(), true);
    AppStartup::isRefusedAutoStart(argc, argv.data(), false);

    CGlobal& g = CGlobal::Instance();
    g.m_bIsInvite = false;
    g.m_strRoomID.clear();
    g.m_qstrRoomPwd.clear();
    FuzzSupport::startCapture();
    g_app->parseCmdParam(argc, argv.data());
    QStringList shown;
    for (int i = 0; i < argc; ++i)
        shown << AppStartup::argumentForLog(argc, argv.data(), i, QString::fromUtf8(argv[size_t(i)]), {g.m_qstrRoomPwd});
    const QString log = FuzzSupport::stopCapture() + shown.join(QLatin1Char(' '));

    // The chat application's data (its log-in inside) is never shown.
    if (startType != AppStartup::NormalStart) {
        const QString data = AppStartup::argumentForLog(argc, argv.data(), 2, QString::fromUtf8(argv[2]), {});
        FUZZ_CHECK(data.isEmpty() || data == QLatin1String("***"));
    }
    // Nor is the invitation's password, wherever it stands.
    const QString pwd = g.m_qstrRoomPwd;
    const QString vocabulary = QStringLiteral("[APP] Application start, argc=, arg=, isInvate=, roomid=, roomPwd=*** "
                                              "Invalid start app parameters QZelMeeting arg0 arg1 arg2 arg3 arg4 ")
        + QString::fromStdString(g.m_strRoomID);
    if (FuzzSupport::traceableSecret(pwd, vocabulary))
        FUZZ_CHECK(!log.contains(pwd));

    // A link as the first argument: its password does not show either, not
    // even the part after a character that ends a value elsewhere.
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromLocal8Bit(a.c_str());
    const QString url = SchemeUrl::fromArguments(list);
    if (url.isEmpty())
        return 0;
    QString linkPwd;
    if (const std::optional<LumoInvite> invite = SchemeUrl::parseLumo(url))
        linkPwd = invite->pwd;
    else if (const std::optional<PartnerLaunch> launch = SchemeUrl::parseKestrove(url))
        linkPwd = launch->meetingPwd;
    const QString linkShown = AppStartup::argumentForLog(argc, argv.data(), 1, url, {});
    QString rest = url;
    for (const QString& part : url.split(QLatin1Char('&'))) {
        const QString key = part.section(QLatin1Char('='), 0, 0).section(QLatin1Char('?'), -1);
        if (LogMask::isSecretKey(key))
            rest.remove(part);
    }
    const QStringList words = linkPwd.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (FuzzSupport::traceableSecret(word, QStringLiteral("meetingPwd sign")) && !rest.contains(word))
            FUZZ_CHECK(!linkShown.contains(word));
    }
    return 0;
}
