/*
 * Judges input by its encoded size: with a limit of 6, two Chinese characters pass, a third is
 * Invalid.
 */
#include "Common/TextLengthValidator.h"

TextLengthValidator::TextLengthValidator(int iMaxBytes, QObject* parent) : QValidator(parent), m_iMaxBytes(iMaxBytes)
{
}

QValidator::State TextLengthValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    return input.toUtf8().size() <= m_iMaxBytes ? Acceptable : Invalid;
}
