// The log masker over any text: what a channel message, a library message or a URL may carry.
// Input: a secret, a key name and a text, one per line (the text to the end).
#include "FuzzSupport.h"

#include "Common/LogMask.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool plausibleSecret(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{4,64}$"));
    return re.match(s).hasMatch();
}

bool plausibleKey(const QString& k)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_.-]{0,31}$"));
    return re.match(k).hasMatch();
}

// A key as the masker compares it: case, "_", "-", "." and trailing digits aside.
QString normalized(const QString& key)
{
    QString k = key.toLower();
    k.remove(QLatin1Char('_')).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (!k.isEmpty() && k.back().isDigit())
        k.chop(1);
    return k;
}

QString fullWidth(const QString& ascii)
{
    QString out = ascii;
    for (QChar& c : out) {
        if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            c = QChar(c.unicode() + 0xFEE0);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QString secret = QString::fromUtf8(in.until('\n'));
    const QString key = QString::fromUtf8(in.until('\n'));
    const QString text = QString::fromUtf8(in.rest());

    const QString masked = LogMask::maskText(text);
    // Text with neither pairs nor JSON strings is shown as it is, up to the cap.
    static const QRegularExpression encodedEquals(QStringLiteral("%(25)*3D"), QRegularExpression::CaseInsensitiveOption);
    // Nor secrets named without a separator: a Chinese word before or
    // after its value (maybe spaced), "Bearer x", an option "-pwd x",
    // "code is 1", a mobile number (maybe in groups).
    static const QRegularExpression noSeparator(
        QStringLiteral("[验校动授密口]|bearer |-[a-z0-9_.-]+ |\\sis\\s|[0-9]([ -]?[0-9]){10}"),
        QRegularExpression::CaseInsensitiveOption);
    // Nor other forms of separators, letters and digits (full-width, other
    // colons), nor markup (<pwd>…</pwd>).
    static const QRegularExpression otherForms(QStringLiteral("[\\x{FF01}-\\x{FF5E}\\x{3000}\\x{FE13}\\x{FE30}\\x{FE55}\\x{A789}\\x{2236}\\x{02D0}\\x{02F8}\\x{FE66}]"));
    if (!text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char(':'))
        && !text.contains(QLatin1Char('>')) && !otherForms.match(text).hasMatch() && !encodedEquals.match(text).hasMatch()
        && !noSeparator.match(text).hasMatch())
        FUZZ_CHECK(masked
                   == (text.size() <= LogMask::kMaxText ? text
                                                        : text.left(LogMask::kMaxText) + LogMask::cutNote(text.size())));
    // The cap holds whatever the text.
    FUZZ_CHECK(masked.size() <= 4 * LogMask::kMaxText + 64);
    LogMask::isSecretKey(key);
    LogMask::secret(text);

    if (!plausibleSecret(secret))
        return 0;
    // Secrets named by a sentence, whatever the key line says: SMS wordings
    // and a phone number with a country code or a word before it.
    // (A JSON text may write them escaped: masking writes it anew, plain,
    // and a text with escapes may so spell the secret itself next to a
    // sentence: such texts are left out here.)
    if (!text.contains(secret) && !masked.contains(secret) && !text.contains(QLatin1Char('\\'))
        && text.size() < LogMask::kMaxText / 2) {
        const QString sentences[] = {
            QStringLiteral("您的验证码为：") + secret + QStringLiteral("，5分钟内有效"),
            QStringLiteral("验证码是：") + secret,
            QStringLiteral("密码为： ") + secret + QStringLiteral("。"),
            QStringLiteral("【会议】验证码【") + secret + QStringLiteral("】"),
            QStringLiteral("SMS code: ") + secret,
            // Spaced words, other brackets, the code before its word.
            QStringLiteral("验 证 码：") + secret,
            QStringLiteral("校验码「") + secret + QStringLiteral("」"),
            secret + QStringLiteral("是您的验证码"),
        };
        for (const QString& sentence : sentences)
            FUZZ_CHECK(!LogMask::maskText(text + QLatin1Char(' ') + sentence + QLatin1Char('\n') + text).contains(secret));
        const QString mobile = QStringLiteral("13912345678");
        for (const QString& prefix : {QStringLiteral("+86"), QStringLiteral("86-"), QStringLiteral("手机")}) {
            if (!text.contains(mobile) && !masked.contains(mobile))
                FUZZ_CHECK(!LogMask::maskText(text + QLatin1Char(' ') + prefix + mobile + QLatin1Char(' ') + text).contains(mobile));
        }
        // In groups: its middle digits never show.
        if (!text.contains(QStringLiteral("1234")) && !masked.contains(QStringLiteral("1234")))
            FUZZ_CHECK(!LogMask::maskText(text + QStringLiteral(" 139 1234-5678 ") + text).contains(QStringLiteral("1234")));
        if (std::any_of(secret.begin(), secret.end(), [](QChar c) { return c.isDigit(); }))
            FUZZ_CHECK(!LogMask::maskText(text + QStringLiteral(" Your verification code is ") + secret + QLatin1Char(' ') + text)
                            .contains(secret));
    }
    // A known secret never shows, whatever surrounds it.
    FUZZ_CHECK(!LogMask::maskText(text, {secret}).contains(secret));
    FUZZ_CHECK(!LogMask::maskText(text + secret + text, {secret}).contains(secret));

    if (!plausibleKey(key) || !LogMask::isSecretKey(key) || key.contains(secret) || text.contains(secret)
        || text.contains(QLatin1Char('"')))
        return 0;
    // The value of a secret key, as a pair or a JSON member, in free text.
    const QString pairs[] = {
        key + QLatin1Char('=') + secret,
        key + QStringLiteral("=\"") + secret + QLatin1Char('"'),
        key + QStringLiteral(" = ") + secret,
        key + QStringLiteral("%3D") + secret,
        key + QStringLiteral("%253D") + secret,
        QLatin1Char('\'') + key + QStringLiteral("':'") + secret + QLatin1Char('\''),
        QStringLiteral("\\\"") + key + QStringLiteral("\\\":\\\"") + secret + QStringLiteral("\\\""),
        // A stray quote before the pair, a blank and more after the value.
        QStringLiteral("x\" ") + key + QStringLiteral("=\"") + secret,
        key + QLatin1Char('=') + secret.left(2) + QStringLiteral(" ;'&") + secret.mid(2) + secret + QLatin1Char('\n'),
        // A quote inside the value, a line break after the separator, a
        // full-width equals sign, an option, a name and value in a list.
        key + QStringLiteral("=\"x\"") + secret + QLatin1Char('"'),
        QStringLiteral("{\"") + key + QStringLiteral("\":\n\"") + secret + QStringLiteral("\"}"),
        key + QChar(0xFF1D) + secret,
        QStringLiteral("--") + key + QLatin1Char(' ') + secret,
        QStringLiteral("[\"") + key + QStringLiteral("\",\"") + secret + QStringLiteral("\"]"),
        QStringLiteral("{\"field\":\"") + key + QStringLiteral("\",\"data\":\"") + secret + QStringLiteral("\"}"),
        // Markup, values two lines down, a line break before a member's
        // colon, a single quote inside the value, a key letter encoded twice.
        QLatin1Char('<') + key + QLatin1Char('>') + secret + QStringLiteral("</") + key + QLatin1Char('>'),
        key + QStringLiteral("=\n\n") + secret,
        key + QStringLiteral("=\r\n\r\n ") + secret,
        QStringLiteral("{\"") + key + QStringLiteral("\"\n:\"") + secret + QStringLiteral("\"}"),
        key + QStringLiteral("='x'") + secret + QLatin1Char('\''),
        QStringLiteral("%25%1").arg(key.at(0).unicode(), 2, 16, QLatin1Char('0')) + key.mid(1) + QLatin1Char('=') + secret,
        // Other colons, an index, a full-width key, a zero-width character
        // in the key, a tag's attributes, a JSON text after a free value.
        key + QStringLiteral("[]=") + secret,
        fullWidth(key) + QLatin1Char('=') + secret,
        key.left(1) + QChar(0x200B) + key.mid(1) + QLatin1Char('=') + secret,
        QStringLiteral("<input name=\"") + key + QStringLiteral("\" value=\"") + secret + QStringLiteral("\">"),
        QStringLiteral("pwd=x {\"field\":\"") + key + QStringLiteral("\",\"data\":\"") + secret + QStringLiteral("\"}"),
    };
    for (const QString& p : pairs) {
        const QString inText = text + QLatin1Char(' ') + p + QLatin1Char(' ') + text;
        if (inText.size() <= LogMask::kMaxText)
            FUZZ_CHECK(!LogMask::maskText(inText).contains(secret));
    }
    // The same with a colon, in its forms: after "code" it is a result
    // ("code: 404").
    const QString colonPairs[] = {
        key + QChar(0xFF1A) + secret,
        key + QStringLiteral(":\n") + secret,
        key + QChar(0xFE30) + secret,
        key + QChar(0xA789) + secret,
    };
    if (normalized(key) != QLatin1String("code")) {
        for (const QString& p : colonPairs) {
            const QString inText = text + QLatin1Char(' ') + p + QLatin1Char(' ') + text;
            if (inText.size() <= LogMask::kMaxText)
                FUZZ_CHECK(!LogMask::maskText(inText).contains(secret));
        }
    }
    // A key asked for again.
    const QString again = key + QStringLiteral("Confirm");
    if (LogMask::isSecretKey(again) && text.size() < LogMask::kMaxText / 2)
        FUZZ_CHECK(!LogMask::maskText(text + QLatin1Char(' ') + again + QLatin1Char('=') + secret + QLatin1Char(' ') + text)
                        .contains(secret));
    // The password of an address.
    if (text.size() < LogMask::kMaxText / 2)
        FUZZ_CHECK(!LogMask::maskText(text + QStringLiteral(" http://u:") + secret + QStringLiteral("@h/ ") + text)
                        .contains(secret));
    // "code: 404" is a result, other keys before a colon are secrets.
    if (normalized(key) != QLatin1String("code")) {
        const QString colon = text + QLatin1Char(' ') + key + QStringLiteral(": ") + secret + QLatin1Char(' ') + text;
        FUZZ_CHECK(!LogMask::maskText(colon).contains(secret));
    }
    const QString valuePair = text + QStringLiteral("{\"name\":\"") + key + QStringLiteral("\",\"value\":\"") + secret
                              + QStringLiteral("\"}") + text;
    FUZZ_CHECK(!LogMask::maskText(valuePair).contains(secret));
    const QString json = text + QStringLiteral("{\"") + key + QStringLiteral("\":\"") + secret + QStringLiteral("\"}") + text;
    FUZZ_CHECK(!LogMask::maskText(json).contains(secret));
    // A number under "code" is a result code and stays readable.
    const QString number = QStringLiteral("{\"") + key + QStringLiteral("\": ") + secret + QStringLiteral(", \"a\":1}");
    if (normalized(key) != QLatin1String("code") || !secret.at(0).isDigit())
        FUZZ_CHECK(!LogMask::maskText(number).contains(secret));
    return 0;
}
