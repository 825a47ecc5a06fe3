#pragma once
// The pinyin table pre-built from Resources/pinyin.json at build time (by
// cmake/tools/pinyin_compact.cpp), so that start-up neither decodes nor
// parses the JSON text.

#include <QtGlobal>

namespace PinYinCompact {

// The JSON text, as UTF-16 (the same text as the resource).
extern const char16_t kText[];
extern const int kTextLength;
// Keys of the JSON object.
extern const int kKeyCount;
// All readings, one after another.
extern const char16_t kPool[];
// One entry per code point from U+4E00: bits 0-7 the length of its readings
// in kPool, bit 8 set when the character is in the table, bits 9-31 the
// offset of its readings in kPool.
extern const quint32 kEntries[];

} // namespace PinYinCompact
