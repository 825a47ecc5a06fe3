#include "MeetingRoom/Settings/PopNetInfoDlg.h"

PopNetInfoDlg::PopNetInfoDlg(QWidget* parent) : QDialog(parent)
{
    // A pop-up of the title bar: a tool window, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void PopNetInfoDlg::updateData() { ++m_iUpdates; }

void PopNetInfoDlg::showAndAutoHide()
{
    show();
    raise();
    activateWindow();
}
