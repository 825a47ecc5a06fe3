/*
 * Folds look-alike characters to one form and scans a text quickly for signs that it may hold
 * something to mask. foldWide maps one character and folded applies fold to a whole text, while
 * look walks the text once and stops at the first sign it meets. It reports two things: whether
 * there was such a sign, and whether folding would change the text. The scan only finds candidates
 * and changes nothing, so ordinary text with a colon or a quote counts as one too.
 */
#include "LogMaskForms.h"

#include <iterator>

namespace LogMask::Forms {

namespace {

const QStringView kWords[] = {
    u"验证码", u"验证代码", u"校验码", u"动态码", u"授权码", u"密码", u"密碼", u"口令",
};

// What each ASCII character means to the quick pass.
enum Class : unsigned char { Other, Acts, Digit, Dash, Blank, LetterB };

// Built at compile time; characters the constructor doesn't name stay Other. It has 0x80 entries,
// so check that a character is ASCII before indexing.
struct AsciiClasses {
    Class of[0x80] = {};
    constexpr AsciiClasses()
    {
        for (const char c : {'=', ':', '"', '%', '>', '@', '\\'})
            of[int(c)] = Acts;
        for (char c = '0'; c <= '9'; ++c)
            of[int(c)] = Digit;
        of[int('-')] = Dash;
        of[int(' ')] = Blank;
        of[int('\t')] = Blank;
        of[int('b')] = LetterB;
        of[int('B')] = LetterB;
    }
};
constexpr AsciiClasses kClasses;

// A mobile number has 11 digits: fewer in a whole text cannot hold one.
constexpr int kMobileDigits = 11;

QChar lowerAsciiAt(QStringView text, int i)
{
    const QChar c = fold(text.at(i));
    return c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + 0x20) : c;
}

bool foldedWordAt(QStringView text, int i, QLatin1String word)
{
    // Lets callers pass a position at or past the end, as look does with i + 1 on a final blank.
    if (i + word.size() > text.size())
        return false;
    for (int k = 0; k < word.size(); ++k) {
        if (lowerAsciiAt(text, i + k) != QLatin1Char(word.at(k)))
            return false;
    }
    return true;
}

// What may stand in a key after an option's dash.
bool mayFollowDash(QChar c)
{
    // Setting bit 0x20 turns A-Z into a-z, so one range test covers both cases: 'P' (0x50) becomes
    // 'p' (0x70).
    const ushort u = c.unicode();
    return u >= 0x80 || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '.'
           || u == '-';
}

} // namespace

const QStringView* Words::begin() const { return std::begin(kWords); }
const QStringView* Words::end() const { return std::end(kWords); }

QChar foldWide(QChar c)
{
    const ushort u = c.unicode();
    switch (u) {
    case 0xFF3B: case 0x3014: case 0x300C: case 0x300E: case 0x3016: case 0x3018: case 0x301A: case 0xFE5D:
        return QChar(kOpenBracket);
    case 0xFF3D: case 0x3015: case 0x300D: case 0x300F: case 0x3017: case 0x3019: case 0x301B: case 0xFE5E:
        return QChar(kCloseBracket);
    case 0xFE13: case 0xFE30: case 0xFE55: case 0xA789: case 0x2236: case 0x02D0: case 0x02F8:
        return QLatin1Char(':');
    case 0xFE66:
        return QLatin1Char('=');
    case 0x3000:
        return QLatin1Char(' ');
    case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0xFEFF:
        return QChar(kIgnorable);
    default:
        break;
    }
    // Full-width 'A' is 0xFF21, and 0xFF21 - 0xFEE0 = 0x41. The square brackets in this range
    // never get here, as the switch has already returned for them.
    if (u >= 0xFF01 && u <= 0xFF5E) // full-width ASCII
        return QChar(u - 0xFEE0);
    return c;
}

QString folded(QStringView text)
{
    // Folding is one to one, so each position in the result matches the same position in the
    // input.
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : text)
        *to++ = fold(c);
    return out;
}

bool beginsSecretWord(QChar c)
{
    for (const QStringView word : kWords) {
        if (word.front() == c)
            return true;
    }
    return false;
}

// Whether folding changes any character from i on.
bool foldsFrom(QStringView text, int i)
{
    for (; i < text.size(); ++i) {
        if (text.at(i).unicode() >= 0x80 && foldWide(text.at(i)) != text.at(i))
            return true;
    }
    return false;
}

Look look(QStringView text)
{
    Look found;
    int digits = 0;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        QChar c = text.at(i);
        bool acts = false;
        if (c.unicode() >= 0x80) {
            const QChar f = foldWide(c);
            if (f == c) {
                acts = beginsSecretWord(c);
            } else {
                found.folds = true;
                // Classified below in its folded form, so a full-width digit or colon counts like
                // the ASCII one.
                c = f;
            }
        }
        if (c.unicode() < 0x80) {
            switch (kClasses.of[c.unicode()]) {
            case Acts:
                acts = true;
                break;
            case Digit:
                // The count is never reset, so digits split by other characters add up: "12345
                // 678901" acts at its last digit.
                acts = ++digits >= kMobileDigits;
                break;
            case Dash: // an option: "-pwd", "--password"
                acts = i + 1 < n && mayFollowDash(fold(text.at(i + 1)));
                break;
            case Blank: // "code is 123456"
                acts = foldedWordAt(text, i + 1, QLatin1String("is ")) || foldedWordAt(text, i + 1, QLatin1String("is\t"));
                break;
            case LetterB:
                acts = foldedWordAt(text, i, QLatin1String("bearer"));
                break;
            case Other:
                break;
            }
        }
        if (acts) {
            found.candidate = true;
            // The scan ends here, but folds must hold for the whole text, so the rest is searched
            // unless a folding character was already seen.
            found.folds = found.folds || foldsFrom(text, i + 1);
            return found;
        }
    }
    return found;
}

} // namespace LogMask::Forms
