#pragma once
// The INI settings files of the user-data folder, for the client and the
// meeting library alike. Qt's reader and writer follow a link, so a link (or
// a file of another user) planted where a settings file goes would be read
// as the user's settings, or have the file it leads to rewritten.

#include "Common/OwnFile.h"

#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace SettingsFile {

// Whether the file at path may be read as the user's settings: nothing is
// there, or a plain file of the user's own. When not, the log says why.
bool mayRead(const QString& path);

// The text of an INI file without the lines Qt would read as a value of a
// stored type ("@Variant(...)", "@ByteArray(...)", however escaped, also as
// an item of a list): Qt rebuilds those from a binary stream that a damaged
// file can have ask for any amount of memory. Our settings are texts,
// numbers and flags, which never take that form.
QByteArray withoutTypedValues(const QByteArray& ini);

// How a file's texts are read: Qt's own INI escapes, or UTF-8 for a file
// written by hand.
enum class Codec { Qt, Utf8 };

// Values of a settings file that may be read (in group, when one is given);
// those of an empty file when it may not. Values of a stored type are not
// read (withoutTypedValues).
class Reader
{
public:
    explicit Reader(const QString& path, const QString& group = QString(), Codec codec = Codec::Qt);
    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& def = QVariant()) const;

private:
    std::unique_ptr<QSettings> m_settings;   // the file itself, when nothing was left out
    QHash<QString, QVariant> m_values;       // else what was read of its cleaned copy
};

// Changes the file at path as edit does to a copy of it, written beside it
// and then put in its place whole (see OwnFile::saveWhole). A link or another
// user's file there is not read and is replaced; the folder is made when
// missing. When it fails, the log says which file and why.
using Edit = std::function<void(QSettings&)>;
OwnFile::SaveResult change(const QString& path, const Edit& edit);

// Stores one value, unless the file holds it already (each write replaces
// the whole file and syncs it to the disk).
OwnFile::SaveResult store(const QString& path, const QString& key, const QVariant& value);

} // namespace SettingsFile
