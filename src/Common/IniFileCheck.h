#pragma once
// Whether a settings file of the program reads whole. Qt's INI reader takes
// what it can of a damaged file and writes back only that, without a word;
// so the program looks first and says what is wrong.

#include <QString>

namespace IniFileCheck {

// Why the INI file at the path cannot be read whole ("it is a folder, not a
// file", "it is empty", "it ends in the middle of a line", "line 3 holds
// bytes that are not text", "line 5 is neither a [group] nor a key=value
// line", ...); empty when it can, or when there is no such file.
QString problemOf(const QString& path);

} // namespace IniFileCheck
