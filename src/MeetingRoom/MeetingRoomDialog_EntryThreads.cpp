// The steps on the road into a meeting that must not hold up the window.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "MeetingRoom/MeetingRoomTileFiller.h"

void MeetingRoomDialog::StartAddTiles()
{
    // Paced steps on this thread rather than a worker: the records are
    // deleted here, and the module's tiles are widgets.
    if (!m_pTileFiller)
        m_pTileFiller = new MeetingRoomTileFiller(this);
    m_pTileFiller->start();
}
