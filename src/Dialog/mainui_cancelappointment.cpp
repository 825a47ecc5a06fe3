/*
 * Puts one question on a frame and turns clicks into a QDialog result. The constructor loads the
 * resources, builds the form, wires the buttons to accept() or reject(), and last places the two
 * answer buttons by hand. The wording can be swapped later without touching the layout, and the
 * caller reads the answer from the result code, as nothing is stored here.
 */
#include "Dialog/mainui_cancelappointment.h"
#include "ui_mainui_cancelappointment.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Dialog/MainUiPromptFrame.h"
#include "QGlobalFunc.h"

#include <QMouseEvent>

mainui_cancelappointment::mainui_cancelappointment(QWidget* parent)
    : QDialog(parent), ui(new Ui::mainui_cancelappointment)
{
    WindowDragFilter::install(this);
    MainUiPromptFrame::initResources();
    // Creates the widgets behind the ui pointers; each line below that reads a ui member depends
    // on it.
    ui->setupUi(this);
    MainUiPromptFrame::apply(this);
    GenerateResources(this, QStringLiteral(":/qss/mainui_cancelappointment.qss"));

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &mainui_cancelappointment::onClickMacBtn);

    ui->pbClose->hide();
    ui->lblImage->hide();
    connect(ui->pushButtonQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->pushButtonBind, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pbClose, &QPushButton::clicked, this, &QDialog::reject);
    placeButtons();
}

mainui_cancelappointment::~mainui_cancelappointment()
{
    delete ui;
}

void mainui_cancelappointment::placeButtons()
{
    // A centred pair above the bottom margin; gap and margin follow the screen scale.
    const int iGap = QGlobalFunc::RealSize(12);
    const int iBottom = QGlobalFunc::RealSize(20);
    QPushButton* pLeft = ui->pushButtonQuit;
    QPushButton* pRight = ui->pushButtonBind;
    // With a frame 360 wide, buttons of 100 and a gap of 12, x is 74; the right button starts at
    // 186 and ends at 286, leaving 74 again.
    const int x = (ui->frame->width() - pLeft->width() - pRight->width() - iGap) / 2;
    const int y = ui->frame->height() - pLeft->height() - iBottom;
    pLeft->move(x, y);
    pRight->move(x + pLeft->width() + iGap, y);
}

void mainui_cancelappointment::SetGuideText(const QString& qstrText)
{
    ui->lblGuide->setText(qstrText);
}

void mainui_cancelappointment::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        reject();
}

