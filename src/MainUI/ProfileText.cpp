/*
 * Turns account strings into display text and sorts password characters into kinds, without
 * keeping state. passwordClasses builds a bit mask, which classNames spells out and
 * isPasswordMixed counts.
 */
#include "MainUI/ProfileText.h"

#include <QStringList>

namespace ProfileText {

QString maskPhone(const QString& qstrPhone, int iShownWhole)
{
    if (qstrPhone.size() <= iShownWhole)
        return qstrPhone;
    QString masked = qstrPhone;
    // "12345678901" becomes "123****8901". With a limit of 6, "1234567" becomes "123****".
    masked.replace(3, 4, QStringLiteral("****"));
    return masked;
}

QString maskMail(const QString& qstrMail)
{
    const int iAt = qstrMail.indexOf(QLatin1Char('@'));
    // A missing "@" gives -1 and leaves here too.
    if (iAt <= 2)
        return qstrMail;
    QString masked = qstrMail;
    // For "abcde@x" the "@" is at 5, so 3 characters from position 1 go: "a******e@x".
    masked.replace(1, iAt - 2, QStringLiteral("******"));
    return masked;
}

QString cutCompany(const QString& qstrCompany, int iCompanyWidth, int iLabelWidth, int iCharWidth)
{
    if (iCompanyWidth < iLabelWidth)
        return qstrCompany;
    // A label 120 wide with characters 14 wide keeps 120 / 14 - 2 = 6 characters. The bound below
    // keeps at() and left() within the text.
    int iKeep = iCharWidth > 0 ? iLabelWidth / iCharWidth - 2 : 0;
    iKeep = qBound(0, iKeep, qstrCompany.size());
    if (iKeep > 0 && qstrCompany.at(iKeep - 1).isHighSurrogate())
        --iKeep;
    return qstrCompany.left(iKeep) + QStringLiteral("...");
}

int passwordClasses(const QString& qstrPassword)
{
    int iClasses = 0;
    // Whole code points, because the halves of a surrogate pair would each count as Other.
    const QVector<uint> codePoints = qstrPassword.toUcs4();
    for (const uint c : codePoints) {
        if (QChar::isDigit(c))
            iClasses |= Digit;
        else if (QChar::isLetter(c))
            iClasses |= Letter;
        else
            iClasses |= Other;
    }
    return iClasses;
}

QString classNames(int iClasses)
{
    QStringList names;
    if (iClasses & Digit)
        names << QStringLiteral("digit");
    if (iClasses & Letter)
        names << QStringLiteral("letter");
    if (iClasses & Other)
        names << QStringLiteral("other");
    return names.join(QLatin1Char(' '));
}

bool isPasswordMixed(const QString& qstrPassword)
{
    const int iClasses = passwordClasses(qstrPassword);
    const int iKinds = ((iClasses & Digit) ? 1 : 0) + ((iClasses & Letter) ? 1 : 0) + ((iClasses & Other) ? 1 : 0);
    return iKinds >= 2;
}

} // namespace ProfileText
