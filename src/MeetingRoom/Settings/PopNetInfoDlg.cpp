/*
 * Builds a small fixed-size pop-up by hand and fills it with the connection's state, delay and
 * loss. The constructor creates the labels and buttons first, then applies the style sheet and
 * connects the two buttons. Each time the pop-up is shown, showEvent calls updateData, which asks
 * the active room whether the connection is lost and otherwise takes the figures from QGlobalData.
 * There is no timer for the figures: while the pop-up stays open they change only when updateData
 * is called again. Both buttons pass the request on as a signal and hide the pop-up.
 */
#include "MeetingRoom/Settings/PopNetInfoDlg.h"

#include "Common/GenerateResources.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Settings/QualityResources.h"
#include "QGlobalData.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kNetDetectDelayMs = 100;
// Right-aligned, ending 18 px from the right edge; while reconnecting the
// "-" stands 16 px further left.
const QPoint kDelayPos(123, 56);
const QPoint kDelayPosReconnecting(107, 56);

QLabel* netInfoLabel(QWidget* parent, const char* name, const QString& text, const QRect& rc,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps Qt from guessing at markup in whatever is set later.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rc);
    label->setAlignment(align);
    return label;
}

QPushButton* netInfoButton(QWidget* parent, const char* name, const QString& text, const QRect& rc)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    // A click on the button does not move the keyboard focus to it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(rc);
    return button;
}

} // namespace

PopNetInfoDlg::PopNetInfoDlg(QWidget* parent) : QWidget(parent)
{
    QualityResources::init();
    // A pop-up: a click outside closes it. The focus is no guide: on a
    // click-to-focus desktop the click that opened it hands the focus to the
    // room right after it showed. The kind first: flags changed after the
    // style sheet restyle the whole pop-up.
    // Its corners as round as its style sheet paints its ground.
    WindowKind::setUp(this, WindowKind::Kind::Popup, QString(), {}, 8);
    // Has to come before the two connects, which need the button pointers that it sets.
    buildForm();
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/PopNetInfoDlg.qss"));
    connect(m_pBtnQosMonitor, &QPushButton::clicked, this, &PopNetInfoDlg::on_btnQosMonitor_clicked);
    connect(m_pBtnNetDetect, &QPushButton::clicked, this, &PopNetInfoDlg::on_btnNetDetect_clicked);
    hide();
}

PopNetInfoDlg::~PopNetInfoDlg() = default;

void PopNetInfoDlg::buildForm()
{
    setObjectName(QStringLiteral("PopNetInfoDlgClass"));
    setWindowTitle(QStringLiteral("网络信息"));
    setFixedSize(200, 195);
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    // A bare QWidget does not paint a style sheet background by default; this attribute turns that
    // on.
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setGeometry(0, 0, 200, 195);
    // The texts given here are start values, replaced by updateData before the pop-up is first
    // seen.
    m_pLbTitle = netInfoLabel(widget, "lbTitle", QStringLiteral("网络连接正常"), QRect(18, 18, 161, 18));
    netInfoLabel(widget, "label_2", QStringLiteral("延迟"), QRect(18, 56, 41, 18));
    m_pLbDelay = netInfoLabel(widget, "lbDelay", QStringLiteral("50 ms"), QRect(kDelayPos, QSize(59, 20)),
                              Qt::AlignRight | Qt::AlignVCenter);
    netInfoLabel(widget, "label_5", QStringLiteral("丢包率"), QRect(18, 91, 48, 18));
    auto* up = netInfoButton(widget, "btnUp", QString(), QRect(140, 92, 16, 16));
    // Disabled, so it cannot be clicked and takes no part in the pop-up's actions.
    up->setEnabled(false);
    m_pLbUp = netInfoLabel(widget, "lbUp", QStringLiteral("0.0%"), QRect(158, 90, 40, 20));
    netInfoLabel(widget, "lbDownload", QString(), QRect(123, 120, 20, 20));
    auto* down = netInfoButton(widget, "btnDown", QString(), QRect(140, 120, 16, 16));
    down->setEnabled(false);
    m_pLbDown = netInfoLabel(widget, "lbDown", QStringLiteral("0.0%"), QRect(158, 118, 40, 20));
    auto* line = new QFrame(widget);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, 154, 200, 1);
    auto* line2 = new QFrame(widget);
    line2->setObjectName(QStringLiteral("line_2"));
    line2->setFrameShape(QFrame::VLine);
    line2->setGeometry(100, 155, 1, 40);
    // The vertical line at x 100 halves the foot, and each 68 px button sits 16 px inside its
    // half: 16 to 84 here, 116 to 184 for the other.
    m_pBtnNetDetect = netInfoButton(widget, "btnNetDetect", QStringLiteral("网络检测"), QRect(16, 165, 68, 20));
    m_pBtnQosMonitor = netInfoButton(widget, "btnQosMonitor", QStringLiteral("会议质量"), QRect(116, 165, 68, 20));
}

void PopNetInfoDlg::showAndAutoHide()
{
    // Showing a hidden pop-up runs showEvent and with it updateData. If it is already visible, Qt
    // sends no show event, so the call just raises it and the figures stay as they are.
    show();
    raise();
}

void PopNetInfoDlg::updateData()
{
    MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
    // Without an active room this branch is skipped and the figures from the hub are shown.
    if (room && room->IsRtcConnectionLost()) {
        m_pLbTitle->setText(QStringLiteral("网络断开，正在重连"));
        m_pLbDelay->setText(QStringLiteral("-"));
        m_pLbDelay->move(kDelayPosReconnecting);
        m_pLbUp->setText(QStringLiteral("-"));
        m_pLbDown->setText(QStringLiteral("-"));
        return;
    }
    const stNetStats& net = QGlobalData::Instance().m_stQosStatistic.stNet;
    // Undoes the shift of the reconnecting branch, which may have run on an earlier call.
    m_pLbDelay->move(kDelayPos);
    // A netType of 0 changes the title alone; the delay and loss below are still written from the
    // same record.
    m_pLbTitle->setText(net.netType != 0 ? QStringLiteral("网络连接正常") : QStringLiteral("网络连接断开"));
    m_pLbDelay->setText(QString::number(net.rtt) + QStringLiteral(" ms"));
    // The rate is printed as it stands, with no scaling from a fraction: 3 becomes "3%".
    m_pLbUp->setText(QString::number(net.upLossRate) + QLatin1Char('%'));
    m_pLbDown->setText(QString::number(net.downLossRate) + QLatin1Char('%'));
}

void PopNetInfoDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateData();
}

void PopNetInfoDlg::on_btnQosMonitor_clicked()
{
    emit sigBtnQosMonitorCliked();
    hide();
}

void PopNetInfoDlg::on_btnNetDetect_clicked()
{
    // The pop-up goes at once; the check follows when it has gone.
    QTimer::singleShot(kNetDetectDelayMs, this, [this] {
        // The cursor position is read when the timer fires, so it is where the mouse is then, not
        // where the click was.
        emit QGlobalData::Instance().sigNetCheck(this, QCursor::pos());
    });
    hide();
}
