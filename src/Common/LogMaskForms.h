#pragma once
// The log masker reads one form of each character a secret's key, separator,
// bracket or digits may be written in: full-width letters and digits, other
// colons, the CJK brackets and the characters that show nothing all come
// down to one form here, so that the masker's rules are written once. Each
// form is one UTF-16 unit for one, so a position in the folded text is the
// same position in the text.

#include <QString>
#include <QStringView>

namespace LogMask::Forms {

// What shows nothing inside a key (zero-width characters, a soft hyphen).
constexpr ushort kIgnorable = 0x00AD;
// Every CJK bracket ("［", "〔", "「", ...) opens or closes as "【" / "】".
constexpr ushort kOpenBracket = 0x3010;
constexpr ushort kCloseBracket = 0x3011;

QChar foldWide(QChar c);

inline QChar fold(QChar c) { return c.unicode() < 0x80 ? c : foldWide(c); }

// The text in the masker's forms.
QString folded(QStringView text);

// Words that name a secret in Chinese, as a key ("密码：") or in a sentence
// ("验证码是…").
struct Words {
    const QStringView* begin() const;
    const QStringView* end() const;
};
constexpr Words kSecretWords{};

// Whether a character begins one of kSecretWords.
bool beginsSecretWord(QChar c);

// What one quick pass finds in a text: whether it holds anything the masker
// acts on (a separator, a quote, markup, an escape, an option, "Bearer",
// " is ", a secret word, digits enough for a mobile number), and whether
// folding would change it.
struct Look {
    bool candidate = false;
    bool folds = false;
};
Look look(QStringView text);

} // namespace LogMask::Forms
