// What the media library and the screen module hand the share picker and the
// layout picker: lists of screens and windows with any names and ids (empty
// lists too), the picked row, and the layout mode the module reports. The
// picker asks to share what was picked; the layout grid marks what it can.
#include "FuzzSupport.h"

#include "MeetingRoom/Video/DlgLayoutSelectionItem.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItemList.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QList>

namespace {
DlgSelectShareSource* g_pPicker = nullptr;
DlgLayoutSelectionItemList* g_pGrid = nullptr;

QList<ZelSim::ShareSource> sourcesOf(const QByteArray& line)
{
    // Entries separated by '|': "id,window,name".
    QList<ZelSim::ShareSource> out;
    if (line.trimmed().isEmpty())
        return out;
    for (const QByteArray& entry : line.split('|')) {
        const QList<QByteArray> parts = entry.split(',');
        ZelSim::ShareSource src;
        src.id = parts.value(0).toInt();
        src.window = parts.value(1).toULongLong();
        src.name = parts.value(2).toStdString();
        out << src;
    }
    return out;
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

// Lines: the screens, the windows, the picked row, the module's mode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QList<ZelSim::ShareSource> displays = sourcesOf(in.until('\n'));
    const QList<ZelSim::ShareSource> windows = sourcesOf(in.until('\n'));
    const int row = in.until('\n').trimmed().toInt();
    const int mode = in.until('\n').trimmed().toInt();
    ZelSim::setShareDisplays(displays);
    ZelSim::setShareWindows(windows);
    g_pPicker->RefreshSources();
    FUZZ_CHECK(g_pPicker->sourceCount() == displays.size() + windows.size() + 1);
    if (g_pPicker->selectSource(row)) {
        g_pPicker->onShareClicked();
        FUZZ_CHECK(g_pPicker->chosenType() >= 1 && g_pPicker->chosenType() <= 3);
        if (g_pPicker->chosenType() == DlgSelectShareSource::TypeScreen)
            FUZZ_CHECK(g_pPicker->GetShareScreenInfoPtr());
    }
    ZelSim::setResult(QStringLiteral("ZELScreen_GetCurMode"), mode);
    g_pGrid->syncWithScreen();
    if (mode >= 1 && mode <= DlgLayoutSelectionItemList::kLayouts)
        FUZZ_CHECK(g_pGrid->modeOf(g_pGrid->currentItem()) == mode);
    FUZZ_CHECK(ZelSim::settle());
    return 0;
}
