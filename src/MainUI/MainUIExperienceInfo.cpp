/*
 * Collects ticked problem categories and free text after a meeting and hands them to
 * FeedbackReport. Two category lists share one place in the form, and showGroup() decides which is
 * visible, but a commit reads both. The group titles are refreshed from the library's
 * configuration on each show. The form is reused: closing it only hides it, and an accepted report
 * clears its input.
 */
#include "MainUI/MainUIExperienceInfo.h"

#include "Common/FeedbackIssues.h"
#include "Component/WidgetMacTitle.h"
#include "MainUI/ExperienceWindowDrag.h"
#include "MainUI/FeedbackReport.h"
#include "MainUI/FeedbackTextBox.h"
#include "MainUI/MainUiSettingFeedbackList.h"
#include "ZelSignalHelper.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
QPushButton* experienceGroupButton(QWidget* parent, const char* name, const QString& text, int x)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 80, 148, 30);
    button->setCheckable(true);
    return button;
}

MainUiSettingFeedbackList* experienceList(QWidget* parent, const char* name, int type)
{
    auto* list = new MainUiSettingFeedbackList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFeedbackType(type);
    // Both lists get the same rectangle, so one of them has to be hidden at any time.
    list->setGeometry(20, 120, 360, 158);
    return list;
}
} // namespace

MainUIExperienceInfo::MainUIExperienceInfo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUIExperienceInfo"));
    resize(400, 432);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 400, 432);
    auto* title = new QLabel(tr("您的会议体验如何？"), frame);
    title->setObjectName(QStringLiteral("labelTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(40, 40, 321, 20);
    m_pAudioVideo = experienceGroupButton(frame, "pushButtonAudioVideo", tr("音频视频"), 40);
    m_pShare = experienceGroupButton(frame, "pushButtonShareText", tr("共享内容"), 212);
    m_pVideoList = experienceList(frame, "widgetVideoFeedbackList", 1);
    m_pShareList = experienceList(frame, "widgetShareFeedbackList", 2);
    m_pTextEdit = new QTextEdit(frame);
    m_pTextEdit->setObjectName(QStringLiteral("textEdit"));
    m_pTextEdit->setGeometry(20, 290, 360, 68);
    FeedbackTextBox::setUp(m_pTextEdit);
    m_pCommit = new QPushButton(tr("提交"), frame);
    m_pCommit->setObjectName(QStringLiteral("pushButtonCommit"));
    m_pCommit->setGeometry(20, 370, 360, 42);
    auto* close = new QPushButton(frame);
    close->setObjectName(QStringLiteral("pushButtonClose"));
    close->hide();

    // Comes after the frame and its children are built, so that the title strip ends up on top of
    // them.
    m_pTitle = ExperienceWindowDrag::setUp(this, tr("会议体验反馈"), QStringLiteral(":/qss/MainUIExperienceInfo.qss"));
    connect(m_pTitle, &WidgetMacTitle::myClickMacButton, this, &MainUIExperienceInfo::onClickMacBtn);

    // Sets the start state by hand: setChecked() does not emit clicked, so showGroup() is not
    // called and the shared-content list must be hidden here.
    m_pAudioVideo->setChecked(true);
    m_pShareList->hide();
    connect(m_pAudioVideo, &QPushButton::clicked, this, [this] { showGroup(true); });
    connect(m_pShare, &QPushButton::clicked, this, [this] { showGroup(false); });
    connect(m_pCommit, &QPushButton::clicked, this, &MainUIExperienceInfo::on_pushButtonCommit_clicked);
    connect(m_pTextEdit, &QTextEdit::textChanged, this, &MainUIExperienceInfo::on_textEdit_textChanged);
    connect(close, &QPushButton::clicked, this, &MainUIExperienceInfo::on_pushButtonClose_clicked);
}

void MainUIExperienceInfo::showGroup(bool bAudioVideo)
{
    // Only the visibility changes. Ticks in the group that goes out of sight are kept and still
    // count at the commit.
    m_pVideoList->setVisible(bAudioVideo);
    m_pShareList->setVisible(!bAudioVideo);
    (bAudioVideo ? m_pShare : m_pAudioVideo)->setChecked(false);
}

// Runs on each show, so a configuration that arrived after construction is picked up the next time
// the form opens.
void MainUIExperienceInfo::refreshFeedbackInfo()
{
    const std::string& json = CZelSignalHelper::GetInstance()->m_strFeedConfig;
    const std::optional<QMap<int, QString>> names = FeedbackIssues::groupNames(QByteArray(json.c_str()));
    // A configuration that gives no names leaves the titles as they are, as does a missing key
    // below. Keys 1 and 2 are the same numbers the two lists were given as their feedback type.
    if (!names)
        return;
    if (names->contains(1))
        m_pAudioVideo->setText(names->value(1));
    if (names->contains(2))
        m_pShare->setText(names->value(2));
}

void MainUIExperienceInfo::on_pushButtonCommit_clicked()
{
    // The separator goes in only between two non-empty parts: "a" and "b" give "a;b", while an
    // empty first part and "b" give "b" with no stray semicolon.
    QString issues = m_pVideoList->getCheckFeedbackText();
    const QString shared = m_pShareList->getCheckFeedbackText();
    if (!issues.isEmpty() && !shared.isEmpty())
        issues += QLatin1Char(';');
    issues += shared;
    // With no tick and no text the result is Empty, and the form stays open just as after a
    // refusal.
    const FeedbackReport::Result result = FeedbackReport::submit(issues, m_pTextEdit->toPlainText());
    // A refused report leaves the form up with its input for another try.
    if (result == FeedbackReport::Result::Accepted) {
        hide();
        // Clearing fires textChanged, which turns the box grey again through restyle().
        m_pTextEdit->clear();
        // The hidden group is not rebuilt on the next show: its ticks would
        // go out again with the next report.
        m_pVideoList->UnSelectAllButtons();
        m_pShareList->UnSelectAllButtons();
    }
}

void MainUIExperienceInfo::on_textEdit_textChanged() { FeedbackTextBox::restyle(m_pTextEdit); }

void MainUIExperienceInfo::on_pushButtonClose_clicked() { hide(); }

void MainUIExperienceInfo::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Type 0 is the close button; other types are ignored.
    if (iBtnType == 0)
        hide();
}

void MainUIExperienceInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshFeedbackInfo();
}
