/*
 * Asks for a verdict on the meeting with two picture buttons and reports it as a number through
 * feedbackBtnClicked. The answer slots only emit the signal and leave the window up, so hiding it
 * after an answer is up to the receiver. The close button of the title strip hides the window
 * without emitting anything.
 */
#include "MainUI/MainUIMeetingExperience.h"

#include "Component/WidgetMacTitle.h"
#include "MainUI/ExperienceWindowDrag.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
QLabel* promptLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}
} // namespace

MainUIMeetingExperience::MainUIMeetingExperience(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUIMeetingExperience"));
    resize(400, 220);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 400, 220);
    promptLabel(frame, "labelTitle", tr("您的会议体验如何？"), QRect(50, 30, 301, 31));
    m_pBtnGood = new QPushButton(frame);
    m_pBtnGood->setObjectName(QStringLiteral("pushButtonGood"));
    // Button and caption share a centre: 95 + 24 is 119, and the label's 83 + 35.5 is 118.5. Move
    // them together; the other pair is centred near 274 in the same way.
    m_pBtnGood->setGeometry(95, 107, 48, 48);
    // The icon size matches the button, as the style's default would draw the picture smaller.
    m_pBtnGood->setIconSize(QSize(48, 48));
    promptLabel(frame, "labelGood", tr("非常棒"), QRect(83, 163, 71, 21));
    m_pBtnBad = new QPushButton(frame);
    m_pBtnBad->setObjectName(QStringLiteral("pushButtonBad"));
    m_pBtnBad->setGeometry(250, 107, 48, 48);
    m_pBtnBad->setIconSize(QSize(48, 48));
    promptLabel(frame, "labelBad", tr("有待改进"), QRect(218, 163, 111, 21));
    auto* close = new QPushButton(frame);
    close->setObjectName(QStringLiteral("pushButtonClose"));
    close->hide();

    // Called once the frame exists, so that the strip lies above it.
    m_pTitle = ExperienceWindowDrag::setUp(this, tr("会议体验"), QStringLiteral(":/qss/mainuimeetingexperience.qss"));
    connect(m_pTitle, &WidgetMacTitle::myClickMacButton, this, &MainUIMeetingExperience::onClickMacBtn);

    connect(m_pBtnGood, &QPushButton::clicked, this, &MainUIMeetingExperience::on_pushButtonGood_clicked);
    connect(m_pBtnBad, &QPushButton::clicked, this, &MainUIMeetingExperience::on_pushButtonBad_clicked);
    connect(close, &QPushButton::clicked, this, &MainUIMeetingExperience::on_pushButtonClose_clicked);
}

void MainUIMeetingExperience::on_pushButtonGood_clicked() { emit feedbackBtnClicked(0); }

void MainUIMeetingExperience::on_pushButtonBad_clicked() { emit feedbackBtnClicked(1); }

void MainUIMeetingExperience::on_pushButtonClose_clicked() { hide(); }

void MainUIMeetingExperience::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Only type 0, the close button, has an effect.
    if (iBtnType == 0)
        hide();
}
