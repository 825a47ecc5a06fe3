#pragma once
// Saved log-in accounts ("/user_data/sys_accfg.ini") and the privacy consent
// ("/user_data/sys_ver.ini") under the user-data directory. Every call opens
// the file anew; nothing is cached. Passwords are stored AES-128 encrypted
// and Base64 encoded; the keys can be overridden in
// "/user_data/sys_security.ini" ("accountStoreKey", "legacyScrambleKey").

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

// Password for storage: empty stays empty, else Base64 of AES-128-ECB/PKCS#7.
QString AesEncryption(const QString& plain);
// Reverses AesEncryption; a value that does not decrypt cleanly gives the empty text.
QString AesDecryption(const QString& stored);

// Legacy XOR scrambler, its own inverse; only used to read old values.
void EncryptionStr(QString& text);
void EncryptionStr(QByteArray& bytes);

// Ordinary log-in accounts. Adds (login time -> (account, clear password)) to
// the map for every slot and returns all slots as one compact JSON object with
// the members "account<i>", "password<i>" and "logintime<i>".
QString GetLocalAccountList(QMap<qint64, QPair<QString, QString>>& accounts);
// True when a new slot was written, false when an existing account was updated.
bool AddLocalAccount(const QString& account, const QString& password);
void UpdateLastAccount(const QString& account, const QString& password);
QString GetLastAccount();

// The same for private-cloud accounts, kept in a set of their own.
bool globalAddPrivateAccount(const QString& account, const QString& password);
void globalUpdateLastPrivateAccount(const QString& account, const QString& password);
QString globalGetLastPrivateAccount();

bool IsAcceptedPrivacy();
void UpdateAcceptedPrivacy(bool accepted);
