// What the media library and the screen module hand the share picker and the
// layout picker: lists of displays and windows with any names, owners, ids
// (0 too), thumbnails or none and missing entries (empty lists too), the
// tile the user clicks, and the layout mode the module reports. The picker
// lists what it may, releases every entry it took and asks to share what was
// picked; the layout grid marks what it can.
#include "FuzzSupport.h"

#include "MeetingRoom/Video/DlgLayoutSelectionItem.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItemList.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QList>
#include <QPushButton>

namespace {
DlgSelectShareSource* g_pPicker = nullptr;
DlgLayoutSelectionItemList* g_pGrid = nullptr;
constexpr int kMaxThumbSide = 512;

QList<ZelSim::ShareSource> sourcesOf(const QByteArray& line)
{
    // Entries separated by '|': "id,window,name,owner,thumbWidth,thumbHeight,absent".
    QList<ZelSim::ShareSource> out;
    if (line.trimmed().isEmpty())
        return out;
    for (const QByteArray& entry : line.split('|')) {
        const QList<QByteArray> parts = entry.split(',');
        ZelSim::ShareSource src;
        src.id = parts.value(0).toInt();
        src.window = parts.value(1).toULongLong();
        src.name = parts.value(2).toStdString();
        src.owner = parts.value(3).toStdString();
        src.thumbWidth = qBound(0, parts.value(4).toInt(), kMaxThumbSide);
        src.thumbHeight = qBound(0, parts.value(5).toInt(), kMaxThumbSide);
        src.absent = parts.value(6).trimmed() == "1";
        out << src;
    }
    return out;
}

int listed(const QList<ZelSim::ShareSource>& sources, bool bWindows)
{
    int n = 0;
    for (const ZelSim::ShareSource& src : sources)
        if (!src.absent && (!bWindows || src.window != 0))
            ++n;
    return n;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;
    g_pPicker = new DlgSelectShareSource(nullptr);
    g_pGrid = new DlgLayoutSelectionItemList(nullptr);
    return 0;
}

// Lines: the displays, the windows, the clicked tile, the module's mode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QList<ZelSim::ShareSource> displays = sourcesOf(in.until('\n'));
    const QList<ZelSim::ShareSource> windows = sourcesOf(in.until('\n'));
    const int tile = in.until('\n').trimmed().toInt();
    const int mode = in.until('\n').trimmed().toInt();
    ZelSim::setShareDisplays(displays);
    ZelSim::setShareWindows(windows);
    g_pPicker->show();
    FUZZ_CHECK(int(g_pPicker->tiles().size()) == listed(displays, false) + 1 + listed(windows, true));
    FUZZ_CHECK(g_pPicker->boardTileIndex() == listed(displays, false));
    FUZZ_CHECK(ZelSim::liveShareSourceEntries() == 0);
    FUZZ_CHECK(g_pPicker->selectedIndex() == 0);
    if (tile >= 0 && size_t(tile) < g_pPicker->tiles().size()) {
        g_pPicker->tiles()[size_t(tile)]->click();
        FUZZ_CHECK(g_pPicker->selectedIndex() == tile);
        g_pPicker->okButton()->click();
        // Every tile is a source: the request goes out and the picker closes.
        FUZZ_CHECK(g_pPicker->chosenType() >= 1 && g_pPicker->chosenType() <= 3);
        FUZZ_CHECK(!g_pPicker->isVisible());
        if (g_pPicker->chosenType() == DlgSelectShareSource::TypeScreen)
            FUZZ_CHECK(g_pPicker->GetShareScreenInfoPtr());
        if (g_pPicker->chosenType() == DlgSelectShareSource::TypeWindow)
            FUZZ_CHECK(g_pPicker->GetShareWinInfoPtr() && g_pPicker->GetShareWinInfoPtr()->winId != 0);
    }
    g_pPicker->hide();
    FUZZ_CHECK(g_pPicker->tiles().empty());
    ZelSim::setResult(QStringLiteral("ZELScreen_GetCurMode"), mode);
    g_pGrid->syncWithScreen();
    if (mode >= 1 && mode <= DlgLayoutSelectionItemList::kLayouts)
        FUZZ_CHECK(g_pGrid->modeOf(g_pGrid->currentItem()) == mode);
    FUZZ_CHECK(ZelSim::settle());
    return 0;
}
