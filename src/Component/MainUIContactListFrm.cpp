/*
 * Builds a dialog around a ContactList and passes the list's outcome on as the dialog's own
 * signals. The constructor creates and wires the parts; filling the list is left to init,
 * addContactsList and addSelectContactsList, which go straight to the ContactList. A finished
 * selection leaves through contactSelectFinished, while a cancel from the list, the close button
 * or the title buttons leaves through contactSelectCancel.
 */
#include "Component/MainUIContactListFrm.h"

#include "Component/ContactList.h"
#include "Component/TextFit.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

MainUIContactListFrm::MainUIContactListFrm(QWidget* parent) : QDialog(parent)
{
    WindowDragFilter::install(this);
    setObjectName(QStringLiteral("MainUIContactListFrm"));
    setWindowTitle(tr("企业通讯录"));
    resize(720, 500);
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("选择联系人"), {}, 4);

    auto* frm = new QWidget(this);
    frm->setObjectName(QStringLiteral("widgetFrm"));
    // The frame has a set geometry and no layout of the dialog drives it, so the content stays 720
    // x 500 even if the dialog's size changes.
    frm->setGeometry(0, 0, 720, 500);
    // Only the frame itself: unscoped, the white would cover every label
    // inside, the avatar text over a chip's circle among them.
    frm->setAttribute(Qt::WA_StyledBackground);
    frm->setStyleSheet(QStringLiteral("#widgetFrm { background-color: #FFFFFF; border-radius: 4px; }"));

    // Made without a parent, like the title widget: addWidget below moves both into frm, so they
    // are deleted with the dialog.
    m_pContactList = new ContactList;
    m_pTitleWidget = new QWidget;
    m_pTitleWidget->setFixedSize(720, 61);
    m_pTitleFrame = new QFrame(m_pTitleWidget);
    m_pTitleFrame->setGeometry(0, 0, 720, 61);
    m_pTitleLabel = new QLabel(m_pTitleFrame);
    m_pTitleLabel->setGeometry(20, 20, 80, 22);
    QFont font(QStringLiteral("Microsoft YaHei"), 12, 400);
    m_pTitleLabel->setFont(font);
    m_pTitleLabel->setStyleSheet(QStringLiteral("color: #1C1D20;"));
    m_pTitleLabel->setText(tr("企业通讯录"));
    TextFit::widen(m_pTitleLabel);
    // As tall as the font's line: the form's 22 px cut the glyphs of a taller font.
    m_pTitleLabel->resize(m_pTitleLabel->width(), qMax(22, m_pTitleLabel->fontMetrics().height()));
    m_pCloseButton = new QPushButton(m_pTitleFrame);
    // 684 + 16 leaves 20 px free at the right of the 720 px title, as much as the label has at its
    // left.
    m_pCloseButton->setGeometry(684, 21, 16, 16);
    m_pCloseButton->setStyleSheet(QStringLiteral("border: none;"));
    QPixmap close(QStringLiteral(":/Image/close_20x20.svg"));
    // A null pixmap means Qt could not load the file directly, so GetSvgPixImage is asked for it
    // at 20 x 20. If that fails too, the button gets an empty icon.
    if (close.isNull()) {
        qInfo() << "QPixmap(\":/Image/close_20x20.svg\") load fail! use QGlobalFunc::GetSvgPixImage try again.";
        QGlobalFunc::GetSvgPixImage(QStringLiteral(":/Image/close_20x20.svg"), 20, 20, close);
        if (close.isNull())
            qInfo() << "QGlobalFunc::GetSvgPixImage(\":/Image/close_20x20.svg\") load fail!";
    } else {
        close = close.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    m_pCloseButton->setIcon(QIcon(close));

    m_pLayout = new QVBoxLayout(frm);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pTitleWidget);
    m_pLayout->addWidget(m_pContactList);

    connect(m_pCloseButton, &QPushButton::clicked, this, &MainUIContactListFrm::on_ContactPushButtonCancel);
    connect(m_pContactList, &ContactList::contactSelectFinished, this, &MainUIContactListFrm::on_ContactPushButtonOK);
    connect(m_pContactList, &ContactList::contactSelectCancel, this, &MainUIContactListFrm::on_ContactPushButtonCancel);

    // Created after frm, so it stacks above the title area that begins at the same corner.
    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &MainUIContactListFrm::onClickMacBtn);
    m_pCloseButton->hide();
}

MainUIContactListFrm::~MainUIContactListFrm() = default;

void MainUIContactListFrm::init() { m_pContactList->init(); }
void MainUIContactListFrm::addContactsList() { m_pContactList->setContactList(); }
void MainUIContactListFrm::addSelectContactsList(QList<EnterpriseContact*>* pList)
{
    m_pContactList->setSelectedContactList(pList);
}

// The list pointer is handed on as received, without a copy.
void MainUIContactListFrm::on_ContactPushButtonOK(QList<EnterpriseContact*>* pList)
{
    emit contactSelectFinished(pList);
}

void MainUIContactListFrm::on_ContactPushButtonCancel() { emit contactSelectCancel(); }

// Only type 0 counts as a cancel; other types are ignored.
void MainUIContactListFrm::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit contactSelectCancel();
}

void MainUIContactListFrm::onAddOneContact(EnterpriseContact*) {}

// A press that reaches the dialog itself ends a minimised or maximised state and brings the window
// to the front.
void MainUIContactListFrm::mousePressEvent(QMouseEvent* event)
{
    showNormal();
    raise();
    QDialog::mousePressEvent(event);
}

