// Base64 and AES: the stored passwords of the account store as they are read
// back from a file anyone may have edited, and the cipher in all its modes.
// Input: a byte of settings, the key and IV bytes, then the text.
#include "FuzzSupport.h"

#include "Common/QAESEncryption.h"
#include "Common/utility.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const uint8_t settings = in.byte();
    const auto level = QAESEncryption::Aes(settings % 3);
    const auto mode = QAESEncryption::Mode((settings / 3) % 4);
    const auto padding = QAESEncryption::Padding((settings / 12) % 3);
    const int keyLength = 16 + 8 * int(level);
    QByteArray key;
    for (int i = 0; i < keyLength; ++i)
        key += char(in.byte());
    QByteArray iv;
    for (int i = 0; i < 16; ++i)
        iv += char(in.byte());
    const QByteArray text = in.rest();

    // Base64 reads back what it wrote, in both alphabets.
    FUZZ_CHECK(QByteArray::fromBase64(text.toBase64()) == text);
    const auto url = QByteArray::Base64UrlEncoding;
    FUZZ_CHECK(QByteArray::fromBase64(text.toBase64(url), url) == text);

    // The cipher: what is encoded decodes back, padding removed.
    QAESEncryption aes(level, mode, padding);
    const QByteArray cipher = aes.encode(text, key, iv);
    FUZZ_CHECK(cipher.size() % 16 == 0 && cipher.size() >= text.size());
    const QByteArray plain = aes.removePadding(aes.decode(cipher, key, iv));
    // Zero padding cannot tell its zeros from the text's; the 0x80 marker is
    // left out when the text fills whole blocks, so such a text ending in the
    // marker (and zeros) cannot be told from a padded one either.
    const QByteArray unzeroed = QAESEncryption::RemovePadding(text, QAESEncryption::ZERO);
    const bool ambiguous = (padding == QAESEncryption::ZERO && text.endsWith('\0'))
        || (padding == QAESEncryption::ISO && text.size() % 16 == 0 && unzeroed.endsWith('\x80'));
    if (!ambiguous)
        FUZZ_CHECK(plain == text);
    // Any bytes as cipher text, any length: no crash, nothing longer comes out.
    const QByteArray any = aes.decode(text, key, iv);
    FUZZ_CHECK(any.size() == (text.size() % 16 == 0 ? text.size() : 0));
    FUZZ_CHECK(aes.removePadding(text).size() <= text.size());
    FUZZ_CHECK(QAESEncryption::RemovePadding(text, padding).size() <= text.size());
    // A wrong key length gives nothing.
    FUZZ_CHECK(aes.encode(text, key.left(keyLength - 1), iv).isEmpty());

    // The account store's form: a stored value that is not exactly what the
    // store writes reads as no password; a password reads back as it was.
    const QString stored = QString::fromLatin1(text);
    AesDecryption(stored);
    AesDecryption(QString::fromUtf8(text));
    const QString password = QString::fromUtf8(text);
    if (!password.contains(QChar(0)) && password.toUtf8() == text)
        FUZZ_CHECK(AesDecryption(AesEncryption(password)) == password);
    QByteArray scrambled = text;
    EncryptionStr(scrambled);
    EncryptionStr(scrambled);
    FUZZ_CHECK(scrambled == text);
    return 0;
}
