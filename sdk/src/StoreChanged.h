#pragma once
// A settings value is written only when it differs from the stored one: each
// write replaces the whole file and syncs it and its lock file to the disk,
// on the caller's thread, and the program sets several values at every join
// to what they already were.

#include <QSettings>
#include <QString>
#include <QVariant>

namespace ZelSimInternal {

inline void storeChanged(QSettings& settings, const QString& key, const QVariant& value)
{
    // The stored text read back compares as text with the value as it would
    // be written (true as "true", 3 as "3").
    if (settings.contains(key) && settings.value(key) == value)
        return;
    settings.setValue(key, value);
}

} // namespace ZelSimInternal
