/*
 * Cuts over-long names by UTF-8 bytes and over-long messages by UTF-16 units, logging each cut
 * with sizes and never the text itself. The name functions all end in cutUtf8(), which finds the
 * character boundary.
 */
#include "Common/OutsideText.h"

#include "ZelMeetingTypes.h"

#include <QDebug>

namespace OutsideText {

std::string cutUtf8(const std::string& utf8, size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    // utf8[end] is the first byte to be dropped; while it is a continuation byte the cut would
    // split a character. For "a中" (61 E4 B8 AD) and maxBytes 3, end goes from 3 past AD and B8 to
    // 1, leaving "a".
    size_t end = maxBytes;
    // Back to the first byte of the character the cut falls into.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.substr(0, end);
}

QString cutToUtf8Bytes(const QString& text, size_t maxBytes)
{
    // At most three bytes per UTF-16 unit: a short text needs no look.
    if (size_t(text.size()) * 3 <= maxBytes)
        return text;
    const QByteArray utf8 = text.toUtf8();
    if (size_t(utf8.size()) <= maxBytes)
        return text;
    return QString::fromStdString(cutUtf8(utf8.toStdString(), maxBytes));
}

bool capNames(FullCustomerInfo& info)
{
    // Taken before the cut, so the log gives the original lengths.
    const size_t nick = info.nick_name.size();
    const size_t user = info.user_name.size();
    if (nick <= kMaxNameBytes && user <= kMaxNameBytes)
        return false;
    info.nick_name = cutUtf8(info.nick_name, kMaxNameBytes);
    info.user_name = cutUtf8(info.user_name, kMaxNameBytes);
    qWarning().noquote() << "[APP]attendee names longer than the service allows cut to" << kMaxNameBytes
                         << "bytes, customer:" << info.customer_id << ", nickname bytes:" << nick
                         << ", user name bytes:" << user;
    return true;
}

QString boundName(const QString& name, const char* road)
{
    // A UTF-8 byte is at most one UTF-16 unit: a short text needs no encoding.
    if (size_t(name.size()) * 3 <= kMaxNameBytes)
        return name;
    const QString cut = cutToUtf8Bytes(name, kMaxNameBytes);
    // A cut drops at least one whole character, so equal lengths mean the name is unchanged.
    if (cut.size() != name.size())
        qWarning().noquote() << "[APP]" << road << "name longer than the service allows cut to" << kMaxNameBytes
                             << "bytes, from" << name.size() << "characters";
    return cut;
}

QString cutMark()
{
    return QStringLiteral("……（消息超过%1字，其余部分未显示）").arg(kMaxMessageLength);
}

QString boundMessage(const QString& text, const char* road)
{
    if (text.size() <= kMaxMessageLength)
        return text;
    int n = kMaxMessageLength;
    // With a high surrogate at index 1999 its other half would fall beyond the cut, so n becomes
    // 1999 and the whole pair goes.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    qWarning().noquote() << "[APP]a message of" << text.size() << "characters by" << road << "is cut to" << n;
    // The mark comes on top of the limit, so a cut message is longer than kMaxMessageLength.
    return text.left(n) + cutMark();
}

} // namespace OutsideText
