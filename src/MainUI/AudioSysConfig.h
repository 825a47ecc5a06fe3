#pragma once
// Judges the service's system configuration texts for the audio processing
// rows of the settings: whether AI noise suppression is offered to this
// program version, and whether output enhancement is offered and what it
// defaults to. Pure: the caller stores and applies the verdicts.

#include <QByteArray>
#include <QStringList>

namespace AudioSysConfig {

struct AinsVerdict {
    bool judged = false;       // false: no text, the offer stays as it was
    bool show = false;         // offered (valid when judged)
    bool readThrough = false;  // every entry was read
    QStringList problems;      // log lines
};

// A JSON array of entries {"type": n, "<version code>": {"AINS": 1}}; an
// entry of type 5 naming this version with "AINS" 1 offers the row. An entry
// without a numeric "type" ends the reading (the entries before it count).
AinsVerdict judgeAins(const QByteArray& json, const QByteArray& versionCode);

struct EnhanceVerdict {
    bool judged = false;       // false: no text
    bool show = false;         // true also when the text could not be read
    bool readThrough = false;
    int defaultValue = 0;      // the service's default after this version's inversions
    QStringList problems;
};

// {"default": n, "hideList": [...], "special": [...]}, each list entry
// {"type": 3 desktop | 8 television, "versioncode": ["..."]}. Every entry is
// judged alone; one without a numeric type or a list of version codes is
// skipped.
EnhanceVerdict judgeAudioEnhance(const QByteArray& json, const QByteArray& versionCode, bool tvEdition);

} // namespace AudioSysConfig
