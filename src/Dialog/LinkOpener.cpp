/*
 * Tries the desktop handler first and falls back to a popup whose extra button puts the address on
 * the clipboard. The caller learns the outcome from the return value.
 */
#include "Dialog/LinkOpener.h"

#include "Dialog/DlgLumoMsgBox.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

namespace LinkOpener {

namespace {

void tellNotOpened(const QUrl& url, QWidget* context, const QString& shownAddress)
{
    // Encoded, so the text never reads as markup.
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const QString shown = shownAddress.isEmpty() ? address : shownAddress;
    // The callback keeps its own copy of the address, so it does not depend on url still existing
    // when a button is pressed. Only result 1 writes to the clipboard.
    DlgLumoMsgBox::ShowSinglePopupMsgBox(
        SinglePopup_LinkNotOpened, QStringLiteral("提示"), QStringLiteral("无法打开链接，请手动访问：\n%1").arg(shown),
        [address](int iResult, void*) {
            if (iResult == 1)
                QGuiApplication::clipboard()->setText(address);
        },
        context ? context->window() : nullptr, true, QStringLiteral("复制链接"), QStringLiteral("关闭"));
}

} // namespace

bool open(const QUrl& url, QWidget* context, const QString& shownAddress)
{
    if (QDesktopServices::openUrl(url))
        return true;
    tellNotOpened(url, context, shownAddress);
    return false;
}

} // namespace LinkOpener
