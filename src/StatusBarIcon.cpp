/*
 * Puts an icon with a two-entry menu into the system tray and carries out what the entries ask
 * for. Install builds the observer first, then the menu and the icon, whose picture is drawn from
 * a resource; choosing an entry runs a slot of the observer. The slots read the meeting state and
 * the main window afresh from the global data object, then act directly or emit a signal on the
 * hub. Remove, wired to a hub signal, takes icon and menu down but leaves the observer in place.
 */
#include "StatusBarIcon.h"

#include "MainUI/MainUiDlg.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

#include <mutex>

QSystemTrayIcon* g_statusItem = nullptr;
ThemeObserver* g_pObserver = nullptr;

namespace {
// Owned here: a tray icon does not own its context menu.
QMenu* g_pTrayMenu = nullptr;
constexpr int kIconSize = 24;
} // namespace

void initTrayResources()
{
    // Q_INIT_RESOURCE must not stand inside a namespace, hence a global function; the flag makes
    // repeated calls harmless.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(resources_tray); });
}

// ---- ThemeObserver ---------------------------------------------------------

ThemeObserver::ThemeObserver(QObject* parent) : QObject(parent) {}

// Without an app manager the answer is "not in a meeting", so callers need no null check of their
// own.
bool ThemeObserver::IsInMeeting()
{
    const NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager;
    return manager && manager->m_bInMeeting;
}

void ThemeObserver::openMain()
{
    const NorvaneAppManager* manager = QGlobalDataProcess::Instance().m_pAppManager;
    OpenMainWindow(manager ? manager->m_pMainUiDlg : nullptr);
}

void ThemeObserver::OpenMainWindow(QWidget* pMain)
{
    // The order matters: a meeting wins over the log-in check, and pMain is needed only once both
    // are passed, so a null window still lets the first two cases work.
    if (IsInMeeting()) {
        emit QGlobalDataSignals::Instance().sigTrayIconHideMeetingRoom();
        return;
    }
    if (!CZelAccountHelper::GetInstance()->IsUserLogon()) {
        emit QGlobalDataSignals::Instance().sigTrayIconShowstartupdlg();
        return;
    }
    if (!pMain) {
        qWarning() << "[APP]tray openMain: no main window";
        return;
    }
    // showNormal brings a minimised window back; raise and activateWindow then ask for it to be in
    // front and to have the focus.
    pMain->showNormal();
    pMain->raise();
    pMain->activateWindow();
}

void ThemeObserver::quitApp()
{
    QuitApp();
}

void ThemeObserver::QuitApp()
{
    // During a meeting this only emits the request and returns; AppHandleExit is not called here.
    if (IsInMeeting()) {
        emit QGlobalDataSignals::Instance().sigTrayIconExitMeeting();
        return;
    }
    QGlobalDataProcess::AppHandleExit();
}

// ---- StatusBarIcon ---------------------------------------------------------

bool StatusBarIcon::IsTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

// With a null parent the caller owns the menu. With a null observer both entries appear but are
// connected to nothing.
QMenu* StatusBarIcon::CreateMenu(ThemeObserver* pObserver, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* openAction = menu->addAction(QStringLiteral("打开主界面"));
    QAction* quitAction = menu->addAction(QStringLiteral("退出"));
    if (pObserver) {
        QObject::connect(openAction, &QAction::triggered, pObserver, &ThemeObserver::openMain);
        QObject::connect(quitAction, &QAction::triggered, pObserver, &ThemeObserver::quitApp);
    }
    return menu;
}

QImage StatusBarIcon::LoadImageFromResource(const QString& qstrPath)
{
    QFile file(qstrPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        qWarning("无法加载资源: %s", qPrintable(qstrPath));
        return {};
    }
    const QByteArray data = file.readAll();
    if (data.isEmpty()) {
        qWarning("资源数据无效");
        return {};
    }

    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted over it.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(0, 0, kIconSize, kIconSize);

    QSvgRenderer svg;
    QImage decoded;
    // SVG is tried first, then the raster formats Qt can decode. A raster picture is stretched to
    // the square: one of 48 x 24 is squeezed to 24 x 24.
    if (svg.load(data) && svg.isValid()) {
        svg.render(&painter, target);
    } else if (decoded.loadFromData(data)) {
        painter.drawImage(target, decoded, QRectF(decoded.rect()));
    } else {
        painter.end();
        qWarning("资源数据无效");
        return {};
    }
    return icon;
}

void StatusBarIcon::Install()
{
    // The observer is the mark of "already installed", not the icon: it is also set where no tray
    // was found and after Remove, so a later call does not bring the icon back.
    if (g_pObserver)
        return;
    initTrayResources();
    g_pObserver = new ThemeObserver;
    // Connected before the tray check; Remove copes with a missing icon and menu, so the signal
    // may come in either case.
    QObject::connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigDeleteTrayIcon, g_pObserver,
                     &StatusBarIcon::Remove);

    if (!IsTrayAvailable()) {
        qInfo() << "[APP]no system tray, status-bar icon skipped";
        return;
    }

    g_pTrayMenu = CreateMenu(g_pObserver);
    // The observer owns the icon as its parent; the menu has no parent and is deleted by Remove.
    g_statusItem = new QSystemTrayIcon(g_pObserver);
    // Without an image the icon still carries its menu.
    const QImage image = LoadImageFromResource(IconPath());
    if (!image.isNull())
        g_statusItem->setIcon(QIcon(QPixmap::fromImage(image)));
    g_statusItem->setContextMenu(g_pTrayMenu);
    // A click on the icon opens the menu, as the right click does.
    QObject::connect(g_statusItem, &QSystemTrayIcon::activated, g_pObserver,
                     [](QSystemTrayIcon::ActivationReason reason) {
                         // Trigger is the plain click; the tray opens the context menu itself. The
                         // menu pointer is tested because Remove clears it while the icon object
                         // still waits for its deferred deletion.
                         if (reason == QSystemTrayIcon::Trigger && g_pTrayMenu)
                             g_pTrayMenu->popup(QCursor::pos());
                     });
    g_statusItem->show();
}

void StatusBarIcon::Remove()
{
    // Later, not now: the request may come from one of the menu's own
    // entries ("退出"), which is still running.
    if (g_statusItem) {
        // Hiding takes effect at once, while the object itself lives until the event loop deletes
        // it. Clearing the pointer makes a second Remove do nothing.
        g_statusItem->hide();
        g_statusItem->deleteLater();
        g_statusItem = nullptr;
    }
    if (g_pTrayMenu) {
        g_pTrayMenu->deleteLater();
        g_pTrayMenu = nullptr;
    }
}
