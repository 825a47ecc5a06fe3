#pragma once
// Subtitle and AI-summary state shared by the library and the client.

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One utterance of live subtitles as the store keeps it: later messages of the
// same word id carry its growing or corrected text.
struct tagSubtitleV2Item {
    QString qstrMsgCh;
    QString qstrMsgEn;
    QString qstrWordID;
    int64_t i64TS = 0;        // ms since the epoch of the latest message
    QString qstrReserved;
    QString qstrUserID;
    QString qstrName;
    int64_t i64Reserved = 0;
};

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
    // ---- settings window ----
    // The account may use live subtitles in a private cloud (the settings
    // window then offers its subtitles page).
    static bool bSelfTranslateRight;
    static bool IsSportV2Subtitle();
    // In-meeting settings: where subtitles show (0 floating, 1 side panel),
    // on which screen (0 main, 1 extended, 2 both), the font's pixel size
    // (24, 20 or 16); SaveSubtitleConfig stores the choices.
    static int iPosition;
    static int iShowScreenType;
    static int iFontSizeType;
    static void SaveSubtitleConfig();

    // ---- live subtitle lines ----
    // How long a line stays after its last update, and the opening tip too.
    static int64_t i64DisplayStayMS;
    static int64_t i64ShowTipMS;          // when the opening tip went up (ms since the epoch)
    static bool bShowSubtitleTip;
    static QString qstrOpenSubtitleTip;
    static int iShowItemNum;              // the most lines on screen at once
    // The items by word id. Main-thread readers use the map directly; other
    // threads take copies (the store's lock guards writes and copies).
    static std::map<QString, tagSubtitleV2Item>* GetSubtitleMapPtr();
    static void UpdateSubtitleItem(tagSubtitleV2Item& item);
    static std::map<QString, tagSubtitleV2Item> CopyMapSubtitleItems();
    static std::vector<QString> CopySubtitleIDVector();   // word ids in order of arrival
    // The meeting's lines go (joining and leaving a meeting).
    static void ResetV2SubtitleParam();

    static void Reset();
};
