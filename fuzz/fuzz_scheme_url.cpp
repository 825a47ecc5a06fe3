// The two URL schemes and the raise text, as the channel or the desktop hands them.
#include "FuzzSupport.h"

#include "Common/LogMask.h"
#include "SchemeUrl.h"

#include <QUrl>

namespace {

// The text without the values of the given keys (their names stay); a secret
// found there is not the masker's to hide.
QString withoutKeys(const QString& text, const QString& prefix, const QStringList& keys)
{
    QStringList kept;
    const QStringList parts = text.mid(prefix.size()).split(QLatin1Char('&'));
    for (const QString& part : parts) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        kept << (keys.contains(key.toLower()) ? key + QLatin1Char('=') : part);
    }
    return prefix + kept.join(QLatin1Char('&'));
}

// A secret of the URL (raw as sent, or decoded) never reaches the log.
void checkMasked(const QString& text, const QString& prefix, const QStringList& secretKeys, const QString& decoded)
{
    // The masker writes quotes and stars: a secret made of them may be formed anew.
    if (decoded.size() < 4 || decoded.contains(QLatin1Char('"')) || decoded.contains(QLatin1Char('*')))
        return;
    if (withoutKeys(text, prefix, secretKeys).contains(decoded))
        return;
    FUZZ_CHECK(!SchemeUrl::maskForLog(text).contains(decoded));
}

void fuzzText(const QString& text)
{
    const SchemeUrl::Kind kind = SchemeUrl::route(text);
    const QString argument = SchemeUrl::fromArguments({QStringLiteral("QZelMeeting"), text});
    FUZZ_CHECK(argument == ((kind == SchemeUrl::Kind::Lumo || kind == SchemeUrl::Kind::Kestrove) ? text : QString()));

    QString why;
    if (const std::optional<LumoInvite> invite = SchemeUrl::parseLumo(text, &why)) {
        FUZZ_CHECK(kind == SchemeUrl::Kind::Lumo);
        FUZZ_CHECK(!invite->roomId.isEmpty() && invite->roomId.size() <= 32);
        FUZZ_CHECK(invite->pwd.size() <= 64 && invite->launchType.size() <= 16);
        // What a later instance sends reads back the same.
        const QString sent = SchemeUrl::buildLumoInvite(invite->roomId, invite->pwd);
        const std::optional<LumoInvite> back = SchemeUrl::parseLumo(sent);
        FUZZ_CHECK(back && back->roomId == invite->roomId && back->pwd == invite->pwd);
        if (!invite->pwd.isEmpty()) {
            FUZZ_CHECK(SchemeUrl::maskForLog(sent)
                       == SchemeUrl::kLumoScheme + QStringLiteral("?roomid=") + invite->roomId
                              + QStringLiteral("&pwd=***"));
        }
        checkMasked(text, SchemeUrl::kLumoPrefix, {QStringLiteral("pwd")}, invite->pwd);
    } else {
        FUZZ_CHECK(!why.isEmpty());
    }

    why.clear();
    if (const std::optional<PartnerLaunch> launch = SchemeUrl::parseKestrove(text, &why)) {
        FUZZ_CHECK(kind == SchemeUrl::Kind::Kestrove);
        FUZZ_CHECK(!launch->thirdPlatformId.isEmpty() && !launch->thirdUserId.isEmpty());
        FUZZ_CHECK(launch->type >= 0 && launch->type <= 9999);
        FUZZ_CHECK(launch->meetingPwd.size() <= 64 && launch->sign.size() <= 1024);
        // The name becomes the saved join name: nothing in it may hide or turn text round.
        for (const uint c : launch->thirdUserName.toUcs4())
            FUZZ_CHECK(QChar::category(c) != QChar::Other_Control && QChar::category(c) != QChar::Other_Format);
        const QStringList secretKeys{QStringLiteral("meetingpwd"), QStringLiteral("sign")};
        checkMasked(text, SchemeUrl::kKestrovePrefix, secretKeys, launch->meetingPwd);
        checkMasked(text, SchemeUrl::kKestrovePrefix, secretKeys, launch->sign);
    } else {
        FUZZ_CHECK(!why.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    fuzzText(QString::fromUtf8(bytes));
    // Later instances send the local 8-bit form.
    fuzzText(QString::fromLocal8Bit(bytes));
    return 0;
}
