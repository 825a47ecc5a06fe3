/*
 * Builds the side panel, a tab bar above a stack of two scrolling pages, and ties it to the
 * process-wide signals of QGlobalData. Tab clicks and tab menu choices arrive through that hub,
 * not by direct calls, and a position change made elsewhere is turned into the same menu signal.
 * Each content widget reports the height it needs; the panel makes that its minimum height, so the
 * scroll area gets a range, and keeps the view at the end while the user has not scrolled away.
 * The summary buttons follow the shared summary state in CGlobalSubtitleData.
 */
#include "MeetingRoom/Subtitles/MeetingRoomSideWnd.h"

#include "Common/GenerateResources.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Subtitles/AISummaryCommands.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndAISummary.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndSubtitle.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndTop.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"
#include "QGlobalData.h"

#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Passing the owner to the layout installs it there, so the caller only adds widgets. The zero
// spacing and margins let the parts touch; the summary page sets its own margins afterwards.
QVBoxLayout* bareColumn(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QPushButton* sideCommandButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(34);
    return button;
}

} // namespace

// The explicit hide keeps the panel from appearing together with its parent; it stays hidden until
// someone shows it. The tip starts hidden too and appears with the first summary message.
MeetingRoomSideWnd::MeetingRoomSideWnd(QWidget* parent) : QWidget(parent)
{
    buildForm();
    hide();
    SubtitleResources::init();
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/MeetingRoomSideWnd.qss"));
    m_pStacked->setCurrentIndex(0);
    m_pSummaryTip->hide();
    InitSlotMap();
}

// The pages must be added in this order, subtitles at index 0 and summary at index 1, because the
// tab click handler switches by these numbers.
void MeetingRoomSideWnd::buildForm()
{
    setObjectName(QStringLiteral("MeetingRoomSideWnd"));
    resize(393, 505);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("widgetContent"));
    bareColumn(this)->addWidget(content);
    QVBoxLayout* column = bareColumn(content);

    m_pTop = new MeetingRoomSideWndTop(content);
    m_pTop->setObjectName(QStringLiteral("widgetTopTab"));
    m_pTop->setFixedHeight(40);
    column->addWidget(m_pTop);
    auto* line = new QFrame(content);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    column->addWidget(line);
    m_pStacked = new QStackedWidget(content);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    column->addWidget(m_pStacked);

    auto* pageSubtitle = new QWidget(m_pStacked);
    pageSubtitle->setObjectName(QStringLiteral("pageSubtitle"));
    QVBoxLayout* subtitleColumn = bareColumn(pageSubtitle);
    m_pScrollSubtitle = new QScrollArea(pageSubtitle);
    m_pScrollSubtitle->setObjectName(QStringLiteral("scrollAreaSubtitle"));
    m_pScrollSubtitle->setFrameShape(QFrame::NoFrame);
    m_pScrollSubtitle->setLineWidth(0);
    // The area stretches the content to its own size, so scrolling starts only once the content's
    // minimum height exceeds the area; onSubtitleHeight sets that minimum. The summary page works
    // the same way.
    m_pScrollSubtitle->setWidgetResizable(true);
    m_pScrollSubtitle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollSubtitle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget takes ownership; the same holds for the summary
    // content.
    m_pSubtitle = new MeetingRoomSideWndSubtitle;
    m_pSubtitle->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_pScrollSubtitle->setWidget(m_pSubtitle);
    subtitleColumn->addWidget(m_pScrollSubtitle);
    subtitleColumn->insertSpacing(0, 1);
    m_pStacked->addWidget(pageSubtitle);

    auto* pageSummary = new QWidget(m_pStacked);
    pageSummary->setObjectName(QStringLiteral("pageAISummary"));
    QVBoxLayout* summaryColumn = bareColumn(pageSummary);
    summaryColumn->setContentsMargins(0, 12, 0, 16);
    m_pSummaryTip = new QLabel(tr("    晨潮大模型生成，仅供参考"), pageSummary);
    m_pSummaryTip->setObjectName(QStringLiteral("labelSumarryTip"));
    m_pSummaryTip->setFixedSize(200, 18);
    summaryColumn->addWidget(m_pSummaryTip);
    summaryColumn->addSpacing(10);
    m_pScrollSummary = new QScrollArea(pageSummary);
    m_pScrollSummary->setObjectName(QStringLiteral("scrollArea_AISummary"));
    m_pScrollSummary->setFrameShape(QFrame::NoFrame);
    m_pScrollSummary->setWidgetResizable(true);
    m_pScrollSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollSummary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSummary = new MeetingRoomSideWndAISummary;
    m_pSummary->setObjectName(QStringLiteral("scrollAreaWidgetAISummary"));
    m_pScrollSummary->setWidget(m_pSummary);
    summaryColumn->addWidget(m_pScrollSummary);
    auto* buttons = new QWidget(pageSummary);
    buttons->setObjectName(QStringLiteral("widgetSummaryButtons"));
    buttons->setFixedHeight(50);
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(12);
    row->setContentsMargins(16, 16, 16, 0);
    m_pBtnCopy = sideCommandButton(buttons, "pushButton_copy", tr("复制"));
    m_pBtnSave = sideCommandButton(buttons, "pushButton_save", tr("保存"));
    m_pBtnAgain = sideCommandButton(buttons, "pushButton_sumarryAgain", tr("再次总结"));
    row->addWidget(m_pBtnCopy);
    row->addWidget(m_pBtnSave);
    row->addWidget(m_pBtnAgain);
    summaryColumn->addWidget(buttons);
    m_pStacked->addWidget(pageSummary);
}

void MeetingRoomSideWnd::InitSlotMap()
{
    using Self = MeetingRoomSideWnd;
    connect(m_pBtnCopy, &QPushButton::clicked, this, &Self::on_pushButton_copy_clicked);
    connect(m_pBtnSave, &QPushButton::clicked, this, &Self::on_pushButton_save_clicked);
    connect(m_pBtnAgain, &QPushButton::clicked, this, &Self::on_pushButton_sumarryAgain_clicked);
    connect(m_pSubtitle, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight, this, &Self::onSubtitleHeight);
    connect(m_pSummary, &MeetingRoomSideWndAISummary::sigUpdateAISummaryHeight, this, &Self::onSummaryHeight);
    QScrollBar* subtitleBar = m_pScrollSubtitle->verticalScrollBar();
    // Follow mode is on exactly when the last move of the bar ended at its maximum. With a maximum
    // of 500, scrolling back to 420 turns it off and returning to 500 turns it on. New text raises
    // the maximum without moving the value, so it leaves the flag as it was.
    connect(subtitleBar, &QScrollBar::valueChanged, this,
            [this, subtitleBar](int value) { m_bSubtitleFollow = value == subtitleBar->maximum(); });
    QScrollBar* summaryBar = m_pScrollSummary->verticalScrollBar();
    connect(summaryBar, &QScrollBar::valueChanged, this,
            [this, summaryBar](int value) { m_bSummaryFollow = value == summaryBar->maximum(); });

    QGlobalData& hub = QGlobalData::Instance();
    // The hub's signal reaches all its listeners and carries a plain QWidget, so a button counts
    // only if it is a tab button of this panel's own bar. The cast gives null for anything else,
    // null included.
    connect(&hub, &QGlobalDataSignals::sigClickTabButton, this, [this](QWidget* pButton) {
        auto* button = qobject_cast<MeetingRoomSideWndTopTabButton*>(pButton);
        if (button && m_pTop->buttons().contains(button))
            m_pStacked->setCurrentIndex(button->ButtonTabType() == 1 ? 1 : 0);
    });
    connect(&hub, &QGlobalDataSignals::sigClickTabMenuItem, this, &Self::onClickTabMenuItem);
    connect(&hub, &QGlobalDataSignals::sigSubtitlePositionChange, this, &Self::onSubtitlePositionChange);
    // An empty message that is not part of a stream leaves the tip as it is; a stream shows it
    // even before there is text.
    connect(&hub, &QGlobalDataSignals::sigShowAISummary, this, [this](const QString& strMsg, bool isStream, bool, int) {
        if (isStream || !strMsg.isEmpty())
            m_pSummaryTip->show();
    });
    connect(&hub, &QGlobalDataSignals::sigUpdateAiSummaryBtnsState, this, &Self::onButtonsState);
}

int MeetingRoomSideWnd::GetTabCount() const { return m_pTop->GetTabCount(); }

int MeetingRoomSideWnd::GetCurTabType() const { return m_pTop->GetCurTabType(); }

// Tab type 0 is the subtitles and 1 the summary. Menu 0 takes the tab out of the panel and asks
// for its content to be shown outside it, and menu 2 closes the tab; menu 1 acts for the subtitles
// only and keeps the tab. Other pairs do nothing.
void MeetingRoomSideWnd::onClickTabMenuItem(int iTabType, int iMenuId)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (iTabType == 0 && iMenuId == 0) {
        // Position 0 is the floating display. It is stored before the signal goes out, so that
        // receivers find the new position.
        CGlobalSubtitleData::iPosition = 0;
        m_pTop->RemoveBtnType(0);
        emit hub.sigOpenV2Subtitle(true, false);
    } else if (iTabType == 1 && iMenuId == 0) {
        m_pTop->RemoveBtnType(1);
        emit hub.sigShowDlgAISummary();
    } else if (iTabType == 0 && iMenuId == 1) {
        emit hub.sigClickSubtitleItemBtn(1);
    } else if (iTabType == 0 && iMenuId == 2) {
        m_pTop->RemoveBtnType(0);
    } else if (iTabType == 1 && iMenuId == 2) {
        m_pTop->RemoveBtnType(1);
        emit hub.sigCloseAISummary();
    }
}

// Ignored while the subtitles are off. For the floating position it sends the tab menu's own
// signal, which comes back to onClickTabMenuItem, so a change in the settings and a menu choice
// take the same path.
void MeetingRoomSideWnd::onSubtitlePositionChange()
{
    if (!CGlobalSubtitleData::bOpenV2Subtitle)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    if (CGlobalSubtitleData::iPosition != 0)
        emit hub.sigClickSubtitleItemBtn(2);
    else
        emit hub.sigClickTabMenuItem(0, 0);
}

// The minimum height only changes when the content is taller than the area, so a smaller report
// that fits leaves the last minimum in place. It is set before the bar is moved, since the taller
// content is what raises the bar's maximum.
void MeetingRoomSideWnd::onSubtitleHeight(int iH)
{
    QScrollBar* bar = m_pScrollSubtitle->verticalScrollBar();
    if (m_pScrollSubtitle->height() < iH) {
        GenerateResources::SetNamedQss(bar, QStringLiteral("scroll"));
        m_pSubtitle->SetHasScrollBar();
        m_pSubtitle->setMinimumHeight(iH);
    }
    if (m_bSubtitleFollow)
        bar->setValue(bar->maximum());
}

// Unlike the subtitles, the summary can be replaced by a shorter one, so the minimum height and
// the scroll bar state are set on each report, in both directions.
void MeetingRoomSideWnd::onSummaryHeight(int iH)
{
    QScrollBar* bar = m_pScrollSummary->verticalScrollBar();
    const bool bScroll = m_pScrollSummary->height() < iH;
    if (bScroll)
        GenerateResources::SetNamedQss(bar, QStringLiteral("scroll"));
    m_pSummary->SetHasScrollBar(bScroll);
    m_pSummary->setMinimumHeight(iH);
    // Only a summary that is still streaming pulls the view down; a finished one leaves the reader
    // where they are.
    if (m_bSummaryFollow && CGlobalSubtitleData::bAISummaryStream)
        bar->setValue(bar->maximum());
}

// Copy and save depend on the text alone, and summarising again on the loading state alone. With
// part of a summary present and loading still on, the first two are enabled and the third is not.
// The notice that there was too little content counts as no text.
void MeetingRoomSideWnd::onButtonsState(bool bLoading)
{
    const QString& summary = CGlobalSubtitleData::qstrAISummary;
    const bool bNoText = summary.isEmpty() || summary == AISummary::notEnoughContentNotice();
    m_pBtnCopy->setEnabled(!bNoText);
    m_pBtnSave->setEnabled(!bNoText);
    m_pBtnAgain->setEnabled(!bLoading);
}

// Sets all three alike, whatever the text; the next onButtonsState sets them apart again.
void MeetingRoomSideWnd::setCommandsEnabled(bool bEnabled)
{
    m_pBtnCopy->setEnabled(bEnabled);
    m_pBtnSave->setEnabled(bEnabled);
    m_pBtnAgain->setEnabled(bEnabled);
}

// Works out the handle's place from the bar's numbers and compares it with the pointer in global
// coordinates. A null area, a hidden bar or an empty range gives false, and the range check also
// keeps the division by M - m from being one by zero.
bool MeetingRoomSideWnd::TestMoveOnScrollBar(const QScrollArea* area)
{
    const QScrollBar* bar = area ? area->verticalScrollBar() : nullptr;
    if (!bar || !bar->isVisible() || bar->minimum() >= bar->maximum())
        return false;
    const qint64 L = bar->height();
    const qint64 P = bar->pageStep();
    const qint64 V = bar->value();
    const qint64 m = bar->minimum();
    const qint64 M = bar->maximum();
    // The handle takes the share of the bar that one page has of the whole content. With L 400, P
    // 400, m 0 and M 600 it is 160 high; at V 300 its top is 300 * 240 / 600 = 120, and at V 600
    // it is 240, which ends exactly at 400. A scroll area's bar starts at 0, so V is used as it
    // is.
    const qint64 iHandle = L * P / (M + P - m);
    const qint64 iTop = V * (L - iHandle) / (M - m);
    const QPoint topLeft = bar->mapToGlobal(QPoint(0, 0));
    // The extra 20 pixels reach out to the right of the bar, so a pointer slightly past it still
    // counts.
    const QRect handle(topLeft.x(), topLeft.y() + int(iTop), bar->width() + 20, int(iHandle));
    return handle.contains(QCursor::pos());
}

// The bar of the page not on top is invisible and fails the test, so asking both areas amounts to
// asking the current one.
bool MeetingRoomSideWnd::IsMouseOnVerticalScrollBar() const
{
    return TestMoveOnScrollBar(m_pScrollSubtitle) || TestMoveOnScrollBar(m_pScrollSummary);
}

void MeetingRoomSideWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // While a summary is still being produced the panel opens with its commands disabled.
    setCommandsEnabled(CGlobalSubtitleData::bAISummaryFlowEnd);
}

void MeetingRoomSideWnd::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Both pages follow again at the next show, whatever the user had scrolled to. The subtitle
    // bar is also moved to its end now; the summary bar keeps its value until a streamed height
    // report moves it.
    m_bSubtitleFollow = true;
    m_bSummaryFollow = true;
    QScrollBar* bar = m_pScrollSubtitle->verticalScrollBar();
    bar->setValue(bar->maximum());
    setCommandsEnabled(true);
}

void MeetingRoomSideWnd::on_pushButton_copy_clicked(bool) { AISummary::copy(); }

void MeetingRoomSideWnd::on_pushButton_save_clicked(bool) { AISummary::save(this); }

void MeetingRoomSideWnd::on_pushButton_sumarryAgain_clicked(bool)
{
    // Set before the request, so the new text is followed from its start even if the user had
    // scrolled up. The tip goes only when the request is accepted and returns with the next
    // summary message.
    m_bSummaryFollow = true;
    if (AISummary::summariseAgain(this))
        m_pSummaryTip->hide();
}
