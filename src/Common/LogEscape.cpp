#include "Common/LogEscape.h"

namespace LogEscape {

bool mustEscape(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    switch (c) {
    case 0x061C: // Arabic letter mark
    case 0x200E: case 0x200F: // left-to-right and right-to-left marks
    case 0x2028: case 0x2029: // line and paragraph separators
    case 0x202A: case 0x202B: case 0x202C: case 0x202D: case 0x202E:
    case 0x2066: case 0x2067: case 0x2068: case 0x2069:
        return true;
    default:
        return false;
    }
}

QString escaped(const QString& text)
{
    int first = 0;
    while (first < text.size() && !mustEscape(text.at(first).unicode()))
        ++first;
    if (first == text.size())
        return text;
    static const char kHex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 16);
    out += QStringView(text).left(first);
    for (int i = first; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!mustEscape(c)) {
            out += QChar(c);
            continue;
        }
        switch (c) {
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: {
            const char code[] = {'\\', 'u', kHex[(c >> 12) & 0xF], kHex[(c >> 8) & 0xF], kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
            out += QLatin1String(code, 6);
        }
        }
    }
    return out;
}

} // namespace LogEscape
