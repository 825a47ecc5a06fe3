#pragma once
// Qt's own texts (file dialogs, context menus of inputs, standard buttons)
// in Chinese, as the rest of the interface. Debian ships them in
// qttranslations5-l10n.

#include <QString>

namespace QtTranslations {

// The file loaded: "qtbase_zh_CN" from Qt's translations folder.
QString filePath();

// Installs the translation in file (filePath() by default) on the
// application object, which keeps it. A missing or unreadable file is logged
// (once per process) and Qt's texts stay English; false then. Once one is
// installed, later calls install nothing more.
bool install(const QString& file = filePath());

} // namespace QtTranslations
