// The deployment's security settings file, from which the partner's
// callback link takes its sign: whatever the file holds, the link carries
// the meeting's number, its password and one sign, each read back as given,
// and the log's form of it shows neither password nor sign.
#include "FuzzSupport.h"

#include "CGlobal.h"
#include "MeetingRoom/Video/PartnerCallbackLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

namespace {

QString s_file;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    s_file = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/sys_security.ini");
    QDir().mkpath(QFileInfo(s_file).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(s_file);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    file.close();

    const QString sign = PartnerCallbackLink::sign();
    FUZZ_CHECK(!sign.isEmpty());
    const QString number = QStringLiteral("100000001");
    const QString password = QStringLiteral("Pw7&x=1#z%41+ y");
    const QUrl url = PartnerCallbackLink::build(number, password);
    FUZZ_CHECK(url.isValid());
    FUZZ_CHECK(url.scheme() == QLatin1String("kestrove") && url.host() == QLatin1String("meeting"));
    FUZZ_CHECK(url.path() == QLatin1String("/meetingCreateCallBack"));

    // Read back from the link's text, as the partner does.
    const QUrlQuery query(QUrl(url.toString(QUrl::FullyEncoded)));
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    FUZZ_CHECK(items.size() == 3);
    FUZZ_CHECK(items.at(0).first == QLatin1String("meetingId") && items.at(0).second == number);
    FUZZ_CHECK(items.at(1).first == QLatin1String("meetingPwd") && items.at(1).second == password);
    FUZZ_CHECK(items.at(2).first == QLatin1String("sign") && items.at(2).second == sign);

    const QString logged = PartnerCallbackLink::forLog(url);
    FUZZ_CHECK(!logged.contains(QLatin1String("Pw7")));
    if (FuzzSupport::traceableSecret(sign, QStringLiteral("kestrove meeting meetingCreateCallBack meetingId meetingPwd sign 100000001")))
        FUZZ_CHECK(!logged.contains(sign));
    return 0;
}
