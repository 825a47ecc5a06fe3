#include "LogMask.h"

#include <QRegularExpression>

namespace LogMask {

QString secret(const QString& value) { return value.isEmpty() ? QString() : QStringLiteral("***"); }

QString secret(const std::string& value) { return value.empty() ? QString() : QStringLiteral("***"); }

QString maskText(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("\\b(password|passwd|pwd|roompwd|meetingpwd|token|accesstoken|refreshtoken|sign)=([^;&\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1=***"));
    return out;
}

QString maskText(const QString& text, const QStringList& knownSecrets)
{
    QString out = text;
    for (const QString& secret : knownSecrets) {
        if (!secret.isEmpty())
            out.replace(secret, QStringLiteral("***"));
    }
    return maskText(out);
}

} // namespace LogMask
