#pragma once
// The texts of the single-instance channel: the raise request "lumoraise",
// the invitation scheme "lumoqzelmeeting://?roomid=…&pwd=…&launchtype=…" and
// the partner-platform scheme "kestrove://meeting?type=…&…". Anything a local
// process can send lands here, so only known keys with plausible values pass.

#include <QString>
#include <QStringList>

#include <optional>

struct LumoInvite {
    QString roomId;
    QString pwd;
    QString launchType;
};

struct PartnerLaunch {
    int type = 1;
    QString thirdPlatformId;
    QString thirdUserId;
    QString companyCode;
    QString thirdUserName;
    QString meetingId;
    QString meetingPwd;
    QString sign;
};

class SchemeUrl {
public:
    enum class Kind { Unsupported, Raise, Lumo, Kestrove };

    static const QString kRaise;            // "lumoraise"
    static const QString kLumoScheme;       // "lumoqzelmeeting://"
    static const QString kKestroveScheme;   // "kestrove://"
    static const QString kLumoPrefix;       // "lumoqzelmeeting://?"
    static const QString kKestrovePrefix;   // "kestrove://meeting?"
    static constexpr int kMaxLength = 4096;

    // Which message the text is: exactly the raise text, or a text that
    // starts with one of the schemes (letter case ignored).
    static Kind route(const QString& text);

    // The values of a scheme text, percent-decoded; nothing when the prefix
    // (exact letter case) is missing, a part has no key, a key is unknown or a
    // value is implausible. *why tells the reason.
    static std::optional<LumoInvite> parseLumo(const QString& text, QString* why = nullptr);
    static std::optional<PartnerLaunch> parseKestrove(const QString& text, QString* why = nullptr);

    // The invitation text a later instance sends; values percent-encoded.
    static QString buildLumoInvite(const QString& roomId, const QString& pwd);

    // The text for the log: masked (knownSecrets too, see LogMask), and the
    // values of a link's secret keys masked whole, even where they hold
    // characters that end a value elsewhere (a space, ";").
    static QString maskForLog(const QString& text, const QStringList& knownSecrets = {});

    // The scheme URL given as the first program argument (the desktop's way
    // of opening a URL with the program), else empty.
    static QString fromArguments(const QStringList& arguments);
};
