// The short text drawn in an avatar circle when a person has no head picture,
// and the pinyin spelling of names.
#include "HubNameInitials.h"
#include "QGlobalDataNames.h"

#include "Common/PinYinTable.h"

namespace {

// Names longer than this get no spelling: a guard against pasted text.
constexpr int kMaxPinYinLength = 64;

template <typename Pred>
bool allUnits(const QString& qstrText, Pred inRange)
{
    for (const QChar ch : qstrText) {
        if (!inRange(ch.unicode()))
            return false;
    }
    return true;
}

} // namespace

bool isAllDigital(const QString& qstrText)
{
    return allUnits(qstrText, [](ushort u) { return u >= '0' && u <= '9'; });
}

bool isAllEnglish(const QString& qstrText)
{
    return allUnits(qstrText, [](ushort u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); });
}

bool isAllChinese(const QString& qstrText)
{
    return allUnits(qstrText, [](ushort u) { return u >= 0x4E00 && u <= 0x9FA5; });
}

QString getNameFirstChar(const QString& qstrName)
{
    const QString qstrTrimmed = qstrName.trimmed();
    if (qstrTrimmed.isEmpty())
        return QString();
    // Every character written as a surrogate pair is kept whole, not only
    // the emoji and symbol range (U+1D000 to U+1F77F): half a pair of any
    // other one (newer emoji, rare ideographs) draws as a broken glyph.
    if (qstrTrimmed.size() >= 2 && qstrTrimmed.at(0).isHighSurrogate() && qstrTrimmed.at(1).isLowSurrogate())
        return qstrTrimmed.left(2);
    return qstrTrimmed.left(1);
}

QString QGlobalDataNames::getShortName(const QString& qstrName)
{
    const QString qstrTrimmed = qstrName.trimmed();
    if (qstrTrimmed.isEmpty())
        return QString();
    if (isAllDigital(qstrTrimmed))
        return qstrTrimmed.right(2);
    if (isAllEnglish(qstrTrimmed))
        return qstrTrimmed.left(2);
    if (isAllChinese(qstrTrimmed))
        return qstrTrimmed.right(2);
    return getNameFirstChar(qstrTrimmed);
}

// ---- Pinyin ----

QString QGlobalDataNames::FindChinesePinYin(const QString& qstrText)
{
    if (qstrText.size() > kMaxPinYinLength)
        return QString();
    const PinYinTable& table = PinYinTable::shared();
    QString result;
    for (const QChar ch : qstrText) {
        QString reading = table.firstReading(ch);
        reading.chop(1);   // the tone digit
        result += reading;
    }
    return result.toUpper();
}
