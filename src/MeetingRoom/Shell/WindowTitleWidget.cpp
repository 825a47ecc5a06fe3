/*
 * Runs a meeting window's title bar: caption, running time, network icon and window buttons. Two
 * timers drive it: one recomputes the time from shared global values, the other asks the active
 * room whether its connection is lost and polls the network level. Clicks on the dots and double
 * clicks on the bar end in signals that the room has to act on; the maximised state is kept here
 * and switched by ShowMeetingRoomMax. The net info window opens on a click or when the cursor
 * enters the network icon.
 */
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include "Common/GenerateResources.h"
#include "Common/RtcHelper.h"
#include "Component/LoadingWgt.h"
#include "Component/PopupPlacement.h"
#include "Component/WidgetMacTitle.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "MeetingRoom/Settings/PopNetInfoDlg.h"
#include "MeetingRoom/Session/MeetingTitleSource.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>

namespace {

// Twice a second, so a slightly late tick does not make the seconds jump.
constexpr int kDurationTickMs = 500;
// Both the timer's period and the shortest gap between two polls in UpdateNetStatus.
constexpr int kSignalTickMs = 801;
const QString kTopCornerRule = QStringLiteral("#frame{border-top-left-radius:10px;border-top-right-radius:10px;}");

// One poll for all title bars: the level is a property of the connection.
qint64 s_llLastNetStatusTime = 0;

} // namespace

WindowTitleWidget::WindowTitleWidget(QWidget* parent) : QWidget(parent)
{
    MeetingRoomResources::init();
    // buildForm creates what the following calls touch, and the style sheet must be set before
    // setNormalScreenStyle, which copies it to the frame.
    buildForm();
    setStyleSheet(GenerateResources::LoadQss(QStringLiteral(":/qss/windowtitlewgt.qss")));
    setNormalScreenStyle();

    m_pFrame->setMouseTracking(true);
    m_pFrame->installEventFilter(this);
    m_pBtnSignal->setMouseTracking(true);
    m_pBtnSignal->installEventFilter(this);

    m_pDurationTimer = new QTimer(this);
    connect(m_pDurationTimer, &QTimer::timeout, this, &WindowTitleWidget::slotTimeout);
    m_pDurationTimer->start(kDurationTickMs);
    m_pSignalTimer = new QTimer(this);
    connect(m_pSignalTimer, &QTimer::timeout, this, &WindowTitleWidget::slotSignalTimeout);
    m_pSignalTimer->start(kSignalTickMs);

    // The dots take the place of the form's own buttons.
    m_pFrameBtn->hide();
    // They stay alive though unseen: the style setters still use them, for instance to set the
    // icon of m_pBtnMaximize.
    for (QPushButton* btn : {m_pBtnMinimize, m_pBtnMaximize, m_pBtnClose}) {
        btn->hide();
        btn->setFixedSize(0, 0);
    }
    m_pMacTitle = new WidgetMacTitle(m_pFrame);
    m_pMacTitle->setFixedSize(m_pMacTitle->size());
    m_pRow->insertWidget(0, m_pMacTitle);
    m_pMacTitle->show();
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &WindowTitleWidget::onClickMacBtn);
    m_pRow->setContentsMargins(0, 0, 10, 0);
    m_pRow->setStretchFactor(m_pMacTitle, 0);
    m_pRow->setStretchFactor(m_pBtnLogo, 0);
    m_pRow->setStretchFactor(m_pLabelMeetingNum, 0);

    if (QGlobalFunc::m_bIsNewSkin) {
        m_pBtnLogo->hide();
        m_pLabelMeetingNum->move(20, m_pLabelMeetingNum->y());
    }

    m_pLoadingWgt = new LoadingWgt(this);
    m_pLoadingWgt->hide();
    m_pLoadingWgt->installEventFilter(this);
    // Also hands the widget over to m_pFrame, the row's parent. It comes right of the network
    // icon, which displayLoading hides while this one shows.
    m_pRow->addWidget(m_pLoadingWgt);

    m_pNetInfoDlg = new PopNetInfoDlg(this);
    connect(m_pNetInfoDlg, &PopNetInfoDlg::sigBtnQosMonitorCliked, this, &WindowTitleWidget::sigBtnQosMonitorClicked);
}

// The timers are children of this widget; deleting them here takes them off its child list, so
// QWidget's destructor does not delete them again.
WindowTitleWidget::~WindowTitleWidget()
{
    m_pDurationTimer->stop();
    m_pSignalTimer->stop();
    delete m_pDurationTimer;
    delete m_pSignalTimer;
}

void WindowTitleWidget::buildForm()
{
    setObjectName(QStringLiteral("WindowTitleWidget"));
    resize(800, 41);
    setMinimumSize(150, kBarHeight);
    setMaximumHeight(kBarHeight);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setMinimumHeight(35);
    m_pRow = new QHBoxLayout(m_pFrame);
    m_pRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_pRow->setContentsMargins(12, 0, 0, 0);

    m_pBtnLogo = new QPushButton(m_pFrame);
    m_pBtnLogo->setObjectName(QStringLiteral("pushButtonLogo"));
    m_pBtnLogo->setFixedSize(19, 13);
    m_pBtnLogo->setIconSize(QSize(19, 13));
    m_pBtnLogo->setFocusPolicy(Qt::NoFocus);
    m_pRow->addWidget(m_pBtnLogo);

    m_pLabelMeetingNum = new QLabel(QStringLiteral("会议号：234567876"), m_pFrame);
    m_pLabelMeetingNum->setObjectName(QStringLiteral("labelMeetingNum"));
    m_pLabelMeetingNum->setMinimumSize(20, 20);
    m_pRow->addWidget(m_pLabelMeetingNum);
    m_pRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pLabelDuration = new QLabel(QStringLiteral("00:00:00"), m_pFrame);
    m_pLabelDuration->setObjectName(QStringLiteral("labelMeetingDuration"));
    m_pLabelDuration->setFixedSize(82, 24);
    m_pLabelDuration->setAlignment(Qt::AlignCenter);
    m_pRow->addWidget(m_pLabelDuration);

    m_pBtnSignal = new QPushButton(m_pFrame);
    m_pBtnSignal->setObjectName(QStringLiteral("pushButtonSignal"));
    m_pBtnSignal->setFixedSize(28, 28);
    m_pBtnSignal->setFocusPolicy(Qt::NoFocus);
    m_pBtnSignal->setIconSize(QSize(18, 15));
    setSignalIcon(QStringLiteral(":/Image/signal/NetLevel_5.png"));
    connect(m_pBtnSignal, &QPushButton::clicked, this, &WindowTitleWidget::on_pushButtonSignal_clicked);
    m_pRow->addWidget(m_pBtnSignal);

    m_pFrameBtn = new QFrame(m_pFrame);
    m_pFrameBtn->setObjectName(QStringLiteral("frameBtn"));
    auto* btnRow = new QHBoxLayout(m_pFrameBtn);
    btnRow->setObjectName(QStringLiteral("hboxLayout"));
    btnRow->setContentsMargins(-1, 0, 12, 0);
    auto makeBtn = [this, btnRow](const char* name, const char* icon) {
        auto* btn = new QPushButton(m_pFrameBtn);
        btn->setObjectName(QLatin1String(name));
        btn->setFixedSize(16, 16);
        btn->setFocusPolicy(Qt::NoFocus);
        if (icon)
            btn->setIcon(QIcon(QLatin1String(icon)));
        btnRow->addWidget(btn);
        return btn;
    };
    m_pBtnMinimize = makeBtn("pushButtonMinimize", ":/Image/login/zuixiao.svg");
    m_pBtnMaximize = makeBtn("pushButtonMaximize", nullptr);
    m_pBtnClose = makeBtn("pushButtonClose", ":/Image/login/close_16x16.svg");
    connect(m_pBtnMinimize, &QPushButton::clicked, this, &WindowTitleWidget::on_pushButtonMinimize_clicked);
    connect(m_pBtnMaximize, &QPushButton::clicked, this, &WindowTitleWidget::on_pushButtonMaximize_clicked);
    connect(m_pBtnClose, &QPushButton::clicked, this, &WindowTitleWidget::on_pushButtonClose_clicked);
    m_pRow->addWidget(m_pFrameBtn);
}

void WindowTitleWidget::setSignalIcon(const QString& qstrPath)
{
    m_qstrSignalIcon = qstrPath;
    m_pBtnSignal->setIcon(QIcon(qstrPath));
}

// Expects zero or more. Hours do not wrap at 24: 3725 gives 01:02:05 and 360000 gives 100:00:00.
QString WindowTitleWidget::formatSeconds(qint64 llSeconds)
{
    return QString::asprintf("%02lld:%02lld:%02lld", llSeconds / 3600, (llSeconds / 60) % 60, llSeconds % 60);
}

void WindowTitleWidget::setTitleSource(std::shared_ptr<const MeetingTitleSource> pSource)
{
    m_pSource = std::move(pSource);
}

// False without a source, so such a bar behaves as in the main meeting.
bool WindowTitleWidget::inGroupDiscussion() const
{
    return m_pSource && m_pSource->inGroupDiscussion();
}

// Three cases, checked in this order: with a non-zero m_startType the given text is ignored and
// the source's theme is shown, or nothing without a source; in a group discussion the text stands
// as given; otherwise it follows the "会议号：" prefix.
void WindowTitleWidget::setMeetingNum(const QString& qstrText)
{
    if (CGlobal::m_startType != 0) {
        m_pLabelMeetingNum->setText(m_pSource ? m_pSource->meetingTheme() : QString());
        return;
    }
    if (inGroupDiscussion()) {
        m_pLabelMeetingNum->setText(qstrText);
        return;
    }
    m_pLabelMeetingNum->setText(tr("会议号：") + qstrText);
}

void WindowTitleWidget::setMeetingDuration(const QString& qstrText) { m_pLabelDuration->setText(qstrText); }

// slotTimeout recomputes the field every 500 ms, so a value set here is short-lived.
void WindowTitleWidget::setMeetingDuration(int iSeconds)
{
    m_iMeetingDuration = iSeconds;
    m_pLabelDuration->setText(formatSeconds(iSeconds));
}

// The frame's sheet is built afresh from the widget's own sheet on each call, so repeated calls do
// not pile up copies of the corner rule.
void WindowTitleWidget::setNormalScreenStyle()
{
    m_pBtnMaximize->setIcon(QIcon(QStringLiteral(":/Image/login/zuida.svg")));
    m_pFrame->setStyleSheet(styleSheet() + QLatin1Char('\n') + kTopCornerRule);
    m_bFullScreenStyle = false;
    m_bMaximized = false;
    // The constructor calls this method before the dots exist.
    if (m_pMacTitle)
        m_pMacTitle->setMaximised(false);
}

void WindowTitleWidget::setMaximumStyle()
{
    m_pBtnMaximize->setIcon(QIcon(QStringLiteral(":/Image/login/zuida_restore.svg")));
    m_pFrame->setStyleSheet(QString(styleSheet()).remove(kTopCornerRule));
    m_bFullScreenStyle = false;
    m_bMaximized = true;
    if (m_pMacTitle)
        m_pMacTitle->setMaximised(true);
}

// Leaves m_bMaximized as it was. The flag set here makes eventFilter ignore double clicks until
// setNormalScreenStyle or setMaximumStyle clears it.
void WindowTitleWidget::setFullScreenStyle()
{
    m_pFrame->setStyleSheet(QString(styleSheet()).remove(kTopCornerRule));
    m_pBtnMinimize->setVisible(false);
    m_pBtnMaximize->setVisible(false);
    m_pBtnClose->setVisible(false);
    m_bFullScreenStyle = true;
}

void WindowTitleWidget::ShowMeetingRoomMax()
{
    // Flipped before the signal goes out: the room's slots see the new state.
    if (m_bMaximized) {
        setNormalScreenStyle();
        emit sigMeetingRoomNormal();
        emit QGlobalData::Instance().sigReiseMeetingRoom(false);
    } else {
        // Sent before the flip, so its slots still see the bar unmaximised, while those of
        // sigMeetingRoomMaximize see it maximised.
        emit sigMeetingRoomAboutToMaximize();
        setMaximumStyle();
        emit sigMeetingRoomMaximize();
    }
}

void WindowTitleWidget::showMaxBtn(bool bShow) { m_pMacTitle->enableMax(bShow); }

void WindowTitleWidget::showMinBtn(bool bShow) { m_pMacTitle->enableMin(bShow); }

// Swaps the network icon and the loading widget so that one of the two shows. slotSignalTimeout
// calls it on each tick with an active room; repeating the same value changes nothing visible.
void WindowTitleWidget::displayLoading(bool bShow)
{
    if (bShow) {
        m_pBtnSignal->hide();
        m_pLoadingWgt->show();
        m_pLoadingWgt->raise();
    } else {
        m_pLoadingWgt->hide();
        m_pBtnSignal->show();
    }
}

void WindowTitleWidget::updateNetInfoDlg()
{
    if (m_pNetInfoDlg->isVisible())
        m_pNetInfoDlg->updateData();
}

// With the time at 0 the next UpdateNetStatus polls at once instead of waiting out the gap.
void WindowTitleWidget::ResetNetStatusTime() { s_llLastNetStatusTime = 0; }

void WindowTitleWidget::UpdateNetStatus()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Holds for the title bars together: if one polled 300 ms ago, a call from another returns
    // here.
    if (now - s_llLastNetStatusTime < kSignalTickMs)
        return;
    const int level = RtcHelper::instance()->GetNetLevelStatus();
    // Set whatever the answer was, so a level of 0 does not lead to an earlier retry.
    s_llLastNetStatusTime = now;
    // A level of 0 leaves the last icon in place; an unchanged one saves loading it again.
    if (level == 0 || level == m_iNetLevel)
        return;
    m_iNetLevel = level;
    qInfo() << "[APP]UpdateNetStatus, level:" << level;
    if (level >= 1 && level <= 5)
        setSignalIcon(QStringLiteral(":/Image/signal/NetLevel_%1.png").arg(level));
    else
        setSignalIcon(QStringLiteral(":/Image/signal/NetLevel_Loading.png"));
}

// Outside a discussion the label shows m_i64MeetingElapsed in seconds plus the time since
// m_i64SyncTick. With 3600000 and 100000 in them and a tick count of 125400, now is 125, the
// difference is 25, and 3625 shows as 01:00:25.
void WindowTitleWidget::slotTimeout()
{
    QGlobalData& hub = QGlobalData::Instance();
    const qint64 now = CGlobal::Instance().GetTickCount() / 1000;
    // A negative value starts the count at this tick. It is stored as whole seconds, so the
    // difference below begins at exactly 0.
    if (hub.m_i64SyncTick < 0)
        hub.m_i64SyncTick = now * 1000;
    m_iMeetingDuration = int(now - hub.m_i64SyncTick / 1000);
    if (!inGroupDiscussion()) {
        const qint64 s = hub.m_i64MeetingElapsed / 1000 + m_iMeetingDuration;
        m_pLabelDuration->setText(formatSeconds(s));
        m_pLabelDuration->show();
        return;
    }
    const CGlobal& settings = CGlobal::Instance();
    qint64 value = 0;
    // The first counter that is not negative decides: above zero it is shown, at zero the label is
    // hidden. Only when both are negative does m_iGroupMeetingSeconds serve. With -1 and 90 the
    // label reads 00:01:30.
    if (settings.m_iDiscussRemainSeconds > 0) {
        value = settings.m_iDiscussRemainSeconds;
    } else if (settings.m_iDiscussRemainSeconds == 0) {
        m_pLabelDuration->hide();
        return;
    } else if (settings.m_iDiscussRemainSeconds2 > 0) {
        value = settings.m_iDiscussRemainSeconds2;
    } else if (settings.m_iDiscussRemainSeconds2 == 0) {
        m_pLabelDuration->hide();
        return;
    } else {
        value = settings.m_iGroupMeetingSeconds;
    }
    m_pLabelDuration->setText(formatSeconds(value));
    // Undoes the hide of an earlier tick at which a counter stood at zero.
    m_pLabelDuration->show();
}

void WindowTitleWidget::slotSignalTimeout()
{
    // Without an active room the icon keeps its last state.
    MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
    if (!room)
        return;
    displayLoading(room->m_bRtcConnectionLost);
    UpdateNetStatus();
}

// 0 closes, 1 minimises, 2 maximises or restores; other values are ignored.
void WindowTitleWidget::onClickMacBtn(int iBtnType, QPushButton* pMacBtn)
{
    Q_UNUSED(pMacBtn);
    switch (iBtnType) {
    case 2:
        ShowMeetingRoomMax();
        break;
    case 1:
        emit sigMeetingRoomMinimize();
        break;
    case 0:
        on_pushButtonClose_clicked();
        break;
    default:
        break;
    }
}

void WindowTitleWidget::on_pushButtonClose_clicked()
{
    qInfo() << "[APP]on_pushButtonClose_clicked";
    emit sigMeetingClose();
}

void WindowTitleWidget::on_pushButtonMaximize_clicked() { ShowMeetingRoomMax(); }

void WindowTitleWidget::on_pushButtonMinimize_clicked() { emit sigMeetingRoomMinimize(); }

void WindowTitleWidget::on_pushButtonSignal_clicked()
{
    qInfo() << "on_pushButtonSignal_clicked";
    // Under the network icon, centred on it, and whole on the screen: with
    // the side panel open the icon may lie at or past the screen's edge.
    const QRect icon(m_pBtnSignal->mapToGlobal(QPoint(0, 0)), m_pBtnSignal->size());
    // screenAt returns null for a point outside every screen; the button's own screen then takes
    // over.
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = m_pBtnSignal->screen();
    const QSize size = m_pNetInfoDlg->size();
    m_pNetInfoDlg->move(PopupPlacement::below(icon, size, PopupPlacement::centredOffset(icon.width(), size.width()), 4,
                                              screen ? screen->availableGeometry() : QRect()));
    m_pNetInfoDlg->showAndAutoHide();
}

bool WindowTitleWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && !m_bFullScreenStyle
        && (watched == m_pFrame || watched == m_pBtnSignal || watched == m_pLoadingWgt)) {
        ShowMeetingRoomMax();
    } else if (event->type() == QEvent::Enter && (watched == m_pBtnSignal || watched == m_pLoadingWgt)) {
        auto* w = static_cast<QWidget*>(watched);
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        // Confirms that the cursor is over the widget at this moment, and keeps a net info window
        // that is already open from being placed again.
        if (global.contains(QCursor::pos()) && m_pNetInfoDlg && !m_pNetInfoDlg->isVisible())
            on_pushButtonSignal_clicked();
    }
    // The base version returns false, so the watched widget still gets the event after the
    // reaction here.
    return QWidget::eventFilter(watched, event);
}

void WindowTitleWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame is in no layout of this widget, so its size has to follow by hand.
    m_pFrame->setGeometry(0, 0, width(), height());
}
