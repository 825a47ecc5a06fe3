#pragma once
// Secrets never reach the log in the clear: passwords, tokens, codes and
// log-in data are masked, meeting numbers stay readable. Every line of the
// log passes through maskText, so it works in one pass over its input and
// looks at no more than kMaxText characters of it.

#include <QString>
#include <QStringList>

namespace LogMask {

// The longest text a log line carries; maskText masks only this much of a
// longer one and says how long it was.
constexpr int kMaxText = 32 * 1024;

// "***" for a non-empty secret, "" for an empty one (the log still tells
// whether there was one).
QString secret(const QString& value);
QString secret(const std::string& value);

// A phone number as the log may show it: its first three and last four
// digits ("138****5678"); "***" for one too short to keep any.
QString phone(const QString& number);

// True for the names under which texts carry secrets ("pwd", "meetingPwd",
// "token", "sign", "code", "pin", "Set-Cookie", "密码", ...), ignoring case,
// full-width letters, "_", "-", ".", characters that show nothing and a
// number at the end.
bool isSecretKey(QStringView key);

// What follows a text cut to kMaxText: " [cut, N characters in all]".
QString cutNote(qsizetype wholeLength);

// The one masker for every text dumped to the log: command lines, URLs,
// received messages and JSON, cut to kMaxText (cutNote follows). Masks the values of secret keys
// written as key=value ("pwd=…", also URL-encoded once or twice), "key: value",
// quoted ('pwd':'…', \"pwd\":\"…\") and as JSON members ("pwd":"…", also
// numbers, objects and JSON held escaped inside a JSON text), the value of
// {"key":"pwd","value":"…"} pairs and of <input name="pwd" value="…">, the
// password of user:password@host, codes a Chinese word or "code is" names
// and the middle digits of mobile numbers. Keys, separators, digits and
// brackets are read in any of their forms (full-width, other colons, ...).
// A free-text value runs to the end of its line unless another key=value
// pair, a JSON text or a tag follows it, so a blank or ";" in a password
// hides its tail too. A JSON value is replaced by "***" ("" when it was
// empty), so the JSON stays readable.
QString maskText(const QString& text);
// The same, and every occurrence of the known secrets is masked too (a value
// may contain the characters that end a key's value, such as "&").
QString maskText(const QString& text, const QStringList& knownSecrets);

} // namespace LogMask
