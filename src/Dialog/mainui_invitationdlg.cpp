/*
 * Shows a small pop-up with an avatar and a line of text, places it by the screen size and closes
 * it through a repeating timer. The tick count is static, so it belongs to the class and not to
 * one pop-up.
 */
#include "Dialog/mainui_invitationdlg.h"
#include "ui_mainui_invitationdlg.h"

#include "Component/ContactWgt.h"
#include "Dialog/MainUiPromptFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

int mainui_invitationdlg::s_iStayCount = 0;

mainui_invitationdlg::mainui_invitationdlg(QWidget* parent, QString qstrName, QString qstrText)
    : QDialog(parent), ui(new Ui::mainui_invitationdlg)
{
    MainUiPromptFrame::initResources();
    ui->setupUi(this);
    MainUiPromptFrame::apply(this);
    ui->nameLabel->setText(qstrText);

    m_pAvatar = new ContactWgt(48, 1, qstrName, this, 0, 16);
    m_pAvatar->move(20, 20);

    connect(ui->refuseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->joinButton, &QPushButton::clicked, this, &QDialog::close);

    // Bottom-right corner of the screen.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* pPrimary = QGuiApplication::primaryScreen();
    // A single screen 1920 wide with 1040 of usable height gives the position 1560, 860. Without a
    // screen the pop-up isn't moved.
    if (!screens.isEmpty() && pPrimary)
        move(screens.first()->geometry().width() - 360, pPrimary->availableVirtualGeometry().height() - 180);

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &mainui_invitationdlg::myStay);
    m_pTimer->start(1000);
}

mainui_invitationdlg::~mainui_invitationdlg()
{
    delete ui;
}

void mainui_invitationdlg::myStay()
{
    // Ticks one to four raise the count from 0 to 4 and return; the fifth goes on to close.
    if (s_iStayCount < 4) {
        ++s_iStayCount;
        return;
    }
    ++s_iStayCount;
    m_pTimer->stop();
    close();
    s_iStayCount = 0;
}
