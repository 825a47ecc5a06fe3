#include "LogMask.h"

#include "LogMaskForms.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace LogMask {

namespace {

const QString kMask = QStringLiteral("***");
const QString kQuotedMask = QStringLiteral("\"***\"");
const QString kStar = QStringLiteral("*");

// Escaped JSON inside JSON inside ...: deeper texts are left as they are.
constexpr int kMaxDepth = 8;
// A key is judged by its end: the name of a secret is never longer.
constexpr int kMaxKey = 64;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isHex(QChar c) { return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')); }

struct AsciiKeyChars {
    bool is[0x80] = {};
    constexpr AsciiKeyChars()
    {
        for (int c = 0; c < 0x80; ++c)
            is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
                    || c == '-';
    }
};
constexpr AsciiKeyChars kAsciiKeyChars;

// Of a folded text: what shows nothing belongs to the key it stands in.
bool isKeyChar(QChar c)
{
    if (c.unicode() < 0x80)
        return kAsciiKeyChars.is[c.unicode()];
    return c.unicode() == Forms::kIgnorable || c.isLetterOrNumber();
}

// A key as it is compared: its last kMaxKey characters folded, in lower
// case, without "_", "-", "." and what shows nothing, and without a number
// at its end ("password0" is the same secret). Every line of the log asks:
// no allocation.
class NormalizedKey {
public:
    explicit NormalizedKey(QStringView key)
    {
        if (key.size() > kMaxKey)
            key = key.right(kMaxKey);
        for (const QChar raw : key) {
            const QChar c = Forms::fold(raw);
            const ushort u = c.unicode();
            if (u == '_' || u == '-' || u == '.' || u == Forms::kIgnorable)
                continue;
            m_chars[m_size++] = u < 0x80 ? QChar(u >= 'A' && u <= 'Z' ? u + 0x20 : u) : c.toLower();
        }
        while (m_size > 0 && m_chars[m_size - 1].isDigit())
            --m_size;
    }
    QStringView view() const { return QStringView(m_chars, m_size); }

private:
    QChar m_chars[kMaxKey];
    int m_size = 0;
};

// A key against a name, inline and last character first: every line of the
// log compares its keys with every name.
bool sameAs(QStringView k, QStringView name)
{
    return k.size() == name.size() && std::equal(name.begin(), name.end(), k.begin());
}

bool endsIn(QStringView k, QStringView ending)
{
    return k.size() >= ending.size() && k.back() == ending.back()
           && std::equal(ending.begin(), ending.end(), k.end() - ending.size());
}

// Names of secrets, whole or as a key's end.
const QStringView kExact[] = {
    u"pass",     u"sign",       u"signature",        u"login",     u"code",
    u"smscode",  u"authcode",   u"verifycode",       u"verificationcode",
    u"sharecode", u"ticket",    u"authorization",    u"pin",       u"pincode",
    u"sid",      u"sig",        u"session",
};
const QStringView kEndings[] = {
    u"password",   u"passwd",     u"pwd",        u"passphrase", u"passcode",  u"token",
    u"secret",     u"credential", u"credentials", u"logindata", u"logindatas", u"cookie",
    u"otp",        u"apikey",     u"accesskey",  u"privatekey", u"secretkey", u"sessionid",
    u"sessid",     u"jwt",        u"captcha",    u"vcode",      u"appkey",    u"tokenvalue",
    u"passwordhash", u"pwdhash",  u"密钥",       u"令牌",
};

bool isSecretName(QStringView k)
{
    for (const QStringView exact : kExact) {
        if (sameAs(k, exact))
            return true;
    }
    for (const QStringView ending : kEndings) {
        if (endsIn(k, ending))
            return true;
    }
    for (const QStringView word : Forms::kSecretWords) {
        if (endsIn(k, word))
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
    return isSecretName(k) || (k.size() > 1 && k.back() == QLatin1Char('s') && isSecretName(k.chopped(1)));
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
        if (k.size() <= suffix.size() || !endsIn(k, suffix))
            continue;
        QStringView stem = k.chopped(suffix.size());
        while (!stem.isEmpty() && stem.back().isDigit()) // "password2Confirm"
            stem.chop(1);
        if (!stem.isEmpty() && isSecretStem(stem, suffixes - 1))
            return true;
    }
    return false;
}

// The last two characters of every key that may name a secret: most keys of
// a line are told from the names by them alone.
class LastTwo {
public:
    LastTwo()
    {
        for (const QStringView name : kExact)
            addEnd(name);
        for (const QStringView name : kEndings)
            addEnd(name);
        for (const QStringView name : Forms::kSecretWords)
            addEnd(name);
        for (const QStringView name : kRepeatSuffixes)
            addEnd(name);
        for (const QStringView name : kExact)
            add(name.back(), QLatin1Char('s')); // plurals
        for (const QStringView name : kEndings)
            add(name.back(), QLatin1Char('s'));
    }

    bool mayName(QStringView k) const
    {
        if (k.size() < 2)
            return false;
        const ushort a = k.at(k.size() - 2).unicode();
        const ushort b = k.back().unicode();
        return a >= 0x80 || b >= 0x80 || m_pairs.test(a * 0x80 + b);
    }

private:
    void addEnd(QStringView name) { add(name.at(name.size() - 2), name.back()); }
    void add(QChar a, QChar b)
    {
        if (a.unicode() < 0x80 && b.unicode() < 0x80)
            m_pairs.set(a.unicode() * 0x80 + b.unicode());
    }

    std::bitset<0x80 * 0x80> m_pairs;
};

// "code: 404" is how results are logged; as a pair ("code=…") or a JSON
// member it stays a secret.
bool isSecretBeforeColon(QStringView key)
{
    return isSecretKey(key) && !sameAs(NormalizedKey(key).view(), u"code");
}

// Names of a name/value pair object ({"key":"pwd","value":"…"}).
bool isPairName(QStringView name)
{
    const NormalizedKey k(name);
    return sameAs(k.view(), u"key") || sameAs(k.view(), u"name") || sameAs(k.view(), u"field");
}

bool isPairValue(QStringView name)
{
    const NormalizedKey k(name);
    return sameAs(k.view(), u"value") || sameAs(k.view(), u"data");
}

// A result code ("code":0) is a number; an SMS code is sent as text.
bool isResultCode(QStringView name, QStringView value)
{
    return sameAs(NormalizedKey(name).view(), u"code") && !value.isEmpty()
           && (value.at(0).isDigit() || value.at(0) == QLatin1Char('-'));
}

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
    // Reads `folded`, the text in the forms of LogMask::Forms; hides in `text`.
    Masker(const QString& text, const QString& folded, int depth)
        : m_text(text)
        , s(folded)
        , m_chars(folded.constData())
        , n(folded.size())
        , m_depth(depth)
    {
    }

    // The text masked; a text in which the quick look finds nothing to act
    // on is given back as it is.
    static QString mask(const QString& text, int depth)
    {
        const Forms::Look look = Forms::look(text);
        if (!look.candidate)
            return text;
        if (!look.folds)
            return Masker(text, text, depth).run();
        const QString folded = Forms::folded(text);
        return Masker(text, folded, depth).run();
    }

    QString run()
    {
        int i = 0;
        int key = -1; // start of the run of key characters before i
        while (i < n) {
            const QChar c = ch(i);
            int next = i;
            if (c.unicode() >= 0x4E00 && Forms::beginsSecretWord(c) && chineseSecretAt(i, &next)) {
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
                mobileNumberAt(i);
            if (keyStart >= 0
                && (pairAt(keyStart, i, &next) || wordValueAt(keyStart, i, &next) || elementAt(keyStart, i, &next))) {
                i = next;
                continue;
            }
            if (c == QLatin1Char('"') && !escaped(i) && stringAt(i, &next)) {
                i = next;
                continue;
            }
            if (c == QLatin1Char('%') && i + 2 < n && isHex(ch(i + 1)) && isHex(ch(i + 2))) {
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
            else if (c == QLatin1Char('<'))
                openTag(i);
            else if (c == QLatin1Char('>'))
                closeTag();
            ++i;
        }
        if (key >= 0) {
            int next = n;
            mobileNumberAt(n);
            wordValueAt(key, n, &next);
        }
        while (!m_frames.empty())
            closeFrame(n);
        closeTag();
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
    // A markup tag being read: whether a name="…" attribute named a secret,
    // and where its value="…" attributes are (<input name="pwd" value="…">).
    struct Tag {
        bool open = false;
        bool secret = false;
        std::vector<std::pair<int, int>> values;
    };

    const QString& m_text;
    const QString& s;
    const QChar* const m_chars; // s's, read at every step
    const int n;
    const int m_depth;
    std::vector<Edit> m_edits;
    std::vector<Frame> m_frames;
    Tag m_tag;
    int m_valueFrameAt = -1; // where an object or array that is a "value" member's value opens
    int m_authorityEnd = 0;

    QChar ch(int i) const { return m_chars[i]; }

    bool escaped(int i) const { return i > 0 && ch(i - 1) == QLatin1Char('\\'); }

    int skipBlanks(int i) const
    {
        while (i < n && isBlank(ch(i)))
            ++i;
        return i;
    }

    // Where a value after a separator starts: past blanks and line breaks,
    // as a value is often written a line or two below its key.
    int valueStart(int i) const { return skipSpace(i); }

    // Past blanks and line breaks.
    int skipSpace(int i) const
    {
        while (i < n && (isBlank(ch(i)) || isLineEnd(ch(i))))
            ++i;
        return i;
    }

    // Index after the JSON string opened at i, or -1 when it is not closed.
    int stringEnd(int i) const
    {
        for (int j = i + 1; j < n; ++j) {
            if (ch(j) == QLatin1Char('\\'))
                ++j;
            else if (ch(j) == QLatin1Char('"'))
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
            const QChar d = ch(j);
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

    // Length of "=", ":" (in any of their forms) or "=" percent-encoded once
    // or more at i; 0 when there is none. "::" (a scope) and "://" (a
    // scheme) are none.
    int separatorAt(int i) const
    {
        if (i >= n)
            return 0;
        const QChar c = ch(i);
        if (c == QLatin1Char('='))
            return 1;
        if (c == QLatin1Char(':'))
            return i + 1 < n && (ch(i + 1) == QLatin1Char(':') || s.midRef(i + 1, 2) == QLatin1String("//")) ? 0 : 1;
        return encodedAt(i, QLatin1Char('3'), QLatin1Char('D'));
    }

    // Length of a key character percent-encoded once or more at i ("%77",
    // "%2577"); 0 when there is none.
    int encodedKeyCharAt(int i) const
    {
        if (i >= n || ch(i) != QLatin1Char('%'))
            return 0;
        int j = i + 1;
        while (j + 3 < n && ch(j) == QLatin1Char('2') && ch(j + 1) == QLatin1Char('5') && isHex(ch(j + 2))
               && isHex(ch(j + 3)))
            j += 2;
        if (j + 1 >= n || !isHex(ch(j)) || !isHex(ch(j + 1)))
            return 0;
        const int code = QStringView(s).mid(j, 2).toString().toInt(nullptr, 16);
        return isKeyChar(QChar(code)) ? j + 2 - i : 0;
    }

    // Length of "%3D" (or "%26", ...) at i, also "%253D", "%25253D", ...
    int encodedAt(int i, QChar high, QChar low) const
    {
        int j = i;
        if (j >= n || ch(j) != QLatin1Char('%'))
            return 0;
        ++j;
        while (j + 1 < n && ch(j) == QLatin1Char('2') && ch(j + 1) == QLatin1Char('5'))
            j += 2;
        if (j + 1 < n && ch(j) == high && ch(j + 1).toUpper() == low)
            return j + 2 - i;
        return 0;
    }

    // Length of the character or escape at i that may end a free value: a
    // blank, "&", ";", ",", a quote, a closing bracket, "|", "、" and "&"
    // percent-encoded once or more. 0 when there is none.
    int terminatorAt(int i) const
    {
        switch (ch(i).unicode()) {
        case ' ': case '\t': case '&': case ';': case ',': case '\'': case '"': case ')': case ']': case '}':
        case '|': case 0x3001:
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
        if (j < n && (ch(j) == QLatin1Char('\'') || ch(j) == QLatin1Char('"')))
            ++j;
        else if (j + 1 < n && ch(j) == QLatin1Char('\\') && ch(j + 1) == QLatin1Char('"'))
            j += 2;
        const int keyStart = j;
        while (j < n && isKeyChar(ch(j)))
            ++j;
        *stop = std::max(j, i + 1);
        if (j == keyStart || !(ch(keyStart).isLetter() || ch(keyStart) == QLatin1Char('_')))
            return false;
        j = pastIndex(j);
        if (j < n && (ch(j) == QLatin1Char('\'') || ch(j) == QLatin1Char('"')))
            ++j;
        else if (j + 1 < n && ch(j) == QLatin1Char('\\') && ch(j + 1) == QLatin1Char('"'))
            j += 2;
        return separatorAt(skipBlanks(j)) > 0;
    }

    bool secretPairStartsAt(int i) const
    {
        int stop = i;
        if (!pairStartsAt(i, &stop))
            return false;
        int keyStart = i;
        while (keyStart < stop && !isKeyChar(ch(keyStart)))
            ++keyStart;
        int keyEnd = keyStart;
        while (keyEnd < n && isKeyChar(ch(keyEnd)))
            ++keyEnd;
        if (!isSecretKey(QStringView(s).mid(keyStart, keyEnd - keyStart)))
            return false;
        int j = keyEnd;
        while (j < n && !isLineEnd(ch(j)) && separatorAt(j) == 0)
            ++j;
        j = skipBlanks(j + separatorAt(j));
        return j < n && isLineEnd(ch(j));
    }

    // Past an index after a key ("pwd[]=", "pwd[0]=").
    int pastIndex(int j) const
    {
        if (j >= n || ch(j) != QLatin1Char('['))
            return j;
        int k = j + 1;
        while (k < n && k - j <= 8 && isDigit(ch(k)))
            ++k;
        return k < n && ch(k) == QLatin1Char(']') ? k + 1 : j;
    }

    // Whether a JSON object with a member opens at i ({"a":…}, [{"a":…},
    // a member's colon maybe on the next line).
    bool jsonStartsAt(int i) const
    {
        if (ch(i) != QLatin1Char('{') && ch(i) != QLatin1Char('['))
            return false;
        int j = skipSpace(i + 1);
        if (ch(i) == QLatin1Char('[') && j < n && ch(j) == QLatin1Char('{'))
            j = skipSpace(j + 1);
        if (j >= n || ch(j) != QLatin1Char('"'))
            return false;
        const int end = stringEnd(j);
        const int colon = end < 0 ? n : skipSpace(end);
        return colon < n && ch(colon) == QLatin1Char(':');
    }

    // Whether a tag with an attribute opens at i (<input name=…).
    bool tagStartsAt(int i) const
    {
        if (ch(i) != QLatin1Char('<') || i + 1 >= n || !ch(i + 1).isLetter())
            return false;
        int j = i + 1;
        while (j < n && isKeyChar(ch(j)))
            ++j;
        int stop = j;
        return j < n && isBlank(ch(j)) && pairStartsAt(skipBlanks(j), &stop);
    }

    // Whether a Chinese word naming a secret, its characters maybe a blank
    // apart, ends at end.
    bool spacedWordEndsAt(int end) const
    {
        for (const QStringView word : Forms::kSecretWords) {
            int j = end;
            int w = int(word.size()) - 1;
            for (; w >= 0; --w) {
                if (w < word.size() - 1) {
                    for (int gap = 0; gap < 2 && j > 0 && (isBlank(ch(j - 1)) || ch(j - 1) == QChar(Forms::kIgnorable)); ++gap)
                        --j;
                }
                if (j == 0 || ch(j - 1) != word.at(w))
                    break;
                --j;
            }
            if (w < 0)
                return true;
        }
        return false;
    }

    // Whether a Chinese word naming a secret starts at i ("验 证 码：…").
    bool secretWordAt(int i) const
    {
        if (!Forms::beginsSecretWord(ch(i)))
            return false;
        for (const QStringView word : Forms::kSecretWords) {
            if (wordEndAt(i, word) >= 0)
                return true;
        }
        return false;
    }

    // End of a free value starting at v: its line's end, the start of a
    // JSON text, or the first terminator after which (past more
    // terminators) a pair, a JSON text, a tag or a Chinese word naming a
    // secret starts or the line ends. So
    // "pwd=ab cd" hides "ab cd", "pwd=ab&id=1" only "ab", and the JSON after
    // "pwd=ab {…}" is read as JSON.
    int freeValueEnd(int v) const
    {
        int j = v;
        while (j < n) {
            if (isLineEnd(ch(j)))
                return j;
            const int t = terminatorAt(j);
            if (t == 0) {
                if (j > v && jsonStartsAt(j))
                    return j;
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
            if (k >= n || isLineEnd(ch(k)) || jsonStartsAt(k) || tagStartsAt(k) || secretWordAt(k))
                return j;
            int stop = k;
            int codeAt = 0;
            if (pairStartsAt(k, &stop) || (stop > k + 1 && codeIsValueEnd(k, stop, &codeAt) >= 0))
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
        const QChar c = ch(v);
        if (c == QLatin1Char('"')) {
            const int e = stringEnd(v);
            return e < 0 ? n : e;
        }
        if (c == QLatin1Char('{') || c == QLatin1Char('['))
            return bracketEnd(v);
        int j = v;
        while (j < n && ch(j) != QLatin1Char(',') && ch(j) != QLatin1Char('}') && ch(j) != QLatin1Char(']')
               && !ch(j).isSpace())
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
        // whose value is on the next line, nor before a tag with attributes
        // ("pwd= <input name=…>"); these hide their values themselves.
        if (v > 0 && isBlank(ch(v - 1)) && (secretPairStartsAt(v) || tagStartsAt(v)))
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
        if (v >= n || isLineEnd(ch(v)))
            return v;
        const QChar c = ch(v);
        *quoted = c == QLatin1Char('"') || c == QLatin1Char('\'')
                  || (c == QLatin1Char('\\') && v + 1 < n && ch(v + 1) == QLatin1Char('"'));
        if (c == QLatin1Char('"')) {
            const int e = stringEnd(v);
            if (e == v + 2)
                return e; // ""
            if (e > 0 && e < n && terminatorAt(e) == 0 && !isLineEnd(ch(e))) {
                // A quote inside the value ("x"abc"): the rest of it goes too.
                int rest = freeValueEnd(e);
                if (rest < n && ch(rest) == QLatin1Char('"'))
                    ++rest;
                hide(v, rest, kQuotedMask);
                *quoted = false;
                return rest;
            }
            hide(v, e < 0 ? n : e, kQuotedMask);
            return e < 0 ? n : e;
        }
        if (c == QLatin1Char('\\') && v + 1 < n && ch(v + 1) == QLatin1Char('"')) {
            const int close = s.indexOf(QLatin1String("\\\""), v + 2);
            hide(v + 2, close < 0 ? n : close);
            return close < 0 ? n : close + 2;
        }
        if (c == QLatin1Char('\'')) {
            const int close = s.indexOf(QLatin1Char('\''), v + 1);
            if (close > 0 && close + 1 < n && terminatorAt(close + 1) == 0 && !isLineEnd(ch(close + 1))) {
                // A quote inside the value ('a'b'): the rest of it goes too.
                const int rest = freeValueEnd(close + 1);
                const bool closed = rest < n && ch(rest) == QLatin1Char('\'');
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
        int j = pastIndex(keyEnd);
        bool quoted = false;
        if (j < n && (ch(j) == QLatin1Char('\'') || ch(j) == QLatin1Char('"'))) {
            quoted = true;
            ++j;
        } else if (j + 1 < n && ch(j) == QLatin1Char('\\') && ch(j + 1) == QLatin1Char('"')) {
            quoted = true;
            j += 2;
        }
        j = skipBlanks(j);
        const int separator = separatorAt(j);
        if (separator == 0)
            return false;
        const QStringView key = QStringView(s).mid(keyStart, keyEnd - keyStart);
        const bool colon = ch(j) == QLatin1Char(':');
        bool secret = colon && !quoted ? isSecretBeforeColon(key) || namedCodeBefore(keyStart, key) : isSecretKey(key);
        if (!secret && std::find(key.begin(), key.end(), QLatin1Char('%')) != key.end()) // "p%77d=…", "p%2577d=…"
            secret = isSecretKey(decodePercent(key));
        if (!secret) // the end of a spaced word whose start was read as a value ("pwd= 验 证 码：…")
            secret = spacedWordEndsAt(keyEnd);
        const int value = valueStart(j + separator);
        if (secret && sameAs(NormalizedKey(key).view(), u"cookie")) {
            // A request's cookies: every one of them, to the end of the line,
            // or to a JSON text or a secret's pair whose value is on the next
            // line, at the start or after a blank.
            int e = value;
            while (e < n && !isLineEnd(ch(e))
                   && !((e == value || isBlank(ch(e - 1))) && (jsonStartsAt(e) || secretPairStartsAt(e))))
                ++e;
            *next = e;
            while (e > value && isBlank(ch(e - 1)))
                --e;
            hide(value, e);
            return true;
        }
        if (!secret && m_tag.open)
            tagAttributeAt(key, value);
        *next = secret ? hideFreeValue(value) : j + separator;
        return true;
    }

    // name="pwd" and value="…" inside a tag, in either order.
    void tagAttributeAt(QStringView key, int v)
    {
        if (v >= n || (ch(v) != QLatin1Char('"') && ch(v) != QLatin1Char('\'')))
            return;
        const bool name = isPairName(key) || sameAs(NormalizedKey(key).view(), u"type");
        const bool value = !name && isPairValue(key);
        if (!name && !value)
            return;
        int close = v + 1;
        while (close < n && ch(close) != ch(v) && !isLineEnd(ch(close)) && (value || close - v <= kMaxKey))
            ++close;
        if (close >= n || ch(close) != ch(v))
            return;
        if (name && isSecretKey(QStringView(s).mid(v + 1, close - v - 1)))
            m_tag.secret = true;
        else if (value && close > v + 1)
            m_tag.values.emplace_back(v + 1, close);
    }

    void openTag(int start)
    {
        m_tag.open = start + 1 < n && ch(start + 1).isLetter();
        m_tag.secret = false;
        m_tag.values.clear();
    }

    void closeTag()
    {
        if (m_tag.secret) {
            for (const auto& value : m_tag.values)
                hide(value.first, value.second);
        }
        openTag(n);
    }

    // "SMS code: 123456": a code the word before it names as a secret one
    // ("smscode"), where "error code: 500" stays a result.
    bool namedCodeBefore(int keyStart, QStringView key) const
    {
        if (!(key.back().isDigit() || (key.back().unicode() | 0x20) == 'e') || !sameAs(NormalizedKey(key).view(), u"code"))
            return false;
        int end = keyStart;
        while (end > 0 && isBlank(ch(end - 1)))
            --end;
        if (end == keyStart)
            return false;
        int start = end;
        while (start > 0 && end - start < kMaxKey && isKeyChar(ch(start - 1)))
            --start;
        if (start == end)
            return false;
        // The two words as one key ("smscode"), without allocating.
        QChar joined[2 * kMaxKey];
        const auto last = std::copy(s.constData() + start, s.constData() + end, joined);
        const auto stop = std::copy(key.begin(), key.begin() + std::min<qsizetype>(key.size(), kMaxKey), last);
        return isSecretKey(QStringView(joined, stop - joined));
    }

    // <password>abc</password>: the element's text, up to the next tag.
    bool elementAt(int keyStart, int keyEnd, int* next)
    {
        if (keyEnd >= n || ch(keyEnd) != QLatin1Char('>') || keyStart == 0 || ch(keyStart - 1) != QLatin1Char('<')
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
        if (keyEnd >= n || ch(keyEnd) != QLatin1Char(' '))
            return false;
        if (isCodeIsAt(keyStart, keyEnd, next))
            return true;
        const bool bearer = word.size() == 6 && (word.front().unicode() | 0x20) == 'b'
                            && word.compare(QLatin1String("bearer"), Qt::CaseInsensitive) == 0;
        const bool option = word.front() == QLatin1Char('-') && isSecretKey(word);
        if (!bearer && !option)
            return false;
        const int v = skipBlanks(keyEnd);
        int e = v;
        while (e < n && !ch(e).isSpace() && ch(e) != QLatin1Char('"') && ch(e) != QLatin1Char('\'') && !jsonStartsAt(e))
            ++e;
        if (e == v)
            return false;
        hide(v, e);
        // The value is read too: it may be the start of free text whose
        // secret follows ("Bearer 密码为： abc").
        *next = v;
        return true;
    }

    // "Your verification code is 123456": a secret's name (a code one named
    // by the word before it), "is" and a value with a digit in it.
    bool isCodeIsAt(int keyStart, int keyEnd, int* next)
    {
        int v = 0;
        const int e = codeIsValueEnd(keyStart, keyEnd, &v);
        if (e < 0)
            return false;
        hide(v, e);
        *next = e;
        return true;
    }

    // The end of the value after "code is" and where it starts (*v); -1
    // when the word [keyStart, keyEnd) does not start that form.
    int codeIsValueEnd(int keyStart, int keyEnd, int* v) const
    {
        if (keyEnd + 3 >= n || !isBlank(ch(keyEnd)) || (ch(keyEnd + 1).unicode() | 0x20) != 'i'
            || (ch(keyEnd + 2).unicode() | 0x20) != 's' || !isBlank(ch(keyEnd + 3)))
            return -1;
        const QStringView word = QStringView(s).mid(keyStart, keyEnd - keyStart);
        if (!(isSecretBeforeColon(word) || namedCodeBefore(keyStart, word)))
            return -1;
        *v = skipBlanks(keyEnd + 3);
        const int e = sentenceValueEnd(*v);
        return std::any_of(m_chars + *v, m_chars + e, isDigit) ? e : -1;
    }

    // A mobile number ending at end, its digits maybe in groups a blank or a
    // dash apart ("138 1234 5678", "+86 138-1234-5678"), standing alone,
    // after the country code or after a word ("手机13812345678"): only its
    // first three and last four digits stay.
    void mobileNumberAt(int end)
    {
        constexpr int kMaxDigits = 13; // "86" and 11 digits
        int where[kMaxDigits]; // of the digits, the last first
        int digits = 0;
        int j = end;
        for (;;) {
            while (j > 0 && isDigit(ch(j - 1))) {
                if (digits == kMaxDigits)
                    return;
                where[digits++] = --j;
            }
            if (digits == 11 || digits == 13) {
                QChar number[kMaxDigits];
                for (int d = 0; d < digits; ++d)
                    number[d] = ch(where[digits - 1 - d]);
                const int skip = digits - 11;
                if ((skip == 0 || (number[0] == QLatin1Char('8') && number[1] == QLatin1Char('6')))
                    && isMobileNumber(QStringView(number + skip, 11))) {
                    for (int d = 4; d < 8; ++d) // the 4th to 7th digits from the end's 11th
                        hide(where[d], where[d] + 1, kStar);
                    return;
                }
            }
            if (j >= 2 && (ch(j - 1) == QLatin1Char(' ') || ch(j - 1) == QLatin1Char('-')) && isDigit(ch(j - 2)))
                --j;
            else
                return;
        }
    }

    // A character of a value written after a Chinese word: printable ASCII
    // short of a blank, what ends a value ("，" and "】" end it too) and
    // what opens JSON or markup, which is read as such.
    bool isSentenceValueChar(int i) const
    {
        const ushort u = ch(i).unicode();
        return u > 0x20 && u < 0x7F && u != '{' && u != '[' && u != '<' && terminatorAt(i) == 0;
    }

    // End of a value written after a Chinese word at v; digit groups a
    // blank apart ("123 456", "1 2 3 4 5 6") are one value. An option
    // ("--code 1") is none.
    int sentenceValueEnd(int v) const
    {
        if (v < n && ch(v) == QLatin1Char('-'))
            return v;
        int e = v;
        for (;;) {
            while (e < n && isSentenceValueChar(e))
                ++e;
            if (e == v || e + 1 >= n || !isBlank(ch(e)) || !isDigit(ch(e - 1)) || !isDigit(ch(e + 1)))
                return e;
            ++e;
        }
    }

    // End of the word at i, its characters maybe a blank apart ("验 证 码");
    // -1 when it is not there.
    int wordEndAt(int i, QStringView word) const
    {
        int j = i;
        for (int w = 0; w < word.size(); ++w) {
            if (w > 0) {
                for (int gap = 0; gap < 2 && j < n && (isBlank(ch(j)) || ch(j) == QChar(Forms::kIgnorable)); ++gap)
                    ++j;
            }
            if (j >= n || ch(j) != word.at(w))
                return -1;
            ++j;
        }
        return j;
    }

    // "123456是您的验证码": a value the word after it names, with "是" or "为"
    // between them.
    bool valueBeforeWord(int wordStart)
    {
        static const QStringView kBetween = u"是为您你的本次即";
        int j = wordStart;
        bool copula = false;
        while (j > 0 && wordStart - j < 8) {
            const QChar c = ch(j - 1);
            if (!isBlank(c) && !kBetween.contains(c))
                break;
            copula = copula || c == QChar(0x662F) || c == QChar(0x4E3A); // 是, 为
            --j;
        }
        if (!copula)
            return false;
        const int e = j;
        int b = e;
        while (b > 0 && e - b < kMaxKey) {
            if (isSentenceValueChar(b - 1)
                || (b >= 2 && isBlank(ch(b - 1)) && isDigit(ch(b - 2)) && b < e && isDigit(ch(b))))
                --b;
            else
                break;
        }
        hide(b, e);
        return b < e;
    }

    // "验证码是123456", "密码为：abc", "验证码【123456】", "123456是您的验证码",
    // and the word as a key ("验 证 码：…"): what the word names.
    bool chineseSecretAt(int i, int* next)
    {
        for (const QStringView word : Forms::kSecretWords) {
            const int wordEnd = wordEndAt(i, word);
            if (wordEnd < 0)
                continue;
            const bool before = valueBeforeWord(i);
            int v = skipBlanks(wordEnd);
            const bool joined = v < n && (ch(v) == QChar(0x662F) || ch(v) == QChar(0x4E3A)); // 是, 为
            if (joined)
                v = skipBlanks(v + 1);
            const int separator = separatorAt(v);
            if (separator > 0 && !joined) {
                // A key: its value is read as a pair's, which may hold blanks.
                *next = hideFreeValue(valueStart(v + separator));
                return true;
            }
            // "是：" and "为：" take a separator.
            if (separator > 0 || (v < n && ch(v) == QChar(Forms::kOpenBracket)))
                v = skipBlanks(v + std::max(separator, 1));
            // A pair after the word is no value of it ("验证码 code=…").
            int pairStop = v;
            const int e = pairStartsAt(v, &pairStop) ? v : sentenceValueEnd(v);
            if (e == v && !before)
                return false;
            hide(v, e);
            *next = std::max(e, wordEnd);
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
        const QChar follower = after < n ? ch(after) : QChar();
        const int colon = skipSpace(end); // a member's colon may stand on the next line
        if (colon < n && ch(colon) == QLatin1Char(':') && !(colon + 1 < n && ch(colon + 1) == QLatin1Char(':'))) {
            maskInside(i, end); // what looked like a name may be free text between stray quotes
            *next = memberAt(i, end, valueStart(colon + 1));
            return true;
        }
        static const QString kAfterValue = QStringLiteral(",}]);\r\n");
        if (after < n && !kAfterValue.contains(follower))
            return false;
        if (follower == QLatin1Char(',') && !m_frames.empty() && ch(m_frames.back().start) == QLatin1Char('[')
            && end - i - 2 <= kMaxKey && isSecretKey(decodeJsonString(QStringView(s).mid(i + 1, end - i - 2)))) {
            // ["pwd","abc"]: a secret's name and its value side by side.
            const int v = valueStart(after + 1);
            const int e = v < n && ch(v) == QLatin1Char('"') ? stringEnd(v) : -1;
            if (e > v + 2) {
                hide(v, e, kQuotedMask);
                *next = e;
                return true;
            }
        }
        maskInside(i, end);
        *next = end;
        return true;
    }

    // The contents of the JSON string [i, end), masked as a text of their own.
    void maskInside(int i, int end)
    {
        if (m_depth >= kMaxDepth || !Forms::look(QStringView(s).mid(i + 1, end - i - 2)).candidate)
            return;
        // Decoded from the text itself: what is written anew keeps its forms.
        const QString decoded = decodeJsonString(QStringView(m_text).mid(i + 1, end - i - 2));
        const QString masked = mask(decoded, m_depth + 1);
        if (masked != decoded)
            m_edits.push_back({i, end, nullptr, QLatin1Char('"') + encodeJsonString(masked) + QLatin1Char('"')});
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
            // A bare word is read too: it may be the start of free text
            // ({"code": 密码为： abc).
            const bool bare = value < n && ch(value) != QLatin1Char('"') && ch(value) != QLatin1Char('{')
                              && ch(value) != QLatin1Char('[');
            return bare ? value : valueStop;
        }
        if (m_frames.empty() || value >= n)
            return end;
        const QChar first = ch(value);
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
            const QChar c = ch(j);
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
        if (at < m_authorityEnd || at + 1 >= n || !isKeyChar(ch(at + 1)))
            return;
        int start = at;
        while (start > 0 && at - start < 256) {
            const QChar c = ch(start - 1);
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
            return m_text;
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
            out += QStringView(m_text).mid(from, e.from - from);
            out += e.with ? *e.with : e.own;
            from = e.to;
        }
        out += QStringView(m_text).mid(from);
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
    static const LastTwo kLastTwo;
    return kLastTwo.mayName(k) && isSecretStem(k, kMaxRepeatSuffixes);
}

QString cutNote(qsizetype wholeLength) { return QStringLiteral(" [cut, %1 characters in all]").arg(wholeLength); }

QString maskText(const QString& text)
{
    if (text.size() <= kMaxText)
        return Masker::mask(text, 0);
    return Masker::mask(text.left(kMaxText), 0) + cutNote(text.size());
}

QString maskText(const QString& text, const QStringList& knownSecrets)
{
    // The known secrets go before the cut, so that none is cut in two.
    int longest = 0;
    for (const QString& secret : knownSecrets)
        longest = std::max(longest, int(secret.size()));
    QString out = applyKnownSecrets(text.size() > kMaxText ? text.left(kMaxText + longest) : text, knownSecrets);
    out = Masker::mask(out.left(kMaxText), 0);
    // Masking inside a JSON text writes it anew, so a secret that was escaped
    // there ("\u0061…") now stands plain.
    out = applyKnownSecrets(out, knownSecrets);
    return text.size() > kMaxText ? out + cutNote(text.size()) : out;
}

} // namespace LogMask
