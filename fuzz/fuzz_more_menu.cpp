// What the more menu takes from outside: the check-in answer (JSON text of
// the library) and the parts of the control assistant's address (the page
// address, the token and the ids, as the library hands them over).
// First byte: 0 check-in answer (the rest), else the address parts, one a
// line: address, token, customer id, subscriber id, meeting number.
#include "FuzzSupport.h"

#include "MeetingRoom/Attendees/CheckInText.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <cctype>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

namespace {

bool hex4(const QByteArray& b, int at)
{
    if (at + 4 > b.size())
        return false;
    for (int i = at; i < at + 4; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Escapes as JSON has them, each naming a character: Qt's reader also takes
// any character after a backslash and half of a surrogate pair alone; the
// client's reader refuses both.
bool standardEscapes(const QByteArray& b)
{
    for (int i = 0; i < b.size(); ++i) {
        if (b[i] != '\\')
            continue;
        const char e = i + 1 < b.size() ? b[i + 1] : '\0';
        if (e != 'u') {
            if (e == '\0' || !std::strchr("\"\\/bfnrt", e))
                return false;
            ++i;
            continue;
        }
        if (!hex4(b, i + 2))
            return false;
        const uint unit = b.mid(i + 2, 4).toUInt(nullptr, 16);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (b.mid(i + 6, 2) != "\\u" || !hex4(b, i + 8))
                return false;
            const uint low = b.mid(i + 8, 4).toUInt(nullptr, 16);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            i += 6;
        }
        i += 5;
    }
    return true;
}

int skipSpace(const QByteArray& b, int i)
{
    while (i < b.size() && std::strchr(" \t\r\n", b[i]) && b[i] != '\0')
        ++i;
    return i;
}

// End of the JSON value starting at i (the text is known to be valid JSON).
int valueEnd(const QByteArray& b, int i)
{
    int depth = 0;
    bool inText = false;
    for (; i < b.size(); ++i) {
        const char c = b[i];
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"') {
                inText = false;
                if (depth == 0)
                    return i + 1;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return i;
            if (--depth == 0)
                return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return i;
}

// The values of every top-level "uuid" member, in order, as Qt reads each
// alone: Qt's object keeps an arbitrary one of duplicate keys.
QJsonArray uuidValues(const QByteArray& b)
{
    QJsonArray out;
    int i = skipSpace(b, 0);
    if (i >= b.size() || b[i] != '{')
        return out;
    i = skipSpace(b, i + 1);
    while (i < b.size() && b[i] == '"') {
        const int keyEnd = valueEnd(b, i);
        const QString key = QJsonDocument::fromJson("[" + b.mid(i, keyEnd - i) + "]").array().at(0).toString();
        i = skipSpace(b, keyEnd);
        if (i >= b.size() || b[i] != ':')
            return QJsonArray();
        i = skipSpace(b, i + 1);
        const int end = valueEnd(b, i);
        if (key == QStringLiteral("uuid"))
            out.append(QJsonDocument::fromJson("[" + b.mid(i, end - i) + "]").array().at(0));
        i = skipSpace(b, end);
        if (i < b.size() && b[i] == ',')
            i = skipSpace(b, i + 1);
    }
    return out;
}

void checkAnswer(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    tagCheckInItem item;
    item.qstrUuid = QStringLiteral("unchanged");
    const bool ok = CheckInText::readAttendee(text, item, true);
    if (!ok)
        FUZZ_CHECK(item.qstrUuid == QStringLiteral("unchanged"));
    // A plain object with a string "uuid" always reads, and gives that uuid.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject() && doc.object().value(QStringLiteral("uuid")).isString() && !bytes.contains('\0')
        && standardEscapes(bytes)) {
        FUZZ_CHECK(ok);
        // Which of duplicate keys wins is not promised: the uuid read is one
        // of them, when all are texts.
        const QJsonArray uuids = uuidValues(bytes);
        bool allText = !uuids.isEmpty();
        for (const QJsonValue& u : uuids)
            allText = allText && u.isString();
        if (allText)
            FUZZ_CHECK(uuids.contains(QJsonValue(item.qstrUuid)));
    }
}

void checkAddress(FuzzSupport::Input& in)
{
    const QString address = QString::fromUtf8(in.until('\n'));
    const QString token = QString::fromLatin1(in.until('\n'));
    const QString customer = QString::fromLatin1(in.until('\n'));
    const QString subscriber = QString::fromLatin1(in.until('\n'));
    const QString meeting = QString::fromLatin1(in.rest());
    const QString url = ToolBarMoreWidget::BuildControlAssistantUrl(address, token, customer, subscriber, meeting);

    // The address as it is, then exactly the five keys in their order.
    FUZZ_CHECK(url.startsWith(address + QStringLiteral("?accessToken=")));
    const QString query = url.mid(address.size() + 1);
    for (const QChar c : query)
        FUZZ_CHECK(c.unicode() < 128 && c != QLatin1Char('#') && c != QLatin1Char('+') && c != QLatin1Char(' ')
                   && c != QLatin1Char('?'));
    const QStringList pairs = query.split(QLatin1Char('&'));
    FUZZ_CHECK(pairs.size() == 5);
    const QStringList keys{QStringLiteral("accessToken"), QStringLiteral("customerId"), QStringLiteral("subscribeId"),
                           QStringLiteral("control_customer_id"), QStringLiteral("meetingId")};
    const QStringList values{token, customer, subscriber, customer, meeting};
    for (int i = 0; i < pairs.size() && i < 5; ++i) {
        FUZZ_CHECK(pairs[i].count(QLatin1Char('=')) == 1);
        FUZZ_CHECK(pairs[i].section(QLatin1Char('='), 0, 0) == keys[i]);
        FUZZ_CHECK(QUrl::fromPercentEncoding(pairs[i].section(QLatin1Char('='), 1).toLatin1()) == values[i]);
    }
    // A browser reads the same values back.
    const QUrlQuery parsed(query);
    FUZZ_CHECK(parsed.queryItemValue(QStringLiteral("meetingId"), QUrl::FullyDecoded) == meeting);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    if (in.byte() == 0)
        checkAnswer(in.rest());
    else
        checkAddress(in);
    return 0;
}
