// The meeting-assistant address: the service's address (first line) with the
// user's token (the rest) added to its query.
#include "FuzzSupport.h"

#include "MainUI/MainUiControlAssistant.h"

#include <QUrl>
#include <QUrlQuery>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QString address = QString::fromUtf8(in.until('\n'));
    const QByteArray token = in.rest();
    const QString url = MainUiControlAssistant::BuildAssistantUrl(address, token);
    const QString tokenText = QString::fromLatin1(token.constData(), token.size());

    // The address stays as it is; one separator, one parameter after it.
    FUZZ_CHECK(url.startsWith(address));
    const QChar separator = url.at(address.size());
    FUZZ_CHECK(separator == (address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')));
    const QString added = url.mid(address.size() + 1);
    FUZZ_CHECK(added.startsWith(QLatin1String("accessToken=")));
    const QString encoded = added.mid(12);
    for (const QChar c : encoded)
        FUZZ_CHECK(c.unicode() < 128 && !QStringLiteral("+&=# ?").contains(c));
    FUZZ_CHECK(QUrl::fromPercentEncoding(encoded.toLatin1()) == tokenText);

    QUrlQuery alone(added);
    FUZZ_CHECK(alone.queryItems().size() == 1);
    FUZZ_CHECK(alone.queryItemValue(QStringLiteral("accessToken"), QUrl::FullyDecoded) == tokenText);

    // Read back from the whole address where it is one a browser takes as given.
    if (!address.contains(QLatin1Char('#')) && !address.contains(QLatin1Char('%'))) {
        const QUrl parsed(url, QUrl::StrictMode);
        if (parsed.isValid() && !QUrl(address, QUrl::StrictMode).query().contains(QLatin1String("accessToken"))) {
            const QStringList values =
                QUrlQuery(parsed).allQueryItemValues(QStringLiteral("accessToken"), QUrl::FullyDecoded);
            FUZZ_CHECK(values.size() == 1 && values.first() == tokenText);
        }
    }
    // A token with characters of the address's syntax never shows raw.
    if (!token.isEmpty() && (token.contains('+') || token.contains('&') || token.contains('=') || token.contains('#')
                             || token.contains(' ')))
        FUZZ_CHECK(!encoded.contains(tokenText));
    return 0;
}
