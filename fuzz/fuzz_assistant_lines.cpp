// The assistant's speech lines and summaries as the subtitle box and the AI
// summary page take them: any word ids, speakers, names and texts, whole
// summaries, pieces (also after the end) and result codes. The box keeps at
// most its number of lines, one per speaker (a number lowered later trims
// nothing, but no new line grows the box past it), and shows names and words
// as text; the page always shows the summary, a notice or the loading state.
//
// Input: records, each a byte choosing the kind, then fields ended by '\n':
//   0 speech: word id, user id, name, Chinese, English, time
//   1 whole summary: text, result
//   2 piece: text        3 end: result        4 new round
//   5 settings: a byte for the language, bilingual and the line cap
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Subtitles/AISummaryCommands.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndAISummary.h"
#include "MeetingRoom/Subtitles/SubtitleText.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QSet>

#include <algorithm>

namespace {

DlgV2SubtitleArea* g_area = nullptr;
MeetingRoomSideWndAISummary* g_page = nullptr;

std::string field(FuzzSupport::Input& in) { return in.until('\n').toStdString(); }

// before: the lines shown before the record; the cap binds at adding only.
void checkLines(int before)
{
    const QVector<SubtitleLineEntry>& lines = DlgV2Subtitle::shownLines().entries();
    FUZZ_CHECK(lines.size() <= std::max({1, CGlobalSubtitleData::iShowItemNum, before}));
    QSet<QString> speakers;
    for (const SubtitleLineEntry& e : lines) {
        FUZZ_CHECK(!speakers.contains(e.qstrUserID));
        speakers.insert(e.qstrUserID);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    MeetingController::Instance();
    FuzzHub::stopWorkerAtExit();
    // In a meeting: the box and the page take what comes.
    auto* manager = new NorvaneAppManager(nullptr);
    QGlobalDataProcess::Instance().m_pAppManager = manager;
    manager->m_bInMeeting = true;
    g_area = new DlgV2SubtitleArea(nullptr, true);
    g_area->resize(800, 240);
    g_area->show();
    g_page = new MeetingRoomSideWndAISummary;
    g_page->resize(300, 200);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    MeetingController::Instance();   // it takes the summaries
    CGlobalSubtitleData::Reset();
    DlgV2Subtitle::CleanSubtitleList();
    for (int records = 0; !in.atEnd() && records < 64; ++records) {
        const int before = DlgV2Subtitle::shownLines().entries().size();
        switch (in.byte() % 6) {
        case 0: {
            ZelSim::SpeechLine line;
            line.wordId = field(in);
            line.userId = field(in);
            line.name = field(in);
            line.zh = field(in);
            line.en = field(in);
            line.msgTime = QByteArray::fromStdString(field(in)).toLongLong();
            ZelSim::speak(line);
            break;
        }
        case 1: {
            const std::string text = field(in);
            ZelSim::summaryWhole(text, QByteArray::fromStdString(field(in)).toInt());
            break;
        }
        case 2:
            ZelSim::summaryPiece(field(in));
            break;
        case 3:
            ZelSim::summaryEnd(QByteArray::fromStdString(field(in)).toInt());
            break;
        case 4:
            ZelSim::startSummaryRound();
            break;
        case 5: {
            const uint8_t b = in.byte();
            CGlobalSubtitleData::iSrcLanguageType = b & 1;
            CGlobalSubtitleData::bOpenDulLanguage = b & 2;
            CGlobalSubtitleData::iShowItemNum = (b >> 2) % 6;
            break;
        }
        }
        // Speech reaches the box queued, the summary through the controller.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        checkLines(before);
    }
    g_area->subtitleWindow()->grab();
    const QString shown = g_area->subtitleWindow()->paintedText();
    // Names show as they came (cut in the middle), never read as markup.
    if (!CGlobalSubtitleData::bShowSubtitleTip) {
        const auto& items = *CGlobalSubtitleData::GetSubtitleMapPtr();
        for (const SubtitleLineEntry& e : DlgV2Subtitle::shownLines().entries()) {
            const auto it = items.find(e.qstrWordID);
            if (it == items.end())
                continue;
            const tagSubtitleV2Item& item = it->second;
            const QString& primary = CGlobalSubtitleData::iSrcLanguageType == 0 ? item.qstrMsgCh : item.qstrMsgEn;
            bool plain = !item.qstrName.isEmpty();
            for (const QChar c : item.qstrName)
                plain = plain && c.unicode() > 0x20 && c.unicode() < 0x7f;
            if (plain && !primary.trimmed().isEmpty())
                FUZZ_CHECK(shown.contains(SubtitleText::TruncateWithMiddleEllipsis(item.qstrName, 6) + ':'));
        }
    }
    g_page->grab();
    // The tip of the next input starts from nothing.
    if (DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip())
        tip->hide();
    return 0;
}
