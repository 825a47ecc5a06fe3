#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"

DlgShareToolMoreMenu* DlgShareToolMoreMenu::GetInstance(QWidget* parent)
{
    // Lives until the process ends, like the share toolbar.
    static DlgShareToolMoreMenu* s_pInst = nullptr;
    if (!s_pInst)
        s_pInst = new DlgShareToolMoreMenu(parent);
    return s_pInst;
}

DlgShareToolMoreMenu::DlgShareToolMoreMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgShareToolMoreMenu"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    hide();
}
