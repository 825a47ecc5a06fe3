/*
 * A notice with nothing to answer: its close controls simply close it, and a drag is reported to
 * listeners through two signals. The order in the constructor matters: resources are registered
 * before setupUi loads the form, and the title and window flags are applied after it.
 */
#include "Dialog/MainUi_Blank_AddressBookDlg.h"
#include "ui_MainUi_Blank_AddressBookDlg.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Dialog/MainUiPromptFrame.h"

#include <QMouseEvent>

MainUi_Blank_AddressBookDlg::MainUi_Blank_AddressBookDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui::MainUi_Blank_AddressBookDlg)
{
    // Each move goes out twice, first with the position and then as a bare notice. Passing this as
    // context ends the connection together with the dialog.
    connect(WindowDragFilter::install(this), &WindowDragFilter::moved, this, [this](const QPoint& ptPos) {
        emit mouseButtonMove(ptPos);
        emit signalMainWindowMove();
    });
    MainUiPromptFrame::initResources();
    ui->setupUi(this);
    MainUiPromptFrame::apply(this);
    GenerateResources(this, QStringLiteral(":/qss/mainui_blank_addressbookdlg.qss"));

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &MainUi_Blank_AddressBookDlg::onClickMacBtn);

    ui->pushButtonClose->hide();
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &QDialog::close);
}

MainUi_Blank_AddressBookDlg::~MainUi_Blank_AddressBookDlg()
{
    delete ui;
}

void MainUi_Blank_AddressBookDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        close();
}

