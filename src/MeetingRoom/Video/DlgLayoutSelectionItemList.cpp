/*
 * Builds the tiles from a table and keeps at most one of them as the current selection. A click,
 * arriving through the global signals object, only moves the mark; the screen module learns of the
 * choice in onClickApply. Each show reads the module's mode again, so a choice that was clicked
 * but not applied gives way to the mode in use.
 */
#include "MeetingRoom/Video/DlgLayoutSelectionItemList.h"

#include "Common/SkinImages.h"
#include "Common/Toast.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItem.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {
constexpr int kGap = 12;
// The mode of the fourth row in kEntries; it must follow that row if the table is reordered.
constexpr int kPicInPic = 4;

struct LayoutEntry {
    const char* title;
    const char* picture;
    // True for layouts that stay enabled even when layoutChangeAllowed says no.
    bool alwaysEnabled;
};

// The row order sets the mode: row i is mode i + 1, the number exchanged with the screen module.
// The titles are only marked for translation here and go through tr in InitItem.
const LayoutEntry kEntries[DlgLayoutSelectionItemList::kLayouts] = {
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "自定义等分屏"), SkinImages::kScreen2LayoutEqual, false},
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "六分屏"), SkinImages::kScreen2LayoutDiv6, false},
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "八分屏"), SkinImages::kScreen2LayoutDiv8, false},
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "画中画模式"), SkinImages::kScreen2LayoutPicinpic, true},
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "演讲者模式(左)"), SkinImages::kScreen2LayoutFocus1, true},
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "演讲者模式(上)"), SkinImages::kScreen2LayoutFocus2, true},
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "演讲者模式(下)"), SkinImages::kScreen2LayoutFocus3, true},
    {QT_TRANSLATE_NOOP("DlgLayoutSelectionItemList", "双焦点模式"), SkinImages::kScreen2LayoutFocus4, false},
};

// Either the global permission or a visible extended-screen window is enough.
bool layoutChangeAllowed()
{
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    const QWidget* ext = screens->GetExtendScreenWnd();
    return QGlobalData::Instance().CanChangeLayout() || (ext && ext->isVisible());
}
} // namespace

DlgLayoutSelectionItemList::DlgLayoutSelectionItemList(QWidget* parent) : QWidget(parent)
{
    InitItem();
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLayoutItemClick, this,
            &DlgLayoutSelectionItemList::onItemClicked);
}

void DlgLayoutSelectionItemList::InitItem()
{
    int x = 0;
    int y = 0;
    for (int i = 0; i < kLayouts; ++i) {
        auto* tile = new DlgLayoutSelectionItem(ImagePath() + QLatin1String(kEntries[i].picture), this);
        tile->setLayoutTitle(tr(kEntries[i].title));
        // Tile 4 starts the second row at x = 0 and y = 123 + 12 = 135. A row is 4 * 161 + 3 * 12
        // = 680 wide and both rows are 258 high, exactly the area the dialog gives the grid.
        if (i == kLayouts / 2) {
            x = 0;
            y = m_items[kLayouts / 2 - 1]->height() + kGap;
        }
        tile->move(x, y);
        tile->show();
        tile->raise();
        x += tile->width() + kGap;
        m_items[i] = tile;
    }
}

DlgLayoutSelectionItem* DlgLayoutSelectionItemList::item(int iMode) const
{
    return iMode >= 1 && iMode <= kLayouts ? m_items[iMode - 1] : nullptr;
}

// Compares addresses without reading through pItem, so a null or foreign widget simply gives 0.
int DlgLayoutSelectionItemList::modeOf(const QWidget* pItem) const
{
    for (int i = 0; i < kLayouts; ++i)
        if (m_items[i] == pItem)
            return i + 1;
    return 0;
}

void DlgLayoutSelectionItemList::onItemClicked(QWidget* pItem)
{
    // Tiles of another picker, or anything else, are not ours to mark.
    const int iMode = modeOf(pItem);
    if (iMode == 0)
        return;
    DlgLayoutSelectionItem* tile = m_items[iMode - 1];
    if (tile != m_pCurrent) {
        if (m_pCurrent)
            m_pCurrent->setSelect(false);
        m_pCurrent = tile;
    }
    tile->setSelect(true);
}

void DlgLayoutSelectionItemList::syncWithScreen()
{
    // The old mark goes first, because m_pCurrent may point to another tile after the mode is
    // read. A mode outside 1 to 8, such as 0, keeps the earlier tile.
    if (m_pCurrent)
        m_pCurrent->setSelect(false);
    const int iMode = ZELScreen_GetCurMode(CGlobal::Instance().m_hScreenModule);
    if (iMode >= 1 && iMode <= kLayouts)
        m_pCurrent = m_items[iMode - 1];
    else
        qInfo() << "[APP]layout picker: the screen module draws mode" << iMode << ", the selection stays";
    const bool bAllowed = layoutChangeAllowed();
    for (int i = 0; i < kLayouts; ++i)
        m_items[i]->setEnabled(kEntries[i].alwaysEnabled || bAllowed);
    // Must follow the loop: setEnabled rewrites the title style and would wipe the selected
    // colour.
    if (m_pCurrent)
        m_pCurrent->setSelect(true);
}

void DlgLayoutSelectionItemList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncWithScreen();
}

bool DlgLayoutSelectionItemList::onClickApply()
{
    const int iMode = m_pCurrent ? modeOf(m_pCurrent) : 1;
    const bool bExtend = ExtendScreenManager::GetInstance()->IsDualLayout();
    // While the user shares without a dual layout, only picture-in-picture passes: mode 4 is
    // applied, mode 5 shows the tip and returns false. The check is needed here because some other
    // tiles stay enabled regardless.
    if (iMode != kPicInPic && QGlobalData::Instance().IsSelfShare() && !bExtend) {
        Toast::showTip(tr("共享中只支持切换画中画模式"), nullptr, QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
        return false;
    }
    // The module gets the mode before the listeners are told of it.
    ZELScreen_SetCurMode(CGlobal::Instance().m_hScreenModule, iMode);
    emit QGlobalDataSignals::Instance().sigSelectPlayScreenMode(iMode);
    return true;
}
