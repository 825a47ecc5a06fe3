/*
 * Builds the box from its generated form and puts a close-only title strip in place of the form's
 * own close button. OK ends in accept(), while Cancel and the close controls end in reject(), so
 * whoever runs the box reads the answer from the dialog result.
 */
#include "Dialog/MainUIMessageBox.h"
#include "Component/WindowKind.h"
#include "ui_MainUIMessageBox.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Dialog/ConfirmResources.h"
#include "ZelMeetingDLL.h"

#include <QCursor>
#include <QIcon>
#include <QMouseEvent>

MainUIMessageBox::MainUIMessageBox(const QString& qstrMessage, QWidget* parent)
    : QDialog(parent), ui(new Ui::MainUIMessageBox)
{
    // This box can be dragged with any mouse button.
    WindowDragFilter::install(this, WindowDragFilter::Buttons::AnyButton);
    initConfirmResources();
    // The kind first: window flags changed after the style sheet restyle the whole box.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("提示"), {}, 4);
    ui->setupUi(this);
    // Set after setupUi, because a form can bring a title of its own and would overwrite an
    // earlier one.
    setWindowTitle(tr("提示"));
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, QStringLiteral(":/qss/dialog/mainui_messagebox.qss"));
    ui->lblMessage->setText(qstrMessage);

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &MainUIMessageBox::onClickMacButton);

    ui->pbClose->hide();
    connect(ui->pbOk, &QPushButton::clicked, this, &MainUIMessageBox::on_pbOk_clicked);
    connect(ui->pbCancel, &QPushButton::clicked, this, &MainUIMessageBox::on_pbCancel_clicked);
    connect(ui->pbClose, &QPushButton::clicked, this, &MainUIMessageBox::on_pbClose_clicked);
}

// ui holds only pointers to the widgets; the widgets themselves are children of the dialog and go
// with it.
MainUIMessageBox::~MainUIMessageBox() { delete ui; }

void MainUIMessageBox::setMessage(const QString& qstrMessage) { ui->lblMessage->setText(qstrMessage); }

void MainUIMessageBox::showCancel(bool bShow)
{
    ui->pbCancel->setVisible(bShow);
    if (!bShow)
        ui->pbOk->move(150, 144);
}

void MainUIMessageBox::on_pbOk_clicked()
{
    // Accept first: closing a shown dialog rejects it, and a listener of
    // finished() must see one answer only.
    accept();
    close();
}

// close() already rejects a dialog that is shown; the explicit reject() gives the same result for
// one that is not.
void MainUIMessageBox::on_pbCancel_clicked()
{
    close();
    reject();
}

void MainUIMessageBox::on_pbClose_clicked()
{
    close();
    reject();
}

// Only type 0, the close button of the strip, is an answer; other types leave the box open.
void MainUIMessageBox::onClickMacButton(int iBtnType, QPushButton*)
{
    if (iBtnType != 0)
        return;
    close();
    reject();
}

