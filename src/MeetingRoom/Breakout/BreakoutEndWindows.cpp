/*
 * Builds two fixed-size windows, 400 pixels wide, from one shared set of helpers for the frame,
 * labels, buttons and title bar. The dialog turns each answer into one call on the signal helper
 * and then leaves through dismiss(), which hides it and tells its listeners. The notice polls a
 * callback on a timer to keep its sentence current, and its button collects the main meeting's ids
 * and the local camera and microphone state before asking to go back. Closing only hides either
 * window, so the same object can be shown again.
 */
#include "MeetingRoom/Breakout/BreakoutEndWindows.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "PlatformOperateMac.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The object name does more than label the button: connectSlotsByName matches it against slots of
// the form on_name_clicked, so renaming pbContinue or pbFinish alone would leave its slot
// unconnected.
QPushButton* endWindowButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* endWindowLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

// radius: the corners its frame paints.
void endWindowFrame(QWidget* w, int iHeight, const QString& title, int radius)
{
    // Created before the labels and buttons, which are its siblings under w, so it is stacked
    // beneath them; created after them it would cover them.
    auto* frame = new QFrame(w);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 400, iHeight);
    w->setFixedSize(400, iHeight);
    WindowKind::setUp(w, WindowKind::Kind::Dialog, title, {}, radius);
}

WidgetMacTitle* endWindowTitle(QWidget* w)
{
    auto* title = new WidgetMacTitle(w);
    title->move(0, 0);
    title->enableMax(false);
    title->enableMin(false);
    title->show();
    title->raise();
    return title;
}

QPushButton* endWindowClose(QWidget* parent)
{
    QPushButton* close = endWindowButton(parent, "pushButtonClose", QString(), QRect(364, 20, 20, 20));
    close->setFlat(true);
    close->setIconSize(QSize(20, 20));
    // Hidden from the start, though both windows still connect its click to the same way out as
    // title bar button 0.
    close->hide();
    return close;
}

} // namespace

BreakDiscussion::BreakDiscussion(QWidget* parent) : QDialog(parent)
{
    BreakoutResources::init();
    setObjectName(QStringLiteral("BreakDiscussionClass"));
    endWindowFrame(this, 210, tr("结束分组讨论"), 8);
    endWindowLabel(this, "lblTitle", tr("结束分组讨论"), QRect(60, 24, 290, 22));
    QLabel* message = endWindowLabel(this, "lblMessage", tr("分组讨论时间到了，是否结束所有讨论？"), QRect(20, 54, 360, 100));
    message->setWordWrap(true);
    message->setMinimumSize(334, 20);
    m_pPbContinue = endWindowButton(this, "pbContinue", tr("继续讨论"), QRect(95, 155, 100, 34));
    m_pPbFinish = endWindowButton(this, "pbFinish", tr("结束讨论"), QRect(205, 155, 100, 34));
    m_pPushButtonClose = endWindowClose(this);
    connect(m_pPushButtonClose, &QPushButton::clicked, this, &BreakDiscussion::dismiss);
    m_pMacTitle = endWindowTitle(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            dismiss();
    });
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/breakDiscussion.qss"));
    // Needs the named buttons to exist already, since it searches the children present at this
    // moment.
    QMetaObject::connectSlotsByName(this);
}

void BreakDiscussion::showEvent(QShowEvent* event)
{
    // Runs at each showing, so a prompt that was hidden and comes back is handed to ShowMostTop
    // again.
    QDialog::showEvent(event);
    PlatformOperateMac::ShowMostTop(this);
}

void BreakDiscussion::on_pbContinue_clicked()
{
    qInfo() << "[APP]BreakDiscussion continue";
    CZelSignalHelper::GetInstance()->GoOnDiscuss();
    dismiss();
}

void BreakDiscussion::on_pbFinish_clicked()
{
    qInfo() << "[APP]BreakDiscussion finish";
    CZelSignalHelper::GetInstance()->EndDiscussion();
    dismiss();
}

// Both answers, the close button and title bar button 0 end here, so the signal goes out together
// with the hide; a bare hide() in one of them would leave the listeners uninformed.
void BreakDiscussion::dismiss()
{
    hide();
    emit sigHideGrayWidget();
}

// The callback is kept and called from the timer for as long as the notice exists, so whatever it
// captures must live at least that long.
ToastDiscussCutDown::ToastDiscussCutDown(std::function<int()> seconds, QWidget* parent)
    : QWidget(parent), m_fnSeconds(std::move(seconds))
{
    BreakoutResources::init();
    setObjectName(QStringLiteral("ToastDiscussCutDownClass"));
    endWindowFrame(this, 216, tr("分组讨论结束"), 4);
    endWindowLabel(this, "lblTitle", tr("分组讨论结束"), QRect(152, 20, 96, 22));
    // The 60 is only a starting text: the first timeout replaces it with the callback's value.
    m_pLblMiddle = endWindowLabel(this, "lblMiddle", tr("分组讨论将在60秒后结束，您将自动返回主会场"),
                                  QRect(20, 102, 360, 20));
    m_pBtnRightReturn = endWindowButton(this, "btnRightReturn", tr("立即返回主会场"), QRect(140, 162, 120, 34));
    connect(m_pBtnRightReturn, &QPushButton::clicked, this, &ToastDiscussCutDown::returnToMainMeeting);
    m_pPushButtonClose = endWindowClose(this);
    connect(m_pPushButtonClose, &QPushButton::clicked, this, &QWidget::hide);
    m_pMacTitle = endWindowTitle(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            hide();
    });
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/ToastDiscussCutDown.qss"));
    // Runs for the notice's whole life, shown or not, so a showing is current at once.
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &ToastDiscussCutDown::slotTimeout);
    // Two refreshes a second keep the shown number about half a second behind the callback at
    // most, while the event loop is running.
    m_pTimer->start(500);
}

// Restarts the running timer with the new period. The lower bound of 1 ms matters because a QTimer
// at 0 fires on every turn of the event loop.
void ToastDiscussCutDown::setRefreshInterval(int iMs) { m_pTimer->start(qMax(1, iMs)); }

void ToastDiscussCutDown::slotTimeout()
{
    // Calling an empty std::function would throw, so a notice without a callback shows 0. The
    // number is padded to two digits: 7 reads "07", while 125 stays "125".
    const int iSeconds = m_fnSeconds ? m_fnSeconds() : 0;
    m_pLblMiddle->setText(tr("分组讨论将在") + QString::asprintf("%02d", iSeconds) + tr("秒后结束，您将自动返回主会场"));
}

void ToastDiscussCutDown::returnToMainMeeting()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const QString qstrMeetingId = signal->GetMainMeetingId();
    const QString qstrGlobalId = signal->GetMainGlobalMeetingId();
    const QString qstrRoomName = signal->GetMeetingRoomName();
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Without a local record both devices count as off.
    const bool bCamera = local && local->IsOpenCamera();
    const bool bMic = local && local->IsOpenMic();
    qInfo() << "[APP]ToastDiscussCutDown return at once, camera:" << bCamera << ", mic:" << bMic;
    // A return the client starts itself: the next setting invites nobody.
    signal->SetGroupSwitchFlag(true);
    CGlobalSubtitleData::bCheckLangChange = true;
    // The devices travel as 2 for on and 1 for off: an open camera with a closed microphone gives
    // 2, 1. Both flags above are set before this call so that they already hold when the return
    // starts.
    signal->ReturnMasterPlace(qstrMeetingId.toStdString(), qstrGlobalId.toStdString(), qstrRoomName.toStdString(),
                              bCamera ? 2 : 1, bMic ? 2 : 1);
    hide();
}
