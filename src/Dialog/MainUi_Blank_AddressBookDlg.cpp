#include "Dialog/MainUi_Blank_AddressBookDlg.h"
#include "ui_MainUi_Blank_AddressBookDlg.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/MainUiPromptFrame.h"

#include <QMouseEvent>

MainUi_Blank_AddressBookDlg::MainUi_Blank_AddressBookDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui::MainUi_Blank_AddressBookDlg)
{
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

void MainUi_Blank_AddressBookDlg::mousePressEvent(QMouseEvent* event)
{
    m_ptLastPos = event->globalPos();
    QDialog::mousePressEvent(event);
}

void MainUi_Blank_AddressBookDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton) {
        const QPoint ptNow = event->globalPos();
        move(pos() + (ptNow - m_ptLastPos));
        m_ptLastPos = ptNow;
        emit mouseButtonMove(pos());
        emit signalMainWindowMove();
    }
    QDialog::mouseMoveEvent(event);
}
