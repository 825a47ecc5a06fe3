/*
 * Keeps log-in accounts, the last account used and the privacy consent in INI files, with
 * passwords encrypted before they are written. Ordinary and private accounts share the same
 * helpers and differ only in the settings group passed to them. A write encrypts the password,
 * makes sure the folder and an owner-only file exist, and then changes the settings through
 * SettingsFile. A read fetches the keys, walks the slots up to the first empty account and picks
 * the decoder by the length of the stored password. That walk relies on the slots being filled
 * without gaps.
 */
#include "Common/utility.h"

#include "Common/QAESEncryption.h"

#include "CGlobal.h"
#include "Common/SettingsFile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>
#include <QTextCodec>
#include <QVariant>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxSlots = 15;
constexpr int kAesKeyLength = 16;
// Stored values up to this length come from the old scrambler, longer ones are AES.
constexpr int kLegacyMaxLength = 15;

const char kPrivateGroup[] = "PrivateAccount";

QString userDataFile(const char* name)
{
    return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/") + QLatin1String(name);
}

QString accountFile() { return userDataFile("sys_accfg.ini"); }
QString versionFile() { return userDataFile("sys_ver.ini"); }
QString securityFile() { return userDataFile("sys_security.ini"); }

// Has to run before makeOwnerOnly, whose open call can create the file but not the folders above
// it.
void ensureFolder(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
}

// The saved accounts are this user's alone. QSettings writes a new file that
// takes over the permissions of the one it replaces, so the file is created,
// or narrowed, owner-only before anything is written into it.
void makeOwnerOnly(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    int error = 0;
    // The mode given here applies only to a file created by this call; one that already exists
    // keeps its permissions until the fchmod below.
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
    if (fd >= 0) {
        if (::fchmod(fd, kOwnerOnly) != 0)
            error = errno;
        ::close(fd);
    } else if (errno == ELOOP) {
        // A link planted in its place, which the writer replaces with a new owner-only file.
    } else if (::chmod(path.constData(), kOwnerOnly) != 0) {
        // Reached when the file could not be opened, for example because its owner has no read
        // permission; changing the mode by path needs none. A failure is only logged, and the
        // caller goes on to write.
        error = errno;
    }
    if (error)
        qWarning().noquote() << "[APP]cannot make the account file owner-only:" << file << std::strerror(error);
}

// Qt's INI reader turns an unquoted value with commas into a list; a hand-edited
// value must still read as one text.
QString iniText(const QVariant& value)
{
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QStringLiteral(", "));
    // An invalid QVariant, which QSettings returns for a missing key, becomes the empty text; the
    // slot loop in addAccount ends on that.
    return value.toString();
}

QString accountKey(int i) { return QStringLiteral("account%1").arg(i); }
QString passwordKey(int i) { return QStringLiteral("password%1").arg(i); }
QString loginTimeKey(int i) { return QStringLiteral("logintime%1").arg(i); }

struct StoreKeys {
    QByteArray aes;
    QByteArray scramble;
};

// The keys are settings so that a deployment can replace them; the defaults
// are the values older versions used, so their files still read.
StoreKeys storeKeys()
{
    static const QByteArray kDefaultAesKey = QByteArrayLiteral("TorvaLe975318642");
    static const QByteArray kDefaultScrambleKey = QByteArrayLiteral("TqLomRa");

    StoreKeys keys{kDefaultAesKey, kDefaultScrambleKey};
    const QString path = securityFile();
    if (!QFileInfo::exists(path))
        return keys;

    // Written by hand by whoever deploys it, so read as UTF-8.
    const SettingsFile::Reader ini(path, QString(), SettingsFile::Codec::Utf8);
    const QByteArray aes = iniText(ini.value(QStringLiteral("accountStoreKey"))).toUtf8();
    // The length is counted in UTF-8 bytes: sixteen ASCII letters fit, while sixteen two-byte
    // characters make 32 bytes and are refused. Passwords stored under one key no longer decrypt
    // after it is replaced.
    if (aes.size() == kAesKeyLength)
        keys.aes = aes;
    else if (!aes.isEmpty())
        qWarning().noquote() << QStringLiteral("[APP]accountStoreKey of %1 is not %2 bytes long, the built-in key is used")
                                    .arg(path)
                                    .arg(kAesKeyLength);
    const QByteArray scramble = iniText(ini.value(QStringLiteral("legacyScrambleKey"))).toUtf8();
    // Any non-empty length will do, since scrambleWith repeats the key over the data.
    if (!scramble.isEmpty())
        keys.scramble = scramble;
    return keys;
}

QString encryptWith(const QString& plain, const QByteArray& key)
{
    if (plain.isEmpty())
        return QString();
    // A password of 5 bytes is padded to one block of 16, which Base64 turns into 24 characters.
    const QByteArray cipher = QAESEncryption(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::PKCS7)
                                  .encode(plain.toUtf8(), key);
    return QString::fromLatin1(cipher.toBase64());
}

// The last byte tells how many padding bytes there are, and each of them must hold that same
// number. For "hello" in a 16-byte block the last byte is 11, so the bytes at 5 to 15 must all be
// 11. A count of 16 is valid and means the block is padding only.
bool hasValidPkcs7(const QByteArray& plain)
{
    if (plain.isEmpty())
        return false;
    const int count = static_cast<quint8>(plain.at(plain.size() - 1));
    if (count < 1 || count > 16 || count > plain.size())
        return false;
    for (int i = plain.size() - count; i < plain.size(); ++i)
        if (static_cast<quint8>(plain.at(i)) != count)
            return false;
    return true;
}

// Strict check, needed because QString::fromUtf8 replaces bad bytes without reporting them. MIB
// 106 is UTF-8; invalidChars counts malformed sequences, and remainingChars is non-zero when the
// last one is cut short.
bool isValidUtf8(const QByteArray& bytes)
{
    QTextCodec* codec = QTextCodec::codecForMib(106);
    if (!codec)
        return false;
    QTextCodec::ConverterState state;
    codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Anything that is not exactly what the store writes (damaged Base64, partial
// blocks, a wrong key, broken padding) reads as no password.
QString decryptWith(const QString& stored, const QByteArray& key)
{
    if (stored.isEmpty())
        return QString();
    // Without the abort flag, Qt would skip characters outside the Base64 alphabet and decode the
    // rest of a damaged value.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        stored.trimmed().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const QByteArray& cipher = decoded.decoded;
    if (cipher.isEmpty() || cipher.size() % 16 != 0)
        return QString();

    QByteArray plain = QAESEncryption(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::PKCS7)
                           .decode(cipher, key);
    // Checked before the padding is removed, because a wrong key shows up mostly as impossible
    // padding.
    if (!hasValidPkcs7(plain))
        return QString();
    plain = QAESEncryption::RemovePadding(plain, QAESEncryption::PKCS7);
    // The password ends at the first zero byte, so the UTF-8 check below sees only what is
    // returned.
    const int zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    if (!isValidUtf8(plain))
        return QString();
    return QString::fromUtf8(plain);
}

void scrambleWith(QByteArray& bytes, const QByteArray& key)
{
    // An empty key would make the modulo below divide by zero. With a key of 3 bytes, the byte at
    // index 4 is combined with key byte 1.
    if (key.isEmpty())
        return;
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes.at(i) ^ key.at(i % key.size()));
}

// Works on one Latin-1 byte per character, then reads the result as UTF-8 up to its first zero
// byte.
void scrambleTextWith(QString& text, const QByteArray& key)
{
    QByteArray bytes = text.toLatin1();
    scrambleWith(bytes, key);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    text = QString::fromUtf8(bytes);
}

QString readStoredPassword(const QString& stored, const StoreKeys& keys)
{
    if (stored.isEmpty())
        return QString();
    // Length alone separates the two formats: even the shortest AES value, one block, takes 24
    // Base64 characters and so exceeds 15.
    if (stored.size() > kLegacyMaxLength)
        return decryptWith(stored, keys.aes);
    QString text = stored;
    scrambleTextWith(text, keys.scramble);
    return text;
}

// A full set gives up the slot of its least recent log-in; slots stay 0..14 without gaps.
int oldestSlot(const QSettings& ini)
{
    int oldest = 0;
    qulonglong oldestTime = 0;
    for (int i = 0; i < kMaxSlots; ++i) {
        bool ok = false;
        qulonglong t = iniText(ini.value(loginTimeKey(i))).toULongLong(&ok);
        if (!ok)
            t = 0;
        // The strict comparison gives ties to the lowest slot: times 50, 20, 20 pick slot 1. A
        // missing or unreadable time counts as 0, so such a slot goes first.
        if (i == 0 || t < oldestTime) {
            oldest = i;
            oldestTime = t;
        }
    }
    return oldest;
}

// Returns true only when the account took a slot and the file was saved; an update, an empty
// account and a failed save all give false.
bool addAccount(const QString& group, const QString& account, const QString& password)
{
    if (account.isEmpty()) {
        qWarning().noquote() << QStringLiteral("[APP]an empty account is not stored");
        return false;
    }
    const QString stored = encryptWith(password, storeKeys().aes);

    const QString path = accountFile();
    ensureFolder(path);
    makeOwnerOnly(path);
    bool added = false;
    const bool saved = SettingsFile::change(path, [&](QSettings& ini) {
        if (!group.isEmpty())
            ini.beginGroup(group);

        QStringList accounts;
        for (int i = 0; i < kMaxSlots; ++i) {
            const QString a = iniText(ini.value(accountKey(i)));
            // Stopping at the first empty slot keeps each list index equal to its slot number,
            // which the lookup below depends on.
            if (a.isEmpty())
                break;
            accounts << a;
        }

        const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
        // The match is exact and case-sensitive, so "Bob" and "bob" take separate slots.
        const int existing = accounts.indexOf(account);
        if (existing >= 0) {
            ini.setValue(passwordKey(existing), stored);
            ini.setValue(loginTimeKey(existing), now);
            return;
        }

        // With 3 accounts the new one goes to slot 3; with 15 it replaces the oldest, and all
        // three keys are overwritten so that nothing of the former account stays.
        const int slot = accounts.size() < kMaxSlots ? accounts.size() : oldestSlot(ini);
        ini.setValue(accountKey(slot), account);
        ini.setValue(passwordKey(slot), stored);
        ini.setValue(loginTimeKey(slot), now);
        added = true;
    }).ok;
    return saved && added;
}

// The last account is a pair of keys apart from the numbered slots, so it can name an account that
// has no slot.
void updateLastAccount(const QString& group, const QString& account, const QString& password)
{
    const QString stored = encryptWith(password, storeKeys().aes);
    const QString path = accountFile();
    ensureFolder(path);
    makeOwnerOnly(path);
    SettingsFile::change(path, [&](QSettings& ini) {
        if (!group.isEmpty())
            ini.beginGroup(group);
        ini.setValue(QStringLiteral("lastaccount"), account);
        ini.setValue(QStringLiteral("lastpassword"), stored);
    });
}

QString lastAccount(const QString& group)
{
    return iniText(SettingsFile::Reader(accountFile(), group).value(QStringLiteral("lastaccount")));
}

} // namespace

QString AesEncryption(const QString& plain)
{
    // Returning here spares reading the key file for an empty value.
    if (plain.isEmpty())
        return QString();
    return encryptWith(plain, storeKeys().aes);
}

QString AesDecryption(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    return decryptWith(stored, storeKeys().aes);
}

void EncryptionStr(QString& text)
{
    scrambleTextWith(text, storeKeys().scramble);
}

// Changes the bytes in place and keeps their number; unlike the text overload, it does not stop at
// a zero byte.
void EncryptionStr(QByteArray& bytes)
{
    scrambleWith(bytes, storeKeys().scramble);
}

QString GetLocalAccountList(QMap<qint64, QPair<QString, QString>>& accounts)
{
    // Fetched once, so all slots are read with the same keys.
    const StoreKeys keys = storeKeys();
    const SettingsFile::Reader ini(accountFile());
    QJsonObject json;
    for (int i = 0; i < kMaxSlots; ++i) {
        const QString account = iniText(ini.value(accountKey(i)));
        if (account.isEmpty())
            break;
        const QString password = readStoredPassword(iniText(ini.value(passwordKey(i))), keys);
        const QString loginTime = iniText(ini.value(loginTimeKey(i)));

        json.insert(accountKey(i), account);
        json.insert(passwordKey(i), password);
        json.insert(loginTimeKey(i), loginTime);

        bool ok = false;
        const qulonglong time = loginTime.toULongLong(&ok);
        // The map is not cleared first, and slots with the same time share one entry, where the
        // later slot wins; the JSON still has them all. A time that is not a number is filed under
        // 0.
        accounts[ok ? qint64(time) : 0] = qMakePair(account, password);
    }
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

bool AddLocalAccount(const QString& account, const QString& password)
{
    return addAccount(QString(), account, password);
}

void UpdateLastAccount(const QString& account, const QString& password)
{
    updateLastAccount(QString(), account, password);
}

QString GetLastAccount()
{
    return lastAccount(QString());
}

// The group gives these accounts their own 15 slots and their own last account, so neither set can
// push out entries of the other.
bool globalAddPrivateAccount(const QString& account, const QString& password)
{
    return addAccount(QLatin1String(kPrivateGroup), account, password);
}

void globalUpdateLastPrivateAccount(const QString& account, const QString& password)
{
    updateLastAccount(QLatin1String(kPrivateGroup), account, password);
}

QString globalGetLastPrivateAccount()
{
    return lastAccount(QLatin1String(kPrivateGroup));
}

// A missing entry counts as not accepted; " TRUE " is accepted, "1" is not.
bool IsAcceptedPrivacy()
{
    const QString path = versionFile();
    const SettingsFile::Reader ini(path);
    // Only an explicit "true" is consent; QVariant would take any other text as true.
    const bool accepted = iniText(ini.value(QStringLiteral("acceptedprivacy")))
                              .trimmed()
                              .compare(QLatin1String("true"), Qt::CaseInsensitive)
        == 0;
    qDebug().noquote() << QStringLiteral("fullPath:") + path + QStringLiteral(",value:")
            + (accepted ? QStringLiteral("true") : QStringLiteral("false"));
    return accepted;
}

void UpdateAcceptedPrivacy(bool accepted)
{
    const QString path = versionFile();
    // QSettings writes a bool as the text "true" or "false", the form IsAcceptedPrivacy compares
    // with.
    SettingsFile::change(path, [&](QSettings& ini) { ini.setValue(QStringLiteral("acceptedprivacy"), accepted); });
}
