#pragma once
// Subtitle and AI-summary state shared by the library and the client.

#include <QString>

#include <cstdint>
#include <map>
#include <string>

class CGlobalSubtitleData {
public:
    static int iSrcLanguageType;          // 0 Chinese, 1 English
    static bool bOpenDulLanguage;
    static bool bCheckLangChange;
    static bool bOpenV2Subtitle;
    static bool bOpenLocalSubtitle;
    static bool bAISummaryStream;
    static bool bAISummaryFlowEnd;
    static int64_t nAISummaryRoundId;
    static std::map<int64_t, std::string> mapAISummaryInfo;
    static QString qstrAISummary;
    // More menu features: the AI summary is on; the meeting offers the
    // second generation of live subtitles.
    static bool bOpenAISummary;
    static bool IsSportV2Subtitle();

    static void Reset();
};
