#include "LogMask.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace LogMask {

namespace {

const QString kMask = QStringLiteral("***");
const QString kQuotedMask = QStringLiteral("\"***\"");
const QString kFourStars = QStringLiteral("****");

// Escaped JSON inside JSON inside ...: deeper texts are left as they are.
constexpr int kMaxDepth = 8;
// A key is judged by its end: the name of a secret is never longer.
constexpr int kMaxKey = 64;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool isHex(QChar c) { return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')); }

bool isKeyChar(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('.')
               || c == QLatin1Char('-');
    return c.isLetterOrNumber();
}

// A key as it is compared: its last kMaxKey characters in lower case,
// without "_", "-" and "." and without a number at its end ("password0" is
// the same secret). Every line of the log asks: no allocation.
class NormalizedKey {
public:
    explicit NormalizedKey(QStringView key)
    {
        if (key.size() > kMaxKey)
            key = key.right(kMaxKey);
        for (const QChar c : key) {
            if (c != QLatin1Char('_') && c != QLatin1Char('-') && c != QLatin1Char('.'))
                m_chars[m_size++] = c.unicode() < 0x80 ? QChar(QLatin1Char(char(std::tolower(c.unicode())))) : c.toLower();
        }
        while (m_size > 0 && m_chars[m_size - 1].isDigit())
            --m_size;
    }
    QStringView view() const { return QStringView(m_chars, m_size); }

private:
    QChar m_chars[kMaxKey];
    int m_size = 0;
};

bool isSecretName(QStringView k)
{
    static const QStringView kExact[] = {
        u"pass",     u"sign",       u"signature",        u"login",     u"code",
        u"smscode",  u"authcode",   u"verifycode",       u"verificationcode",
        u"sharecode", u"ticket",    u"authorization",    u"pin",       u"pincode",
        u"sid",      u"sig",        u"session",
    };
    static const QStringView kEndings[] = {
        u"password",   u"passwd",     u"pwd",        u"passphrase", u"passcode",  u"token",
        u"secret",     u"credential", u"credentials", u"logindata", u"logindatas", u"cookie",
        u"otp",        u"apikey",     u"accesskey",  u"privatekey", u"secretkey", u"sessionid",
        u"sessid",     u"jwt",        u"captcha",    u"vcode",      u"appkey",    u"tokenvalue",
        u"passwordhash", u"pwdhash",  u"密码",       u"口令",       u"密钥",       u"令牌",
        u"验证码",     u"授权码",
    };
    for (const QStringView exact : kExact) {
        if (k == exact)
            return true;
    }
    for (const QStringView ending : kEndings) {
        if (k.endsWith(ending))
            return true;
    }
    return false;
}

// What a form adds to the name of a secret it asks for again or anew
// ("passwordConfirm", "pwdAgain", "newPwd_repeat").
constexpr int kMaxRepeatSuffixes = 3;
const QStringView kRepeatSuffixes[] = {
    u"confirmation", u"confirmed", u"confirm", u"again", u"repeated", u"repeat",
    u"retyped",      u"retype",    u"twice",   u"new",   u"old",      u"check", u"verify",
};

bool isSecretNameOrPlural(QStringView k)
{
    // Plurals hold the same secrets ("passwords", "tokens").
    return isSecretName(k) || (k.size() > 1 && k.endsWith(QLatin1Char('s')) && isSecretName(k.chopped(1)));
}

// A secret's name, maybe followed by up to `suffixes` of the words above
// ("newPwdConfirm2Again").
bool isSecretStem(QStringView k, int suffixes)
{
    if (isSecretNameOrPlural(k))
        return true;
    if (suffixes == 0)
        return false;
    for (const QStringView suffix : kRepeatSuffixes) {
        if (k.size() <= suffix.size() || !k.endsWith(suffix))
            continue;
        QStringView stem = k.chopped(suffix.size());
        while (!stem.isEmpty() && stem.back().isDigit()) // "password2Confirm"
            stem.chop(1);
        if (!stem.isEmpty() && isSecretStem(stem, suffixes - 1))
            return true;
    }
    return false;
}

// "code: 404" is how results are logged; as a pair ("code=…") or a JSON
// member it stays a secret.
bool isSecretBeforeColon(QStringView key)
{
    return isSecretKey(key) && NormalizedKey(key).view() != QLatin1String("code");
}

// Names of a name/value pair object ({"key":"pwd","value":"…"}).
bool isPairName(const QString& name)
{
    const NormalizedKey k(name);
    return k.view() == QLatin1String("key") || k.view() == QLatin1String("name") || k.view() == QLatin1String("field");
}

bool isPairValue(const QString& name)
{
    const NormalizedKey k(name);
    return k.view() == QLatin1String("value") || k.view() == QLatin1String("data");
}

// A result code ("code":0) is a number; an SMS code is sent as text.
bool isResultCode(QStringView name, QStringView value)
{
    return NormalizedKey(name).view() == QLatin1String("code") && !value.isEmpty()
           && (value.at(0).isDigit() || value.at(0) == QLatin1Char('-'));
}

// Where a secret is named in Chinese without a separator: "密码是abc",
// "您的验证码是123456".
const QStringView kChineseSecretWords[] = {u"验证码", u"密码", u"口令", u"授权码", u"动态码", u"校验码"};

// Mainland mobile numbers: 11 digits, "1" and then 3 to 9.
bool isMobileNumber(QStringView digits)
{
    if (digits.size() != 11 || digits.at(0) != QLatin1Char('1') || digits.at(1) < QLatin1Char('3'))
        return false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString decodePercentOnce(QStringView text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%') && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toString().toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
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

// A key encoded more than once ("p%2577d") comes out whole.
QString decodePercent(QStringView text)
{
    QString out = decodePercentOnce(text);
    for (int round = 1; round < kMaxDepth && out.contains(QLatin1Char('%')); ++round) {
        QString again = decodePercentOnce(out);
        if (again == out)
            break;
        out = std::move(again);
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

QString applyKnownSecrets(QString text, const QStringList& knownSecrets)
{
    for (const QString& secret : knownSecrets) {
        if (!secret.isEmpty())
            text.replace(secret, kMask);
    }
    return text;
}

// One pass over a text, left to right, that never goes back more than a
// constant stretch: what it finds to hide becomes an edit, and the edits are
// applied at the end. JSON strings are tokens of their own, their contents
// masked as texts of their own (one level deeper).
class Masker {
public:
    Masker(const QString& text, int depth)
        : s(text)
        , n(text.size())
        , m_depth(depth)
    {
    }

    QString run()
    {
        int i = 0;
        int key = -1; // start of the run of key characters before i
        while (i < n) {
            const QChar c = s.at(i);
            int next = i;
            if (c.unicode() >= 0x4E00 && chineseSecretAt(i, &next)) {
                i = next;
                key = -1;
                continue;
            }
            if (isKeyChar(c)) {
                if (key < 0)
                    key = i;
                ++i;
                continue;
            }
            const int encodedLetter = encodedKeyCharAt(i);
            if (encodedLetter > 0) {
                if (key < 0) // an encoded letter is part of a key ("p%77d", "p%2577d")
                    key = i;
                i += encodedLetter;
                continue;
            }
            const int keyStart = key;
            key = -1;
            if (keyStart >= 0)
                mobileNumberAt(keyStart, i);
            if (keyStart >= 0
                && (pairAt(keyStart, i, &next) || wordValueAt(keyStart, i, &next) || elementAt(keyStart, i, &next))) {
                i = next;
                continue;
            }
            if (c == QLatin1Char('"') && !escaped(i) && stringAt(i, &next)) {
                i = next;
                continue;
            }
            if (c == QLatin1Char('%') && i + 2 < n && isHex(s.at(i + 1)) && isHex(s.at(i + 2))) {
                i += 3; // an escape of something else is no part of a key
                continue;
            }
            if (c == QLatin1Char(':') && s.midRef(i, 3) == QLatin1String("://"))
                userInfoAt(i + 3);
            else if (c == QLatin1Char('@'))
                bareUserInfoAt(i);
            else if (c == QLatin1Char('{') || c == QLatin1Char('['))
                openFrame(i);
            else if (c == QLatin1Char('}') || c == QLatin1Char(']'))
                closeFrame(i + 1);
            ++i;
        }
        if (key >= 0) {
            int next = n;
            mobileNumberAt(key, n);
            wordValueAt(key, n, &next);
        }
        while (!m_frames.empty())
            closeFrame(n);
        return applied();
    }

private:
    struct Edit {
        int from;
        int to;
        const QString* with;
        QString own; // used when with is null
    };
    // An object or array being read: whether a "key"/"name" member named a
    // secret, and where its "value" members are, hidden when it did; and
    // whether it is itself the value of such a member.
    struct Frame {
        int start = 0;
        bool isValue = false;
        bool secret = false;
        std::vector<std::pair<int, int>> values;
    };

    const QString& s;
    const int n;
    const int m_depth;
    std::vector<Edit> m_edits;
    std::vector<Frame> m_frames;
    int m_valueFrameAt = -1; // where an object or array that is a "value" member's value opens
    int m_authorityEnd = 0;

    bool escaped(int i) const { return i > 0 && s.at(i - 1) == QLatin1Char('\\'); }

    int skipBlanks(int i) const
    {
        while (i < n && isBlank(s.at(i)))
            ++i;
        return i;
    }

    // Where a value after a separator starts: past blanks and line breaks,
    // as a value is often written a line or two below its key.
    int valueStart(int i) const { return skipSpace(i); }

    // Past blanks and line breaks.
    int skipSpace(int i) const
    {
        while (i < n && (isBlank(s.at(i)) || isLineEnd(s.at(i))))
            ++i;
        return i;
    }

    // Index after the JSON string opened at i, or -1 when it is not closed.
    int stringEnd(int i) const
    {
        for (int j = i + 1; j < n; ++j) {
            if (s.at(j) == QLatin1Char('\\'))
                ++j;
            else if (s.at(j) == QLatin1Char('"'))
                return j + 1;
        }
        return -1;
    }

    // Index after the object or array opened at i (strings skipped), or the
    // end of the text when it is not closed: nothing of it is shown then.
    int bracketEnd(int i) const
    {
        int depth = 0;
        for (int j = i; j < n; ++j) {
            const QChar d = s.at(j);
            if (d == QLatin1Char('"')) {
                const int e = stringEnd(j);
                if (e < 0)
                    return n;
                j = e - 1;
            } else if (d == QLatin1Char('{') || d == QLatin1Char('[')) {
                ++depth;
            } else if ((d == QLatin1Char('}') || d == QLatin1Char(']')) && --depth == 0) {
                return j + 1;
            }
        }
        return n;
    }

    // Length of "=", ":", "：" or "=" percent-encoded once or more at i; 0
    // when there is none. "::" (a scope) and "://" (a scheme) are none.
    int separatorAt(int i) const
    {
        if (i >= n)
            return 0;
        const QChar c = s.at(i);
        if (c == QLatin1Char('=') || c == QChar(0xFF1A) || c == QChar(0xFF1D))
            return 1;
        if (c == QLatin1Char(':'))
            return i + 1 < n && (s.at(i + 1) == QLatin1Char(':') || s.midRef(i + 1, 2) == QLatin1String("//")) ? 0 : 1;
        return encodedAt(i, QLatin1Char('3'), QLatin1Char('D'));
    }

    // Length of a key character percent-encoded once or more at i ("%77",
    // "%2577"); 0 when there is none.
    int encodedKeyCharAt(int i) const
    {
        if (i >= n || s.at(i) != QLatin1Char('%'))
            return 0;
        int j = i + 1;
        while (j + 3 < n && s.at(j) == QLatin1Char('2') && s.at(j + 1) == QLatin1Char('5') && isHex(s.at(j + 2))
               && isHex(s.at(j + 3)))
            j += 2;
        if (j + 1 >= n || !isHex(s.at(j)) || !isHex(s.at(j + 1)))
            return 0;
        const int code = QStringView(s).mid(j, 2).toString().toInt(nullptr, 16);
        return isKeyChar(QChar(code)) ? j + 2 - i : 0;
    }

    // Length of "%3D" (or "%26", ...) at i, also "%253D", "%25253D", ...
    int encodedAt(int i, QChar high, QChar low) const
    {
        int j = i;
        if (j >= n || s.at(j) != QLatin1Char('%'))
            return 0;
        ++j;
        while (j + 1 < n && s.at(j) == QLatin1Char('2') && s.at(j + 1) == QLatin1Char('5'))
            j += 2;
        if (j + 1 < n && s.at(j) == high && s.at(j + 1).toUpper() == low)
            return j + 2 - i;
        return 0;
    }

    // Length of the character or escape at i that may end a free value: a
    // blank, "&", ";", ",", a quote, a closing bracket, "|", their full-width
    // forms and "&" percent-encoded once or more. 0 when there is none.
    int terminatorAt(int i) const
    {
        switch (s.at(i).unicode()) {
        case ' ': case '\t': case '&': case ';': case ',': case '\'': case '"': case ')': case ']': case '}':
        case '|': case 0xFF0C: case 0xFF1B: case 0x3001:
            return 1;
        case '%':
            return encodedAt(i, QLatin1Char('2'), QLatin1Char('6'));
        default:
            return 0;
        }
    }

    // Whether a key=value pair starts at i: an optional quote, a key that
    // begins with a letter, an optional quote, blanks and a separator.
    // *stop is where the look ended, at least i + 1.
    bool pairStartsAt(int i, int* stop) const
    {
        int j = i;
        if (j < n && (s.at(j) == QLatin1Char('\'') || s.at(j) == QLatin1Char('"')))
            ++j;
        else if (j + 1 < n && s.at(j) == QLatin1Char('\\') && s.at(j + 1) == QLatin1Char('"'))
            j += 2;
        const int keyStart = j;
        while (j < n && isKeyChar(s.at(j)))
            ++j;
        *stop = std::max(j, i + 1);
        if (j == keyStart || !(s.at(keyStart).isLetter() || s.at(keyStart) == QLatin1Char('_')))
            return false;
        if (j < n && (s.at(j) == QLatin1Char('\'') || s.at(j) == QLatin1Char('"')))
            ++j;
        else if (j + 1 < n && s.at(j) == QLatin1Char('\\') && s.at(j + 1) == QLatin1Char('"'))
            j += 2;
        return separatorAt(skipBlanks(j)) > 0;
    }

    bool secretPairStartsAt(int i) const
    {
        int stop = i;
        if (!pairStartsAt(i, &stop))
            return false;
        int keyStart = i;
        while (keyStart < stop && !isKeyChar(s.at(keyStart)))
            ++keyStart;
        int keyEnd = keyStart;
        while (keyEnd < n && isKeyChar(s.at(keyEnd)))
            ++keyEnd;
        if (!isSecretKey(QStringView(s).mid(keyStart, keyEnd - keyStart)))
            return false;
        int j = keyEnd;
        while (j < n && !isLineEnd(s.at(j)) && separatorAt(j) == 0)
            ++j;
        j = skipBlanks(j + separatorAt(j));
        return j < n && isLineEnd(s.at(j));
    }

    // End of a free value starting at v: its line's end, or the first
    // terminator after which (past more terminators) a pair starts or the
    // line ends. So "pwd=ab cd" hides "ab cd", "pwd=ab&id=1" only "ab".
    int freeValueEnd(int v) const
    {
        int j = v;
        while (j < n) {
            if (isLineEnd(s.at(j)))
                return j;
            const int t = terminatorAt(j);
            if (t == 0) {
                ++j;
                continue;
            }
            int k = j + t;
            while (k < n) {
                const int more = terminatorAt(k);
                if (more == 0)
                    break;
                k += more;
            }
            if (k >= n || isLineEnd(s.at(k)))
                return j;
            int stop = k;
            if (pairStartsAt(k, &stop))
                return j;
            j = stop;
        }
        return n;
    }

    // End of a JSON value at v: a string, an object or array, or a bare word.
    int jsonValueEnd(int v) const
    {
        if (v >= n)
            return v;
        const QChar c = s.at(v);
        if (c == QLatin1Char('"')) {
            const int e = stringEnd(v);
            return e < 0 ? n : e;
        }
        if (c == QLatin1Char('{') || c == QLatin1Char('['))
            return bracketEnd(v);
        int j = v;
        while (j < n && s.at(j) != QLatin1Char(',') && s.at(j) != QLatin1Char('}') && s.at(j) != QLatin1Char(']')
               && !s.at(j).isSpace())
            ++j;
        return j;
    }

    void hide(int from, int to, const QString& with = kMask)
    {
        if (to > from)
            m_edits.push_back({from, to, &with, QString()});
    }

    // The value of a secret key of free text at v: quoted values keep their
    // quotes. Returns where the scan goes on. A quoted value that a separator
    // follows was the key of the next pair: its value goes too.
    int hideFreeValue(int v)
    {
        // "pwd= token:\nabc": no value of its own before another secret's pair
        // whose value is on the next line; that pair hides it itself.
        if (v > 0 && isBlank(s.at(v - 1)) && secretPairStartsAt(v))
            return v;
        for (;;) {
            bool quoted = false;
            const int e = hideOneFreeValue(v, &quoted);
            const int j = skipBlanks(e);
            const int separator = quoted ? separatorAt(j) : 0;
            if (separator == 0)
                return e;
            v = skipBlanks(j + separator);
        }
    }

    int hideOneFreeValue(int v, bool* quoted)
    {
        if (v >= n || isLineEnd(s.at(v)))
            return v;
        const QChar c = s.at(v);
        *quoted = c == QLatin1Char('"') || c == QLatin1Char('\'')
                  || (c == QLatin1Char('\\') && v + 1 < n && s.at(v + 1) == QLatin1Char('"'));
        if (c == QLatin1Char('"')) {
            const int e = stringEnd(v);
            if (e == v + 2)
                return e; // ""
            if (e > 0 && e < n && terminatorAt(e) == 0 && !isLineEnd(s.at(e))) {
                // A quote inside the value ("x"abc"): the rest of it goes too.
                int rest = freeValueEnd(e);
                if (rest < n && s.at(rest) == QLatin1Char('"'))
                    ++rest;
                hide(v, rest, kQuotedMask);
                *quoted = false;
                return rest;
            }
            hide(v, e < 0 ? n : e, kQuotedMask);
            return e < 0 ? n : e;
        }
        if (c == QLatin1Char('\\') && v + 1 < n && s.at(v + 1) == QLatin1Char('"')) {
            const int close = s.indexOf(QLatin1String("\\\""), v + 2);
            hide(v + 2, close < 0 ? n : close);
            return close < 0 ? n : close + 2;
        }
        if (c == QLatin1Char('\'')) {
            const int close = s.indexOf(QLatin1Char('\''), v + 1);
            if (close > 0 && close + 1 < n && terminatorAt(close + 1) == 0 && !isLineEnd(s.at(close + 1))) {
                // A quote inside the value ('a'b'): the rest of it goes too.
                const int rest = freeValueEnd(close + 1);
                const bool closed = rest < n && s.at(rest) == QLatin1Char('\'');
                hide(v + 1, rest);
                *quoted = false;
                return closed ? rest + 1 : rest;
            }
            hide(v + 1, close < 0 ? n : close);
            return close < 0 ? n : close + 1;
        }
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            const int e = bracketEnd(v);
            hide(v, e, kQuotedMask);
            return e;
        }
        const int e = freeValueEnd(v);
        hide(v, e);
        return e;
    }

    // The run of key characters [keyStart, keyEnd) followed, maybe after a
    // closing quote and blanks, by a separator: a pair. False when there is
    // no separator.
    bool pairAt(int keyStart, int keyEnd, int* next)
    {
        int j = keyEnd;
        bool quoted = false;
        if (j < n && (s.at(j) == QLatin1Char('\'') || s.at(j) == QLatin1Char('"'))) {
            quoted = true;
            ++j;
        } else if (j + 1 < n && s.at(j) == QLatin1Char('\\') && s.at(j + 1) == QLatin1Char('"')) {
            quoted = true;
            j += 2;
        }
        j = skipBlanks(j);
        const int separator = separatorAt(j);
        if (separator == 0)
            return false;
        const QStringView key = QStringView(s).mid(keyStart, keyEnd - keyStart);
        const bool colon = s.at(j) == QLatin1Char(':') || s.at(j) == QChar(0xFF1A);
        bool secret = colon && !quoted ? isSecretBeforeColon(key) || namedCodeBefore(keyStart, key) : isSecretKey(key);
        if (!secret && key.contains(QLatin1Char('%'))) // "p%77d=…", "p%2577d=…"
            secret = isSecretKey(decodePercent(key));
        const int value = valueStart(j + separator);
        if (secret && NormalizedKey(key).view() == QLatin1String("cookie")) {
            // A request's cookies: every one of them, to the end of the line.
            int e = value;
            while (e < n && !isLineEnd(s.at(e)))
                ++e;
            hide(value, e);
            *next = e;
            return true;
        }
        *next = secret ? hideFreeValue(value) : j + separator;
        return true;
    }

    // "SMS code: 123456": a code the word before it names as a secret one
    // ("smscode"), where "error code: 500" stays a result.
    bool namedCodeBefore(int keyStart, QStringView key) const
    {
        if (NormalizedKey(key).view() != QLatin1String("code"))
            return false;
        int end = keyStart;
        while (end > 0 && isBlank(s.at(end - 1)))
            --end;
        if (end == keyStart)
            return false;
        int start = end;
        while (start > 0 && end - start < kMaxKey && isKeyChar(s.at(start - 1)))
            --start;
        return start < end && isSecretKey(QStringView(s).mid(start, end - start).toString() + key.toString());
    }

    // <password>abc</password>: the element's text, up to the next tag.
    bool elementAt(int keyStart, int keyEnd, int* next)
    {
        if (keyEnd >= n || s.at(keyEnd) != QLatin1Char('>') || keyStart == 0 || s.at(keyStart - 1) != QLatin1Char('<')
            || !isSecretKey(QStringView(s).mid(keyStart, keyEnd - keyStart)))
            return false;
        const int close = s.indexOf(QLatin1Char('<'), keyEnd + 1);
        const int e = close < 0 ? n : close;
        hide(keyEnd + 1, e);
        *next = e;
        return true;
    }

    // A word that says a value follows it without a separator: "Bearer abc",
    // "--password abc". False when the run of key characters [keyStart,
    // keyEnd) is neither.
    bool wordValueAt(int keyStart, int keyEnd, int* next)
    {
        const QStringView word = QStringView(s).mid(keyStart, keyEnd - keyStart);
        if (keyEnd >= n || s.at(keyEnd) != QLatin1Char(' '))
            return false;
        const bool bearer = word.compare(QLatin1String("bearer"), Qt::CaseInsensitive) == 0;
        const bool option = word.startsWith(QLatin1Char('-')) && isSecretKey(word);
        if (!bearer && !option)
            return false;
        const int v = skipBlanks(keyEnd);
        int e = v;
        while (e < n && !s.at(e).isSpace() && s.at(e) != QLatin1Char('"') && s.at(e) != QLatin1Char('\''))
            ++e;
        if (e == v)
            return false;
        hide(v, e);
        *next = e;
        return true;
    }

    // A mobile number ending the word [keyStart, keyEnd) keeps only its
    // first three and last four digits, whatever follows it.
    void mobileNumberAt(int keyStart, int keyEnd)
    {
        if (mobileNumberEndsWord(keyStart, keyEnd))
            hide(keyEnd - 8, keyEnd - 4, kFourStars);
    }

    // A mobile number at the end of the word [keyStart, keyEnd): standing
    // alone, after the country code ("8613812345678", "+86…", "86-…") or
    // after a word ("手机13812345678").
    bool mobileNumberEndsWord(int keyStart, int keyEnd) const
    {
        int digits = keyEnd;
        while (digits > keyStart && s.at(digits - 1) >= QLatin1Char('0') && s.at(digits - 1) <= QLatin1Char('9'))
            --digits;
        const QStringView run = QStringView(s).mid(digits, keyEnd - digits);
        if (run.size() == 13 && run.startsWith(QLatin1String("86")))
            return isMobileNumber(run.mid(2));
        if (!isMobileNumber(run))
            return false;
        return digits > keyStart || !(keyStart > 0 && s.at(keyStart - 1).isDigit());
    }

    // A character of a value written after a Chinese word: printable ASCII
    // short of a blank and what ends a value ("，" and "】" end it too).
    bool isSentenceValueChar(int i) const
    {
        const ushort u = s.at(i).unicode();
        return u > 0x20 && u < 0x7F && terminatorAt(i) == 0;
    }

    // "验证码是123456", "密码为：abc", "验证码【123456】": what follows the word.
    bool chineseSecretAt(int i, int* next)
    {
        for (const QStringView word : kChineseSecretWords) {
            if (!QStringView(s).mid(i).startsWith(word))
                continue;
            int v = i + int(word.size());
            const bool joined = v < n && (s.at(v) == QChar(0x662F) || s.at(v) == QChar(0x4E3A)); // 是, 为
            if (joined)
                ++v;
            v = skipBlanks(v);
            // "是：" and "为：" take a separator; a key's own separator ("密码：")
            // is read as a pair, whose value may hold blanks.
            if (v < n && ((joined && separatorAt(v) == 1) || s.at(v) == QChar(0x3010))) // 【
                v = skipBlanks(v + 1);
            else if (separatorAt(v) > 0)
                return false;
            int e = v;
            while (e < n && isSentenceValueChar(e))
                ++e;
            if (e == v)
                return false;
            hide(v, e);
            *next = e;
            return true;
        }
        return false;
    }

    // A JSON string at i: a member name (followed by a colon), a value
    // (followed by what may follow a value), or no string at all (a stray
    // quote of free text, which stays plain text).
    bool stringAt(int i, int* next)
    {
        const int end = stringEnd(i);
        if (end < 0)
            return false;
        const int after = skipBlanks(end);
        const QChar follower = after < n ? s.at(after) : QChar();
        const int colon = skipSpace(end); // a member's colon may stand on the next line
        if (colon < n && s.at(colon) == QLatin1Char(':') && !(colon + 1 < n && s.at(colon + 1) == QLatin1Char(':'))) {
            *next = memberAt(i, end, valueStart(colon + 1));
            return true;
        }
        static const QString kAfterValue = QStringLiteral(",}]);\r\n");
        if (after < n && !kAfterValue.contains(follower))
            return false;
        if (follower == QLatin1Char(',') && !m_frames.empty() && s.at(m_frames.back().start) == QLatin1Char('[')
            && end - i - 2 <= kMaxKey && isSecretKey(decodeJsonString(QStringView(s).mid(i + 1, end - i - 2)))) {
            // ["pwd","abc"]: a secret's name and its value side by side.
            const int v = valueStart(after + 1);
            const int e = v < n && s.at(v) == QLatin1Char('"') ? stringEnd(v) : -1;
            if (e > v + 2) {
                hide(v, e, kQuotedMask);
                *next = e;
                return true;
            }
        }
        if (m_depth < kMaxDepth) {
            const QString decoded = decodeJsonString(QStringView(s).mid(i + 1, end - i - 2));
            const QString masked = Masker(decoded, m_depth + 1).run();
            if (masked != decoded)
                m_edits.push_back({i, end, nullptr, QLatin1Char('"') + encodeJsonString(masked) + QLatin1Char('"')});
        }
        *next = end;
        return true;
    }

    static bool isEmptyValue(QStringView v)
    {
        return v.isEmpty() || v == QLatin1String("\"\"") || v == QLatin1String("null");
    }

    // The member named by the string [i, end) with its value at value. The
    // value is measured only where it is skipped or is a string or a word:
    // the end of an object or array that is read on is found by reading on
    // (measuring it at every level of a deep text would read it again and
    // again).
    int memberAt(int i, int end, int value)
    {
        const QString name = decodeJsonString(QStringView(s).mid(i + 1, end - i - 2));
        if (isSecretKey(name)) {
            const int valueStop = jsonValueEnd(value);
            const QStringView v = QStringView(s).mid(value, valueStop - value);
            if (!isEmptyValue(v) && !isResultCode(name, v))
                hide(value, valueStop, kQuotedMask);
            return valueStop;
        }
        if (m_frames.empty() || value >= n)
            return end;
        const QChar first = s.at(value);
        if (first == QLatin1Char('{') || first == QLatin1Char('[')) {
            if (isPairValue(name))
                m_valueFrameAt = value; // its range is known when it closes
            return end;
        }
        // The value is read on as usual: it may hold secrets of its own.
        const int valueStop = jsonValueEnd(value);
        const QStringView v = QStringView(s).mid(value, valueStop - value);
        if (isPairName(name) && v.size() >= 2 && v.startsWith(QLatin1Char('"'))
            && isSecretKey(decodeJsonString(v.mid(1, v.size() - 2))))
            m_frames.back().secret = true;
        else if (isPairValue(name) && !isEmptyValue(v))
            m_frames.back().values.emplace_back(value, valueStop);
        return end;
    }

    void openFrame(int at)
    {
        Frame frame;
        frame.start = at;
        frame.isValue = at == m_valueFrameAt && !m_frames.empty();
        m_frames.push_back(std::move(frame));
    }

    void closeFrame(int at)
    {
        if (m_frames.empty())
            return;
        const Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        if (frame.isValue && !m_frames.empty())
            m_frames.back().values.emplace_back(frame.start, at);
        if (!frame.secret)
            return;
        for (const auto& value : frame.values)
            hide(value.first, value.second, kQuotedMask);
    }

    // scheme://user:password@host: the password goes.
    void userInfoAt(int start)
    {
        if (start < m_authorityEnd)
            return;
        int at = -1;
        int j = start;
        for (; j < n; ++j) {
            const QChar c = s.at(j);
            if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') || c.isSpace()
                || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>'))
                break;
            if (c == QLatin1Char('@'))
                at = j;
        }
        m_authorityEnd = j;
        if (at < 0)
            return;
        const int colon = QStringView(s).mid(start, at - start).indexOf(QLatin1Char(':'));
        if (colon >= 0 && start + colon + 1 < at)
            hide(start + colon + 1, at);
    }

    // user:password@host without a scheme: the password goes.
    void bareUserInfoAt(int at)
    {
        if (at < m_authorityEnd || at + 1 >= n || !isKeyChar(s.at(at + 1)))
            return;
        int start = at;
        while (start > 0 && at - start < 256) {
            const QChar c = s.at(start - 1);
            if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
                || c == QLatin1Char('(') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('/')
                || c == QLatin1Char('='))
                break;
            --start;
        }
        const int colon = QStringView(s).mid(start, at - start).indexOf(QLatin1Char(':'));
        if (colon > 0 && start + colon + 1 < at)
            hide(start + colon + 1, at);
    }

    // The text with the edits applied; an edit inside an earlier one goes
    // with it.
    QString applied()
    {
        if (m_edits.empty())
            return s;
        std::stable_sort(m_edits.begin(), m_edits.end(), [](const Edit& a, const Edit& b) {
            return a.from != b.from ? a.from < b.from : a.to > b.to;
        });
        QString out;
        out.reserve(n);
        int from = 0;
        for (const Edit& e : m_edits) {
            if (e.from < from) {
                from = std::max(from, e.to); // inside or across what is hidden: hidden with it
                continue;
            }
            out += QStringView(s).mid(from, e.from - from);
            out += e.with ? *e.with : e.own;
            from = e.to;
        }
        out += QStringView(s).mid(from);
        return out;
    }
};

} // namespace

QString secret(const QString& value) { return value.isEmpty() ? QString() : kMask; }

QString secret(const std::string& value) { return value.empty() ? QString() : kMask; }

QString phone(const QString& number)
{
    if (number.size() < 8)
        return secret(number);
    return number.left(3) + QString(number.size() - 7, QLatin1Char('*')) + number.right(4);
}

bool isSecretKey(QStringView key)
{
    const NormalizedKey normalized(key);
    const QStringView k = normalized.view();
    if (k.isEmpty())
        return false;
    return isSecretStem(k, kMaxRepeatSuffixes);
}

QString cutNote(qsizetype wholeLength) { return QStringLiteral(" [cut, %1 characters in all]").arg(wholeLength); }

QString maskText(const QString& text)
{
    if (text.size() <= kMaxText)
        return Masker(text, 0).run();
    return Masker(text.left(kMaxText), 0).run() + cutNote(text.size());
}

QString maskText(const QString& text, const QStringList& knownSecrets)
{
    // The known secrets go before the cut, so that none is cut in two.
    int longest = 0;
    for (const QString& secret : knownSecrets)
        longest = std::max(longest, int(secret.size()));
    QString out = applyKnownSecrets(text.size() > kMaxText ? text.left(kMaxText + longest) : text, knownSecrets);
    out = Masker(out.left(kMaxText), 0).run();
    // Masking inside a JSON text writes it anew, so a secret that was escaped
    // there ("\u0061…") now stands plain.
    out = applyKnownSecrets(out, knownSecrets);
    return text.size() > kMaxText ? out + cutNote(text.size()) : out;
}

} // namespace LogMask
