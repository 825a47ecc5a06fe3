#pragma once
// The status-bar icon: a tray icon with a two-entry menu ("打开主界面" and
// "退出"). Desktops without a tray get no icon; the rest of the program does
// not notice.

#include <QImage>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// Target of the two menu entries. The main window is looked up when an
// entry is chosen, so the observer never holds a window that may be gone.
class ThemeObserver : public QObject {
    Q_OBJECT
public:
    explicit ThemeObserver(QObject* parent = nullptr);

public slots:
    // In a meeting: asks for the meeting room in front; else brings up the
    // main window for a logged-in user, or the log-in window.
    void openMain();
    // In a meeting: asks to leave it and then end the program; else ends the
    // program.
    void quitApp();

public:
    static bool IsInMeeting();
    // What "打开主界面" does, with pMain as the main window.
    static void OpenMainWindow(QWidget* pMain);
    // What "退出" does.
    static void QuitApp();
};

void initTrayResources();

class StatusBarIcon {
public:
    // Icon of the status bar.
    static QString IconPath() { return QStringLiteral(":/Image/tray/current_Ver2x_new_black.svg"); }

    // Creates the observer and, where a tray exists, the icon with its menu.
    // Later calls do nothing.
    static void Install();
    // The menu of the icon: "打开主界面" then "退出", both aimed at the observer.
    static QMenu* CreateMenu(ThemeObserver* pObserver, QWidget* parent = nullptr);
    // The resource drawn into a 24 x 24 image; a null image (and a warning)
    // when the resource is missing or not an image.
    static QImage LoadImageFromResource(const QString& qstrPath);
    // Takes the icon out of the tray (on the hub's sigDeleteTrayIcon).
    static void Remove();

    static bool IsTrayAvailable();
};

// The icon, null where no tray exists or before Install.
extern QSystemTrayIcon* g_statusItem;
// The target of the menu entries, made by Install; lives until the process ends.
extern ThemeObserver* g_pObserver;
