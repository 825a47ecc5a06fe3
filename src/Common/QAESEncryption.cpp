/*
 * Encrypts and decrypts byte arrays with AES, one 16-byte block at a time. The static functions
 * build a temporary object whose constructor fixes the key length and round count; encode and
 * decode check their arguments, expand the key once and combine each block with a chain value as
 * the mode asks. cipher and invCipher work in the object's m_state and overwrite it on each call,
 * so two threads must not share one object. Decoding leaves the padding on, and removing it is a
 * separate call.
 */
#include "Common/QAESEncryption.h"

#include <algorithm>

namespace {

const quint8 kSBox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

// The inverse of kSBox: kSBox[0x00] is 0x63 and kInvSBox[0x63] is 0x00. A change to one table
// without the other breaks decryption.
const quint8 kInvSBox[256] = {
    0x52, 0x09, 0x6a, 0xd5, 0x30, 0x36, 0xa5, 0x38, 0xbf, 0x40, 0xa3, 0x9e, 0x81, 0xf3, 0xd7, 0xfb,
    0x7c, 0xe3, 0x39, 0x82, 0x9b, 0x2f, 0xff, 0x87, 0x34, 0x8e, 0x43, 0x44, 0xc4, 0xde, 0xe9, 0xcb,
    0x54, 0x7b, 0x94, 0x32, 0xa6, 0xc2, 0x23, 0x3d, 0xee, 0x4c, 0x95, 0x0b, 0x42, 0xfa, 0xc3, 0x4e,
    0x08, 0x2e, 0xa1, 0x66, 0x28, 0xd9, 0x24, 0xb2, 0x76, 0x5b, 0xa2, 0x49, 0x6d, 0x8b, 0xd1, 0x25,
    0x72, 0xf8, 0xf6, 0x64, 0x86, 0x68, 0x98, 0x16, 0xd4, 0xa4, 0x5c, 0xcc, 0x5d, 0x65, 0xb6, 0x92,
    0x6c, 0x70, 0x48, 0x50, 0xfd, 0xed, 0xb9, 0xda, 0x5e, 0x15, 0x46, 0x57, 0xa7, 0x8d, 0x9d, 0x84,
    0x90, 0xd8, 0xab, 0x00, 0x8c, 0xbc, 0xd3, 0x0a, 0xf7, 0xe4, 0x58, 0x05, 0xb8, 0xb3, 0x45, 0x06,
    0xd0, 0x2c, 0x1e, 0x8f, 0xca, 0x3f, 0x0f, 0x02, 0xc1, 0xaf, 0xbd, 0x03, 0x01, 0x13, 0x8a, 0x6b,
    0x3a, 0x91, 0x11, 0x41, 0x4f, 0x67, 0xdc, 0xea, 0x97, 0xf2, 0xcf, 0xce, 0xf0, 0xb4, 0xe6, 0x73,
    0x96, 0xac, 0x74, 0x22, 0xe7, 0xad, 0x35, 0x85, 0xe2, 0xf9, 0x37, 0xe8, 0x1c, 0x75, 0xdf, 0x6e,
    0x47, 0xf1, 0x1a, 0x71, 0x1d, 0x29, 0xc5, 0x89, 0x6f, 0xb7, 0x62, 0x0e, 0xaa, 0x18, 0xbe, 0x1b,
    0xfc, 0x56, 0x3e, 0x4b, 0xc6, 0xd2, 0x79, 0x20, 0x9a, 0xdb, 0xc0, 0xfe, 0x78, 0xcd, 0x5a, 0xf4,
    0x1f, 0xdd, 0xa8, 0x33, 0x88, 0x07, 0xc7, 0x31, 0xb1, 0x12, 0x10, 0x59, 0x27, 0x80, 0xec, 0x5f,
    0x60, 0x51, 0x7f, 0xa9, 0x19, 0xb5, 0x4a, 0x0d, 0x2d, 0xe5, 0x7a, 0x9f, 0x93, 0xc9, 0x9c, 0xef,
    0xa0, 0xe0, 0x3b, 0x4d, 0xae, 0x2a, 0xf5, 0xb0, 0xc8, 0xeb, 0xbb, 0x3c, 0x83, 0x53, 0x99, 0x61,
    0x17, 0x2b, 0x04, 0x7e, 0xba, 0x77, 0xd6, 0x26, 0xe1, 0x69, 0x14, 0x63, 0x55, 0x21, 0x0c, 0x7d,
};

// Entry 0 is unused; entries 1..10 serve the key expansion of every variant.
const quint8 kRcon[14] = {0x8d, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36, 0x6c, 0xab, 0xd8};

// Doubles x in the field used by gmul. When bit 7 is set the shift overflows the byte, and XOR
// with 0x1b reduces it: 0x57 gives 0xae, and 0xae gives 0x5c ^ 0x1b = 0x47.
inline quint8 xtime(quint8 x)
{
    return quint8((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
inline quint8 gmul(quint8 a, quint8 b)
{
    quint8 r = 0;
    // Adds (by XOR) a doubled copy of a for each set bit of b. For a = 0x57 and b = 0x03, r
    // becomes 0x57, then 0x57 ^ 0xae = 0xf9.
    while (b) {
        if (b & 1)
            r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

} // namespace

QByteArray QAESEncryption::Crypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                                 const QByteArray& iv, Padding padding)
{
    return QAESEncryption(level, mode, padding).encode(rawText, key, iv);
}

QByteArray QAESEncryption::Decrypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                                   const QByteArray& iv, Padding padding)
{
    return QAESEncryption(level, mode, padding).decode(rawText, key, iv);
}

QByteArray QAESEncryption::ExpandKey(Aes level, Mode mode, const QByteArray& key)
{
    return QAESEncryption(level, mode).expandKey(key);
}

QByteArray QAESEncryption::RemovePadding(const QByteArray& rawText, Padding padding)
{
    // The PKCS7 case reads the last byte, which an empty text does not have.
    if (rawText.isEmpty())
        return rawText;

    QByteArray text = rawText;
    switch (padding) {
    case ZERO:
        // Zero bytes at the end of the text itself cannot be told from padding and go too.
        while (!text.isEmpty() && text.at(text.size() - 1) == '\0')
            text.chop(1);
        break;
    case PKCS7: {
        // Read signed on purpose: counts of 0x80 and above are not padding.
        const int count = static_cast<signed char>(text.at(text.size() - 1));
        // A count outside 1 to the text's size leaves the text untouched; a last byte of 0x04
        // removes four bytes.
        if (count >= 1 && count <= text.size())
            text.chop(count);
        break;
    }
    case ISO: {
        // Steps back over the zeros to the 0x80 marker and cuts there: 61 62 80 00 00 stops at i =
        // 2 and keeps two bytes. Without a marker the text stays whole, zeros included, because
        // getPadding adds none to a text that already fills its blocks.
        int i = text.size() - 1;
        while (i >= 0 && text.at(i) == '\0')
            --i;
        if (i >= 0 && static_cast<quint8>(text.at(i)) == 0x80)
            text.truncate(i);
        break;
    }
    }
    return text;
}

QAESEncryption::QAESEncryption(Aes level, Mode mode, Padding padding)
    : m_level(level), m_mode(mode), m_padding(padding)
{
    // m_nk is the key length in 4-byte words and m_nr the number of rounds, which is m_nk + 6 in
    // each variant. A level outside the enum falls back to AES_128.
    switch (m_level) {
    case AES_192:
        m_nk = 6;
        m_nr = 12;
        break;
    case AES_256:
        m_nk = 8;
        m_nr = 14;
        break;
    case AES_128:
    default:
        m_level = AES_128;
        m_nk = 4;
        m_nr = 10;
        break;
    }
    m_keyLen = 4 * m_nk;
    // One 16-byte round key per round plus one for the start: 176, 208 or 240 bytes for 10, 12 or
    // 14 rounds.
    m_expandedKeyLen = kBlockLen * (m_nr + 1);
}

bool QAESEncryption::validArguments(const QByteArray& key, const QByteArray& iv) const
{
    if (key.size() != m_keyLen)
        return false;
    // ECB has no chain value, so its IV is ignored whatever its size.
    return m_mode == ECB || iv.size() == kBlockLen;
}

QByteArray QAESEncryption::expandKey(const QByteArray& key) const
{
    if (key.size() != m_keyLen)
        return QByteArray();

    QByteArray expanded(m_expandedKeyLen, '\0');
    quint8* w = reinterpret_cast<quint8*>(expanded.data());
    const quint8* k = reinterpret_cast<const quint8*>(key.constData());
    for (int i = 0; i < m_keyLen; ++i)
        w[i] = k[i];

    // Counts 4-byte words: 44 for AES-128, of which the first four are the key itself. Each later
    // word builds on the one before it and the one m_nk back, so they must be made in ascending
    // order.
    const int words = kNb * (m_nr + 1);
    for (int i = m_nk; i < words; ++i) {
        quint8 temp[4] = {w[4 * (i - 1)], w[4 * (i - 1) + 1], w[4 * (i - 1) + 2], w[4 * (i - 1) + 3]};
        if (i % m_nk == 0) {
            // RotWord, SubWord, Rcon
            const quint8 first = temp[0];
            // first keeps the old temp[0], which this line overwrites and the last line of the
            // rotation still needs.
            temp[0] = quint8(kSBox[temp[1]] ^ kRcon[i / m_nk]);
            temp[1] = kSBox[temp[2]];
            temp[2] = kSBox[temp[3]];
            temp[3] = kSBox[first];
        } else if (m_nk > 6 && i % m_nk == 4) {
            // Only AES-256 gets here: with m_nk = 8, words 12, 20, 28 and so on get an extra
            // substitution without rotation or round constant.
            for (quint8& b : temp)
                b = kSBox[b];
        }
        for (int j = 0; j < 4; ++j)
            w[4 * i + j] = quint8(w[4 * (i - m_nk) + j] ^ temp[j]);
    }
    return expanded;
}

void QAESEncryption::addRoundKey(int round, const QByteArray& expKey)
{
    // Round keys lie back to back, so round 10 starts at byte 160. XOR undoes itself, which lets
    // both directions share this step.
    const quint8* rk = reinterpret_cast<const quint8*>(expKey.constData()) + round * kBlockLen;
    for (int i = 0; i < kBlockLen; ++i)
        m_state[i] ^= rk[i];
}

void QAESEncryption::subBytes()
{
    for (quint8& b : m_state)
        b = kSBox[b];
}

void QAESEncryption::invSubBytes()
{
    for (quint8& b : m_state)
        b = kInvSBox[b];
}

void QAESEncryption::shiftRows()
{
    // Row r moves r columns to the left.
    quint8 t[kBlockLen];
    // Goes through t because a byte written in place would still be needed as a source. For c = 3,
    // r = 1 the source column wraps to 0, so t[13] takes m_state[1].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[4 * c + r] = m_state[4 * ((c + r) % 4) + r];
    std::copy(t, t + kBlockLen, m_state);
}

void QAESEncryption::invShiftRows()
{
    quint8 t[kBlockLen];
    // The index mapping of shiftRows with source and target swapped: m_state[13] returns to t[1].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[4 * ((c + r) % 4) + r] = m_state[4 * c + r];
    std::copy(t, t + kBlockLen, m_state);
}

void QAESEncryption::mixColumns()
{
    for (int c = 0; c < 4; ++c) {
        quint8* s = m_state + 4 * c;
        // Each result needs all four old bytes, so they are copied before s is overwritten.
        // xtime(a) is 2a and xtime(a) ^ a is 3a: the column db 13 53 45 gives s[0] = ad ^ 35 ^ 53
        // ^ 45 = 8e.
        const quint8 a0 = s[0], a1 = s[1], a2 = s[2], a3 = s[3];
        s[0] = quint8(xtime(a0) ^ (xtime(a1) ^ a1) ^ a2 ^ a3);
        s[1] = quint8(a0 ^ xtime(a1) ^ (xtime(a2) ^ a2) ^ a3);
        s[2] = quint8(a0 ^ a1 ^ xtime(a2) ^ (xtime(a3) ^ a3));
        s[3] = quint8((xtime(a0) ^ a0) ^ a1 ^ a2 ^ xtime(a3));
    }
}

void QAESEncryption::invMixColumns()
{
    for (int c = 0; c < 4; ++c) {
        quint8* s = m_state + 4 * c;
        const quint8 a0 = s[0], a1 = s[1], a2 = s[2], a3 = s[3];
        // These factors form the inverse of the matrix in mixColumns, turning 8e 4d a1 bc back
        // into db 13 53 45. They go beyond 2 and 3, hence gmul.
        s[0] = quint8(gmul(a0, 0x0e) ^ gmul(a1, 0x0b) ^ gmul(a2, 0x0d) ^ gmul(a3, 0x09));
        s[1] = quint8(gmul(a0, 0x09) ^ gmul(a1, 0x0e) ^ gmul(a2, 0x0b) ^ gmul(a3, 0x0d));
        s[2] = quint8(gmul(a0, 0x0d) ^ gmul(a1, 0x09) ^ gmul(a2, 0x0e) ^ gmul(a3, 0x0b));
        s[3] = quint8(gmul(a0, 0x0b) ^ gmul(a1, 0x0d) ^ gmul(a2, 0x09) ^ gmul(a3, 0x0e));
    }
}

QByteArray QAESEncryption::cipher(const QByteArray& expKey, const QByteArray& in)
{
    // Reads 16 bytes without checking, so the caller must pass a full block.
    std::copy(in.constBegin(), in.constBegin() + kBlockLen, reinterpret_cast<char*>(m_state));
    addRoundKey(0, expKey);
    for (int round = 1; round < m_nr; ++round) {
        subBytes();
        shiftRows();
        mixColumns();
        addRoundKey(round, expKey);
    }
    // AES leaves mixColumns out of the last round; invCipher relies on this by starting without
    // invMixColumns.
    subBytes();
    shiftRows();
    addRoundKey(m_nr, expKey);
    return QByteArray(reinterpret_cast<const char*>(m_state), kBlockLen);
}

QByteArray QAESEncryption::invCipher(const QByteArray& expKey, const QByteArray& in)
{
    std::copy(in.constBegin(), in.constBegin() + kBlockLen, reinterpret_cast<char*>(m_state));
    // Takes the round keys from last to first, undoing cipher step by step.
    addRoundKey(m_nr, expKey);
    for (int round = m_nr - 1; round > 0; --round) {
        invShiftRows();
        invSubBytes();
        // The key has to come off before invMixColumns, since cipher added it after mixColumns and
        // expandKey stores the round keys untransformed.
        addRoundKey(round, expKey);
        invMixColumns();
    }
    invShiftRows();
    invSubBytes();
    addRoundKey(0, expKey);
    return QByteArray(reinterpret_cast<const char*>(m_state), kBlockLen);
}

QByteArray QAESEncryption::byteXor(const QByteArray& a, const QByteArray& b)
{
    // The shorter input sets the length; encode and decode pass 16 bytes on both sides.
    const int n = qMin(a.size(), b.size());
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i)
        out[i] = char(a.at(i) ^ b.at(i));
    return out;
}

QByteArray QAESEncryption::getPadding(int currSize) const
{
    // Bytes missing to the next block boundary: 20 gives 12, and 32 gives 0.
    const int n = (kBlockLen - currSize % kBlockLen) % kBlockLen;
    switch (m_padding) {
    case ZERO:
        return QByteArray(n, '\0');
    case PKCS7:
        // A text that fills its blocks gets a whole extra block of 0x10, so the last byte is a
        // count even then.
        return n == 0 ? QByteArray(kBlockLen, char(kBlockLen)) : QByteArray(n, char(n));
    case ISO:
        // For n = 11 this is 0x80 and ten zeros.
        return n == 0 ? QByteArray() : QByteArray(1, char(0x80)) + QByteArray(n - 1, '\0');
    }
    return QByteArray();
}

QByteArray QAESEncryption::encode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv)
{
    if (!validArguments(key, iv))
        return QByteArray();

    const QByteArray expKey = expandKey(key);
    // Padding is added in CFB and OFB too, so the output is whole blocks, as decode requires.
    const QByteArray text = rawText + getPadding(rawText.size());
    QByteArray out;
    out.reserve(text.size());
    QByteArray chain = iv;
    for (int pos = 0; pos + kBlockLen <= text.size(); pos += kBlockLen) {
        const QByteArray block = text.mid(pos, kBlockLen);
        switch (m_mode) {
        case ECB:
            out += cipher(expKey, block);
            break;
        case CBC:
            // The ciphertext becomes the next chain value, so equal blocks of text encrypt
            // differently; the IV plays that part for the first block.
            chain = cipher(expKey, byteXor(block, chain));
            out += chain;
            break;
        case CFB:
            chain = byteXor(block, cipher(expKey, chain));
            out += chain;
            break;
        case OFB:
            // The chain is encrypted over and over without the text entering it, which is why
            // decode runs the very same steps for OFB.
            chain = cipher(expKey, chain);
            out += byteXor(block, chain);
            break;
        }
    }
    return out;
}

QByteArray QAESEncryption::decode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv)
{
    if (!validArguments(key, iv) || rawText.size() % kBlockLen != 0)
        return QByteArray();

    const QByteArray expKey = expandKey(key);
    QByteArray out;
    out.reserve(rawText.size());
    QByteArray chain = iv;
    for (int pos = 0; pos < rawText.size(); pos += kBlockLen) {
        const QByteArray block = rawText.mid(pos, kBlockLen);
        switch (m_mode) {
        case ECB:
            out += invCipher(expKey, block);
            break;
        case CBC:
            // The chain must still hold the previous ciphertext block here, so it is replaced only
            // afterwards.
            out += byteXor(invCipher(expKey, block), chain);
            chain = block;
            break;
        case CFB:
            // CFB deciphers with the forward cipher, because encode only XORed the text with its
            // output.
            out += byteXor(block, cipher(expKey, chain));
            chain = block;
            break;
        case OFB:
            chain = cipher(expKey, chain);
            out += byteXor(block, chain);
            break;
        }
    }
    return out;
}

QByteArray QAESEncryption::removePadding(const QByteArray& rawText) const
{
    return RemovePadding(rawText, m_padding);
}

QString QAESEncryption::printArray(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}
