#pragma once
// Secrets never reach the log in the clear: passwords, tokens, codes and
// log-in data are masked, meeting numbers stay readable.

#include <QString>
#include <QStringList>

namespace LogMask {

// "***" for a non-empty secret, "" for an empty one (the log still tells
// whether there was one).
QString secret(const QString& value);
QString secret(const std::string& value);

// True for the names under which texts carry secrets ("pwd", "meetingPwd",
// "token", "sign", "code", "login", ...), ignoring case, "_" and "-".
bool isSecretKey(QStringView key);

// The one masker for every text dumped to the log: command lines, URLs,
// received messages and JSON. Masks the values of secret keys written as
// key=value ("pwd=…") and as JSON members ("pwd":"…", also numbers, objects
// and JSON held escaped inside a JSON text). A JSON value is replaced by
// "***" ("" when it was empty), so the JSON stays readable.
QString maskText(const QString& text);
// The same, and every occurrence of the known secrets is masked too (a value
// may contain the characters that end a key's value, such as "&").
QString maskText(const QString& text, const QStringList& knownSecrets);

} // namespace LogMask
