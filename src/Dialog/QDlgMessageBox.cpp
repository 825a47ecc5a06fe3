/*
 * A question box that reports its answer through a global signal instead of a return value.
 * setMessage and its wrappers fill in the text, show the box and place the buttons by hand. An
 * answer goes through endQuestion, which drops the raiser's connections, hides the box and then
 * emits the end type with the message tag. A box can be shared between raisers, so tag, texts and
 * connections hold for the current question only.
 */
#include "Dialog/QDlgMessageBox.h"
#include "Component/WindowKind.h"
#include "ui_QDlgMessageBox.h"

#include "CGlobal.h"
#include "Common/AppWindows.h"
#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/MsgBoxPlacement.h"
#include "QGlobalDataScreen.h"
#include "QGlobalDataSignals.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

// Shared boxes, null until made. The destructor clears the entry that points to the dying box, so
// GetInstance makes a new one at its next call.
QDlgMessageBox* QDlgMessageBox::s_pInst = nullptr;
QDlgMessageBox* QDlgMessageBox::s_pInst2 = nullptr;
QDlgMessageBox* QDlgMessageBox::s_pInst3 = nullptr;
QDlgMessageBox* QDlgMessageBox::s_pInst4 = nullptr;

QDlgMessageBox::QDlgMessageBox(QWidget* parent) : QDialog(parent), ui(new Ui::QDlgMessageBox)
{
    WindowDragFilter::install(this);
    initCommonResources();   // the tip picture of the form
    initDialogResources();
    // The kind first: window flags changed after the style sheet restyle the whole box.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("提示"), Qt::WindowStaysOnTopHint, 4);
    ui->setupUi(this);
    // The form's placeholder title would name the box in the task bar.
    setWindowTitle(tr("提示"));
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/qdlgmessagebox.qss"));
    ui->pushButtonCancel->hide();
    ui->labelIcon->hide();
    // Messages carry names from the service and from peers: never markup.
    ui->labelMsg->setTextFormat(Qt::PlainText);

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    // The strip's close button stands in for the form's own, which is hidden below but leads to
    // the same handler.
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &QDlgMessageBox::onClickMacBtn);

    ui->pushButtonClose->hide();
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &QDlgMessageBox::on_pushButtonClose_clicked);
    connect(ui->pushButtonOK, &QPushButton::clicked, this, &QDlgMessageBox::on_pushButtonOK_clicked);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &QDlgMessageBox::on_pushButtonCancel_clicked);
}

QDlgMessageBox::~QDlgMessageBox()
{
    // Never leave a raiser a pointer to a deleted shared box.
    for (QDlgMessageBox** pp : {&s_pInst, &s_pInst2, &s_pInst3, &s_pInst4}) {
        if (*pp == this)
            *pp = nullptr;
    }
    delete ui;
}

// The box is created without a Qt parent, so no raiser's window deletes it; pParentWgt is only
// remembered for centring. As the box is shared, each call replaces the parent and style of the
// previous one.
QDlgMessageBox* QDlgMessageBox::GetInstance(QWidget* pParentWgt, bool bUIStyle)
{
    if (!s_pInst)
        s_pInst = new QDlgMessageBox(nullptr);
    s_pInst->m_pParentWgt = pParentWgt;
    s_pInst->setUIStyle(bUIStyle);
    return s_pInst;
}

// For these four tags, closing the box has an end type of its own, so the raiser can tell it from
// a press on Cancel. For all other tags closing counts as Cancel.
int QDlgMessageBox::CloseEndType(int iMsgTag)
{
    switch (iMsgTag) {
    case MsgDlgBox_SwitchNetAccount:
    case MsgDlgBox_ExternalMeetingNotice:
    case MsgDlgBox_SwitchNetAccountShareCode:
    case MsgDlgBox_ExternalMeetingNoticeShareCode:
        return MsgBoxEnd_Close;
    default:
        return MsgBoxEnd_Cancel;
    }
}

// Sets style sheets on the single widgets: true takes the colours from GenerateResources, false
// gives a white box with dark text.
void QDlgMessageBox::setUIStyle(bool bUIStyle)
{
    // The values are passed in the order background, font, text, border, hover, pressed. They go
    // into one arg() call, so a percent sign inside a value is not taken for another placeholder.
    const QString qstrCancelPattern = QStringLiteral(
        "#pushButtonCancel{background:%1;border-radius: 4px; font-family:%2; font-size: 14px;color:%3;border: 1px solid %4;}"
        "#pushButtonCancel:hover{background:%5;}#pushButtonCancel:pressed {background:%6;}");

    if (bUIStyle) {
        ui->frame->setStyleSheet(
            QStringLiteral("#frame{background:%1;border:1px solid %2;border-radius:4px;}")
                .arg(GenerateResources::GetPopDlgBkColor(), GenerateResources::GetBoxOutlineColor()));
        ui->labelMsg->setStyleSheet(QStringLiteral("font-family:Microsoft YaHei;font-size:14px;color:%1;")
                                        .arg(GenerateResources::GetFontColorLight()));
        ui->label->setStyleSheet(QStringLiteral("font-family:Microsoft YaHei;font-size:16px;color:%1;")
                                     .arg(GenerateResources::GetFontColor(false)));
        ui->pushButtonOK->setStyleSheet(
            QStringLiteral("#pushButtonOK{background:%1;border-radius:4px;font-family:%2;font-size:14px;color:#FFFFFF;}"
                           "#pushButtonOK:hover{background:%3;}#pushButtonOK:pressed {background:%4;}")
                .arg(GenerateResources::GetBtnOkColor(), GenerateResources::GetFontFamily(),
                     GenerateResources::GetBtnOkColorHover(), GenerateResources::GetBtnOkColorPressed()));
        ui->pushButtonCancel->setStyleSheet(qstrCancelPattern.arg(
            GenerateResources::GetBtnCancelColorNormal(false), GenerateResources::GetFontFamily(),
            GenerateResources::GetFontColor(false), GenerateResources::GetBtnCancelColorBorder(false),
            GenerateResources::GetBtnCancelColorHover(), GenerateResources::GetBtnCancelColorPressed()));
        return;
    }

    ui->frame->setStyleSheet(QStringLiteral("#frame{background:#FFFFFF;border:1px solid %1;border-radius:4px;}")
                                 .arg(GenerateResources::GetBoxOutlineColor(true)));
    ui->labelMsg->setStyleSheet(QStringLiteral("font-family:Microsoft YaHei;font-size:14px;color:#3F434A;"));
    ui->label->setStyleSheet(QStringLiteral("font-family:Microsoft YaHei;font-size:16px;color:#3F434A;"));
    // Normal, hover and pressed share this colour, so the button's background does not react to
    // the mouse in this style.
    const QString qstrTransparent = GenerateResources::GetBtnCancelColorNormal(true);
    ui->pushButtonCancel->setStyleSheet(qstrCancelPattern.arg(
        qstrTransparent, GenerateResources::GetFontFamily(), GenerateResources::GetFontColor(true),
        GenerateResources::GetBtnCancelColorBorder(true), qstrTransparent, qstrTransparent));
}

// An empty button text hides that button, so a notice passes an empty qstrCancel. The tag is
// stored for endQuestion, which sends it back with the answer.
void QDlgMessageBox::setMessage(QString qstrMsg, int iMsgTag, QString qstrOK, QString qstrCancel, QString qstrTitle)
{
    m_iMsgTag = iMsgTag;
    ui->label->setText(qstrTitle);
    ui->pushButtonOK->setText(qstrOK);
    ui->pushButtonCancel->setText(qstrCancel);
    ui->labelMsg->setText(qstrMsg);
    ui->pushButtonOK->setVisible(!qstrOK.isEmpty());
    ui->pushButtonCancel->setVisible(!qstrCancel.isEmpty());
    showNormal();
    raise();
    // Needs the button visibility set above. It is called here as well as in showEvent because a
    // box that is already open gets no new show event when its texts change.
    reposBtn();
}

// The unnamed last argument has no effect.
void QDlgMessageBox::setMessage2(QString qstrMsg, int iMsgTag, QString qstrOK, bool)
{
    setMessage(qstrMsg, iMsgTag, qstrOK, QString(), QStringLiteral("提示"));
    showInParentCenter();
}

void QDlgMessageBox::CustomizeDialog(QString qstrMsg, QString qstrOK, QString qstrCancel, int iMsgTag,
                                     QString qstrTitle)
{
    setMessage(qstrMsg, iMsgTag, qstrOK, qstrCancel, qstrTitle);
    activateWindow();
    // setMessage has already moved the box over the meeting room or main window, if there is one,
    // so this finds the screen that window is on.
    const QRect rcScreen = QApplication::desktop()->screenGeometry(this);
    move(MsgBoxPlacement::centerIn(rcScreen, size()));
    // The window system may still place the new window; centre it once more.
    QTimer::singleShot(50, this, [this, rcScreen] { move(MsgBoxPlacement::centerIn(rcScreen, size())); });
}

// Two delayed moves are queued here: the one to the screen centre by the first call, then the one
// to the parent by the second.
void QDlgMessageBox::CustomizeDialogInParentCenter(QString qstrMsg, QString qstrOK, QString qstrCancel,
                                                   int iMsgTag, QString qstrTitle)
{
    CustomizeDialog(qstrMsg, qstrOK, qstrCancel, iMsgTag, qstrTitle);
    showInParentCenter();
}

void QDlgMessageBox::CustomizeDialog2(QString qstrMsg, QString qstrOK, int iMsgTag, QString qstrTitle)
{
    CustomizeDialog(qstrMsg, qstrOK, QString(), iMsgTag, qstrTitle);
    ui->pushButtonOK->move((ui->frame->width() - ui->pushButtonOK->width()) / 2, ui->pushButtonOK->y());
}

// Hides QWidget's function, which is not virtual, so a call through a QWidget pointer skips the
// centring. Without a meeting room or main window the box stays where it is.
void QDlgMessageBox::showNormal()
{
    QDialog::showNormal();
    QWidget* ref = MsgBoxPlacement::meetingRoomWindow();
    if (!ref)
        ref = MsgBoxPlacement::mainWindow();
    if (ref)
        move(MsgBoxPlacement::centerIn(ref->geometry(), size()));
    ui->labelMsg->move((ui->frame->width() - ui->labelMsg->width()) / 2, ui->labelMsg->y());
}

// ptParentCenter is the top-left position that centres the box, not the centre point itself.
void QDlgMessageBox::centerOnParentOrScreen(bool bHasParent, const QPoint& ptParentCenter)
{
    if (bHasParent)
        move(ptParentCenter);
    else
        QGlobalDataScreen::SetWidgetInScreenCenter(this, 0, 0);
}

void QDlgMessageBox::showInParentCenter()
{
    const bool bHasParent = !m_pParentWgt.isNull();
    QPoint ptParentCenter;
    if (bHasParent) {
        // With a 1000 x 700 parent at (100, 100) and a 400 x 200 box the difference is 600 x 500,
        // which gives (100 + 300, 100 + 250) = (400, 350). pos() is a screen position only for a
        // top-level parent.
        const QSize diff = m_pParentWgt->size() - size();
        ptParentCenter = m_pParentWgt->pos() + QPoint(diff.width() / 2, diff.height() / 2);
    }
    centerOnParentOrScreen(bHasParent, ptParentCenter);
    showNormal();
    raise();
    // showNormal has just centred the box on the meeting room or main window, so this later move
    // is what brings it back to its parent. The position is captured by value, so the parent may
    // disappear in the meantime.
    QTimer::singleShot(50, this, [this, bHasParent, ptParentCenter] {
        centerOnParentOrScreen(bHasParent, ptParentCenter);
    });
}

void QDlgMessageBox::reposBtn()
{
    // The frame takes the dialog's size from the layout, also before the first show.
    if (layout())
        layout()->activate();
    const int iFrameWidth = ui->frame->width();
    QPushButton* pOK = ui->pushButtonOK;
    QPushButton* pCancel = ui->pushButtonCancel;
    // Leaves 20 pixels between the buttons and the bottom of the frame.
    const int iBtnY = ui->frame->height() - pOK->height() - 20;
    // isHidden tells whether the button itself was hidden. isVisible would be false for both
    // buttons while the box is not yet shown.
    const bool bOK = !pOK->isHidden();
    const bool bCancel = !pCancel->isHidden();

    if (bOK && bCancel) {
        // Centres the pair with a gap of 12. In a frame 400 wide with two buttons of 80, Cancel
        // starts at (400 - 80 - 80 - 12) / 2 = 114 and OK at 114 + 80 + 12 = 206, which leaves 114
        // on the right as well.
        const int iCancelX = (iFrameWidth - pCancel->width() - pOK->width() - 12) / 2;
        pCancel->move(iCancelX, iBtnY);
        pOK->move(iCancelX + pCancel->width() + 12, iBtnY);
    } else if (bCancel) {
        pCancel->move((iFrameWidth - pCancel->width()) / 2, iBtnY);
    } else if (bOK) {
        pOK->move((iFrameWidth - pOK->width()) / 2, iBtnY);
    }

    // The title changes with each question, so the label has to take its new width before it is
    // centred.
    ui->label->adjustSize();
    ui->label->move((iFrameWidth - ui->label->width()) / 2, 16);
}

// The order matters, because a listener may raise the next question on this box from within the
// signal. The tag is copied before anything can replace it, the old connections go before new ones
// can be made, and the box is hidden before it may be shown again.
void QDlgMessageBox::endQuestion(int iEndType)
{
    const int iMsgTag = m_iMsgTag;
    dropRaiserConnections();
    hide();
    emit QGlobalDataSignals::Instance().sigEndDlgMessage(iEndType, iMsgTag);
}

void QDlgMessageBox::dropRaiserConnections()
{
    // Whatever a raiser tied to this shared box ends with its question, or it
    // would fire for the next raiser's. QObject's own signals stay: Qt's
    // caches follow the box's lifetime through them.
    const QMetaObject* pMeta = metaObject();
    // Method indexes start with those of the base class, so beginning at QObject's count skips its
    // signals and covers those of QWidget, QDialog and this class.
    for (int i = QObject::staticMetaObject.methodCount(); i < pMeta->methodCount(); ++i) {
        const QMetaMethod signal = pMeta->method(i);
        // A null receiver drops every connection of this signal. Only connections with the box as
        // sender are affected; those of its buttons stay.
        if (signal.methodType() == QMetaMethod::Signal)
            QObject::disconnect(this, signal, nullptr, QMetaMethod());
    }
}

// A raiser that connects to one of these buttons must disconnect by itself: the sender is then the
// button, which dropRaiserConnections does not touch.
QPushButton* QDlgMessageBox::okButton() const { return ui->pushButtonOK; }
QPushButton* QDlgMessageBox::cancelButton() const { return ui->pushButtonCancel; }

void QDlgMessageBox::on_pushButtonOK_clicked()
{
    qInfo("[APP]QDlgMessageBox::on_pushButtonOK_clicked");
    endQuestion(MsgBoxEnd_Accept);
}

void QDlgMessageBox::on_pushButtonCancel_clicked()
{
    qInfo("[APP]QDlgMessageBox::on_pushButtonCancel_clicked");
    endQuestion(MsgBoxEnd_Cancel);
}

void QDlgMessageBox::on_pushButtonClose_clicked()
{
    endQuestion(CloseEndType(m_iMsgTag));
}

void QDlgMessageBox::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType != 0)
        return;
    on_pushButtonClose_clicked();
}

// Escape and closing the window arrive here, so for a visible box they end the question with a
// signal, just like the close button.
void QDlgMessageBox::reject()
{
    // A hidden box has no question left to end.
    if (isVisible())
        on_pushButtonClose_clicked();
    else
        QDialog::reject();
}

void QDlgMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Chosen anew at each show by whether a meeting room exists, so it replaces the style given to
    // GetInstance.
    setUIStyle(AppWindows::meetingRoom() != nullptr);
    reposBtn();
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, true);
}

// Counterpart of showEvent: listeners get true when the box appears and false when it goes.
void QDlgMessageBox::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
}
