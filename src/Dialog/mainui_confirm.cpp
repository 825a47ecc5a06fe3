/*
 * Asks for a confirmation and ends with accepted or rejected. The OK button, the cancel button,
 * the form's own close button and button 0 of the title strip all go through closeWith(), so the
 * result is set in a single place. The constructor hides the form's close button, since the strip
 * offers one.
 */
#include "Dialog/mainui_confirm.h"
#include "ui_mainui_confirm.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/MainUiPromptFrame.h"

mainui_confirm::mainui_confirm(QWidget* parent) : QDialog(parent), ui(new Ui::mainui_confirm)
{
    MainUiPromptFrame::initResources();
    ui->setupUi(this);
    MainUiPromptFrame::apply(this);
    GenerateResources(this, QStringLiteral(":/qss/dialog/mainui_confirm.qss"));

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &mainui_confirm::onClickMacBtn);

    ui->pushButtonClose->hide();
    connect(ui->pushButtonOk, &QPushButton::clicked, this, [this] { closeWith(QDialog::Accepted); });
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, [this] { closeWith(QDialog::Rejected); });
    connect(ui->pushButtonClose, &QPushButton::clicked, this, [this] { closeWith(QDialog::Rejected); });
}

mainui_confirm::~mainui_confirm()
{
    delete ui;
}

void mainui_confirm::closeWith(int iResult)
{
    // The result first: closing a visible dialog would reject it.
    done(iResult);
    close();
}

void mainui_confirm::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Other button numbers are ignored, so the dialog stays open for them.
    if (iBtnType == 0)
        closeWith(QDialog::Rejected);
}
