/*
 * Converts bytes to padded Base64 text and back, and passes the skin choice to the screen module.
 * The encoder looks characters up in a table while the decoder maps them back by ranges, so both
 * must describe the same alphabet. Neither reports errors: null or empty input encodes to an empty
 * string, and decoding returns whatever came before the first foreign character.
 */
#include "QGlobalFunc.h"

#include "CGlobal.h"
#include "ZELScreenMod2.h"

namespace {

const char kBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 character, or -1 outside the alphabet (also for '=' and bytes above 0x7F).
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string base64_encode(unsigned char const* bytes_to_encode, unsigned int in_len)
{
    std::string out;
    if (!bytes_to_encode || in_len == 0)
        return out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((std::string::size_type(in_len) + 2) / 3 * 4);

    unsigned int i = 0;
    for (; i + 3 <= in_len; i += 3) {
        // Three bytes form one 24-bit number, cut into four 6-bit indexes: "Man" gives 19, 22, 5,
        // 46, which is "TWFu".
        const unsigned int n = (unsigned(bytes_to_encode[i]) << 16) | (unsigned(bytes_to_encode[i + 1]) << 8)
            | unsigned(bytes_to_encode[i + 2]);
        out += kBase64Chars[(n >> 18) & 0x3f];
        out += kBase64Chars[(n >> 12) & 0x3f];
        out += kBase64Chars[(n >> 6) & 0x3f];
        out += kBase64Chars[n & 0x3f];
    }
    const unsigned int rest = in_len - i;
    if (rest == 1) {
        const unsigned int n = unsigned(bytes_to_encode[i]) << 16;
        out += kBase64Chars[(n >> 18) & 0x3f];
        out += kBase64Chars[(n >> 12) & 0x3f];
        out += "==";
    } else if (rest == 2) {
        const unsigned int n = (unsigned(bytes_to_encode[i]) << 16) | (unsigned(bytes_to_encode[i + 1]) << 8);
        out += kBase64Chars[(n >> 18) & 0x3f];
        out += kBase64Chars[(n >> 12) & 0x3f];
        out += kBase64Chars[(n >> 6) & 0x3f];
        out += '=';
    }
    return out;
}

std::string base64_decode(std::string const& encoded_string)
{
    std::string out;
    out.reserve(encoded_string.size() / 4 * 3);

    unsigned int group = 0;
    int count = 0;
    for (const char ch : encoded_string) {
        // The first '=' or foreign character ends the data.
        const int v = base64Value(static_cast<unsigned char>(ch));
        if (v < 0)
            break;
        group = (group << 6) | unsigned(v);
        if (++count == 4) {
            out += char((group >> 16) & 0xff);
            out += char((group >> 8) & 0xff);
            out += char(group & 0xff);
            group = 0;
            count = 0;
        }
    }
    // A trailing group of 2 or 3 characters carries 1 or 2 bytes; a single one carries none.
    if (count == 2) {
        // Two characters hold 12 bits, of which the low 4 are filler: "TQ" gives 19 * 64 + 16 =
        // 1232, and 1232 >> 4 = 77, "M".
        out += char((group >> 4) & 0xff);
    } else if (count == 3) {
        out += char((group >> 10) & 0xff);
        out += char((group >> 2) & 0xff);
    }
    return out;
}

bool QGlobalFunc::m_bIsNewSkin = false;

void QGlobalFunc::SetNewSkin(bool bNewSkin)
{
    // Flag and module are set together so that they agree.
    m_bIsNewSkin = bNewSkin;
    ZELScreen_SetIsNewSkin(CGlobal::Instance().m_hScreenModule, bNewSkin);
}
