/*
 * Builds the table of readings from JSON text or from arrays made at build time, into two vectors
 * indexed by code point minus kFirst. shared() does this once for the program: it fills
 * pinYinTableText() if that is empty, uses fromCompact() while the text is the built-in one, and
 * parses it otherwise. A replacement text therefore has to be in place before the first call of
 * shared().
 */
#include "Common/PinYinTable.h"

#include "Common/PinYinCompact.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <atomic>
#include <mutex>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerPinyinResource()
{
    Q_INIT_RESOURCE(resources_pinyin);
}

void initPinyinResources()
{
    static std::once_flag once;
    std::call_once(once, registerPinyinResource);
}

QString& pinYinTableText()
{
    static QString s_qstrText;
    return s_qstrText;
}

void globalInitPinYinString()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A text set earlier is kept. Later calls do nothing, even if the text has been emptied
        // since.
        if (!pinYinTableText().isEmpty())
            return;
        // The resource's text, pre-decoded at build time: no copy, no decoding
        // on the main thread at start-up.
        pinYinTableText() =
            QString::fromRawData(reinterpret_cast<const QChar*>(PinYinCompact::kText), PinYinCompact::kTextLength);
    });
}

PinYinTable PinYinTable::fromJson(const QByteArray& utf8, QString* errorText, int* keyCount)
{
    PinYinTable table;
    if (keyCount)
        *keyCount = 0;

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        if (errorText)
            *errorText = error.error != QJsonParseError::NoError ? error.errorString()
                                                                   : QStringLiteral("not a JSON object");
        // Both vectors are still empty here, which is why value() and contains() test for that
        // before they index.
        return table;
    }

    const QJsonObject obj = doc.object();
    if (keyCount)
        *keyCount = obj.size();
    // 0x9FA5 - 0x4E00 + 1 gives 20902 slots, one for each code point of the range.
    const int span = kLast - kFirst + 1;
    table.m_vecReadings.resize(span);
    table.m_vecPresent.fill(false, span);
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        const QString key = it.key();
        // Also skips a character beyond U+FFFF, which takes two UTF-16 units.
        if (key.size() != 1)
            continue;
        const ushort cp = key.at(0).unicode();
        if (cp < kFirst || cp > kLast)
            continue;
        const int idx = cp - kFirst;
        table.m_vecReadings[idx] = it.value().toString();
        // The flag tells a character with an empty reading from one that is absent, which
        // m_vecReadings alone cannot, and it keeps m_iCount a count of characters.
        if (!table.m_vecPresent[idx]) {
            table.m_vecPresent[idx] = true;
            ++table.m_iCount;
        }
    }
    if (errorText)
        errorText->clear();
    return table;
}

QString PinYinTable::value(QChar ch) const
{
    const ushort cp = ch.unicode();
    if (cp < kFirst || cp > kLast || m_vecReadings.isEmpty())
        return QString();
    return m_vecReadings.at(cp - kFirst);
}

QString PinYinTable::value(const QString& key) const
{
    return key.size() == 1 ? value(key.at(0)) : QString();
}

bool PinYinTable::contains(QChar ch) const
{
    const ushort cp = ch.unicode();
    return cp >= kFirst && cp <= kLast && !m_vecPresent.isEmpty() && m_vecPresent.at(cp - kFirst);
}

QString PinYinTable::firstReading(QChar ch) const
{
    const QString readings = value(ch);
    const int comma = readings.indexOf(QLatin1Char(','));
    // A single reading has no comma and is returned whole; an absent character gives "".
    return comma < 0 ? readings : readings.left(comma);
}

PinYinTable PinYinTable::fromCompact(int* keyCount)
{
    PinYinTable table;
    const int span = kLast - kFirst + 1;
    table.m_vecReadings.resize(span);
    table.m_vecPresent.fill(false, span);
    const QChar* pool = reinterpret_cast<const QChar*>(PinYinCompact::kPool);
    for (int i = 0; i < span; ++i) {
        // For readings of 12 units ("ding1,zheng1") at offset 5 the entry is 5 * 512 + 256 + 12 =
        // 2828: bit 8 is set, entry >> 9 gives 5 and entry & 0xFF gives 12.
        const quint32 entry = PinYinCompact::kEntries[i];
        if (!(entry & (1u << 8)))
            continue;
        // The string points into kPool without copying, which holds because the pool lasts as long
        // as the program.
        table.m_vecReadings[i] = QString::fromRawData(pool + (entry >> 9), int(entry & 0xFF));
        table.m_vecPresent[i] = true;
        ++table.m_iCount;
    }
    if (keyCount)
        *keyCount = PinYinCompact::kKeyCount;
    return table;
}

namespace {
std::atomic<bool> s_bSharedBuilt{false};

// The hub's text is still the built-in one (nobody replaced it).
bool hasBuiltInText()
{
    const QString& text = pinYinTableText();
    // The lengths are compared first, so most replaced texts are told apart without reading them.
    if (text.size() != PinYinCompact::kTextLength)
        return false;
    const QChar* builtIn = reinterpret_cast<const QChar*>(PinYinCompact::kText);
    // The same pointer settles it at once; a copy with equal content still counts as built-in and
    // avoids the parse.
    return text.constData() == builtIn || text == QString::fromRawData(builtIn, PinYinCompact::kTextLength);
}

PinYinTable buildShared()
{
    globalInitPinYinString();
    QString errorText;
    int keyCount = 0;
    // The built-in text comes with its table pre-built; any other is parsed.
    PinYinTable table = hasBuiltInText()
        ? PinYinTable::fromCompact(&keyCount)
        : PinYinTable::fromJson(pinYinTableText().toUtf8(), &errorText, &keyCount);
    // Stays empty on the pre-built path, so only a failed parse leads to the warning.
    if (!errorText.isEmpty()) {
        qWarning() << "[APP]jsonError PinYin Error:" << errorText;
    } else {
        qDebug() << "[APP]pinyin key size:" << keyCount;
        qDebug() << "[APP]inti pinyin map size:" << table.size();
    }
    return table;
}
} // namespace

const PinYinTable& PinYinTable::shared()
{
    // Initialisation of a local static is thread-safe: concurrent first
    // callers block until it is complete.
    static const PinYinTable table = buildShared();
    // The flag is set only after the static is complete, and the load spares later calls a write
    // to shared memory. The release store pairs with the acquire load in isSharedBuilt().
    if (!s_bSharedBuilt.load(std::memory_order_relaxed))
        s_bSharedBuilt.store(true, std::memory_order_release);
    return table;
}

bool PinYinTable::isSharedBuilt()
{
    // Only reads the flag, so asking never starts the build or waits for it.
    return s_bSharedBuilt.load(std::memory_order_acquire);
}
