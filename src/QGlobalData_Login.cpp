// What the hub does for the log-in pages.
#include "QGlobalData.h"

#include "Dialog/LinkOpener.h"
#include "Login/AgreementUrls.h"
#include "Login/WidgetTexItem.h"

#include <QDebug>
#include <QUrl>
#include <QWidget>

namespace {
void openAgreement(const char* url, QWidget* pPage)
{
    // Translatable, so a translation can point at a help site in its own language.
    const QUrl qUrl(QGlobalData::tr(url));
    // Without a browser the user is told, with the address to copy.
    if (!LinkOpener::open(qUrl, pPage))
        qWarning() << "[APP]open agreement page failed:" << qUrl.toString();
}
} // namespace

void QGlobalData::PrivacyTextSignalProcess(WidgetTexItem* pItem, QWidget* pPage)
{
    if (!pItem || !pPage)
        return;
    // The page is the context, so it is alive whenever a link is followed.
    connect(pItem, &WidgetTexItem::sigClickPrivacy, pPage, [pPage] { openAgreement(kPrivacyPolicyUrl, pPage); });
    connect(pItem, &WidgetTexItem::sigClickService, pPage, [pPage] { openAgreement(kServiceAgreementUrl, pPage); });
}
