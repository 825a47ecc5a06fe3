#include "LogMask.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace LogMask {

namespace {

const QString kMask = QStringLiteral("***");

// Escaped JSON inside JSON inside ...: deeper texts are left as they are.
constexpr int kMaxDepth = 8;

QString normalizedKey(QStringView key)
{
    QString k;
    k.reserve(key.size());
    for (const QChar c : key) {
        if (c != QLatin1Char('_') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            k += c.toLower();
    }
    // Numbered slots ("password0") are the same secret.
    while (!k.isEmpty() && k.back().isDigit())
        k.chop(1);
    return k;
}

// Index after the JSON string opened at s[i] ('"'), or -1 when it is not closed.
int stringEnd(const QString& s, int i)
{
    for (int j = i + 1; j < s.size(); ++j) {
        if (s.at(j) == QLatin1Char('\\'))
            ++j;
        else if (s.at(j) == QLatin1Char('"'))
            return j + 1;
    }
    return -1;
}

int skipSpace(const QString& s, int i)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return i;
}

// Index after the JSON value at i: a string, an object or array (brackets
// balanced, strings skipped) or a bare word (number, true, false, null). A
// value that is not closed runs to the end, so nothing of it is shown.
int valueEnd(const QString& s, int i)
{
    if (i >= s.size())
        return i;
    const QChar c = s.at(i);
    if (c == QLatin1Char('"')) {
        const int e = stringEnd(s, i);
        return e < 0 ? s.size() : e;
    }
    if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
        int depth = 0;
        for (int j = i; j < s.size(); ++j) {
            const QChar d = s.at(j);
            if (d == QLatin1Char('"')) {
                const int e = stringEnd(s, j);
                if (e < 0)
                    return s.size();
                j = e - 1;
            } else if (d == QLatin1Char('{') || d == QLatin1Char('[')) {
                ++depth;
            } else if ((d == QLatin1Char('}') || d == QLatin1Char(']')) && --depth == 0) {
                return j + 1;
            }
        }
        return s.size();
    }
    int j = i;
    while (j < s.size() && s.at(j) != QLatin1Char(',') && s.at(j) != QLatin1Char('}') && s.at(j) != QLatin1Char(']')
           && !s.at(j).isSpace())
        ++j;
    return j;
}

QString decodeJsonString(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar e = raw.at(++i);
        switch (e.unicode()) {
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            bool ok = false;
            const ushort code = i + 4 < raw.size() ? raw.mid(i + 1, 4).toString().toUShort(&ok, 16) : 0;
            if (ok) {
                out += QChar(code);
                i += 4;
            } else {
                out += QLatin1String("\\u");
            }
            break;
        }
        default: out += e; break; // '"', '\\', '/' and anything unknown
        }
    }
    return out;
}

QString encodeJsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// "code: 404" is how results are logged; as a pair ("code=…") or a JSON
// member it stays a secret.
bool isSecretBeforeColon(QStringView key)
{
    return isSecretKey(key) && normalizedKey(key) != QLatin1String("code");
}

bool isColon(QStringView separator) { return separator.trimmed() == QLatin1String(":"); }

// Authorization values name their scheme first: the credentials follow.
bool isAuthScheme(QStringView word)
{
    static const QStringList kSchemes{QStringLiteral("bearer"), QStringLiteral("basic"), QStringLiteral("digest"),
                                      QStringLiteral("token")};
    return kSchemes.contains(word.toString().toLower());
}

// Pairs of free text: key=value in command lines, URLs and invitations,
// "key: value" in dumps, "key%3Dvalue" URL-encoded, and 'key':'value'.
QString maskPairs(const QString& text)
{
    if (!text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char(':')) && !text.contains(QLatin1Char('%')))
        return text;
    static const QRegularExpression pair(QStringLiteral(
        "'?([A-Za-z][A-Za-z0-9_.-]*)'?([ \\t]*(?:=|:|%3[Dd])[ \\t]*)('[^']*'|(?:(?!%26)[^;&\\s'])*)"));
    static const QRegularExpression credentials(QStringLiteral("[ \\t]+[^;&\\s']+"));
    // Values to mask; they may overlap, as the scan goes on inside each value.
    std::vector<std::pair<int, int>> hidden;
    int pos = 0;
    for (;;) {
        const QRegularExpressionMatch m = pair.match(text, pos);
        if (!m.hasMatch())
            break;
        // A value may hold pairs of its own (an encoded URL, a key after a
        // blank): look on inside it.
        pos = m.capturedEnd(2);
        const bool secret = isColon(m.capturedView(2)) ? isSecretBeforeColon(m.capturedView(1))
                                                         : isSecretKey(m.capturedView(1));
        const QStringView value = m.capturedView(3);
        if (!secret || value.isEmpty() || value == QLatin1String("''"))
            continue;
        int valueStart = m.capturedStart(3);
        int valueEnd = m.capturedEnd(3);
        if (value.startsWith(QLatin1Char('\''))) {
            ++valueStart;   // the quotes stay
            --valueEnd;
        } else if (isAuthScheme(value)) {
            const QRegularExpressionMatch rest =
                credentials.match(text, valueEnd, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchoredMatchOption);
            if (rest.hasMatch())
                valueEnd = rest.capturedEnd();
        }
        if (!hidden.empty() && valueStart <= hidden.back().second)
            hidden.back().second = std::max(hidden.back().second, valueEnd);
        else
            hidden.emplace_back(valueStart, valueEnd);
    }
    QString out;
    int from = 0;
    for (const auto& range : hidden) {
        out += text.midRef(from, range.first - from);
        out += kMask;
        from = range.second;
    }
    out += text.midRef(from);
    return out;
}

// True when the free text ends with a secret key and its separator, so that
// the quoted string after it is the secret (pwd="…", password = "…").
bool endsWithSecretKey(const QString& text)
{
    static const QRegularExpression tail(QStringLiteral("([A-Za-z][A-Za-z0-9_.-]*)[ \\t]*(=|:|%3[Dd])[ \\t]*$"));
    const QRegularExpressionMatch m = tail.match(text);
    if (!m.hasMatch())
        return false;
    return m.capturedView(2) == QLatin1String(":") ? isSecretBeforeColon(m.capturedView(1))
                                                    : isSecretKey(m.capturedView(1));
}

// Names of a name/value pair object ({"key":"pwd","value":"…"}).
bool isPairName(const QString& name)
{
    const QString k = normalizedKey(name);
    return k == QLatin1String("key") || k == QLatin1String("name");
}

bool isPairValue(const QString& name) { return normalizedKey(name) == QLatin1String("value"); }

// From i (after a member's value) to the end of the object holding it: true
// when a member of that object names a secret ({"value":"…","key":"pwd"}).
bool laterSiblingNamesSecret(const QString& s, int i)
{
    int depth = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (--depth < 0)
                return false;
        } else if (c == QLatin1Char('"')) {
            const int end = stringEnd(s, i);
            if (end < 0)
                return false;
            const int after = skipSpace(s, end);
            if (depth == 0 && after < s.size() && s.at(after) == QLatin1Char(':')
                && isPairName(decodeJsonString(QStringView(s).mid(i + 1, end - i - 2)))) {
                const int value = skipSpace(s, after + 1);
                const int valueStop = valueEnd(s, value);
                if (value < s.size() && s.at(value) == QLatin1Char('"') && valueStop - value >= 2
                    && isSecretKey(decodeJsonString(QStringView(s).mid(value + 1, valueStop - value - 2))))
                    return true;
            }
            i = end;
            continue;
        }
        ++i;
    }
    return false;
}

// Follows the braces and brackets of a plain stretch of JSON text; returns
// the lowest depth it passed.
int follow(QStringView text, int* level)
{
    int lowest = *level;
    for (const QChar c : text) {
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++*level;
        } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            --*level;
            lowest = std::min(lowest, *level);
        }
    }
    return lowest;
}

QString maskedValue(QStringView v)
{
    if (v.isEmpty() || v == QLatin1String("\"\"") || v == QLatin1String("null"))
        return v.toString();
    return QLatin1Char('"') + kMask + QLatin1Char('"');
}

QString maskAll(const QString& s, int depth)
{
    const int n = s.size();
    QString out;
    out.reserve(n);
    int plain = 0; // start of the text not yet copied (outside JSON strings)
    int i = 0;
    int level = 0;           // object nesting at i
    int secretPair = -1;     // level of an object whose "key" named a secret
    while (i < n) {
        if (s.at(i) != QLatin1Char('"')) {
            ++i;
            continue;
        }
        const int end = stringEnd(s, i);
        if (end < 0)
            break; // a lone quote: the rest is plain text
        const QString before = s.mid(plain, i - plain);
        // The object whose "key" named a secret has closed.
        if (follow(before, &level) < secretPair)
            secretPair = -1;
        out += maskPairs(before);
        const QStringView raw = QStringView(s).mid(i + 1, end - i - 2);
        // A quoted value after a secret key of free text (pwd="…"), even
        // where a colon follows it.
        if (endsWithSecretKey(before)) {
            out += maskedValue(QStringView(s).mid(i, end - i));
            i = plain = end;
            continue;
        }
        const int after = skipSpace(s, end);
        if (after < n && s.at(after) == QLatin1Char(':')) {
            // A member name: its value goes when the name is a secret one.
            out += s.midRef(i, end - i);
            i = plain = end;
            const QString name = decodeJsonString(raw);
            const int value = skipSpace(s, after + 1);
            const int valueStop = valueEnd(s, value);
            const QStringView v = QStringView(s).mid(value, valueStop - value);
            bool hide = isSecretKey(name);
            if (!hide && isPairName(name) && v.size() >= 2 && v.startsWith(QLatin1Char('"'))
                && isSecretKey(decodeJsonString(v.mid(1, v.size() - 2))))
                secretPair = level;
            if (!hide && isPairValue(name))
                hide = secretPair == level || laterSiblingNamesSecret(s, valueStop);
            if (!hide)
                continue;
            out += s.midRef(end, value - end);
            out += maskedValue(v);
            i = plain = valueStop;
            continue;
        }
        // A string value: a URL or escaped JSON may sit inside.
        const QString decoded = depth < kMaxDepth ? decodeJsonString(raw) : QString();
        const QString masked = depth < kMaxDepth ? maskAll(decoded, depth + 1) : decoded;
        if (masked == decoded)
            out += s.midRef(i, end - i);
        else
            out += QLatin1Char('"') + encodeJsonString(masked) + QLatin1Char('"');
        i = plain = end;
    }
    out += maskPairs(s.mid(plain));
    return out;
}

} // namespace

QString secret(const QString& value) { return value.isEmpty() ? QString() : kMask; }

QString secret(const std::string& value) { return value.empty() ? QString() : kMask; }

bool isSecretKey(QStringView key)
{
    static const QStringList kExact{
        QStringLiteral("pass"),       QStringLiteral("sign"),      QStringLiteral("signature"),
        QStringLiteral("login"),      QStringLiteral("code"),      QStringLiteral("smscode"),
        QStringLiteral("authcode"),   QStringLiteral("verifycode"), QStringLiteral("verificationcode"),
        QStringLiteral("sharecode"),  QStringLiteral("ticket"),    QStringLiteral("cookie"),
        QStringLiteral("authorization"),
    };
    static const QStringList kEndings{
        QStringLiteral("password"),  QStringLiteral("passwd"),     QStringLiteral("pwd"),
        QStringLiteral("passphrase"), QStringLiteral("token"),     QStringLiteral("secret"),
        QStringLiteral("credential"), QStringLiteral("credentials"), QStringLiteral("logindata"),
        QStringLiteral("logindatas"),
    };
    const QString k = normalizedKey(key);
    if (k.isEmpty())
        return false;
    // Plurals hold the same secrets ("passwords", "tokens").
    const QStringList forms = k.size() > 1 && k.endsWith(QLatin1Char('s')) ? QStringList{k, k.chopped(1)} : QStringList{k};
    for (const QString& form : forms) {
        if (kExact.contains(form))
            return true;
        for (const QString& ending : kEndings) {
            if (form.endsWith(ending))
                return true;
        }
    }
    return false;
}

QString maskText(const QString& text) { return maskAll(text, 0); }

QString maskText(const QString& text, const QStringList& knownSecrets)
{
    QString out = text;
    for (const QString& secret : knownSecrets) {
        if (!secret.isEmpty())
            out.replace(secret, kMask);
    }
    out = maskText(out);
    // Masking inside a JSON text writes it anew, so a secret that was escaped
    // there ("\u0061…") now stands plain.
    for (const QString& secret : knownSecrets) {
        if (!secret.isEmpty())
            out.replace(secret, kMask);
    }
    return out;
}

} // namespace LogMask
