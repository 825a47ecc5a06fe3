#pragma once
// The hub's screen, text and folder helpers (QGlobalData_Screen.cpp), all
// static, for files that need nothing else of the hub. Reachable as
// QGlobalData::X too: the hub derives from this class. Main thread.

#include <QRect>
#include <QString>

class QFont;
class QWidget;

class QGlobalDataScreen {
public:
    // Available area (without menu bar and dock) of the screen that holds the
    // widget, else the meeting room, else the application manager's current
    // window; an empty rectangle when there is none.
    static QRect GetCurAvailableRect(QWidget* pWidget);
    // Full area of the meeting room's screen, else of the application
    // manager's current window; the argument is not consulted.
    static QRect GetCurDesktopRect(QWidget* pWidget);
    static bool IsIn4KScreen(QWidget* pWidget);
    // Centres the widget on GetCurDesktopRect, shifted by dx and dy.
    static void SetWidgetInScreenCenter(QWidget* pWidget, int iDx, int iDy);
    // Moves the widget's native window to the last screen.
    static void SetCurScreen(QWidget* pWidget);
    // The text, or a prefix of it followed by "..." when it is wider than iWidth.
    static QString getDisplayTextByWidth(const QFont& font, const QString& qstrText, int iWidth);
    // Creates every missing level of the path; the path, or "" on failure.
    static QString mkMutiDir(const QString& qstrPath);

protected:
    QGlobalDataScreen() = default;
    ~QGlobalDataScreen() = default;
};
