#pragma once
// One person of the address book with the texts derived from the name: the
// short text drawn inside an avatar, the upper-case key used for sorting and
// searching (pinyin for Chinese names) and the index letter.
//
// Plain value records: fields are public and read directly by the hub's
// address book, the contact picker and the avatar circle.

#include <QChar>
#include <QString>

// True for the common Chinese ideographs U+4E00 to U+9FA5, the range every
// name rule here treats as Chinese.
bool is_zh_ch(QChar c);

class MyContact {
public:
    // All four texts empty.
    MyContact();
    // Derived from the name; a name of white space only logs and leaves all
    // four texts empty.
    explicit MyContact(const QString& qstrFullName);
    // Derived from the name, or when it is blank from the fallback, or when
    // that is empty too from the decimal id. Never logs.
    MyContact(const QString& qstrName, int iId, const QString& qstrFallback);
    // Stores the four texts as given.
    MyContact(const QString& qstrFullName, const QString& qstrSurname, const QString& qstrAlphabet,
              const QString& qstrPinyin);
    MyContact(const MyContact& other) = default;
    MyContact& operator=(const MyContact& other) = default;
    virtual ~MyContact();

    QString fullname;   // the name, trimmed
    QString surname;    // the avatar text
    QString alphabet;   // the index letter: first character of pinyin
    QString pinyin;     // sort and search key; "^" for names that sort last

protected:
    // Fills the four texts from a non-empty name.
    void deriveFrom(const QString& qstrName);
};

class EnterpriseContact : public MyContact {
public:
    EnterpriseContact();
    // The address book's form: the member's leading value, customer id, name
    // and second text. The last text is not used.
    EnterpriseContact(int iMemberValue, int iCustomerId, const QString& qstrName, const QString& qstrFallbackName,
                      const QString& qstrUnused);
    // Stores the texts without deriving anything.
    EnterpriseContact(int iMemberValue, int iCustomerId, const QString& qstrFullName, const QString& qstrSurname,
                      const QString& qstrAlphabet, const QString& qstrFallbackName, const QString& qstrPinyin);
    // Copies carry ids, texts, role and flags; the spare fields start afresh.
    EnterpriseContact(const EnterpriseContact& other);
    explicit EnterpriseContact(const EnterpriseContact* pOther);
    EnterpriseContact& operator=(const EnterpriseContact& other);
    // From a display name only; the caller sets what else it needs.
    explicit EnterpriseContact(const QString& qstrName);
    ~EnterpriseContact() override;

    qint32 memberValue = 0;
    qint32 customerId = 0;       // identity of a contact
    QString name;                // the given name, trimmed
    QString surnameUpper;        // avatar text of name, upper case
    QString surnameLetter;       // first pinyin letter of surnameUpper
    QString fallbackName;        // shown when name is empty
    QString userId;              // attendee's user id inside a meeting
    qint32 role = 3;
    qint32 spareValue = 0;
    bool stateFlag = false;
    bool stateFlag2 = false;
    bool cameraOn = false;
    bool stateFlag4 = false;
    QString spareText = QStringLiteral("");
    QString spareText2;
    qint32 spareValue2 = 0;

private:
    void copyFrom(const EnterpriseContact& other);
};
