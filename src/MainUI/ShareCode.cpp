/*
 * Supplies the input pattern and the final check, which compares UTF-16 values so that accented
 * letters and full-width digits fail.
 */
#include "MainUI/ShareCode.h"

namespace ShareCode {

QString fieldPattern() { return QStringLiteral("[a-zA-Z0-9]{6}"); }

bool isComplete(const QString& qstrCode)
{
    if (qstrCode.size() != kLength)
        return false;
    for (const QChar c : qstrCode) {
        const ushort u = c.unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!letter && !(u >= '0' && u <= '9'))
            return false;
    }
    return true;
}

} // namespace ShareCode
