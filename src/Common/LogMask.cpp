#include "LogMask.h"

#include <QRegularExpression>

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

// key=value pairs of free text: command lines, URLs, invitations.
QString maskPairs(const QString& text)
{
    if (!text.contains(QLatin1Char('=')))
        return text;
    static const QRegularExpression pair(QStringLiteral("([A-Za-z][A-Za-z0-9_.-]*)=([^;&\\s]*)"));
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = pair.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!isSecretKey(m.capturedView(1)))
            continue;
        out += text.midRef(from, m.capturedStart(2) - from);
        out += kMask;
        from = m.capturedEnd(2);
    }
    out += text.midRef(from);
    return out;
}

QString maskAll(const QString& s, int depth)
{
    const int n = s.size();
    QString out;
    out.reserve(n);
    int plain = 0; // start of the text not yet copied (outside JSON strings)
    int i = 0;
    while (i < n) {
        if (s.at(i) != QLatin1Char('"')) {
            ++i;
            continue;
        }
        const int end = stringEnd(s, i);
        if (end < 0)
            break; // a lone quote: the rest is plain text
        out += maskPairs(s.mid(plain, i - plain));
        const QStringView raw = QStringView(s).mid(i + 1, end - i - 2);
        const int after = skipSpace(s, end);
        if (after < n && s.at(after) == QLatin1Char(':')) {
            // A member name: its value goes when the name is a secret one.
            out += s.midRef(i, end - i);
            i = plain = end;
            if (!isSecretKey(decodeJsonString(raw)))
                continue;
            const int value = skipSpace(s, after + 1);
            const int valueStop = valueEnd(s, value);
            out += s.midRef(end, value - end);
            const QStringRef v = s.midRef(value, valueStop - value);
            if (v.isEmpty() || v == QLatin1String("\"\"") || v == QLatin1String("null"))
                out += v;
            else
                out += QLatin1Char('"') + kMask + QLatin1Char('"');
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
    if (kExact.contains(k))
        return true;
    for (const QString& ending : kEndings) {
        if (k.endsWith(ending))
            return true;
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
