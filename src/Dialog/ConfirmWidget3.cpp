/*
 * Shows a choice of up to three buttons, set up either by SetMsgTip for a running meeting or by
 * CustomizeDialog with free texts and an optional callback. Yes and Return pass through answer(),
 * which gives the result to the callback or, without one, to done(). After SetHasPopMsgBox, Yes
 * first opens the shared QDlgMessageBox, whose answer returns through the hub signal to
 * onEndDlgMsg. Showing and hiding are announced on the hub, and hiding also withdraws a question
 * still open.
 */
#include "Dialog/ConfirmWidget3.h"
#include "Component/WindowKind.h"
#include "ui_ConfirmWidget3.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Dialog/ConfirmResources.h"
#include "Dialog/QDlgMessageBox.h"
#include "HubFont.h"
#include "QGlobalDataScreen.h"
#include "QGlobalDataSignals.h"
#include "ShareManager.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Measures in the label's current font, so the label must be polished first or the style sheet's
// font is missed.
int textWidth(const QLabel* pLabel)
{
    return QFontMetrics(pLabel->font()).boundingRect(pLabel->text()).width();
}

} // namespace

ConfirmWidget3::ConfirmWidget3(bool bDefaultStyle, QWidget* parent)
    : QDialog(parent), ui(new Ui::ConfirmWidget3)
{
    WindowDragFilter::install(this);
    initConfirmResources();
    // The kind first: window flags changed after the style sheet restyle the whole box.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("提示"), Qt::WindowStaysOnTopHint, 4);
    ui->setupUi(this);
    setWindowTitle(tr("提示"));
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, bDefaultStyle ? QStringLiteral(":/qss/meetingroom/ConfirmWidget3.qss")
                                          : QStringLiteral(":/qss/meetingroom/ConfirmWidget3_white.qss"));

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &ConfirmWidget3::onClickMacBtn);

    ui->pushButtonClose->hide();
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &ConfirmWidget3::on_toolButtonCancel_clicked);
    connect(ui->toolButtonReturn, &QToolButton::clicked, this, &ConfirmWidget3::on_toolButtonReturn_clicked);
    connect(ui->pushButtonYes, &QPushButton::clicked, this, &ConfirmWidget3::on_pushButtonYes_clicked);
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &ConfirmWidget3::on_pushButtonClose_clicked);
}

ConfirmWidget3::~ConfirmWidget3()
{
    // Report the hide to the whiteboard while this is still a ConfirmWidget3.
    if (isVisible())
        hide();
    // Also needed when the dialog was hidden long before: the shared box may outlive it and must
    // not keep asking on its behalf.
    withdrawRestartQuestion();
    delete ui;
}

void ConfirmWidget3::SetMsgTip(const QString& qstrMeetingNo, const QString& qstrSubject)
{
    // Tells showEvent to keep the second line and the widths set here.
    m_bMeetingTip = true;
    ui->label->setText(QStringLiteral("您有会议正在进行中"));

    // The sheet decides the labels' font; measure with it.
    ui->labelMsg->ensurePolished();
    ui->labelMsg_2->ensurePolished();
    const QFontMetrics metrics(ui->labelMsg->font());
    // Shortened to the label's present width less a reserve for the prefix and margin. This must
    // be read before setFixedWidth below changes that width.
    const QString qstrSubjectShown =
        metrics.elidedText(qstrSubject, Qt::ElideRight, ui->labelMsg->width() - RealSize(40));

    ui->labelMsg->setText(QStringLiteral("会议主题：%1").arg(qstrSubjectShown));
    const int iWidth1 = textWidth(ui->labelMsg) + RealSize(24);
    ui->labelMsg->setFixedWidth(iWidth1);
    ui->labelMsg_2->setText(QStringLiteral("会议号：%1").arg(qstrMeetingNo));
    const int iWidth2 = textWidth(ui->labelMsg_2) + RealSize(16);
    ui->labelMsg_2->setFixedWidth(iWidth2);
    qInfo() << "[APP]ConfirmWidget3::SetMsgTip width1:" << iWidth1 << ",width2:" << iWidth2
            << ",line1:" << ui->labelMsg->text() << ",line2:" << ui->labelMsg_2->text();

    // Both lines start at the same x, with the wider one centred: in a width of 400, lines of 200
    // and 160 both start at 100. showEvent later centres each line on its own and keeps only the
    // y.
    const int iX = (width() - std::max(iWidth1, iWidth2)) / 2;
    const int iTitleBottom = ui->label->y() + ui->label->height() - 1;
    // Centres the pair between title and Yes button: title bottom 50, button at 170 and two labels
    // of 30 give 50 + (170 - 50 - 60) / 2 = 80.
    const int iY = iTitleBottom
        + (ui->pushButtonYes->y() - iTitleBottom - ui->labelMsg->height() - ui->labelMsg_2->height()) / 2;
    ui->labelMsg->move(iX, iY);
    ui->labelMsg_2->move(iX, iY + ui->labelMsg->height());
}

// Call this before showing the dialog: Qt applies a changed modality to a visible window only once
// it is hidden and shown again.
void ConfirmWidget3::SetHasPopMsgBox()
{
    m_bHasPopMsgBox = true;
    setWindowModality(Qt::WindowModal);
}

// With a callback the dialog shows itself and the call returns at once; without one the caller has
// to show or run it. A button given an empty text is hidden.
void ConfirmWidget3::CustomizeDialog(const QString& qstrMsg, const QString& qstrYes, const QString& qstrReturn,
                                     const QString& qstrCancel, const QString& qstrTitle,
                                     std::function<void(int)> fnCallback)
{
    m_fnCallback = std::move(fnCallback);

    const auto setButton = [](QAbstractButton* pButton, const QString& qstrText) {
        pButton->setText(qstrText);
        pButton->setVisible(!qstrText.isEmpty());
    };
    setButton(ui->pushButtonYes, qstrYes);
    setButton(ui->toolButtonReturn, qstrReturn);
    setButton(ui->toolButtonCancel, qstrCancel);
    ui->labelMsg->setText(qstrMsg);

    // Over a shared whiteboard the dialog belongs on the meeting's screen;
    // without a reference window the primary screen, never off-screen.
    if (ShareManager::GetInstance()->GetShareStatus() == 3)
        QGlobalDataScreen::SetWidgetInScreenCenter(this, 0, 0);

    // Showing runs showEvent, which places title, message and buttons. The moves below come
    // afterwards and use the Yes button's new position.
    if (m_fnCallback) {
        showNormal();
        raise();
    }

    ui->label->setText(qstrTitle);
    ui->label->move((ui->frame->x() + ui->frame->width() - ui->label->width()) / 2, RealSize(16));
    const int iTitleBottom = ui->label->y() + ui->label->height() - 1;
    ui->labelMsg->move(ui->labelMsg->x(),
                       iTitleBottom + (ui->pushButtonYes->y() - iTitleBottom - ui->labelMsg->height()) / 2);
}

// Looks in the order Yes, Return, Cancel, so the first wins if texts are equal; null when none
// matches.
QAbstractButton* ConfirmWidget3::buttonByText(const QString& qstrText) const
{
    for (QAbstractButton* pButton :
         {static_cast<QAbstractButton*>(ui->pushButtonYes), static_cast<QAbstractButton*>(ui->toolButtonReturn),
          static_cast<QAbstractButton*>(ui->toolButtonCancel)}) {
        if (pButton->text() == qstrText)
            return pButton;
    }
    return nullptr;
}

// Changes nothing unless both texts are found. showEvent lays the buttons out in their fixed order
// again, so a swap holds only until the next show.
void ConfirmWidget3::SwitchButtonPos(const QString& qstrText1, const QString& qstrText2)
{
    QAbstractButton* pFirst = buttonByText(qstrText1);
    QAbstractButton* pSecond = buttonByText(qstrText2);
    if (!pFirst || !pSecond)
        return;
    const QPoint ptFirst = pFirst->pos();
    pFirst->move(pSecond->pos());
    pSecond->move(ptFirst);
}

void ConfirmWidget3::handleCallback(int iResult)
{
    if (!m_fnCallback)
        return;
    // A copy: the callback may replace or delete this dialog.
    const std::function<void(int)> fnCallback = m_fnCallback;
    fnCallback(iResult);
}

// Hiding first takes the dialog off the screen and withdraws an open question before the receiver
// acts. Nothing may touch members after the callback, which may have deleted this object.
void ConfirmWidget3::answer(int iResult)
{
    hide();
    if (m_fnCallback)
        handleCallback(iResult);
    else
        done(iResult);
}

void ConfirmWidget3::on_pushButtonYes_clicked()
{
    qInfo() << "[APP]on_pushButtonYes_clicked";
    if (!m_bHasPopMsgBox) {
        answer(kResultYes);
        return;
    }

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // Dropping an earlier connection first keeps repeated presses of Yes from running onEndDlgMsg
    // several times for one answer.
    disconnect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &ConfirmWidget3::onEndDlgMsg);
    connect(&hub, &QGlobalDataSignals::sigEndDlgMessage, this, &ConfirmWidget3::onEndDlgMsg);
    // Gives no result yet: the dialog stays open under the box until the hub signal brings the
    // answer.
    QDlgMessageBox* pBox = QDlgMessageBox::GetInstance(this, true);
    pBox->CustomizeDialogInParentCenter(QStringLiteral("继续发起会议将结束正在进行的会议，请确定是否继续发起会议"),
                                        QStringLiteral("重新发起"), QStringLiteral("取消"), MsgDlgBox_RestartMeeting,
                                        QString());
}

void ConfirmWidget3::onEndDlgMsg(int iEndType, int iMsgTag)
{
    // The hub signal carries a tag because other questions use it too; theirs are ignored here.
    if (iMsgTag != MsgDlgBox_RestartMeeting)
        return;
    qInfo() << "[APP]ConfirmWidget3::onEndDlgMsg iEndType:" << iEndType << ",iMsgTag:" << iMsgTag;
    // Any other answer leaves the dialog open, so the user can still choose another button.
    if (iEndType == MsgBoxEnd_Accept) {
        hide();
        done(kResultYes);
    }
}

void ConfirmWidget3::on_toolButtonReturn_clicked() { answer(kResultReturn); }

// Ends with QDialog's rejected result, 0, and does not call the callback.
void ConfirmWidget3::on_toolButtonCancel_clicked()
{
    reject();
    close();
}

void ConfirmWidget3::on_pushButtonClose_clicked() { close(); }

void ConfirmWidget3::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        close();
}

void ConfirmWidget3::withdrawRestartQuestion()
{
    disconnect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage, this, &ConfirmWidget3::onEndDlgMsg);
    // Takes the existing instance, which may be null. The box is shared and may by now show
    // another question or belong to another window, so it is hidden only if tag and parent both
    // match this dialog.
    QDlgMessageBox* pBox = QDlgMessageBox::s_pInst;
    if (pBox && pBox->isVisible() && pBox->m_iMsgTag == MsgDlgBox_RestartMeeting && pBox->m_pParentWgt == this)
        pBox->hide();
}

void ConfirmWidget3::showEvent(QShowEvent* event)
{
    qInfo() << "ConfirmWidget3::showEvent";
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, true);

    QFrame* pFrame = ui->frame;
    ui->label->move((pFrame->width() - ui->label->width()) / 2, ui->label->y());

    // Without SetMsgTip there is a single line, whose width is fitted here because its text may
    // have changed since the last show.
    if (!m_bMeetingTip) {
        ui->labelMsg_2->hide();
        ui->labelMsg->ensurePolished();
        ui->labelMsg->setFixedWidth(textWidth(ui->labelMsg) + RealSize(24));
    }
    // Only x is set anew; y stays as SetMsgTip or CustomizeDialog left it.
    ui->labelMsg->move((pFrame->width() - ui->labelMsg->width()) / 2, ui->labelMsg->y());
    ui->labelMsg_2->move((pFrame->width() - ui->labelMsg_2->width()) / 2, ui->labelMsg_2->y());

    // Hidden buttons keep their places: the row does not close up.
    QAbstractButton* pCancel = ui->toolButtonCancel;
    QAbstractButton* pReturn = ui->toolButtonReturn;
    QAbstractButton* pYes = ui->pushButtonYes;
    const int iGap = RealSize(12);
    const int iY = pFrame->height() - pYes->height() - RealSize(20);
    // Centres the row of three: in a frame of 400, with buttons of 100 and a gap of 12, it starts
    // at (400 - 300 - 24) / 2 = 38, and the others follow at 150 and 262.
    int iX = (pFrame->width() - pCancel->width() - pReturn->width() - pYes->width() - 2 * iGap) / 2;
    for (QAbstractButton* pButton : {pCancel, pReturn, pYes}) {
        pButton->move(iX, iY);
        iX += pButton->width() + iGap;
    }

    QDialog::showEvent(event);
}

// Matches the announcement made in showEvent. Every way of hiding passes here, so an open restart
// question goes away along with the dialog.
void ConfirmWidget3::hideEvent(QHideEvent* event)
{
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
    withdrawRestartQuestion();
    QDialog::hideEvent(event);
}
