#pragma once
// Secrets never reach the log in the clear: passwords and tokens are masked,
// meeting numbers stay readable.

#include <QString>
#include <QStringList>

namespace LogMask {

// "***" for a non-empty secret, "" for an empty one (the log still tells
// whether there was one).
QString secret(const QString& value);
QString secret(const std::string& value);

// Masks the values of password and token keys inside free text such as
// command lines and URLs ("password=…", "pwd=…", "token=…", case-insensitive).
QString maskText(const QString& text);
// The same, and every occurrence of the known secrets is masked too (a value
// may contain the characters that end a key's value, such as "&").
QString maskText(const QString& text, const QStringList& knownSecrets);

} // namespace LogMask
