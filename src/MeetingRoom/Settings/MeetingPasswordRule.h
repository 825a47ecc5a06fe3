#pragma once
// The meeting password rule of the host page: the server's limit "2" allows
// 4 to 6 digits, any other limit exactly 4. Pure functions, and the field's
// validator, which keeps the digits of a pasted text (full-width ones too)
// instead of refusing the paste whole.

#include <QString>
#include <QValidator>

namespace MeetingPasswordRule {

bool allowsSixDigits(const QString& qstrLimit);
int maxLength(const QString& qstrLimit);
// The field's placeholder for the limit.
QString placeholder(const QString& qstrLimit);
// The save button is usable for 4 to 6 characters, whatever the limit.
bool saveEnabled(int iLength);
// Empty when the text may be saved under the limit, else the notice to show.
QString saveRefusal(const QString& qstrText, const QString& qstrLimit);
// The ASCII digits of a text, full-width digits turned into ASCII ones, cut
// to iMax characters; everything else is dropped.
QString digitsOf(const QString& qstrText, int iMax);

} // namespace MeetingPasswordRule

class MeetingPasswordValidator : public QValidator {
    Q_OBJECT
public:
    explicit MeetingPasswordValidator(int iMaxLength, QObject* parent = nullptr);
    void setMaxLength(int iMaxLength) { m_iMaxLength = iMaxLength; }
    State validate(QString& input, int& pos) const override;

private:
    int m_iMaxLength;
};
