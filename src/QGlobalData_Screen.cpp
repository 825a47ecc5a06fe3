// Screen, font and text helpers of the hub.
#include "HubFont.h"
#include "QGlobalDataScreen.h"

#include "Common/AppWindows.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const char kFontFamily[] = "PingFangSC-Regular";

// The log-in window or the main window, whichever the manager showed last.
QWidget* appManagerCurrentWindow()
{
    return AppWindows::currentWindow();
}

QWidget* activeMeetingRoom()
{
    return AppWindows::meetingRoom();
}

// The screen that holds the window: the one that holds most of it where it
// is now. The window system tells a window's new screen only some time after
// the program moved it, so its note alone may still name the screen it left;
// it counts for a window on no screen. A number outside the list (a screen
// just unplugged) means the primary screen.
QScreen* screenOfWindow(QWidget* pWindow)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    const QRect area = pWindow->isWindow() ? pWindow->frameGeometry()
                                           : QRect(pWindow->mapToGlobal(QPoint(0, 0)), pWindow->size());
    QScreen* pMost = nullptr;
    qint64 iMost = 0;
    for (QScreen* pScreen : screens) {
        const QRect both = area.intersected(pScreen->geometry());
        const qint64 iArea = both.isEmpty() ? 0 : qint64(both.width()) * both.height();
        if (iArea > iMost) {
            iMost = iArea;
            pMost = pScreen;
        }
    }
    if (pMost)
        return pMost;
    int iScreen = QApplication::desktop()->screenNumber(pWindow);
    if (iScreen < 0 || iScreen >= screens.size())
        iScreen = 0;
    return screens.at(iScreen);
}

QRect screenRectOfWindow(QWidget* pWindow, bool bAvailable)
{
    if (!pWindow)
        return QRect(0, 0, 0, 0);
    QScreen* pScreen = screenOfWindow(pWindow);
    const QRect rcDesk = !pScreen ? QRect(0, 0, 0, 0) : bAvailable ? pScreen->availableGeometry() : pScreen->geometry();
    qDebug() << "[APP]posTop:" << pWindow->mapToGlobal(QPoint(0, 0)) << ",rcDesk:" << rcDesk;
    return rcDesk;
}

int textWidth(const QFontMetrics& metrics, const QString& qstrText)
{
    return metrics.boundingRect(qstrText).width();
}

} // namespace

QRect QGlobalDataScreen::GetCurAvailableRect(QWidget* pWidget)
{
    QWidget* pWindow = pWidget;
    if (!pWindow)
        pWindow = activeMeetingRoom();
    if (!pWindow)
        pWindow = appManagerCurrentWindow();
    return screenRectOfWindow(pWindow, true);
}

QRect QGlobalDataScreen::GetCurDesktopRect(QWidget* pWidget)
{
    Q_UNUSED(pWidget);
    QWidget* pWindow = activeMeetingRoom();
    if (!pWindow)
        pWindow = appManagerCurrentWindow();
    return screenRectOfWindow(pWindow, false);
}

bool QGlobalDataScreen::IsIn4KScreen(QWidget* pWidget)
{
    return GetCurDesktopRect(pWidget).width() >= 2001;
}

void QGlobalDataScreen::SetWidgetInScreenCenter(QWidget* pWidget, int iDx, int iDy)
{
    if (!pWidget)
        return;
    QRect rcDesk = GetCurDesktopRect(pWidget);
    // Before the first window exists (consent dialog at start) there is no
    // reference window: the primary screen, not the top-left corner.
    if (rcDesk.isEmpty() && QGuiApplication::primaryScreen())
        rcDesk = QGuiApplication::primaryScreen()->geometry();
    const QRect rcWidget = pWidget->geometry();
    pWidget->move(rcDesk.left() + iDx + (rcDesk.width() - rcWidget.width()) / 2,
                  rcDesk.top() + iDy + (rcDesk.height() - rcWidget.height()) / 2);
}

void QGlobalDataScreen::SetCurScreen(QWidget* pWidget)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!pWidget || screens.isEmpty())
        return;
    pWidget->winId();   // makes the native window
    if (QWindow* pWindow = pWidget->windowHandle())
        pWindow->setScreen(screens.last());
}

QString QGlobalDataScreen::getDisplayTextByWidth(const QFont& font, const QString& qstrText, int iWidth)
{
    const QFontMetrics metrics(font);
    if (textWidth(metrics, qstrText) <= iWidth)
        return qstrText;
    const QString qstrEllipsis = QStringLiteral("...");
    const int iEllipsis = textWidth(metrics, qstrEllipsis);
    QString qstrResult;
    for (int i = 0; i < qstrText.size(); ++i) {
        qstrResult += qstrText.at(i);
        // Characters outside the basic plane are never cut in half.
        if (qstrText.at(i).isHighSurrogate() && i + 1 < qstrText.size() && qstrText.at(i + 1).isLowSurrogate())
            qstrResult += qstrText.at(++i);
        if (textWidth(metrics, qstrResult) + 2 * iEllipsis > iWidth)
            break;
    }
    return qstrResult + qstrEllipsis;
}

QString QGlobalDataScreen::mkMutiDir(const QString& qstrPath)
{
    if (QDir(qstrPath).exists())
        return qstrPath;
    int iSep = qstrPath.lastIndexOf(QLatin1Char('/'));
    if (iSep < 0)
        iSep = qstrPath.lastIndexOf(QLatin1Char('\\'));
    if (iSep < 0)
        return QString();
    const QString qstrParentPart = qstrPath.left(iSep);
    const QString qstrName = qstrPath.mid(iSep + 1);
    // An empty part before the separator is the root of the file system.
    const QString qstrParent = qstrParentPart.isEmpty() ? QString() : mkMutiDir(qstrParentPart);
    if (!qstrParentPart.isEmpty() && qstrParent.isEmpty())
        return QString();   // the parent could not be made: nothing is created elsewhere
    const QString qstrResult = qstrParent + QLatin1Char('/') + qstrName;
    if (!qstrName.isEmpty() && !QDir().mkdir(qstrResult) && !QDir(qstrResult).exists()) {
        qWarning() << "[APP]mkMutiDir failed:" << qstrResult;
        return QString();
    }
    return qstrResult;
}

int RealSize(int iSize)
{
    return iSize;
}

void SetDefaultFontFamily(QFont& font)
{
    font.setFamily(QString::fromLatin1(kFontFamily));
}

QFont MakeDefaultFont(int iPointSize)
{
    QFont font;
    SetDefaultFontFamily(font);
    if (iPointSize > 0)
        font.setPointSize(iPointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}
