/*
 * Builds a small fixed-size dialog by hand and lets its buttons end it: the confirm button
 * accepts, both close buttons reject. The constructor makes the children on one frame, applies the
 * sheet and then adjusts the result by hiding the picture and one close button. The message label
 * starts empty, so a caller fills it through SetMessage before showing the dialog.
 */
#include "MainUI/MainUISettingUpgradePromptDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/WindowKind.h"
#include "Dialog/UpgradeResources.h"

#include <QDebug>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

MainUISettingUpgradePromptDlg::MainUISettingUpgradePromptDlg(QWidget* parent) : QDialog(parent)
{
    initUpgradeResources();
    setObjectName(QStringLiteral("MainUISettingUpgradePromptDlg"));
    setFixedSize(400, 180);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 400, 180);
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("lblImage"));
    image->setGeometry(20, 20, 24, 24);
    auto* prompt = new QLabel(tr("提示"), frame);
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    prompt->setGeometry(52, 20, 60, 22);
    m_pGuide = new QLabel(frame);
    m_pGuide->setObjectName(QStringLiteral("lblGuide"));
    m_pGuide->setGeometry(52, 58, 328, 40);
    // The text is treated as rich text whatever it looks like, so a literal < or & has to be
    // escaped by the caller.
    m_pGuide->setTextFormat(Qt::RichText);
    m_pGuide->setWordWrap(true);
    auto* well = new QPushButton(tr("好的"), frame);
    well->setObjectName(QStringLiteral("pbWell"));
    well->setGeometry(300, 126, 80, 34);
    auto* close = new QPushButton(frame);
    close->setObjectName(QStringLiteral("pbClose"));
    close->setGeometry(364, 16, 20, 20);
    auto* closeMac = new QPushButton(frame);
    closeMac->setObjectName(QStringLiteral("pbClose_mac"));
    closeMac->setGeometry(20, 20, 20, 20);

    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("升级提示"), {}, 8);
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, QStringLiteral(":/qss/mainuisettingupgradepromptdlg_mac.qss"));
    // The left-hand close button stays as the visible one. The title label, 60 wide, moves to 170
    // and so sits centred: 170 + 30 = 200, half of 400.
    close->hide();
    image->hide();
    prompt->move(170, 20);

    connect(well, &QPushButton::clicked, this, &MainUISettingUpgradePromptDlg::on_pbWell_clicked);
    connect(close, &QPushButton::clicked, this, &MainUISettingUpgradePromptDlg::on_pbClose_clicked);
    connect(closeMac, &QPushButton::clicked, this, &MainUISettingUpgradePromptDlg::on_pbClose_mac_clicked);
}

void MainUISettingUpgradePromptDlg::SetMessage(const QString& qstrText) { m_pGuide->setText(qstrText); }

QString MainUISettingUpgradePromptDlg::message() const { return m_pGuide->text(); }

void MainUISettingUpgradePromptDlg::on_pbWell_clicked()
{
    qInfo("All right！");
    accept();
}

void MainUISettingUpgradePromptDlg::on_pbClose_clicked()
{
    qInfo("Window closed.");
    reject();
}

// Forwards, so that both close buttons log and reject in the same way.
void MainUISettingUpgradePromptDlg::on_pbClose_mac_clicked() { on_pbClose_clicked(); }
