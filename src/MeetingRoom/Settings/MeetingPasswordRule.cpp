/*
 * Decides from the limit string how long a meeting password may be, and cleans what is typed to
 * fit. The validator passes input through digitsOf while it is edited; saveEnabled and saveRefusal
 * then judge the length for the button and for the save itself.
 */
#include "MeetingRoom/Settings/MeetingPasswordRule.h"

#include <QCoreApplication>

namespace MeetingPasswordRule {

namespace {
constexpr int kShortLength = 4;
constexpr int kLongLength = 6;

QString tr(const char* text) { return QCoreApplication::translate("MeetingPasswordRule", text); }
} // namespace

bool allowsSixDigits(const QString& qstrLimit) { return qstrLimit == QLatin1String("2"); }

int maxLength(const QString& qstrLimit) { return allowsSixDigits(qstrLimit) ? kLongLength : kShortLength; }

QString placeholder(const QString& qstrLimit)
{
    return allowsSixDigits(qstrLimit) ? tr("请设置4~6位数字密码") : tr("请设置4位数字密码");
}

bool saveEnabled(int iLength) { return iLength >= kShortLength && iLength <= kLongLength; }

QString saveRefusal(const QString& qstrText, const QString& qstrLimit)
{
    // Comes first so that an empty field gets the hint about the switch, not a complaint about
    // length.
    if (qstrText.isEmpty())
        return tr("如果想取消入会密码，请直接关闭入会密码开关");
    if (allowsSixDigits(qstrLimit))
        return saveEnabled(qstrText.size()) ? QString() : tr("密码必须是4~6位数字");
    // Stricter than saveEnabled: five digits enable the button but are refused here.
    return qstrText.size() == kShortLength ? QString() : tr("密码必须是4位数字");
}

QString digitsOf(const QString& qstrText, int iMax)
{
    QString out;
    for (QChar c : qstrText) {
        // The cap counts digits kept, not characters read: "a1b2c3" with iMax 2 gives "12".
        if (out.size() >= iMax)
            break;
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            out += c;
        else if (u >= 0xFF10 && u <= 0xFF19)   // full-width digits
            out += QChar(ushort('0' + (u - 0xFF10)));
    }
    return out;
}

} // namespace MeetingPasswordRule

MeetingPasswordValidator::MeetingPasswordValidator(int iMaxLength, QObject* parent)
    : QValidator(parent), m_iMaxLength(iMaxLength)
{
}

QValidator::State MeetingPasswordValidator::validate(QString& input, int& pos) const
{
    const QString digits = MeetingPasswordRule::digitsOf(input, m_iMaxLength);
    // For "12a34" with the cursor at 3, the text becomes "1234" and the cursor 2, as "12a" holds
    // two digits.
    if (digits != input) {
        // The cursor keeps its place among the digits before it.
        pos = MeetingPasswordRule::digitsOf(input.left(pos), m_iMaxLength).size();
        input = digits;
    }
    // Short input is accepted too; saveRefusal deals with length.
    return QValidator::Acceptable;
}
