#pragma once
// The INI settings files of the user-data folder, for the client and the
// meeting library alike. Qt's reader and writer follow a link, so a link (or
// a file of another user) planted where a settings file goes would be read
// as the user's settings, or have the file it leads to rewritten.

#include "Common/OwnFile.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace SettingsFile {

// Whether the file at path may be read as the user's settings: nothing is
// there, or a plain file of the user's own. When not, the log says why.
bool mayRead(const QString& path);

// Values of a settings file that may be read (in group, when one is given);
// those of an empty file when it may not.
class Reader
{
public:
    explicit Reader(const QString& path, const QString& group = QString());
    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& def = QVariant()) const;

private:
    std::unique_ptr<QSettings> m_settings;   // null when refused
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
