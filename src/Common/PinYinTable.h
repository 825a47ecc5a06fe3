#pragma once
// Readings of the CJK Unified Ideographs U+4E00 to U+9FA5, used to spell
// Chinese names in pinyin for sorting and searching.
//
// The program carries the table as a compact JSON object (resource
// ":/Resources/pinyin.json", made by scripts/gen_pinyin_table.py): one key per
// character, each value the readings separated by "," ("ding1,zheng1"), "u:"
// standing for u-umlaut, possibly empty.
// The build also turns that text into a pre-decoded, pre-parsed form
// (Common/PinYinCompact.h), which start-up uses instead of the resource.

#include <QByteArray>
#include <QString>
#include <QVector>


// Registers the resource of the table (it lives in a static library).
void initPinyinResources();

// The table as JSON text, empty until loaded; the hub names it
// QGlobalData::s_qstrPinYin.
QString& pinYinTableText();

// Copies the table text into pinYinTableText() unless it holds a
// text already. Only the first call acts; safe from any thread.
void globalInitPinYinString();

// A parsed table, indexed by code point. Immutable once made, so any number
// of threads may read one.
class PinYinTable {
public:
    static constexpr ushort kFirst = 0x4E00;
    static constexpr ushort kLast = 0x9FA5;

    PinYinTable() = default;

    // Parses the JSON text. Keys that are not one character of the range are
    // skipped; a later duplicate replaces the earlier. On a text that is not
    // a JSON object the result is empty and errorText says why.
    static PinYinTable fromJson(const QByteArray& utf8, QString* errorText = nullptr, int* keyCount = nullptr);
    // The built-in table, pre-built at build time from the resource's text
    // (the same table fromJson makes of it); keyCount gets the text's keys.
    static PinYinTable fromCompact(int* keyCount = nullptr);

    // The program's table, built from the table text
    // (pinYinTableText(), filled first when still empty) by the first
    // caller from any thread. Callers that arrive during the build wait for
    // it, so nobody ever reads part of the table. A text that does not parse
    // is logged and leaves the table empty for the run.
    static const PinYinTable& shared();
    // Whether shared() has finished its build.
    static bool isSharedBuilt();

    // All readings of the character, "" when it has none or is not in the table.
    QString value(QChar ch) const;
    // The same for a one-character key; "" for any other text.
    QString value(const QString& key) const;
    bool contains(QChar ch) const;
    // The first reading ("ding1" of "ding1,zheng1").
    QString firstReading(QChar ch) const;
    // Characters present (including those with an empty value).
    int size() const { return m_iCount; }
    bool isEmpty() const { return m_iCount == 0; }

private:
    QVector<QString> m_vecReadings;   // index: code point - kFirst
    QVector<bool> m_vecPresent;
    int m_iCount = 0;
};
