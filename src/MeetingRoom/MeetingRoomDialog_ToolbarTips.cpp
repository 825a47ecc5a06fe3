// The room's blue hint over the toolbar.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "MeetingRoom/MyBlueToolTip.h"

void MeetingRoomDialog::showToolTip(QString tip, int x)
{
    if (!m_pBlueToolTip)
        return;
    m_pBlueToolTip->setText(tip);
    m_pBlueToolTip->move(x, 600);
    m_pBlueToolTip->resize(178, 38);
    m_pBlueToolTip->show();
    m_pBlueToolTip->raise();
}
