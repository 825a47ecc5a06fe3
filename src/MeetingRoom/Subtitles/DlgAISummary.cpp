/*
 * Shows the AI summary in a panel of its own, with commands to copy, save, summarise again and
 * move to the side window. The commands go to the AISummary functions, while signals of the
 * QGlobalData hub drive the tip, the button states and the hiding. The page inside the scroll area
 * reports its height, and onSummaryHeight() stretches it and keeps the end in view as long as
 * m_bFollow is set. The text and its end-of-stream flag live in CGlobalSubtitleData, so the dialog
 * reads them afresh when it is shown or told to update.
 */
#include "MeetingRoom/Subtitles/DlgAISummary.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Subtitles/AISummaryCommands.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndAISummary.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QPushButton* summaryButton(QWidget* parent, const char* name, const QString& text, const QSize& minimum)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(minimum);
    return button;
}

} // namespace

DlgAISummary::DlgAISummary(QWidget* parent) : QDialog(parent), m_fnAskSavePath(AISummary::askSavePath)
{
    // The kind first: panel flags changed after the style sheet restyle the whole panel.
    WindowKind::setUp(this, WindowKind::Kind::Panel, tr("AI总结"), {}, 8);
    buildForm();
    SubtitleResources::init();
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/DlgAISummary.qss"));
    m_pPage->SetInDialog(true);
    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->show();
    m_pMacTitle->raise();
    // Button type 0 takes the same way out as the X button, so the hub hears of the closing in
    // both cases.
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            closeSummary();
    });
    m_pBtnCloseX->hide();
    // The title widget does the closing here, so the side button moves from x = 444 into the
    // hidden X button's place at 480.
    m_pBtnSide->move(m_pBtnCloseX->pos());
    m_pTip->hide();
    InitSlotMap();
    // This handler only hides the button. When sharing ends it does nothing, and the button comes
    // back with the next TestShowSlideBtn(), on showing the dialog or on sigReiseMeetingRoom.
    connect(&QGlobalData::Instance(), &QGlobalDataSignals::sigLocalShare, this, [this](bool bShow) {
        if (bShow && !ExtendScreenManager::GetInstance()->IsDualLayout())
            m_pBtnSide->hide();
    });
}

DlgAISummary::~DlgAISummary()
{
    // The page hides as the dialog goes and reports it: no longer to this half-gone dialog.
    disconnect(&QGlobalData::Instance(), nullptr, this, nullptr);
}

void DlgAISummary::buildForm()
{
    setObjectName(QStringLiteral("DlgAISummary"));
    resize(520, 500);
    m_pFrame = new QWidget(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setGeometry(0, 0, 520, 500);
    m_pTitle = new QLabel(tr("AI总结"), m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("label_title"));
    m_pTitle->setGeometry(0, 20, 520, 22);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTip = new QLabel(tr("    晨潮大模型生成，仅供参考"), m_pFrame);
    m_pTip->setObjectName(QStringLiteral("labelSumarryTip"));
    m_pTip->setGeometry(0, 44, 500, 18);
    m_pTip->setFixedSize(500, 18);
    m_pTip->setAlignment(Qt::AlignCenter);
    m_pScroll = new QScrollArea(m_pFrame);
    m_pScroll->setObjectName(QStringLiteral("scrollArea"));
    m_pScroll->setGeometry(0, 78, 520, 348);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    // The page takes the width of the view, while the minimum height set in onSummaryHeight() can
    // make it taller than the view and so scrollable.
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPage = new MeetingRoomSideWndAISummary;
    m_pPage->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The page was made without a parent; the scroll area owns it from here on.
    m_pScroll->setWidget(m_pPage);
    auto* buttons = new QWidget(m_pFrame);
    buttons->setObjectName(QStringLiteral("widget_buttons"));
    buttons->setGeometry(0, 426, 520, 74);
    buttons->setMinimumSize(520, 74);
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(12);
    // The row fills the width exactly: 116 + 3 * 88 + 2 * 12 + 116 = 520. Another button or a
    // wider one needs smaller margins.
    row->setContentsMargins(116, 0, 116, 0);
    m_pBtnCopy = summaryButton(buttons, "pushButton_copy", tr("复制"), QSize(88, 34));
    m_pBtnSave = summaryButton(buttons, "pushButton_save", tr("保存"), QSize(88, 34));
    m_pBtnAgain = summaryButton(buttons, "pushButton_sumarryAgain", tr("再次总结"), QSize(88, 34));
    row->addWidget(m_pBtnCopy);
    row->addWidget(m_pBtnSave);
    row->addWidget(m_pBtnAgain);
    m_pBtnCloseX = summaryButton(m_pFrame, "pushButton_closeX", QString(), QSize(20, 20));
    m_pBtnCloseX->setGeometry(480, 20, 20, 20);
    m_pBtnCloseX->setFlat(true);
    m_pBtnCloseX->setFocusPolicy(Qt::NoFocus);
    m_pBtnSide = summaryButton(m_pFrame, "pushButton_side", QString(), QSize(20, 20));
    m_pBtnSide->setGeometry(444, 20, 20, 20);
    m_pBtnSide->setFlat(true);
    m_pBtnSide->setFocusPolicy(Qt::NoFocus);
    m_pBtnSide->setToolTip(tr("侧边显示"));
    connect(m_pBtnCopy, &QPushButton::clicked, this, &DlgAISummary::on_pushButton_copy_clicked);
    connect(m_pBtnSave, &QPushButton::clicked, this, &DlgAISummary::on_pushButton_save_clicked);
    connect(m_pBtnAgain, &QPushButton::clicked, this, &DlgAISummary::on_pushButton_sumarryAgain_clicked);
    connect(m_pBtnCloseX, &QPushButton::clicked, this, &DlgAISummary::on_pushButton_closeX_clicked);
    connect(m_pBtnSide, &QPushButton::clicked, this, &DlgAISummary::on_pushButton_side_clicked);
}

void DlgAISummary::InitSlotMap()
{
    QScrollBar* bar = m_pScroll->verticalScrollBar();
    // Scrolling up stops the following and returning to the end resumes it: with a maximum of 400,
    // the value 350 clears the flag and 400 sets it. A growing range leaves the value alone and
    // sends no valueChanged, so new text by itself does not clear the flag.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { m_bFollow = value == bar->maximum(); });
    connect(m_pPage, &MeetingRoomSideWndAISummary::sigUpdateAISummaryHeight, this, &DlgAISummary::onSummaryHeight);
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalDataSignals::sigShowAISummary, this, [this](const QString& strMsg, bool isStream, bool, int) {
        // An empty message outside a stream brings no text, so it does not bring up the tip.
        if (isStream || !strMsg.isEmpty()) {
            m_pTip->show();
            m_pTip->raise();
        }
    });
    // Only the closing half is handled; on_pushButton_side_clicked() sends true through this same
    // signal and has to hide the dialog itself.
    connect(&hub, &QGlobalDataSignals::sigClickAISummary, this, [this](bool bOpen) {
        if (!bOpen)
            hide();
    });
    connect(&hub, &QGlobalDataSignals::sigReJoinMeetingFinish, this, [this] {
        if (isVisible() && CZelSignalHelper::GetInstance()->IsInGroupDiscussion())
            hide();
    });
    connect(&hub, &QGlobalDataSignals::sigUpdateAiSummaryBtnsState, this, &DlgAISummary::onButtonsState);
    connect(&hub, &QGlobalDataSignals::sigReiseMeetingRoom, this, [this](bool) { TestShowSlideBtn(); });
}

void DlgAISummary::setSavePathAsker(std::function<QString(QWidget*, const QString&, const QString&)> ask)
{
    // Calling an empty std::function throws, so an empty argument restores the platform's dialog
    // instead of being stored.
    m_fnAskSavePath = ask ? std::move(ask) : AISummary::askSavePath;
}

void DlgAISummary::onButtonsState(bool bLoading)
{
    const QString& summary = CGlobalSubtitleData::qstrAISummary;
    // Copy and save need a text and a finished stream, so a half-received summary cannot be taken.
    // Summarising again depends on bLoading alone and stays possible when there is no text.
    const bool bNoText = summary.isEmpty() || summary == AISummary::notEnoughContentNotice()
                         || !CGlobalSubtitleData::bAISummaryFlowEnd;
    m_pBtnCopy->setEnabled(!bNoText);
    m_pBtnSave->setEnabled(!bNoText);
    m_pBtnAgain->setEnabled(!bLoading);
}

void DlgAISummary::onSummaryHeight(int iH)
{
    QScrollBar* bar = m_pScroll->verticalScrollBar();
    const bool bScroll = m_pScroll->height() < iH;
    if (bScroll)
        GenerateResources::SetNamedQss(bar, QStringLiteral("scroll"));
    m_pPage->SetHasScrollBar(bScroll);
    // The page must grow before the bar is moved, or the bar would go to the old maximum. A page
    // of 600 px in the 348 px view can scroll by 252.
    m_pPage->setMinimumHeight(iH);
    if (m_bFollow)
        bar->setValue(bar->maximum());
}

void DlgAISummary::setCommandsEnabled(bool bEnabled)
{
    m_pBtnCopy->setEnabled(bEnabled);
    m_pBtnSave->setEnabled(bEnabled);
    m_pBtnAgain->setEnabled(bEnabled);
}

void DlgAISummary::TestShowSlideBtn()
{
    // Without an active room there is nothing to judge by, and the button keeps its present state.
    const MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
    if (!room)
        return;
    const bool bHide = room->IsFullScreen() || room->isMaximized() || QGlobalData::Instance().IsSelfShare()
                       || ShareManager::GetInstance()->IsShareWhiteboard();
    m_pBtnSide->setVisible(!bHide);
}

// Moves the dialog by the mouse events handed to it; a null event is ignored. Global positions are
// used because local ones shift along with the window.
void DlgAISummary::testMove(QMouseEvent* event)
{
    if (!event)
        return;
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        m_ptPress = event->globalPos();
        return;
    }
    if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        // Each step adds the distance since the last event, then takes the new point as its base:
        // from (100, 100) to (110, 105) moves the dialog by (10, 5). Without that update the whole
        // distance would be added again at every event.
        move(pos() + event->globalPos() - m_ptPress);
        m_ptPress = event->globalPos();
    }
}

void DlgAISummary::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opened in the middle of a stream, the dialog starts with all three commands off;
    // onButtonsState() sets them one by one later.
    setCommandsEnabled(CGlobalSubtitleData::bAISummaryFlowEnd);
    TestShowSlideBtn();
}

void DlgAISummary::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (CGlobalSubtitleData::bAISummaryFlowEnd)
        setCommandsEnabled(true);
    // The next showing starts out following the end again, even if the user had scrolled up
    // before.
    m_bFollow = true;
}

// Closing by the user tells the hub before hiding. The other places that hide the dialog call
// hide() directly and do not send sigCloseAISummary.
void DlgAISummary::closeSummary()
{
    emit QGlobalData::Instance().sigCloseAISummary();
    hide();
}

void DlgAISummary::on_pushButton_copy_clicked(bool) { AISummary::copy(); }

void DlgAISummary::on_pushButton_save_clicked(bool) { AISummary::save(this, m_fnAskSavePath); }

void DlgAISummary::on_pushButton_sumarryAgain_clicked(bool)
{
    // Set before the new text arrives, so that the view follows it from its first lines.
    m_bFollow = true;
    // The tip belongs to the text just emptied and returns with sigShowAISummary. With no summary
    // to replace nothing was asked, and the tip stays as it is.
    if (AISummary::summariseAgain(this))
        m_pTip->hide();
}

void DlgAISummary::on_pushButton_closeX_clicked(bool) { closeSummary(); }

void DlgAISummary::on_pushButton_side_clicked(bool)
{
    hide();
    emit QGlobalData::Instance().sigClickAISummary(true);
}
