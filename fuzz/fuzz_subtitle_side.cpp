// The subtitle side of the room from outside input: the stored subtitle
// settings (the library's INI text, then the settings page showing the store
// as it is), the local speaker's sentence reports (any number, name and
// text) in the caption list, and the subtitle history painted from any lines.
// The page's boxes always show an item, the store loads only listed values,
// the list remembers at most 16 numbers and the history's total height is the
// sum of its pieces.
//
// Input: records, each a byte choosing the kind, then fields ended by '\n':
//   0 settings file: the INI text (to the next '\0')
//   1 store values: five bytes (language, position, screen, font, bilingual), shown on the page
//   2 sentence: a 4-byte number, name, text
//   3 history line: word id, name, Chinese, English; then it is painted at a byte's width
#include "FuzzSupport.h"

#include "CGlobal.h"
#include "Component/ComboBoxListForMainUi.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"
#include "MeetingRoom/Subtitles/MainUiSubtitle.h"
#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"
#include "ZelSim.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>

#include <algorithm>
#include <cstring>

namespace {

MainUiSubtitle* g_page = nullptr;
Caption_Right_Wgt* g_captions = nullptr;

QString iniFile() { return FuzzSupport::privateDir() + QStringLiteral("/zelsdk/zelsdk.ini"); }

bool inList(int value, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

void checkPage()
{
    const MainUiSubtitle::Form& f = g_page->form();
    for (const ComboBoxListForMainUi* box :
         {f.comboBox_srcLanguage, f.comboBox_showPosition, f.comboBox_showScreen, f.comboBox_fontSize})
        FUZZ_CHECK(box->currentIndex() >= 0 && box->currentIndex() < box->count());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_page = new MainUiSubtitle(28, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    CGlobalSubtitleData::Reset();
    // A list of its own for each input: the widget keeps the rows it made,
    // so they go with it, never behind its back.
    delete g_captions;
    g_captions = new Caption_Right_Wgt;
    std::vector<QString> ids;
    std::map<QString, tagSubtitleV2Item> items;
    for (int records = 0; !in.atEnd() && records < 32; ++records) {
        switch (in.byte() % 4) {
        case 0: {
            QDir().mkpath(FuzzSupport::privateDir() + QStringLiteral("/zelsdk"));
            QFile file(iniFile());
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(in.until('\0'));
            file.close();
            // Loaded at start, over the defaults: a file without the keys
            // leaves those, not what an earlier record stored.
            CGlobalSubtitleData::iSrcLanguageType = 0;
            CGlobalSubtitleData::iPosition = CGlobalSubtitleData::iShowScreenType = 0;
            CGlobalSubtitleData::iFontSizeType = 20;
            CGlobalSubtitleData::bOpenDulLanguage = false;
            CGlobal::Instance(true);
            FUZZ_CHECK(inList(CGlobalSubtitleData::iSrcLanguageType, {0, 1}));
            FUZZ_CHECK(inList(CGlobalSubtitleData::iPosition, {0, 1}));
            FUZZ_CHECK(inList(CGlobalSubtitleData::iShowScreenType, {0, 1, 2}));
            FUZZ_CHECK(inList(CGlobalSubtitleData::iFontSizeType, {24, 20, 16}));
            break;
        }
        case 1:
            CGlobalSubtitleData::iSrcLanguageType = int8_t(in.byte());
            CGlobalSubtitleData::iPosition = int8_t(in.byte());
            CGlobalSubtitleData::iShowScreenType = int8_t(in.byte());
            CGlobalSubtitleData::iFontSizeType = int8_t(in.byte());
            CGlobalSubtitleData::bOpenDulLanguage = in.byte() & 1;
            g_page->show();
            checkPage();
            g_page->hide();
            break;
        case 2: {
            const QByteArray raw = in.bytes(4);
            int32_t number = 0;
            std::memcpy(&number, raw.constData(), size_t(std::min(4, raw.size())));
            captionInfor info;
            info.qstrNickName = QString::fromUtf8(in.until('\n'));
            info.qstrText = QString::fromUtf8(in.until('\n'));
            info.iRole = in.byte() % 4;
            info.bIsSelf = in.byte() & 1;
            info.iFaceColor = int8_t(in.byte());
            const int before = g_captions->captionList()->count();
            g_captions->addCaption(info, number);
            FUZZ_CHECK(g_captions->captionList()->count() - before <= 1);
            break;
        }
        case 3: {
            tagSubtitleV2Item item;
            item.qstrWordID = QString::fromUtf8(in.until('\n'));
            item.qstrName = QString::fromUtf8(in.until('\n'));
            item.qstrMsgCh = QString::fromUtf8(in.until('\n'));
            item.qstrMsgEn = QString::fromUtf8(in.until('\n'));
            if (items.find(item.qstrWordID) == items.end())
                ids.push_back(item.qstrWordID);
            items[item.qstrWordID] = item;
            SubtitleHistoryRequest request;
            request.iWidth = in.byte();
            request.iHeight = 300;
            request.bOpenDulLanguage = in.byte() & 1;
            request.bHasScrollBar = in.byte() & 1;
            const SubtitleHistoryRendering r = SubtitleHistoryPainter(request, ids, items).render();
            int sum = 0;
            for (const QImage& piece : r.pieces)
                sum += piece.height();
            // Without width no picture, but the history's height all the same.
            FUZZ_CHECK(request.iWidth > 0 ? sum == r.iTotalHeight : r.iTotalHeight >= 16);
            FUZZ_CHECK(request.iWidth > 0 ? !r.pieces.isEmpty() : r.pieces.isEmpty());
            // The band of a view (placed by the line's own texts): pictures
            // one under the other, within the history, covering the band.
            request.iBandTop = item.qstrMsgCh.size() * 40;
            request.iBandHeight = 1 + std::min(item.qstrMsgEn.size(), 255) * 8;
            request.bFollowEnd = item.qstrName.size() % 2 == 1;
            const SubtitleHistoryRendering band = SubtitleHistoryPainter(request, ids, items).render();
            FUZZ_CHECK(band.iTotalHeight >= 16);
            FUZZ_CHECK(request.iWidth > 0 ? !band.pieces.isEmpty() : band.pieces.isEmpty());
            int covered = 0;
            for (const QImage& piece : band.pieces)
                covered += piece.height();
            if (request.iWidth > 0)
                FUZZ_CHECK(covered == band.iBandHeight && band.iBandHeight > 0);
            FUZZ_CHECK(band.iBandTop >= 0 && band.iBandTop + covered <= std::max(band.iTotalHeight, 1));
            break;
        }
        }
    }
    return 0;
}
