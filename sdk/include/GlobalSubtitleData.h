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
    // In-meeting settings: where subtitles show (0 floating, 1 side panel),
    // on which screen (0 main, 1 extended, 2 both), the font's pixel size
    // (24, 20 or 16); SaveSubtitleConfig stores the choices.
    static int iPosition;
    static int iShowScreenType;
    static int iFontSizeType;
    static void SaveSubtitleConfig();

    static void Reset();
};
