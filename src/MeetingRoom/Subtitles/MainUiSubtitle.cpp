/*
 * Builds the subtitle settings page in code, fills its controls from the static fields of
 * CGlobalSubtitleData and writes the user's choices back to them. The slots are connected after
 * the first fill, so building the page stores nothing except the settled screen. From then on each
 * control has a slot that updates the store and sets m_bChanged, the flag SaveConfig checks when
 * the page is hidden or destroyed. The font size takes a longer route: the painted sample turns
 * the chosen item into pixels and stores it.
 */
#include "MeetingRoom/Subtitles/MainUiSubtitle.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/ComboBoxListForMainUi.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Subtitles/MainUiSubtitleFontExample.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"
#include "QGlobalData.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace {

// A stored index the combo box holds, else its first item: the store may
// hold anything an older version or a damaged file left there.
int subtitlePageItem(const QComboBox* combo, int index)
{
    // With three items, 2 stays 2, while 3 and -1 both give 0. The count comes from the box, so
    // boxes of two and three items share the check.
    return index >= 0 && index < combo->count() ? index : 0;
}

} // namespace

// The order matters: InitUi needs the controls made by buildForm, and InitSlotMap comes last so
// that the first fill does not run the slots and mark the page changed.
MainUiSubtitle::MainUiSubtitle(int iOffset, QWidget* parent) : QWidget(parent)
{
    buildForm(iOffset);
    SubtitleResources::init();
    GenerateResources(this, QStringLiteral(":/qss/MainUiSubtitle.qss"));
    InitUi();
    InitSlotMap();
}

// A page destroyed while still visible no longer reaches its own hideEvent, so the save is made
// here too; after a normal hide the flag is already clear and nothing is saved twice.
MainUiSubtitle::~MainUiSubtitle() { SaveConfig(); }

// Places everything at fixed coordinates inside frameSubtitle, which must exist before the two
// helpers below run, as they use it as parent. With an iOffset of 40, the label at y 97 lands at y
// 57; the title keeps its place.
void MainUiSubtitle::buildForm(int iOffset)
{
    setObjectName(QStringLiteral("MainUiSubtitle"));
    resize(866, 641);
    Form& f = m_form;
    f.frameSubtitle = new QFrame(this);
    f.frameSubtitle->setObjectName(QStringLiteral("frameSubtitle"));
    f.frameSubtitle->setGeometry(0, 0, 861, 641);
    const auto label = [&f](const char* name, const QString& text, const QRect& place) {
        auto* l = new QLabel(text, f.frameSubtitle);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        return l;
    };
    f.labelMainUiSubtitle = label("labelMainUiSubtitle", tr("字幕"), QRect(40, 22, 181, 22));
    f.labelMainUiSubtitle->setMinimumSize(32, 22);
    const QPoint up(0, -iOffset);
    // Wide enough for the longest label in any font; the controls start at 392.
    constexpr int kLabelWidth = 200;
    f.labelSrcLanguage = label("labelSrcLanguage", tr("声源语言"), QRect(40, 97, kLabelWidth, 20).translated(up));
    f.labelShowDulLanguage = label("labelShowDulLanguage", tr("字幕同时显示双语"), QRect(40, 150, kLabelWidth, 20).translated(up));
    f.labelShowPosition = label("labelShowPosition", tr("显示位置"), QRect(40, 203, kLabelWidth, 20).translated(up));
    f.labelShowScreen = label("labelShowScreen", tr("显示屏幕"), QRect(40, 253, kLabelWidth, 20).translated(up));
    f.labelFontSize = label("labelFontSize", tr("字号大小"), QRect(40, 309, kLabelWidth, 20).translated(up));
    f.labelFontSize->setMinimumSize(56, 20);

    const auto combo = [&f, up](const char* name, const QStringList& items, const QRect& place) {
        auto* c = new ComboBoxListForMainUi(f.frameSubtitle);
        c->setObjectName(QLatin1String(name));
        QFont font = c->font();
        font.setPixelSize(14);
        c->setFont(font);
        c->setFrame(true);
        c->SetDrawFrame(true);
        c->addItems(items);
        c->setGeometry(place.translated(up));
        return c;
    };
    // In this box and the next two, the item's index is itself the stored value, so reordering the
    // items would change the meaning of settings already saved.
    f.comboBox_srcLanguage =
        combo("comboBox_srcLanguage", {tr("简体中文"), QStringLiteral("English")}, QRect(392, 90, 240, 34));
    f.checkBox_showDulLanguage = new QCheckBox(f.frameSubtitle);
    f.checkBox_showDulLanguage->setObjectName(QStringLiteral("checkBox_showDulLanguage"));
    f.checkBox_showDulLanguage->setGeometry(QRect(584, 148, 48, 24).translated(up));
    f.comboBox_showPosition =
        combo("comboBox_showPosition", {tr("悬浮显示"), tr("侧边显示")}, QRect(392, 196, 240, 34));
    // Item 0 needs no second screen; onShowScreenChanged accepts items 1 and 2 only when there is
    // one.
    f.comboBox_showScreen =
        combo("comboBox_showScreen", {tr("主屏"), tr("扩展屏"), tr("同时显示")}, QRect(392, 246, 240, 34));
    // Largest first, because SetFontType computes the size from the index and fontSizeItem maps it
    // back; all three must keep the same order.
    f.comboBox_fontSize = combo("comboBox_fontSize", {tr("大"), tr("中"), tr("小")}, QRect(392, 296, 240, 34));
    f.widgetFontExample = new MainUiSubtitleFontExample(f.frameSubtitle);
    f.widgetFontExample->setObjectName(QStringLiteral("widgetFontExample"));
    f.widgetFontExample->setGeometry(QRect(40, 346, 592, 84).translated(up));
}

// The inverse of the sample's 24 - 4 * index: 20 gives item 1, and a size that is no item, such as
// 18, shows as large.
int MainUiSubtitle::fontSizeItem(int iPixels) { return iPixels == 16 ? 2 : iPixels == 20 ? 1 : 0; }

// Changes the value in memory only. Being static, it has no page to mark as changed, so by itself
// it causes no save.
void MainUiSubtitle::settleShowScreen()
{
    if (!ExtendScreenManager::GetInstance()->IsHasDulScreen()) {
        qInfo() << "not has dulScreen";
        CGlobalSubtitleData::iShowScreenType = 0;
    }
}

// Runs again on each show, when the slots are already connected: a control whose value was changed
// elsewhere in the meantime then runs its slot, which stores the value and marks the page changed.
// The screen is settled first so that its box is filled with the value in force.
void MainUiSubtitle::InitUi()
{
    Form& f = m_form;
    settleShowScreen();
    f.comboBox_srcLanguage->setCurrentIndex(subtitlePageItem(f.comboBox_srcLanguage, CGlobalSubtitleData::iSrcLanguageType));
    f.comboBox_showPosition->setCurrentIndex(subtitlePageItem(f.comboBox_showPosition, CGlobalSubtitleData::iPosition));
    f.comboBox_showScreen->setCurrentIndex(subtitlePageItem(f.comboBox_showScreen, CGlobalSubtitleData::iShowScreenType));
    f.comboBox_fontSize->setCurrentIndex(fontSizeItem(CGlobalSubtitleData::iFontSizeType));
    f.checkBox_showDulLanguage->setChecked(CGlobalSubtitleData::bOpenDulLanguage);
}

void MainUiSubtitle::InitSlotMap()
{
    using Self = MainUiSubtitle;
    // In Qt 5 currentIndexChanged has an int and a QString form, so the int one must be picked by
    // name.
    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(m_form.comboBox_fontSize, indexChanged, this, &Self::onFontSizeChanged);
    connect(m_form.comboBox_showPosition, indexChanged, this, &Self::onPositionChanged);
    connect(m_form.comboBox_srcLanguage, indexChanged, this, &Self::onSrcLanguageChanged);
    connect(m_form.comboBox_showScreen, indexChanged, this, &Self::onShowScreenChanged);
    connect(m_form.checkBox_showDulLanguage, &QCheckBox::stateChanged, this, &Self::onShowDulLanguageChanged);
}

// Saves at most once per batch of changes: hiding the page and then destroying it calls this
// twice, but the second call finds the flag clear.
void MainUiSubtitle::SaveConfig()
{
    if (!m_bChanged)
        return;
    m_bChanged = false;
    CGlobalSubtitleData::SaveSubtitleConfig();
}

void MainUiSubtitle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    InitUi();
}

void MainUiSubtitle::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    SaveConfig();
}

// Needs no check of its own for -1, since SetFontType ignores an index outside 0 to 2. The sample
// also stores the size and tells the subtitles.
void MainUiSubtitle::onFontSizeChanged(int index)
{
    m_form.widgetFontExample->SetFontType(index);
    m_bChanged = true;
}

// A combo box without a current item reports -1, which must not reach the store; the next two
// slots guard against it in the same way.
void MainUiSubtitle::onPositionChanged(int index)
{
    if (index < 0)
        return;
    CGlobalSubtitleData::iPosition = index;
    m_bChanged = true;
}

void MainUiSubtitle::onSrcLanguageChanged(int index)
{
    if (index < 0)
        return;
    CGlobalSubtitleData::iSrcLanguageType = index;
    m_bChanged = true;
    // Sent after the store is written, so a receiver that reads the language gets the new one.
    emit QGlobalData::Instance().sigSubtitleHadUpdate();
}

void MainUiSubtitle::onShowScreenChanged(int index)
{
    if (index < 0)
        return;
    if (index == 0 || ExtendScreenManager::GetInstance()->IsHasDulScreen()) {
        CGlobalSubtitleData::iShowScreenType = index;
        m_bChanged = true;
        return;
    }
    Toast::showTipNew(this, tr("未检测到扩展屏设备"), 0, 0, QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
    // The box shows what is in force, not the refused choice: put back once
    // the box has finished taking the choice (its list sets it more than once).
    QTimer::singleShot(0, this, [this] {
        ComboBoxListForMainUi* box = m_form.comboBox_showScreen;
        // Without the blocker, putting the item back would run this slot again. If the store holds
        // 1 and the second screen has gone, choosing 2 is refused, and the return to 1 would be
        // refused with a second tip.
        const QSignalBlocker block(box);
        box->setCurrentIndex(subtitlePageItem(box, CGlobalSubtitleData::iShowScreenType));
    });
}

void MainUiSubtitle::onShowDulLanguageChanged(int state)
{
    // The signal carries a Qt::CheckState, not a bool, hence the comparison with Checked.
    CGlobalSubtitleData::bOpenDulLanguage = state == Qt::Checked;
    m_bChanged = true;
}
