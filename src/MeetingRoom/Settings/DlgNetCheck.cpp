/*
 * Shows a reachability check as rows that settle in turn, although the probes all go out together.
 * showEvent calls StartDetect, which resets the labels, starts the tick timer and, a few
 * milliseconds later, has startProbes send the probes and hand their ids to m_run. Answers arrive
 * by signal and are only passed to m_run; the ticks of timerEvent turn the spinner and ask m_run
 * for the next settled row, and finishRun stops the timer after the last one. The text of the
 * check button doubles as the running state.
 */
#include "MeetingRoom/Settings/DlgNetCheck.h"

#include "Common/GenerateResources.h"
#include "Common/RtcHelper.h"
#include "Component/MessageTip.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Settings/NetCheckHosts.h"
#include "MeetingRoom/Settings/QualityResources.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

const QString kNetCheckWaiting = QStringLiteral("待检测");
const QString kNetCheckChecking = QStringLiteral("正在检测");
// Also the mark of a running check: onCheckButtonClicked compares the button's text with this
// string, so the button has to carry exactly this text while a check runs.
const QString kNetCheckStop = QStringLiteral("退出检测");
const QString kNetCheckAgain = QStringLiteral("重新检测");
const QString kNetCheckRunning = QStringLiteral("网络检测中...");
const QString kNetCheckDone = QStringLiteral("网络检测完成");
constexpr int kNetCheckProbeDelayMs = 3;
constexpr int kNetCheckFrames = 16;

// Shared by all dialogs for the whole run: the rhythm of the rows, the
// spinner's frame, the window flags of the first raise and the pace.
int s_iNetCheckTick = 1;
int s_iNetCheckFrame = 0;
bool s_bNetCheckFlagsSaved = false;
Qt::WindowFlags s_netCheckFlags;
DlgNetCheck::Timing s_netCheckTiming;

// The wording of one row as UTF-8 bytes, which is why its uses go through QString::fromUtf8. A
// null okText marks a row whose success is shown as its time.
struct NetCheckRowText {
    const char* name;
    const char* okText;   // null: the milliseconds
    const char* failText;
};
// The index is the row number and ties together this table, the object names, the widths, the
// hosts and the probe ids, so a row has to be inserted or moved in all of them at once.
const NetCheckRowText kNetCheckRows[NetCheckRun::kRows] = {
    {"个人手机号登录", "可以登录", "不可登录"}, {"企业账号登录", "可以登录", "不可登录"},
    {"公有云会议", "可以入会", "不可入会"},     {"私有云会议", "可以入会", "不可入会"},
    {"公有云连接耗时", nullptr, "网络异常"},    {"私有云连接耗时", nullptr, "网络异常"},
};
const char* const kNetCheckNameObjects[NetCheckRun::kRows] = {
    "labelPhoneLogin", "labelCompanyLogin", "labelPubMeeting", "labelPrivateMeeting", "labelPubConnectTime",
    "labelCompanyTimeout"};
const int kNetCheckNameWidths[NetCheckRun::kRows] = {141, 171, 131, 171, 171, 171};

// Qt does not evaluate the property selectors of a style sheet again when a dynamic property
// changes; unpolish and polish force it. Needed after each change of "status".
void repolishNetCheck(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QLabel* netCheckLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rc)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rc);
    return label;
}

} // namespace

void DlgNetCheck::setTiming(const Timing& timing) { s_netCheckTiming = timing; }

DlgNetCheck::Timing DlgNetCheck::timing() { return s_netCheckTiming; }

DlgNetCheck::DlgNetCheck(bool bRoomStyle, QWidget* parent) : PlacedAsShown(parent), m_bRoomStyle(bRoomStyle)
{
    QualityResources::init();
    // The flags before any style sheet: set after one, they make Qt style
    // the whole dialog a second time.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 8);
    buildForm();
    GenerateResources(this, bRoomStyle ? QStringLiteral(":/qss/login/DlgNetCheckRoom.qss")
                                       : QStringLiteral(":/qss/login/DlgNetCheck.qss"));
    setMouseTracking(true);
    InitSlotMap();
    GenerateLoadingFrames();
    m_pTip = new MessageTip(QString(), m_pWidgetContent, MessageTips_NetCheck);
    m_pTip->hide();
    m_pLabelCheckLoading->hide();
    // Started once and never restarted: startProbes and TestCheckStatusByCheckID both pass times
    // of this clock to m_run, so the times can be compared.
    m_clock.start();
}

DlgNetCheck::~DlgNetCheck() = default;

void DlgNetCheck::buildForm()
{
    setObjectName(QStringLiteral("DlgNetCheck"));
    setWindowTitle(QStringLiteral("网络检测"));
    setFixedSize(402, 397);
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("widget"));
    container->setAttribute(Qt::WA_StyledBackground);
    container->setGeometry(0, 0, 402, 397);
    auto* column = new QVBoxLayout(container);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_pWidgetTop = new QWidget(container);
    m_pWidgetTop->setObjectName(QStringLiteral("widgetTop"));
    m_pWidgetTop->setMinimumHeight(62);
    m_pWidgetTop->setMaximumHeight(62);
    m_pWidgetContent = new QWidget(container);
    m_pWidgetContent->setObjectName(QStringLiteral("widgetContent"));
    m_pWidgetContent->setMaximumHeight(400);
    column->addWidget(m_pWidgetTop);
    column->addWidget(m_pWidgetContent);
    column->activate();

    m_pLabelNetwork = netCheckLabel(m_pWidgetTop, QStringLiteral("labelNetwork"), QString(), QRect(20, 21, 20, 20));
    m_pLabelNetInfo = netCheckLabel(m_pWidgetTop, QStringLiteral("labelNetInfo"), kNetCheckRunning,
                                    QRect(46, 20, 221, 22));
    auto* line = new QFrame(m_pWidgetTop);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, 61, 400, 1);
    line->setStyleSheet(m_bRoomStyle ? QStringLiteral("background-color:#26E6E9ED;")
                                     : QStringLiteral("background-color:#E6E9ED;"));
    m_pButtonClose = new QPushButton(m_pWidgetTop);
    m_pButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pButtonClose->setGeometry(360, 20, 20, 20);
    m_pButtonClose->setFocusPolicy(Qt::NoFocus);

    for (int i = 0; i < NetCheckRun::kRows; ++i) {
        const QString object = QLatin1String(kNetCheckNameObjects[i]);
        m_names[size_t(i)] = netCheckLabel(m_pWidgetContent, object, QString::fromUtf8(kNetCheckRows[i].name),
                                           QRect(20, 20 + 40 * i, kNetCheckNameWidths[i], 20));
        // The right edge is 271 + 111 = 382, which leaves 20 of the 402 pixels free, the same
        // margin that SetCheckStatus and alignResults keep.
        QLabel* result = netCheckLabel(m_pWidgetContent, object + QStringLiteral("_val"), kNetCheckWaiting,
                                       QRect(271, 14 + 40 * i, 111, 32));
        result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_results[size_t(i)] = result;
    }
    m_pPubTip = netCheckLabel(m_pWidgetContent, QStringLiteral("labelPubMeeting_tip"), QString(), QRect(92, 103, 16, 16));
    m_pPrivateTip =
        netCheckLabel(m_pWidgetContent, QStringLiteral("labelPrivateMeeting_tip"), QString(), QRect(92, 143, 16, 16));
    m_pLabelCheckLoading = netCheckLabel(m_pWidgetContent, QStringLiteral("labelCheckLoading"), QString(),
                                         QRect(0, 0, 16, 16));
    m_pLabelCheckLoading->setScaledContents(true);
    m_pButtonCheck = new QPushButton(kNetCheckStop, m_pWidgetContent);
    m_pButtonCheck->setObjectName(QStringLiteral("pushButtonCheck"));
    m_pButtonCheck->setGeometry(150, 280, 100, 34);
    m_pButtonCheck->setFocusPolicy(Qt::NoFocus);
}

void DlgNetCheck::InitSlotMap()
{
    connect(m_pButtonClose, &QPushButton::clicked, this, &DlgNetCheck::askToBeReplaced);
    connect(m_pButtonCheck, &QPushButton::clicked, this, &DlgNetCheck::onCheckButtonClicked);
    connect(SDKSignal::Get(), &SDKSignal::sigDetectNetworkReachable, this, &DlgNetCheck::onDetectNetworkReachable);
    m_pPubTip->installEventFilter(this);
    m_pPrivateTip->installEventFilter(this);
}

// Draws the rotated copies once, so that a tick only swaps pixmaps. Each frame turns 22 degrees
// further, from 0 up to 330 for frame 15.
void DlgNetCheck::GenerateLoadingFrames()
{
    const QPixmap image = QPixmap(QStringLiteral(":/Image/login/ico_loading_blue_2x.png"))
                              .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_frames.clear();
    m_frames.reserve(kNetCheckFrames);
    for (int i = 0; i < kNetCheckFrames; ++i) {
        QPixmap frame(16, 16);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Rotation is about the origin, so the centre (8, 8) is moved there first and back
        // afterwards; without that the image would swing out of the frame.
        painter.translate(8, 8);
        painter.rotate(22.0 * i);
        painter.translate(-8, -8);
        painter.drawPixmap(0, 0, image);
        painter.end();
        m_frames.push_back(frame);
    }
    m_pLabelCheckLoading->setPixmap(m_frames.front());
}

void DlgNetCheck::onCheckButtonClicked()
{
    if (m_pButtonCheck->text() == kNetCheckStop)
        askToBeReplaced();
    else
        StartDetect();
}

void DlgNetCheck::askToBeReplaced()
{
    hide();
    // The host deletes this dialog later and keeps a fresh one in its place.
    emit QGlobalData::Instance().sigHideNetCheck(this);
}

void DlgNetCheck::closeEvent(QCloseEvent* event)
{
    // An accepted close would let Qt hide the dialog itself, and delete it if it had that
    // attribute; ignoring the event leaves both to askToBeReplaced and the host.
    event->ignore();
    askToBeReplaced();
}

// May be called while a check is still running: the existing timer is kept, and raising m_ullRun
// makes an earlier probe start that is still waiting return without effect.
void DlgNetCheck::StartDetect()
{
    m_run.clear();
    InitUIStatus();
    if (m_iTimerId == 0)
        m_iTimerId = startTimer(s_netCheckTiming.iTickMs, Qt::CoarseTimer);
    const quint64 run = ++m_ullRun;
    QTimer::singleShot(kNetCheckProbeDelayMs, this, [this, run] { startProbes(run); });
}

void DlgNetCheck::startProbes(quint64 run)
{
    // A newer start took this one's place.
    if (run != m_ullRun)
        return;
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->SetEnvForNetworkCheck();
    const std::array<QString, 6> hosts = NetCheckHosts::load();
    // An id stays 0 for a row without a valid host and for a probe that did not start, so
    // m_run.start can tell the rows that no answer will come for.
    std::array<unsigned int, NetCheckRun::kRows> ids{};
    for (int i = 0; i < NetCheckRun::kRows; ++i) {
        const QString& host = hosts[size_t(i)];
        if (!NetCheckHosts::isValidHost(host)) {
            qWarning().noquote() << "[APP]network check: row" << i + 1 << "has no valid host in the settings:"
                                 << host.left(64);
            continue;
        }
        ids[size_t(i)] = rtc->TestNetworkReachable(host.toUtf8().constData(), true, NetCheckRun::kProbeTimeoutMs);
        if (ids[size_t(i)] == 0)
            qWarning().noquote() << "[APP]network check: the probe of row" << i + 1 << "did not start";
    }
    m_run.start(ids, m_clock.elapsed(), s_netCheckTiming.iAnswerWaitMs);
}

// Changes no label: the row is updated at a later tick, when m_run.resolve yields it. Answers that
// come in a burst therefore still appear one by one.
void DlgNetCheck::onDetectNetworkReachable(unsigned int checkId, const QString& text, bool bOk, int iMs)
{
    // Answers of an earlier run, or of another dialog's probes, are not ours.
    m_run.answer(checkId, text.toUtf8(), bOk, iMs);
}

// Row 0 is set to checking last, because the loop moves all results to the right edge and hides
// the spinner of a row that was being checked.
void DlgNetCheck::InitUIStatus()
{
    for (QLabel* result : m_results)
        SetCheckStatus(result, 0, kNetCheckWaiting);
    m_pButtonCheck->setText(kNetCheckStop);
    m_pButtonCheck->setProperty("status", QStringLiteral("checking"));
    repolishNetCheck(m_pButtonCheck);
    m_pLabelNetInfo->setText(kNetCheckRunning);
    m_pLabelNetwork->setProperty("status", QString());
    repolishNetCheck(m_pLabelNetwork);
    SetCheckStatus(m_results[0], 1, kNetCheckChecking);
}

// iStatus is 0 for not checked, 1 for checking, 2 for passed and 3 for failed; other values clear
// the property. The rows share one spinner: a row that leaves checking hides it, and a row that
// enters checking shows it beside its label.
void DlgNetCheck::SetCheckStatus(QLabel* pWgtStatus, int iStatus, const QString& qstrText)
{
    if (!pWgtStatus) {
        qWarning("nullptr == pWgtStatus");
        return;
    }
    if (pWgtStatus->property("status").toString() == QLatin1String("checking"))
        m_pLabelCheckLoading->hide();
    const int iWidth = m_pWidgetContent->width();
    if (iStatus == 1) {
        // With widths of 402, 111 and 16 the label goes to x = 255 and the spinner to 255 + 111 +
        // 4 = 370. For row 0 the spinner's y is 14 + (32 - 16) / 2 = 22.
        pWgtStatus->move(iWidth - pWgtStatus->width() - m_pLabelCheckLoading->width() - 20, pWgtStatus->y());
        m_pLabelCheckLoading->move(pWgtStatus->x() + pWgtStatus->width() + 4,
                                   pWgtStatus->y() + (pWgtStatus->height() - m_pLabelCheckLoading->height()) / 2);
        m_pLabelCheckLoading->show();
    } else {
        pWgtStatus->move(iWidth - pWgtStatus->width() - 20, pWgtStatus->y());
    }
    static const char* const kStatus[] = {"nocheck", "checking", "check_ok", "check_failed"};
    pWgtStatus->setText(qstrText);
    pWgtStatus->setProperty("status", iStatus >= 0 && iStatus <= 3 ? QLatin1String(kStatus[iStatus]) : QString());
    repolishNetCheck(pWgtStatus);
}

void DlgNetCheck::TestCheckStatusByCheckID()
{
    // The counter starts at 1 and is read before the increment, so at the default pace ticks 20,
    // 40 and 60 pass, 20 * 100 ms = 2 s apart. StartDetect does not reset it, so the first row of
    // a later check may settle after fewer ticks. With 0 ticks per row every tick passes.
    const int iTick = s_iNetCheckTick++;
    if (s_netCheckTiming.iTicksPerRow > 0 && iTick % s_netCheckTiming.iTicksPerRow != 0)
        return;
    const std::optional<NetCheckRun::Settled> settled = m_run.resolve(m_clock.elapsed());
    if (!settled)
        return;
    const int row = settled->iRow;
    const NetCheckRowText& text = kNetCheckRows[row];
    if (settled->bTimedOut)
        qWarning().noquote() << "[APP]network check: row" << row + 1 << "got no answer in time";
    // A failed row shows its fail text whatever its kind. A passed one shows okText or, where that
    // is null, a time such as "35 ms" in the neutral status 0.
    if (!settled->bOk)
        SetCheckStatus(m_results[size_t(row)], 3, QString::fromUtf8(text.failText));
    else if (text.okText)
        SetCheckStatus(m_results[size_t(row)], 2, QString::fromUtf8(text.okText));
    else
        SetCheckStatus(m_results[size_t(row)], 0, QStringLiteral("%1 ms").arg(settled->iMs));
    // The settled row has to be set before this one: SetCheckStatus hides the shared spinner when
    // a row leaves checking, and in the other order that would take it from the new row.
    if (row + 1 < NetCheckRun::kRows)
        SetCheckStatus(m_results[size_t(row) + 1], 1, kNetCheckChecking);
    else
        finishRun();
}

// The new button text makes the next click start a check instead of closing the dialog. Setting
// m_iTimerId to 0 is what lets StartDetect start a timer again.
void DlgNetCheck::finishRun()
{
    m_pButtonCheck->setText(kNetCheckAgain);
    m_pButtonCheck->setProperty("status", QString());
    repolishNetCheck(m_pButtonCheck);
    m_pLabelNetInfo->setText(kNetCheckDone);
    m_pLabelNetwork->setProperty("status", QStringLiteral("complete"));
    repolishNetCheck(m_pLabelNetwork);
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
        m_iTimerId = 0;
    }
}

void DlgNetCheck::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_iTimerId) {
        QDialog::timerEvent(event);
        return;
    }
    if (m_pLabelCheckLoading->isVisible() && !m_frames.empty()) {
        m_pLabelCheckLoading->setPixmap(m_frames[size_t(s_iNetCheckFrame)]);
        s_iNetCheckFrame = (s_iNetCheckFrame + 1) % kNetCheckFrames;
    }
    TestCheckStatusByCheckID();
}

void DlgNetCheck::alignResults()
{
    const int iWidth = m_pWidgetContent->width();
    for (QLabel* result : m_results)
        result->move(iWidth - result->width() - 20, result->y());
}

void DlgNetCheck::showEvent(QShowEvent*)
{
    // The re-show of a raise to the top is the same show.
    if (m_bReshowing)
        return;
    alignResults();
    StartDetect();
    TestRaiseTop();
}

void DlgNetCheck::hideEvent(QHideEvent* event) { QDialog::hideEvent(event); }

// setWindowFlags and setParent hide a visible window, so each is followed by showNormal, which
// enters showEvent again. m_bReshowing makes that nested call return; without it the check would
// start over and this method would be called from within itself.
void DlgNetCheck::TestRaiseTop()
{
    if (!s_bNetCheckFlagsSaved) {
        s_netCheckFlags = windowFlags();
        s_bNetCheckFlagsSaved = true;
    }
    ShareManager* share = ShareManager::GetInstance();
    m_bReshowing = true;
    // When neither kind of share is on, the saved flags come back if an earlier share changed
    // them. The parent given up by setParent(nullptr) does not, so from then on no parent deletes
    // the dialog.
    if (!share->IsShareSameToDesktop() && !share->IsShareWhiteboard()) {
        if (windowFlags() != s_netCheckFlags) {
            setWindowFlags(s_netCheckFlags);
            showNormal();
        }
    } else if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        // Over a shared screen: a window of its own, above it.
        setParent(nullptr, s_netCheckFlags | Qt::WindowStaysOnTopHint);
        showNormal();
        raise();
    }
    m_bReshowing = false;
    emit QGlobalData::Instance().sigWBDialogShow(this, true);
}

bool DlgNetCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPubTip || watched == m_pPrivateTip) {
        auto* icon = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::Enter) {
            m_pTip->setTipsContents(icon == m_pPubTip ? QStringLiteral("使用个人手机号登录发起的会议")
                                                      : QStringLiteral("使用企业账号登录发起的会议"));
            // Icon and bubble are both children of m_pWidgetContent, so the icon's coordinates
            // serve directly: x = 92 + 16 + 4 = 112, with the bubble centred on the icon's height.
            m_pTip->move(icon->x() + icon->width() + 4, icon->y() + icon->height() / 2 - m_pTip->height() / 2);
            m_pTip->show();
            m_pTip->raise();
        } else if (event->type() == QEvent::Leave) {
            m_pTip->hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DlgNetCheck::mousePressEvent(QMouseEvent* event)
{
    if (m_pWidgetTop->geometry().contains(event->pos())) {
        m_bDragging = true;
        m_ptDrag = event->globalPos();
    }
    QDialog::mousePressEvent(event);
}

void DlgNetCheck::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is on, so moves also come with no button held; the flag tells a drag apart.
    // The step is taken in global coordinates because local ones shift with the window as it
    // moves.
    if (m_bDragging) {
        move(pos() + event->globalPos() - m_ptDrag);
        m_ptDrag = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

void DlgNetCheck::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}
