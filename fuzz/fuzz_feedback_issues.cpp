// The feedback-issues JSON the service configures, as the settings' feedback
// list and the post-meeting form read it: any bytes (no JSON, wrong types,
// huge or fractional types, markup, long and odd texts, very many
// categories). Nothing may crash; the cells stay cut and capped, and the
// lists keep what they showed when the text cannot be used.
#include "FuzzSupport.h"

#include "Common/FeedbackIssues.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUiSettingFeedbackList.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"

#include <QPushButton>

namespace {
MainUiSettingFeedbackList* g_pList = nullptr;
MainUIExperienceInfo* g_pForm = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    ZelSim::setJournalMode(ZelSim::JournalMode::Off);
    g_pList = new MainUiSettingFeedbackList;
    g_pList->resize(512, 181);
    g_pForm = new MainUIExperienceInfo;
    return 0;
}

// The first byte picks the list's type (0, 1 or 2); the rest is the JSON.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QByteArray head = in.until('\n');
    const int type = head.isEmpty() ? 0 : int(uchar(head.at(0)) % 3);
    const QByteArray json = in.rest();

    const std::optional<QStringList> cats = FeedbackIssues::categories(json, type);
    if (cats) {
        FUZZ_CHECK(cats->size() <= FeedbackIssues::kMaxCategories);
        for (const QString& c : *cats)
            FUZZ_CHECK(c.size() <= FeedbackIssues::kCategoryChars + 2);
    }
    const std::optional<QMap<int, QString>> names = FeedbackIssues::groupNames(json);
    if (names)
        for (auto it = names->cbegin(); it != names->cend(); ++it) {
            FUZZ_CHECK(it.key() == 1 || it.key() == 2);
            FUZZ_CHECK(!it.value().isEmpty() && it.value().size() <= FeedbackIssues::kGroupNameChars + 2);
        }

    // Through the widgets, as the library holds the text (up to a NUL).
    CZelSignalHelper::GetInstance()->m_strFeedConfig = json.toStdString();
    g_pList->setFeedbackType(type);
    const int before = g_pList->itemCount();
    g_pList->refreshFeedbackList();
    const std::optional<QStringList> held = FeedbackIssues::categories(QByteArray(json.constData()), type);
    FUZZ_CHECK(g_pList->itemCount() == (held ? held->size() : before));
    g_pList->grab();
    g_pList->setCurStartPosY(g_pList->contentHeight());
    g_pList->grab();
    FUZZ_CHECK(g_pList->scrollPosition() >= -1);

    const QString video = g_pForm->audioVideoButton()->text();
    g_pForm->refreshFeedbackInfo();
    const std::optional<QMap<int, QString>> shown = FeedbackIssues::groupNames(QByteArray(json.constData()));
    FUZZ_CHECK(g_pForm->audioVideoButton()->text() == (shown && shown->contains(1) ? shown->value(1) : video));
    return 0;
}
