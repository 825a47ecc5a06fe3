#include "MeetingRoom/Share/DlgShareToolBar.h"

DlgShareToolBar::DlgShareToolBar(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(560, 56);
}

DlgShareToolBar* DlgShareToolBar::GetInstance(QWidget* parent)
{
    // Lives until the process ends, like the share tip bar.
    static DlgShareToolBar* s_pInst = nullptr;
    if (!s_pInst)
        s_pInst = new DlgShareToolBar(parent);
    return s_pInst;
}
