/*
 * Turns a person's name into the avatar text, sort key and index letter stored beside it, and
 * copies such records. The deriving constructors first settle on a non-empty name and hand it to
 * deriveFrom, which branches on whether the first character is Chinese; constructors given
 * ready-made texts bypass it. EnterpriseContact adds a second set of texts built from the given
 * name alone, and its copies go through copyFrom, which lists the fields to carry. Derived texts
 * are not refreshed when a name field is changed later.
 */
#include "Common/mycontact.h"

#include "QGlobalDataNames.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QStringList>

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

// A QChar is one UTF-16 unit, so an ideograph beyond U+FFFF arrives as surrogates and counts as
// not Chinese.
bool is_zh_ch(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

// ---- MyContact ----

MyContact::MyContact() = default;

MyContact::MyContact(const QString& qstrFullName)
{
    const QString trimmed = qstrFullName.trimmed();
    if (trimmed.isEmpty()) {
        qDebug() << "[APP]fullname.isEmpty";
        return;
    }
    deriveFrom(trimmed);
}

MyContact::MyContact(const QString& qstrName, int iId, const QString& qstrFallback)
{
    QString name = qstrName.trimmed();
    // Ending with the id guarantees a non-empty name, which deriveFrom needs because it reads the
    // character at index 0.
    if (name.isEmpty())
        name = qstrFallback.isEmpty() ? QString::number(iId) : qstrFallback;
    deriveFrom(name);
}

MyContact::MyContact(const QString& qstrFullName, const QString& qstrSurname, const QString& qstrAlphabet,
                     const QString& qstrPinyin)
    : fullname(qstrFullName)
    , surname(qstrSurname)
    , alphabet(qstrAlphabet)
    , pinyin(qstrPinyin)
{
}

MyContact::~MyContact() = default;

void MyContact::deriveFrom(const QString& qstrName)
{
    fullname = qstrName;
    const QChar first = fullname.at(0);
    if (is_zh_ch(first)) {
        surname = ConvertSurName(fullname);
        pinyin = QGlobalDataNames::FindChinesePinYin(fullname);
        // "^" (0x5E) lies above 'Z' (0x5A), so a name without a usable pinyin key sorts after
        // those that have one.
        if (pinyin.isEmpty() || pinyin.at(0) < QLatin1Char('A') || pinyin.at(0) > QLatin1Char('Z'))
            pinyin = QStringLiteral("^");
    } else {
        // "Ada Lovelace" gives the avatar text "AL", the key "ADA LOVELACE" and the letter "A";
        // "3M" gives "3" and "^" for both others.
        const QStringList parts = fullname.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        surname = parts.at(0).left(1);
        if (parts.size() >= 2)
            surname += parts.at(1).left(1);
        pinyin = isAsciiDigit(first) ? QStringLiteral("^") : fullname.toUpper();
    }
    alphabet = pinyin.left(1);
}

// ---- EnterpriseContact ----

EnterpriseContact::EnterpriseContact() = default;

EnterpriseContact::EnterpriseContact(int iMemberValue, int iCustomerId, const QString& qstrName,
                                     const QString& qstrFallbackName, const QString&)
    : MyContact(qstrName, iCustomerId, qstrFallbackName)
    , memberValue(iMemberValue)
    , customerId(iCustomerId)
    , name(qstrName.trimmed())
    , fallbackName(qstrFallbackName)
{
    // With a blank name these two stay empty, although the base class has derived its own texts
    // from the fallback or the id.
    if (!name.isEmpty()) {
        surnameUpper = ConvertSurName(name).toUpper();
        surnameLetter = QGlobalDataNames::FindChinesePinYin(surnameUpper).left(1);
    }
}

EnterpriseContact::EnterpriseContact(int iMemberValue, int iCustomerId, const QString& qstrFullName,
                                     const QString& qstrSurname, const QString& qstrAlphabet,
                                     const QString& qstrFallbackName, const QString& qstrPinyin)
    : MyContact(qstrFullName, qstrSurname, qstrAlphabet, qstrPinyin)
    , memberValue(iMemberValue)
    , customerId(iCustomerId)
    , name(qstrFullName)
    , surnameUpper(qstrSurname.toUpper())
    , surnameLetter(qstrAlphabet)
    , fallbackName(qstrFallbackName)
{
}

EnterpriseContact::EnterpriseContact(const EnterpriseContact& other)
    : MyContact(other)
{
    copyFrom(other);
}

EnterpriseContact::EnterpriseContact(const EnterpriseContact* pOther)
{
    // A null pointer leaves a default contact.
    if (pOther) {
        MyContact::operator=(*pOther);
        copyFrom(*pOther);
    }
}

EnterpriseContact& EnterpriseContact::operator=(const EnterpriseContact& other)
{
    if (this != &other) {
        MyContact::operator=(other);
        copyFrom(other);
        // The copy constructors get fresh spare fields from the member initialisers; an assigned
        // object already holds values, so they are reset here.
        spareValue = 0;
        spareText = QStringLiteral("");
        spareText2.clear();
        spareValue2 = 0;
    }
    return *this;
}

EnterpriseContact::EnterpriseContact(const QString& qstrName)
    : MyContact(qstrName)
{
}

EnterpriseContact::~EnterpriseContact() = default;

void EnterpriseContact::copyFrom(const EnterpriseContact& other)
{
    memberValue = other.memberValue;
    customerId = other.customerId;
    name = other.name;
    surnameUpper = other.surnameUpper.toUpper();
    surnameLetter = other.surnameLetter;
    fallbackName = other.fallbackName;
    userId = other.userId;
    role = other.role;
    stateFlag = other.stateFlag;
    stateFlag2 = other.stateFlag2;
    cameraOn = other.cameraOn;
    stateFlag4 = other.stateFlag4;
}
