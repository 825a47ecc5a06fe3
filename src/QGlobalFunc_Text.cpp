// Text rules for typed names, numbers and narrow labels.
#include "QGlobalFunc.h"

#include "QGlobalDataNames.h"

#include <QFontMetrics>
#include <QVector>

QString QGlobalFunc::FilterEmojis(const QString& qstrText)
{
    QString out;
    out.reserve(qstrText.size());
    for (const QChar ch : qstrText) {
        if (!ch.isSurrogate())
            out.append(ch);
    }
    return out;
}

bool PhoneNumberCheck(const QString& qstrText)
{
    // Eleven characters: an ASCII "1", then any decimal digits (full-width,
    // Arabic-Indic, ...). Digits beyond the BMP take two units each.
    if (qstrText.size() < 11 || qstrText.size() > 21 || qstrText.at(0) != QLatin1Char('1'))
        return false;
    const QVector<uint> chars = qstrText.toUcs4();   // a stray surrogate becomes U+FFFD
    if (chars.size() != 11)
        return false;
    for (int i = 1; i < chars.size(); ++i) {
        if (!QChar::isDigit(chars.at(i)))
            return false;
    }
    return true;
}

bool HasSurrogate(const QString& qstrText)
{
    for (const QChar c : qstrText) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

QString OneLine(QString qstrText)
{
    return qstrText.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

bool NicknameCheck(const QString& qstrText)
{
    const QByteArray utf8 = qstrText.toUtf8();
    if (utf8.size() < 3 || utf8.size() > 30)
        return false;
    for (const char c : utf8) {
        if (c == '/' || c == '<' || c == '>' || c == '"' || c == ' ')
            return false;
    }
    return !qstrText.trimmed().isEmpty();
}

QString GetDisplayShortStr(const QString& qstrText, int iWidth, const QFont& font)
{
    // Zero-width characters, direction marks, invisible operators and the rest
    // of the General Punctuation block (U+2000..U+206F), plus the BOM.
    QString cleaned;
    cleaned.reserve(qstrText.size());
    for (const QChar ch : qstrText) {
        const ushort u = ch.unicode();
        if ((u >= 0x2000 && u <= 0x206F) || u == 0xFEFF)
            continue;
        cleaned.append(ch);
    }
    // Not logged: this runs at every layout of every name, and a name
    // changed over and over would fill the log.
    // The advance, not the ink bounds: side bearings make the ink narrower
    // than the room the text takes when drawn.
    const QFontMetrics fm(font);
    if (iWidth < fm.horizontalAdvance(cleaned))
        return fm.elidedText(cleaned, Qt::ElideRight, iWidth);
    return cleaned;
}

QString ConvertSurName(const QString& qstrName)
{
    if (qstrName.size() <= 1)
        return qstrName;
    const QChar first = qstrName.at(0);
    const QChar second = qstrName.at(1);
    if (first.isHighSurrogate()) {
        if (second.isLowSurrogate()) {
            const uint code = QChar::surrogateToUcs4(first, second);
            if (code >= 0x1D000 && code <= 0x1F77F)
                return qstrName.left(2);   // emoji, pictographs and other symbols
        }
    } else if (second.unicode() == 0x20E3) {
        return qstrName.left(2);   // keycap: a digit or sign in a box
    }
    // Other surrogate pairs are kept whole there too: half a pair would draw
    // as a broken glyph.
    return QGlobalDataNames::getShortName(qstrName);
}
