#include "Common/PinYinTable.h"

#include <QDebug>
#include <QFile>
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
        if (!pinYinTableText().isEmpty())
            return;
        initPinyinResources();
        QFile file(QStringLiteral(":/Resources/pinyin.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "[APP]pinyin table missing:" << file.fileName();
            return;
        }
        pinYinTableText() = QString::fromUtf8(file.readAll());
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
        return table;
    }

    const QJsonObject obj = doc.object();
    if (keyCount)
        *keyCount = obj.size();
    const int span = kLast - kFirst + 1;
    table.m_vecReadings.resize(span);
    table.m_vecPresent.fill(false, span);
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        const QString key = it.key();
        if (key.size() != 1)
            continue;
        const ushort cp = key.at(0).unicode();
        if (cp < kFirst || cp > kLast)
            continue;
        const int idx = cp - kFirst;
        table.m_vecReadings[idx] = it.value().toString();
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
    return comma < 0 ? readings : readings.left(comma);
}

namespace {
std::atomic<bool> s_bSharedBuilt{false};

PinYinTable buildShared()
{
    globalInitPinYinString();
    QString errorText;
    int keyCount = 0;
    PinYinTable table = PinYinTable::fromJson(pinYinTableText().toUtf8(), &errorText, &keyCount);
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
    if (!s_bSharedBuilt.load(std::memory_order_relaxed))
        s_bSharedBuilt.store(true, std::memory_order_release);
    return table;
}

bool PinYinTable::isSharedBuilt()
{
    return s_bSharedBuilt.load(std::memory_order_acquire);
}
