/*
 * Puts the static subtitle and summary state of CGlobalSubtitleData back to false, zero or empty;
 * it takes no lock, and a second call changes nothing more.
 */
#include "MeetingRoom/Subtitles/SubtitleMeetingEnd.h"

#include "GlobalSubtitleData.h"

namespace SubtitleMeetingEnd {

void clear()
{
    CGlobalSubtitleData::bOpenV2Subtitle = false;
    CGlobalSubtitleData::bCheckLangChange = false;
    CGlobalSubtitleData::bOpenAISummary = false;
    CGlobalSubtitleData::bAISummaryStream = false;
    CGlobalSubtitleData::bAISummaryFlowEnd = false;
    CGlobalSubtitleData::nAISummaryRoundId = 0;
    CGlobalSubtitleData::mapAISummaryInfo.clear();
    CGlobalSubtitleData::qstrAISummary.clear();
}

} // namespace SubtitleMeetingEnd
