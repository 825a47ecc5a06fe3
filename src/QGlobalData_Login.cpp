// What the hub does for the log-in pages.
#include "QGlobalData.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "Login/AgreementUrls.h"
#include "Login/WidgetTexItem.h"

#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

namespace {
// Without a browser the user can still go there by hand: the address is
// shown, and the OK button copies it.
void tellLinkNotOpened(const QUrl& qUrl, QWidget* pPage)
{
    // Encoded, so the text never reads as markup.
    const QString qstrAddress = qUrl.toString(QUrl::FullyEncoded);
    const QString qstrMsg = QStringLiteral("无法打开链接，请手动访问：\n%1").arg(qstrAddress);
    DlgLumoMsgBox::ShowSinglePopupMsgBox(
        SinglePopup_LinkNotOpened, QStringLiteral("提示"), qstrMsg,
        [qstrAddress](int iResult, void*) {
            if (iResult == 1)
                QGuiApplication::clipboard()->setText(qstrAddress);
        },
        pPage->window(), true, QStringLiteral("复制链接"), QStringLiteral("关闭"));
}

void openAgreement(const char* url, QWidget* pPage)
{
    // Translatable, so a translation can point at a help site in its own language.
    const QUrl qUrl(QGlobalData::tr(url));
    if (QDesktopServices::openUrl(qUrl))
        return;
    qWarning() << "[APP]open agreement page failed:" << qUrl.toString();
    tellLinkNotOpened(qUrl, pPage);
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
