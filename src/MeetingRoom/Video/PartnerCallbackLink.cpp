#include "MeetingRoom/Video/PartnerCallbackLink.h"

#include "CGlobal.h"
#include "Common/LogMask.h"
#include "Common/SettingsFile.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace PartnerCallbackLink {

const char kDefaultSign[] = "kestrove-meeting-callback";

namespace {
const char kSignKey[] = "partnerCallbackSign";

// A query value as it is to be read back: the query takes "%41" in a value
// for an escape, so a "%" of the text itself is written as one.
QString literal(QString text)
{
    return text.replace(QLatin1Char('%'), QLatin1String("%25"));
}

QString securityFile()
{
    return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/sys_security.ini");
}
} // namespace

QString sign()
{
    const QString path = securityFile();
    if (QFileInfo::exists(path)) {
        // Written by hand by whoever deploys it, so read as UTF-8.
        const SettingsFile::Reader ini(path, QString(), SettingsFile::Codec::Utf8);
        const QString value = ini.value(QLatin1String(kSignKey)).toString().trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QString::fromLatin1(kDefaultSign);
}

QUrl build(const QString& qstrMeetingId, const QString& qstrMeetingPwd)
{
    QUrl url;
    url.setScheme(QStringLiteral("kestrove"));
    url.setHost(QStringLiteral("meeting"));
    url.setPath(QStringLiteral("/meetingCreateCallBack"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("meetingId"), literal(qstrMeetingId));
    query.addQueryItem(QStringLiteral("meetingPwd"), literal(qstrMeetingPwd));
    query.addQueryItem(QStringLiteral("sign"), literal(sign()));
    url.setQuery(query);
    return url;
}

// The secrets are taken out of the query itself: masking them in the text
// could not tell a sign such as "=" or "meetingPwd" from the link's own
// characters, and its first pass would leave the password readable.
QString forLog(const QUrl& url)
{
    QUrlQuery masked;
    for (const QPair<QString, QString>& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const bool secret = item.first == QLatin1String("meetingPwd") || item.first == QLatin1String("sign");
        masked.addQueryItem(item.first, secret ? LogMask::secret(item.second) : literal(item.second));
    }
    QUrl shown = url;
    shown.setQuery(masked);
    return shown.toString();
}

} // namespace PartnerCallbackLink
