/*
 * Sorts incoming text into a raise request, one of two kinds of link or neither, turns links into
 * checked structs, builds Lumo invitations and masks links for the log. Each parser hands
 * parseParams its own table of keys and rules, gets back decoded and checked values, and then
 * tests what the table cannot express: which values must be present. A refusal is an empty
 * optional, with a short reason when the caller passed a string for it. The functions share only
 * constants, so no order of calls is needed.
 */
#include "SchemeUrl.h"

#include "Common/LogMask.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCodec>
#include <QUrl>

const QString SchemeUrl::kRaise = QStringLiteral("lumoraise");
const QString SchemeUrl::kLumoScheme = QStringLiteral("lumoqzelmeeting://");
const QString SchemeUrl::kKestroveScheme = QStringLiteral("kestrove://");
// The prefixes end in "?", so the text after one starts directly at the first key.
const QString SchemeUrl::kLumoPrefix = QStringLiteral("lumoqzelmeeting://?");
const QString SchemeUrl::kKestrovePrefix = QStringLiteral("kestrove://meeting?");

namespace {

enum class Rule { Number, Password, LaunchType, Type, Id, Name, Sign };

// Returns false in every case, so a failing check can record its reason and leave in one
// statement. A null why means the caller wants no reason.
bool setWhy(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

bool hasControl(const QString& v)
{
    for (const QChar c : v) {
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return true;
    }
    return false;
}

// Format characters (the bidirectional overrides and isolates among them)
// would turn a name round or hide part of it wherever it is shown.
bool hasFormat(const QString& v)
{
    // Whole code points are needed here: some format characters lie beyond the BMP, and their
    // surrogate halves have another category.
    for (const uint c : v.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Format)
            return true;
    }
    return false;
}

// The sizes count UTF-16 units, so a character beyond the BMP counts as two. Every rule except
// Type accepts an empty value; a parser that needs one present tests that itself.
bool plausible(Rule rule, const QString& v)
{
    // \z, not $: $ also matches before a final line break.
    static const QRegularExpression number(QStringLiteral("\\A[0-9A-Za-z_-]{0,32}\\z"));
    static const QRegularExpression launchType(QStringLiteral("\\A[0-9A-Za-z_-]{0,16}\\z"));
    // At most four digits, so the later toInt cannot overflow, and at least one, so "type=" is
    // refused.
    static const QRegularExpression type(QStringLiteral("\\A[0-9]{1,4}\\z"));
    switch (rule) {
    case Rule::Number: return number.match(v).hasMatch();
    case Rule::LaunchType: return launchType.match(v).hasMatch();
    case Rule::Type: return type.match(v).hasMatch();
    case Rule::Password: return v.size() <= 64 && !hasControl(v);
    case Rule::Name: return v.size() <= 64 && !hasControl(v) && !hasFormat(v);
    case Rule::Id: return v.size() <= 128 && !hasControl(v);
    case Rule::Sign: return v.size() <= 1024 && !hasControl(v);
    }
    return false;
}

// Percent escapes decoded; the bytes must be UTF-8.
bool decodeValue(const QString& raw, QString* out)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(raw.toUtf8());
    // Invalid bytes are counted in the state, and a sequence cut off at the end, such as "%E4%BD",
    // shows up as remaining characters. Either one refuses the value and leaves out untouched.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars || state.remainingChars)
        return false;
    *out = text;
    return true;
}

// "key=value&key=value": keys known to the scheme (any letter case), values
// decoded and checked. A key given twice keeps its last value.
bool parseParams(const QString& text, const QString& prefix, const QHash<QString, Rule>& rules,
                 QHash<QString, QString>* values, QString* why)
{
    if (text.size() > SchemeUrl::kMaxLength)
        return setWhy(why, QStringLiteral("too long"));
    if (!text.startsWith(prefix))
        return setWhy(why, QStringLiteral("prefix missing"));
    // Splitting comes before decoding, so an escaped "&" stays inside its value: "pwd=a%26b" is
    // one part and yields "a&b".
    const QStringList parts = text.mid(prefix.size()).split(QLatin1Char('&'));
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf(QLatin1Char('='));
        // Refuses both "abc" (no "=", -1) and "=abc" (empty key, 0). Only the first "=" separates,
        // so "pwd=a=b" has the value "a=b".
        if (eq <= 0)
            return setWhy(why, QStringLiteral("part without key"));
        const QString key = part.left(eq).toLower();
        const auto rule = rules.constFind(key);
        if (rule == rules.constEnd())
            return setWhy(why, QStringLiteral("unknown key ") + key.left(32));
        QString value;
        if (!decodeValue(part.mid(eq + 1), &value))
            return setWhy(why, QStringLiteral("value of ") + key + QStringLiteral(" is not UTF-8"));
        if (!plausible(*rule, value))
            return setWhy(why, QStringLiteral("bad value of ") + key);
        // Values stored before a later part fails stay in the hash, so callers must drop it when
        // the result is false.
        values->insert(key, value);
    }
    return true;
}

} // namespace

// Looks only at how the text begins, or at the whole text for the raise word. A link kind does not
// mean that the link will parse.
SchemeUrl::Kind SchemeUrl::route(const QString& text)
{
    if (text.compare(kRaise, Qt::CaseInsensitive) == 0)
        return Kind::Raise;
    if (text.startsWith(kLumoScheme, Qt::CaseInsensitive))
        return Kind::Lumo;
    if (text.startsWith(kKestroveScheme, Qt::CaseInsensitive))
        return Kind::Kestrove;
    return Kind::Unsupported;
}

std::optional<LumoInvite> SchemeUrl::parseLumo(const QString& text, QString* why)
{
    static const QHash<QString, Rule> rules{
        {QStringLiteral("roomid"), Rule::Number},
        {QStringLiteral("pwd"), Rule::Password},
        {QStringLiteral("launchtype"), Rule::LaunchType},
    };
    QHash<QString, QString> v;
    if (!parseParams(text, kLumoPrefix, rules, &v, why))
        return std::nullopt;
    LumoInvite invite;
    invite.roomId = v.value(QStringLiteral("roomid"));
    invite.pwd = v.value(QStringLiteral("pwd"));
    invite.launchType = v.value(QStringLiteral("launchtype"));
    // Catches both a missing "roomid" and an empty one, since a lookup of an absent key also gives
    // an empty string.
    if (invite.roomId.isEmpty()) {
        setWhy(why, QStringLiteral("no room number"));
        return std::nullopt;
    }
    return invite;
}

std::optional<PartnerLaunch> SchemeUrl::parseKestrove(const QString& text, QString* why)
{
    static const QHash<QString, Rule> rules{
        {QStringLiteral("type"), Rule::Type},
        {QStringLiteral("thirdplatformid"), Rule::Id},
        {QStringLiteral("thirduserid"), Rule::Id},
        {QStringLiteral("companycode"), Rule::Id},
        {QStringLiteral("thirdusername"), Rule::Name},
        {QStringLiteral("meetingid"), Rule::Number},
        {QStringLiteral("meetingpwd"), Rule::Password},
        {QStringLiteral("sign"), Rule::Sign},
    };
    QHash<QString, QString> v;
    if (!parseParams(text, kKestrovePrefix, rules, &v, why))
        return std::nullopt;
    PartnerLaunch launch;
    // Without this test a missing "type" would become 0 and overwrite the value the struct starts
    // with. A given "0012" becomes 12.
    if (v.contains(QStringLiteral("type")))
        launch.type = v.value(QStringLiteral("type")).toInt();
    launch.thirdPlatformId = v.value(QStringLiteral("thirdplatformid"));
    launch.thirdUserId = v.value(QStringLiteral("thirduserid"));
    launch.companyCode = v.value(QStringLiteral("companycode"));
    launch.thirdUserName = v.value(QStringLiteral("thirdusername"));
    launch.meetingId = v.value(QStringLiteral("meetingid"));
    launch.meetingPwd = v.value(QStringLiteral("meetingpwd"));
    launch.sign = v.value(QStringLiteral("sign"));
    // The partner log-in needs both identities.
    if (launch.thirdPlatformId.isEmpty() || launch.thirdUserId.isEmpty()) {
        setWhy(why, QStringLiteral("no partner identity"));
        return std::nullopt;
    }
    return launch;
}

QString SchemeUrl::buildLumoInvite(const QString& roomId, const QString& pwd)
{
    // Escaping keeps "&", "=" and "%" in a password from being read as link syntax, so parseLumo
    // gets back the same characters.
    return kLumoScheme + QStringLiteral("?roomid=") + QString::fromLatin1(QUrl::toPercentEncoding(roomId))
           + QStringLiteral("&pwd=") + QString::fromLatin1(QUrl::toPercentEncoding(pwd));
}

QString SchemeUrl::maskForLog(const QString& text, const QStringList& knownSecrets)
{
    // Part by part, so a short password does not mask the same characters
    // elsewhere (the room number).
    QString out = text;
    const int query = text.indexOf(QLatin1Char('?'));
    if (route(text) != Kind::Unsupported && query >= 0) {
        QStringList parts = text.mid(query + 1).split(QLatin1Char('&'));
        for (QString& part : parts) {
            const int eq = part.indexOf(QLatin1Char('='));
            // An empty value stays as it is, so the log still shows that none was given.
            if (eq > 0 && eq + 1 < part.size() && LogMask::isSecretKey(part.left(eq)))
                part = part.left(eq + 1) + QStringLiteral("***");
        }
        out = text.left(query + 1) + parts.join(QLatin1Char('&'));
    }
    // Runs for every text, including one that is no known link or has no "?".
    return LogMask::maskText(out, knownSecrets);
}

QString SchemeUrl::fromArguments(const QStringList& arguments)
{
    // Index 0 is the program itself. With no further argument value(1) gives an empty string,
    // which routes to Unsupported, so no length check is needed.
    const QString first = arguments.value(1);
    const Kind kind = route(first);
    return kind == Kind::Lumo || kind == Kind::Kestrove ? first : QString();
}
