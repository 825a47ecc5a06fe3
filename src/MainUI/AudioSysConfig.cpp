/*
 * Turns two JSON configuration texts into verdicts without touching any settings. Both judges
 * follow the same path: empty text gives an unjudged verdict, then come the size bound, the parse
 * and the walk over the entries, with an early return and a log line on failure. They differ in
 * strictness: the noise suppression judge stops at the first entry without a usable type, while
 * the enhancement judge skips such an entry and goes on. Callers need judged before they trust
 * show, and readThrough before they use defaultValue.
 */
#include "MainUI/AudioSysConfig.h"
#include "Common/JsonBounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace AudioSysConfig {

namespace {

constexpr int kAinsEntryType = 5;
constexpr int kDesktopEntryType = 3;
constexpr int kTvEntryType = 8;

// A whole number that fits an int; JSON numbers arrive as doubles.
bool asWholeNumber(const QJsonValue& v, int* out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range test must come before the cast, since converting a double outside int's range is
    // undefined. 5.0 passes, 5.5 and 3000000000 fail, and on failure the caller's value is left
    // untouched.
    if (!std::isfinite(d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        return false;
    *out = int(d);
    return true;
}

// The version codes an entry lists, exactly as bytes; false when it has none.
bool versionCodes(const QJsonObject& entry, QList<QByteArray>* out)
{
    const QJsonValue list = entry.value(QLatin1String("versioncode"));
    if (!list.isArray())
        return false;
    // Items that are not strings are dropped without failing the entry, and an empty list still
    // counts as having codes. Results are appended, so the caller passes a fresh list for each
    // entry.
    for (const QJsonValue& code : list.toArray())
        if (code.isString())
            out->append(code.toString().toUtf8());
    return true;
}

} // namespace

AinsVerdict judgeAins(const QByteArray& json, const QByteArray& versionCode)
{
    AinsVerdict v;
    if (json.isEmpty()) {
        v.problems << QStringLiteral("ParseAINS: m_strAINS is null");
        return v;
    }
    // From here on a failure counts as a verdict of not offered, as show is still false.
    v.judged = true;
    if (!JsonText::withinBound(JsonText::Kind::Settings, json.size())) {
        v.problems << QStringLiteral("ParseAINS: too large, not read");
        return v;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        v.problems << QStringLiteral("ParseAINS: Parse json fail!");
        return v;
    }
    const QString member = QString::fromUtf8(versionCode);
    for (const QJsonValue& item : doc.array()) {
        // An item that is not an object becomes an empty one, so it fails the type test below and
        // ends the reading. An offer found earlier survives: for version "7", a type 5 entry with
        // {"7": {"AINS": 1}} followed by {} gives show true and readThrough false.
        const QJsonObject entry = item.toObject();
        int type = 0;
        if (!asWholeNumber(entry.value(QLatin1String("type")), &type)) {
            v.problems << QStringLiteral("ParseAINS: Parse json has no 'type'!");
            return v;
        }
        // With an empty version code no entry can match, though the types are still checked to the
        // end.
        if (type != kAinsEntryType || versionCode.isEmpty())
            continue;
        int ains = 0;
        const QJsonObject forVersion = entry.value(member).toObject();
        // A missing version or member reads as undefined and fails the number test. Nothing sets
        // show back to false, so one matching entry is enough.
        if (asWholeNumber(forVersion.value(QLatin1String("AINS")), &ains) && ains == 1)
            v.show = true;
    }
    v.readThrough = true;
    return v;
}

EnhanceVerdict judgeAudioEnhance(const QByteArray& json, const QByteArray& versionCode, bool tvEdition)
{
    EnhanceVerdict v;
    if (json.isEmpty()) {
        v.problems << QStringLiteral("ParseAudioEnhance: m_strAudioEnhanceJs is null for no sys_config is update");
        return v;
    }
    v.judged = true;
    // Offered unless the hide list says otherwise, so the failures below leave the row on show.
    // The default is worked out in d and copied to the verdict only at the end; until then
    // defaultValue stays 0.
    v.show = true;
    if (!JsonText::withinBound(JsonText::Kind::Settings, json.size())) {
        v.problems << QStringLiteral("ParseAudioEnhance: too large, not read");
        return v;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        v.problems << QStringLiteral("ParseAudioEnhance: Parse json fail!");
        return v;
    }
    const QJsonObject root = doc.object();
    int d = 0;
    if (!root.contains(QLatin1String("default"))) {
        v.problems << QStringLiteral("ParseAudioEnhance: Parse json has no 'default'!");
        return v;
    }
    if (!asWholeNumber(root.value(QLatin1String("default")), &d)) {
        v.problems << QStringLiteral("ParseAudioEnhance: 'default' is not a whole number!");
        return v;
    }
    // Both lists must be present, even if empty, before either is walked; a missing one ends the
    // reading.
    for (const char* key : {"hideList", "special"}) {
        const QJsonValue list = root.value(QLatin1String(key));
        if (list.isUndefined()) {
            v.problems << QStringLiteral("ParseAudioEnhance: Parse json has no '%1'!").arg(QLatin1String(key));
            return v;
        }
        if (!list.isArray()) {
            v.problems << QStringLiteral("ParseAudioEnhance: '%1' is not a list!").arg(QLatin1String(key));
            return v;
        }
    }
    const int applying = tvEdition ? kTvEntryType : kDesktopEntryType;
    // Each entry on its own: a typeless one says nothing about the next.
    auto codesOfApplying = [&](const QJsonValue& item, const char* list, QList<QByteArray>* codes) {
        const QJsonObject entry = item.toObject();
        int type = 0;
        if (!asWholeNumber(entry.value(QLatin1String("type")), &type) || !versionCodes(entry, codes)) {
            v.problems << QStringLiteral("ParseAudioEnhance: an entry of '%1' without 'type' or 'versioncode' skipped")
                              .arg(QLatin1String(list));
            return false;
        }
        // An entry for the other edition is well formed, so it is passed over without a log line.
        return type == applying;
    };
    for (const QJsonValue& item : root.value(QLatin1String("hideList")).toArray()) {
        QList<QByteArray> codes;
        if (codesOfApplying(item, "hideList", &codes) && codes.contains(versionCode))
            v.show = false;
    }
    for (const QJsonValue& item : root.value(QLatin1String("special")).toArray()) {
        QList<QByteArray> codes;
        if (!codesOfApplying(item, "special", &codes))
            continue;
        for (const QByteArray& code : codes)
            if (code == versionCode && (d == 0 || d == 1))
                d = 1 - d;
    }
    v.defaultValue = d;
    v.readThrough = true;
    return v;
}

} // namespace AudioSysConfig
