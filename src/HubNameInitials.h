#pragma once
// Character classes of display names, without the rest of the hub
// (QGlobalData_Initials.cpp).

#include <QString>

// The first character, a leading character outside the basic plane kept whole.
QString getNameFirstChar(const QString& qstrName);
// Every character is "0" to "9"; true for an empty text.
bool isAllDigital(const QString& qstrText);
// Every character is an ASCII letter; true for an empty text.
bool isAllEnglish(const QString& qstrText);
// Every character lies in U+4E00 to U+9FA5; true for an empty text.
bool isAllChinese(const QString& qstrText);
