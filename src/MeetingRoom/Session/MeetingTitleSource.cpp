/*
 * Answers both questions from the signalling helper at each call and keeps no copy, so a ticking
 * title follows the meeting.
 */
#include "MeetingRoom/Session/MeetingTitleSource.h"

#include "ZelMeetingDLL.h"

QString MeetingTitleSource::meetingTheme() const
{
    return QString::fromStdString(CZelSignalHelper::GetInstance()->GetCurrentMeetingTheme());
}

bool MeetingTitleSource::inGroupDiscussion() const
{
    return CZelSignalHelper::GetInstance()->IsInGroupDiscussion();
}
