/*
 * Gives the controller's parts one place to raise a tip toast, fetch the shared message box and
 * find the main window.
 */
#include "Controller/MeetingControllerUi.h"

#include "Common/Toast.h"
#include "Dialog/MsgBoxPlacement.h"
#include "Dialog/QDlgMessageBox.h"

#include <QWidget>

namespace ControllerUi {

void toast(const QString& text, QWidget* parent)
{
    Toast::showTip(text, parent, QString::fromLatin1(kTipIcon), kTipMs);
}

QDlgMessageBox* sharedBox()
{
    // Created only when the static pointer is null, so a box already there is reused.
    if (!QDlgMessageBox::s_pInst)
        QDlgMessageBox::s_pInst = new QDlgMessageBox(nullptr);
    return QDlgMessageBox::s_pInst;
}

QWidget* visibleMainWindow()
{
    QWidget* mainWindow = MsgBoxPlacement::mainWindow();
    return mainWindow && mainWindow->isVisible() ? mainWindow : nullptr;
}

QWidget* mainWindow() { return MsgBoxPlacement::mainWindow(); }

} // namespace ControllerUi
