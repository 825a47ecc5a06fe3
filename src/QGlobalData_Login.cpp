// What the hub does for the log-in pages.
#include "QGlobalData.h"

#include "Login/AgreementUrls.h"
#include "Login/WidgetTexItem.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace {
void openAgreement(const char* url)
{
    const QUrl qUrl(QString::fromLatin1(url));
    if (!QDesktopServices::openUrl(qUrl))
        qWarning() << "[APP]open agreement page failed:" << qUrl.toString();
}
} // namespace

void QGlobalData::PrivacyTextSignalProcess(WidgetTexItem* pItem, QWidget* pPage)
{
    if (!pItem || !pPage)
        return;
    connect(pItem, &WidgetTexItem::sigClickPrivacy, pPage, [] { openAgreement(kPrivacyPolicyUrl); });
    connect(pItem, &WidgetTexItem::sigClickService, pPage, [] { openAgreement(kServiceAgreementUrl); });
}
