#pragma once
// Opens an address with the desktop's handler (browser, file manager). When
// nothing takes it the user is told, with a button that copies the address,
// so it can still be reached by hand. One notice at a time: a newer failure
// fills the open one anew.

#include <QString>

class QUrl;
class QWidget;

namespace LinkOpener {

// True when the desktop took the address. Otherwise the notice shows over
// the window of context (on its own when context is null). shownAddress,
// when given, is what the notice prints in place of the address (a form
// without a secret); the copy button always copies the address itself, or
// the path of a local file.
bool open(const QUrl& url, QWidget* context, const QString& shownAddress = QString());

} // namespace LinkOpener
