/*
 * Collects ticked problem categories and free text and passes both to FeedbackReport when the
 * commit button is clicked. The constructor fixes the vertical positions, while showEvent works
 * out the horizontal ones from the current width. Text changes, whether typed or made by clearing
 * the box, go through one slot that restyles the box.
 */
#include "MainUI/MainUISettingFeedbackWgt.h"

#include "Common/GenerateResources.h"
#include "MainUI/FeedbackReport.h"
#include "MainUI/FeedbackTextBox.h"
#include "MainUI/MainUiSettingFeedbackList.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
// Three cells and their gaps; the list is 20 wider for the gap and its handle.
constexpr int kFeedbackCellsWidth = 492;
constexpr int kFeedbackListWidth = 512;
} // namespace

MainUISettingFeedbackWgt::MainUISettingFeedbackWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingFeedbackWgt"));
    resize(672, 572);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frameFeedback"));
    m_pFrame->setGeometry(0, 0, 672, 552);
    auto* title = new QLabel(tr("问题反馈"), m_pFrame);
    title->setObjectName(QStringLiteral("labelFeedback"));
    title->move(40, 19);
    m_pQuestion = new QLabel(tr("会议中遇到什么问题？"), m_pFrame);
    m_pQuestion->setObjectName(QStringLiteral("labelQuestion"));
    m_pQuestion->move(24, 90);
    m_pList = new MainUiSettingFeedbackList(m_pFrame);
    m_pList->setObjectName(QStringLiteral("widgetFeedbackList"));
    m_pList->setFeedbackType(0);
    m_pList->setGeometry(27, 130, 500, 181);
    m_pTextEdit = new QTextEdit(m_pFrame);
    m_pTextEdit->setObjectName(QStringLiteral("textEdit"));
    m_pTextEdit->setGeometry(24, 332, kFeedbackCellsWidth, 68);
    FeedbackTextBox::setUp(m_pTextEdit);
    m_pCommit = new QPushButton(tr("提交"), m_pFrame);
    m_pCommit->setObjectName(QStringLiteral("pushButtonCommit"));
    m_pCommit->setGeometry(140, 430, 272, 42);
    m_pCommit->setFocusPolicy(Qt::NoFocus);
    GenerateResources(this, QStringLiteral(":/qss/mainuisettingfeedbackwgt.qss"));
    connect(m_pCommit, &QPushButton::clicked, this, &MainUISettingFeedbackWgt::on_pushButtonCommit_clicked);
    connect(m_pTextEdit, &QTextEdit::textChanged, this, &MainUISettingFeedbackWgt::on_textEdit_textChanged);
}

void MainUISettingFeedbackWgt::resetFocus() { m_pTextEdit->clearFocus(); }

// Clears the text only; ticked categories stay. The change signal then runs
// on_textEdit_textChanged, so the box is restyled without a call here.
void MainUISettingFeedbackWgt::refreshFeedbackText() { m_pTextEdit->clear(); }

void MainUISettingFeedbackWgt::on_textEdit_textChanged() { FeedbackTextBox::restyle(m_pTextEdit); }

void MainUISettingFeedbackWgt::on_pushButtonCommit_clicked()
{
    // Ticks and text are read at the moment of the click, and the result is known on return, so
    // the form can be cleared at once.
    const FeedbackReport::Result result =
        FeedbackReport::submit(m_pList->getCheckFeedbackText(), m_pTextEdit->toPlainText());
    // A refused report keeps the ticks and the text for another try.
    if (result == FeedbackReport::Result::Accepted) {
        m_pList->UnSelectAllButtons();
        m_pTextEdit->clear();
    }
}

void MainUISettingFeedbackWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // At width 672 this gives x = (672 - 492) / 2 = 90, shared by question, list and text box so
    // that their left edges line up. The list reaches 20 further right for its handle. Positions
    // are worked out on each show, not on a resize in between.
    const int x = (width() - kFeedbackCellsWidth) / 2;
    m_pList->setGeometry(x, m_pList->y(), kFeedbackListWidth, m_pList->height());
    m_pFrame->setGeometry(0, 0, width(), qMax(0, height() - 20));
    m_pQuestion->move(x, m_pQuestion->y());
    m_pTextEdit->move(x, m_pTextEdit->y());
    m_pTextEdit->setFixedWidth(kFeedbackCellsWidth);
    m_pCommit->move((width() - m_pCommit->width()) / 2, m_pCommit->y());
}
