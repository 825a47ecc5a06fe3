#pragma once
// The share code a large-screen terminal shows in its screen-share menu:
// exactly six ASCII letters or digits, compared as typed.

#include <QString>

namespace ShareCode {

constexpr int kLength = 6;

// The pattern the code field holds its text to while the user types.
QString fieldPattern();

// A complete code: six characters, each a-z, A-Z or 0-9.
bool isComplete(const QString& qstrCode);

} // namespace ShareCode
