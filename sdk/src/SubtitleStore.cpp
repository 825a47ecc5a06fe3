// The subtitle store's live lines: the items by word id and the order they
// came in. The client writes on the main thread; a painting thread copies.
#include "GlobalSubtitleData.h"

#include <mutex>

namespace {

// The mutex and both containers are static locals, built on first use, so code running during
// static initialization can use them already.
std::mutex& storeMutex()
{
    static std::mutex m;
    return m;
}

std::map<QString, tagSubtitleV2Item>& items()
{
    static std::map<QString, tagSubtitleV2Item> map;
    return map;
}

std::vector<QString>& order()
{
    static std::vector<QString> ids;
    return ids;
}

} // namespace

int64_t CGlobalSubtitleData::i64DisplayStayMS = 5000;
int64_t CGlobalSubtitleData::i64ShowTipMS = 0;
bool CGlobalSubtitleData::bShowSubtitleTip = false;
QString CGlobalSubtitleData::qstrOpenSubtitleTip = QStringLiteral("字幕已开启，说话内容将实时转为文字");
int CGlobalSubtitleData::iShowItemNum = 3;

std::map<QString, tagSubtitleV2Item>* CGlobalSubtitleData::GetSubtitleMapPtr() { return &items(); }

void CGlobalSubtitleData::UpdateSubtitleItem(tagSubtitleV2Item& item)
{
    std::lock_guard<std::mutex> lock(storeMutex());
    auto& map = items();
    // An id joins the order only the first time. Updates for a, b and then a again leave the order
    // a, b, with the newer text under a.
    if (map.find(item.qstrWordID) == map.end())
        order().push_back(item.qstrWordID);
    map[item.qstrWordID] = item;
}

std::map<QString, tagSubtitleV2Item> CGlobalSubtitleData::CopyMapSubtitleItems()
{
    std::lock_guard<std::mutex> lock(storeMutex());
    return items();
}

// This copy and the item copy take the lock separately. An update or reset may fall between them,
// so a reader looks ids up without assuming they are present.
std::vector<QString> CGlobalSubtitleData::CopySubtitleIDVector()
{
    std::lock_guard<std::mutex> lock(storeMutex());
    return order();
}

void CGlobalSubtitleData::ResetV2SubtitleParam()
{
    // Both containers are emptied under one lock, so the ids and items stay in step.
    std::lock_guard<std::mutex> lock(storeMutex());
    items().clear();
    order().clear();
    bShowSubtitleTip = false;
    i64ShowTipMS = 0;
}
