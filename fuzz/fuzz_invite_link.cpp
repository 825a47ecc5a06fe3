// The invitation address of a scheduled meeting: one line each for the web
// address, the meeting number, the name, the password, the subject and the
// appointment id, all from the service or the user.
#include "FuzzSupport.h"

#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

bool wellFormed(const QString& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate()) {
            if (i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (s.at(i).isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// What a value must read back as: the start of the text, cut at most at the
// limit and never inside a character.
bool readsBackAs(const QString& got, const QString& text)
{
    const int limit = MainUi_Meeting_ScheduleMeetingWgt::kMaxQueryText;
    if (!wellFormed(got) || !text.startsWith(got) || got.size() > limit)
        return false;
    return got.size() == qMin(text.size(), limit) || (got.size() == limit - 1 && text.at(limit - 1).isHighSurrogate());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QString base = QString::fromUtf8(in.until('\n'));
    QStringList values;
    for (int i = 0; i < 4; ++i)
        values << QString::fromUtf8(in.until('\n'));
    const int id = in.rest().toInt();
    const QString link =
        MainUi_Meeting_ScheduleMeetingWgt::BuildLongLink(base, values[0], values[1], values[2], values[3], id);

    FUZZ_CHECK(link.startsWith(base + QLatin1Char('?')));
    const QString query = link.mid(base.size() + 1);
    const QStringList keys = {QStringLiteral("meetingId"), QStringLiteral("nickname"), QStringLiteral("pwd"),
                              QStringLiteral("title"), QStringLiteral("appointmentId")};
    // Exactly these parameters in this order, whatever the values hold.
    const QStringList parts = query.split(QLatin1Char('&'));
    FUZZ_CHECK(parts.size() == keys.size());
    for (int i = 0; i < parts.size(); ++i) {
        const int eq = parts[i].indexOf(QLatin1Char('='));
        FUZZ_CHECK(eq > 0 && parts[i].left(eq) == keys[i]);
        const QString encoded = parts[i].mid(eq + 1);
        for (const QChar c : encoded)
            FUZZ_CHECK(c.unicode() < 128 && !QStringLiteral("+&=# ?").contains(c));
        const QString decoded = QUrl::fromPercentEncoding(encoded.toLatin1());
        if (i < 4)
            FUZZ_CHECK(readsBackAs(decoded, values[i]));
        else
            FUZZ_CHECK(decoded == QString::number(id));
    }
    const QUrlQuery parsed(query);
    FUZZ_CHECK(parsed.queryItems().size() == keys.size());
    for (int i = 0; i < keys.size(); ++i)
        FUZZ_CHECK(parsed.queryItems(QUrl::FullyDecoded).at(i).first == keys[i]);
    return 0;
}
