#include "Dialog/MainUiPromptFrame.h"

#include "CGlobal.h"
#include "Component/DateTimeResources.h"
#include "Component/WidgetMacTitle.h"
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
    pDialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pDialog->setAttribute(Qt::WA_TranslucentBackground);
    pDialog->setWindowTitle(CGlobal::Instance().GetAppName());
    pDialog->setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
}

} // namespace MainUiPromptFrame
