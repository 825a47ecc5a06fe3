#pragma once
// A number's digits as Qt writes them (QString::number, QDebug), put
// straight into a character buffer: the hot log lines carry a few numbers
// each, and Qt's way to them (a locale-aware conversion and a string per
// number) costs more than the rest of the line.

#include <QtGlobal>

namespace NumberDigits {

// The longest text decimal() writes: "-9223372036854775808".
constexpr int kMaxDecimal = 20;
// The longest text hex() writes.
constexpr int kMaxHex = 16;

// n in decimal, "-" first when negative; returns the end of what it wrote.
inline char* decimal(char* at, qint64 n)
{
    quint64 magnitude = quint64(n);
    if (n < 0) {
        *at++ = '-';
        magnitude = 0 - magnitude;
    }
    char reversed[kMaxDecimal];
    int count = 0;
    do {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        *at++ = reversed[--count];
    return at;
}

// n in lower-case hex, without a prefix; returns the end of what it wrote.
inline char* hex(char* at, quint64 n)
{
    char reversed[kMaxHex];
    int count = 0;
    do {
        reversed[count++] = "0123456789abcdef"[n % 16];
        n /= 16;
    } while (n != 0);
    while (count > 0)
        *at++ = reversed[--count];
    return at;
}

} // namespace NumberDigits
