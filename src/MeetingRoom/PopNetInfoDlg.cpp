/*
 * Sets up a frameless, translucent dialog that starts hidden, is brought to the front on request
 * and counts its updates.
 */
#include "MeetingRoom/PopNetInfoDlg.h"

PopNetInfoDlg::PopNetInfoDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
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
