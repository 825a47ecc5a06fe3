#include "Dialog/MainUiPromptFrame.h"

#include "CGlobal.h"
#include "Component/DateTimeResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"

#include <QDialog>
#include <QIcon>

namespace MainUiPromptFrame {

void initResources()
{
    initDateTimeResources();
    initDialogResources(); // the form close button's picture
}

void apply(QDialog* pDialog)
{
    initResources();
    // The card's corners are round: the window is cut to them.
    WindowKind::setUp(pDialog, WindowKind::Kind::Dialog, QCoreApplication::translate("MainUiPromptFrame", "提示"), {},
                      4);
    pDialog->setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
}

} // namespace MainUiPromptFrame
