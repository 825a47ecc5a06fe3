#pragma once
// Software AES (128/192/256 bits) with the ECB, CBC, CFB-128 and OFB modes and
// three block paddings. Used for the passwords of the local account store.

#include <QByteArray>
#include <QObject>
#include <QString>

class QAESEncryption : public QObject {
    Q_OBJECT
public:
    enum Aes { AES_128 = 0, AES_192 = 1, AES_256 = 2 };
    enum Mode { ECB = 0, CBC = 1, CFB = 2, OFB = 3 };
    enum Padding { ZERO = 0, PKCS7 = 1, ISO = 2 };

    static QByteArray Crypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                            const QByteArray& iv = QByteArray(), Padding padding = ISO);
    // Deciphers without removing the padding.
    static QByteArray Decrypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                              const QByteArray& iv = QByteArray(), Padding padding = ISO);
    static QByteArray ExpandKey(Aes level, Mode mode, const QByteArray& key);
    static QByteArray RemovePadding(const QByteArray& rawText, Padding padding = ISO);

    QAESEncryption(Aes level, Mode mode, Padding padding = ISO);

    // Every function below returns an empty array for a key that is not exactly
    // the variant's key length, and (except in ECB) for an IV that is not 16 bytes.
    QByteArray encode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv = QByteArray());
    // Also empty for a text that is not a whole number of blocks.
    QByteArray decode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv = QByteArray());
    QByteArray removePadding(const QByteArray& rawText) const;
    QByteArray expandKey(const QByteArray& key) const;

    // Hex dump for debugging ("0a 1b ...").
    static QString printArray(const QByteArray& bytes);

private:
    static constexpr int kNb = 4;
    static constexpr int kBlockLen = 16;

    QByteArray cipher(const QByteArray& expKey, const QByteArray& in);
    QByteArray invCipher(const QByteArray& expKey, const QByteArray& in);
    void addRoundKey(int round, const QByteArray& expKey);
    void subBytes();
    void shiftRows();
    void mixColumns();
    void invSubBytes();
    void invShiftRows();
    void invMixColumns();
    static QByteArray byteXor(const QByteArray& a, const QByteArray& b);
    QByteArray getPadding(int currSize) const;
    bool validArguments(const QByteArray& key, const QByteArray& iv) const;

    Aes m_level;
    Mode m_mode;
    Padding m_padding;
    int m_nk;
    int m_keyLen;
    int m_nr;
    int m_expandedKeyLen;
    // state(row r, column c) is m_state[4 * c + r], as FIPS-197 fills it from the input.
    quint8 m_state[kBlockLen] = {};
};
