/*
 * Shows call-quality figures, refreshed once a second from the statistics in QGlobalData. A tick
 * of timerEvent first runs updateAttendeInfo, which brings the attendee list and the shown name up
 * to date, and then, if the dialog is visible, updateQosInfo, which reads the choice. That choice
 * decides the audio and video rows: by default the local upload beside the loudest and the largest
 * remote stream, otherwise one attendee's figures. The statistics are not just read: update
 * methods zero figures and erase entries of the remote map in place, so a reference or iterator to
 * an entry ends with its erase.
 */
#include "MeetingRoom/Settings/DlgQosMonitor.h"

#include "Common/GenerateResources.h"
#include "Component/MessageTip.h"
#include "Component/PopupPlacement.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Settings/DlgQosUserSearch.h"
#include "MeetingRoom/Settings/QosFigures.h"
#include "MeetingRoom/Settings/QualityResources.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimerEvent>

#include <cstring>

namespace {

const QString kQosEmpty = QStringLiteral("-");
// Doubles as a marker: updateQosInfo searches the name label for this text to tell whether the
// selector already shows the default entry, so that entry's name has to contain it.
const QString kQosDefault = QStringLiteral("默认");
const QString kQosHint = QStringLiteral("默认展示音量最大和视频分辨率最大的用户数据");
constexpr int kQosRefreshMs = 1000;

// The last pointer position of a drag, shared by all monitors.
QPoint s_ptQosDragLast;

// Without a rectangle the label is left to a layout, as in qosTitleStrip; QRect() is invalid and
// so skips setGeometry.
QLabel* qosLabel(QWidget* parent, const char* name, const QString& text, const QRect& rc = QRect())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Names and figures come from other users and the library: never markup.
    label->setTextFormat(Qt::PlainText);
    if (rc.isValid())
        label->setGeometry(rc);
    return label;
}

QPushButton* qosArrow(QWidget* parent, const char* name, bool bUp, const QPoint& pt)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("arrow", bUp ? QStringLiteral("up") : QStringLiteral("down"));
    button->setGeometry(pt.x(), pt.y(), 16, 16);
    return button;
}

QWidget* qosPanel(QWidget* parent, const char* name, const QRect& rc)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setGeometry(rc);
    return panel;
}

QFrame* qosLine(QWidget* parent, const char* name, int x)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("background-color:#5A5F6A;"));
    line->setGeometry(x, 10, 1, 20);
    return line;
}

// A card title strip with its name on the left and a value on the right.
QLabel* qosTitleStrip(QWidget* strip, const char* nameObject, const QString& name, const char* valueObject,
                      QLabel** nameOut = nullptr)
{
    strip->setFixedHeight(40);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    QLabel* left = qosLabel(strip, nameObject, name);
    // Null when the strip has no value, as for audio and video; the caller then gets null back.
    QLabel* right = valueObject ? qosLabel(strip, valueObject, QString()) : nullptr;
    row->addWidget(left);
    row->addStretch();
    if (right) {
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(right);
    }
    // Only the network card asks for the name label, because updateInfoOverall replaces its text
    // with the kind of network.
    if (nameOut)
        *nameOut = left;
    return right;
}

// Writes through the reference into the caller's entry. For entries of the hub the old figures are
// then gone for later readers too, not just for this refresh.
void qosZeroVideo(ZelCloudRTCRemoteStatistics& s)
{
    s.width = s.height = s.frameRate = s.videoBitrate = 0;
}

void qosZeroAudio(ZelCloudRTCRemoteStatistics& s)
{
    s.audioLevel = s.audioBitrate = 0;
}

// Null both for a user without an entry and for an entry that holds no tile. updateSelUserDownQos
// then leaves the labels as they are, while updateAutoDownQos shows the figures anyway.
CVideoCtrl* qosRemoteTile(const std::string& strUserId)
{
    const QGlobalData::TileMapView map = QGlobalData::Instance().GetUserVideoMapPtr();
    const auto it = map->find(strUserId);
    return it == map->end() ? nullptr : it->second;
}

// State 1 gives on, 0 gives off and any other value none: kind "audio" with state 1 asks for
// qos_audio_on.svg.
QString qosStateStyle(const char* kind, int iState)
{
    const char* suffix = iState == 1 ? "on" : iState == 0 ? "off" : "none";
    return QStringLiteral("border: none; background: transparent; image:url(:/Image/VideoSvg/qos_%1_%2.svg);")
        .arg(QLatin1String(kind), QLatin1String(suffix));
}

} // namespace

DlgQosMonitor::DlgQosMonitor(QWidget* parent) : QDialog(parent)
{
    QualityResources::init();
    // The kind first: window flags changed after the style sheet restyle the whole dialog.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 8);
    buildForm();
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/dlgQosMonitor.qss"));

    m_pTip = new MessageTip(kQosHint, m_form.frame, MessageTips_QosMonitor);
    m_pTip->hide();

    m_form.labelTips->installEventFilter(this);
    m_form.wgtAttendeeSelector->installEventFilter(this);
    m_form.lbAttendeeName->installEventFilter(this);
    // The default entry stands for no single attendee and has no device states to show;
    // updateAttendeInfo brings the buttons back once a person is chosen.
    m_form.btnAudio->hide();
    m_form.btnVideo->hide();

    m_pUserSearch = new DlgQosUserSearch(this);
    m_pUserSearch->hide();
    // Refreshes at once instead of at the next tick. SelectDefaultItem may lead here too, so
    // updateQosInfo can be entered again from within itself.
    connect(m_pUserSearch, &DlgQosUserSearch::sigAttendeeItemSelected, this, [this] {
        updateAttendeInfo();
        updateQosInfo();
    });
    connect(m_form.pushButtonClose, &QPushButton::clicked, this, &DlgQosMonitor::on_pushButtonClose_clicked);
    connect(m_form.btnArrowDown, &QPushButton::clicked, this, &DlgQosMonitor::on_btnArrowDown_clicked);
    // In-meeting dialogs close when the meeting ends.
    connect(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget, this, [this](int, const QString&) { hide(); });

    m_iTimerId = startTimer(kQosRefreshMs, Qt::CoarseTimer);
    adoptMachineFigures();
}

// Copies the machine's clock rate and core count into the hub once, at construction. A value of 0
// or less counts as unknown and leaves the hub's figure alone.
void DlgQosMonitor::adoptMachineFigures()
{
    stQosStatistic& qos = QGlobalData::Instance().m_stQosStatistic;
    if (PlatformOperateMac::s_iCPUFreqMHZ > 0)
        qos.strCpuClock = QosFigures::cpuClockText(PlatformOperateMac::s_iCPUFreqMHZ).toStdString();
    if (PlatformOperateMac::s_iCPUCoreCount > 0)
        qos.iCpuCores = PlatformOperateMac::s_iCPUCoreCount;
}

DlgQosMonitor::~DlgQosMonitor() = default;

// Places the widgets by fixed coordinates in the 800 by 602 frame and keeps in m_form those that
// other methods use. A body panel starts where its title strip ends, for example at 92 + 40 = 132
// for the cards, so heights and positions have to be changed together.
void DlgQosMonitor::buildForm()
{
    setObjectName(QStringLiteral("dlgQosMonitorClass"));
    setWindowTitle(QStringLiteral("会议质量"));
    setFixedSize(800, 602);
    Form& f = m_form;
    f.frame = qosPanel(this, "frame", QRect(0, 0, 800, 602));
    qosLabel(f.frame, "lbTitle", QStringLiteral("会议质量"), QRect(365, 20, 71, 20));
    f.pushButtonClose = new QPushButton(f.frame);
    f.pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    f.pushButtonClose->setFlat(true);
    f.pushButtonClose->setGeometry(759, 19, 21, 21);
    qosLabel(f.frame, "lbGlobalInfo", QStringLiteral("总体情况"), QRect(20, 56, 81, 31));

    // CPU card.
    f.lbCPU_val = qosTitleStrip(qosPanel(f.frame, "title_cpu", QRect(20, 92, 251, 40)), "lbCPU",
                                QStringLiteral("CPU"), "lbCPU_val");
    QWidget* cpu = qosPanel(f.frame, "widget_cpu", QRect(20, 132, 251, 88));
    qosLabel(cpu, "label_5", CGlobal::Instance().GetAppName(), QRect(16, 16, 140, 20));
    f.lbProcessCpu = qosLabel(cpu, "lbProcessCpu", QString(), QRect(170, 20, 70, 20));
    qosLabel(cpu, "label_8", QStringLiteral("其他"), QRect(16, 52, 140, 20));
    f.lbOtherCpu = qosLabel(cpu, "lbOtherCpu", QString(), QRect(170, 52, 70, 20));

    // Memory card.
    QWidget* memTitle = qosPanel(f.frame, "title_mem", QRect(284, 92, 224, 40));
    qosLabel(memTitle, "lbMemory", QStringLiteral("内存"), QRect(16, 9, 100, 22));
    f.lbMemory_val = qosLabel(memTitle, "lbMemory_val", QString(), QRect(140, 9, 70, 22));
    QWidget* mem = qosPanel(f.frame, "widget_mem", QRect(284, 132, 224, 88));
    qosLabel(mem, "label_11", CGlobal::Instance().GetAppName(), QRect(16, 16, 120, 20));
    f.lbProcessMem = qosLabel(mem, "lbProcessMem", QString(), QRect(140, 20, 80, 20));
    qosLabel(mem, "label_14", QStringLiteral("其他"), QRect(16, 52, 120, 20));
    f.lbOtherMem = qosLabel(mem, "lbOtherMem", QString(), QRect(140, 52, 80, 20));

    // Network card.
    QLabel* netName = nullptr;
    f.lbNetwork_val = qosTitleStrip(qosPanel(f.frame, "title_net", QRect(520, 92, 260, 40)), "lbNetwork",
                                    QStringLiteral("网络"), "lbNetwork_val", &netName);
    f.lbNetwork = netName;
    QWidget* net = qosPanel(f.frame, "widget_net", QRect(520, 132, 260, 88));
    qosLabel(net, "label_17", QStringLiteral("带宽"), QRect(16, 20, 44, 20));
    qosArrow(net, "btnUp", true, QPoint(62, 22));
    f.lbPortUp = qosLabel(net, "lbPortUp", QString(), QRect(80, 20, 80, 20));
    qosArrow(net, "btnDown", false, QPoint(162, 22));
    f.lbPortDown = qosLabel(net, "lbPortDown", QString(), QRect(180, 20, 78, 20));
    qosLabel(net, "label_20", QStringLiteral("丢包率"), QRect(16, 52, 44, 20));
    qosArrow(net, "btnUp_2", true, QPoint(62, 54));
    f.lbLossUp = qosLabel(net, "lbLossUp", QString(), QRect(80, 52, 80, 20));
    qosArrow(net, "btnDown_2", false, QPoint(162, 54));
    f.lbLossDown = qosLabel(net, "lbLossDown", QString(), QRect(180, 52, 78, 20));

    // Audio and video: the selector of the remote user.
    qosLabel(f.frame, "lbRTCInfo", QStringLiteral("音视频"), QRect(20, 250, 51, 41));
    f.wgtAttendeeSelector = qosPanel(f.frame, "wgtAttendeeSelector", QRect(74, 252, 260, 34));
    f.lbAttendeeName = qosLabel(f.wgtAttendeeSelector, "lbAttendeeName", kQosDefault, QRect(12, 7, 120, 20));
    f.btnAudio = new QPushButton(f.wgtAttendeeSelector);
    f.btnAudio->setObjectName(QStringLiteral("btnAudio"));
    f.btnAudio->setGeometry(156, 7, 20, 20);
    f.btnVideo = new QPushButton(f.wgtAttendeeSelector);
    f.btnVideo->setObjectName(QStringLiteral("btnVideo"));
    f.btnVideo->setGeometry(184, 7, 20, 20);
    f.btnArrowDown = new QPushButton(f.wgtAttendeeSelector);
    f.btnArrowDown->setObjectName(QStringLiteral("btnArrowDown"));
    f.btnArrowDown->setGeometry(234, 12, 12, 12);
    f.labelTips = qosLabel(f.frame, "labelTips", QString(), QRect(345, 262, 16, 16));

    // The columns of the audio, video and share rows: a name, then the up
    // and the down figure, each behind its arrow.
    const int xLabel[3] = {16, 281, 516};
    const int xUp[3] = {74, 330, 570};
    const int xUpValue[3] = {92, 348, 590};
    const int xDown[3] = {176, 407, 670};
    const int xDownValue[3] = {194, 425, 688};
    const int xEnd[3] = {277, 512, 760};
    // Each width is the gap to the next element, which keeps texts out of their neighbours. In
    // column 0 the caption is 74 - 16 = 58 wide, the up figure 176 - 92 = 84 and the down figure
    // 277 - 194 = 83; the 16 pixel arrow at 74 ends at 90, before the figure at 92. The figure
    // labels go out through upOut and downOut into m_form.
    auto column = [&](QWidget* row, int c, const char* name, const QString& text, const char* up,
                      const char* upValue, const char* down, const char* downValue, QLabel** upOut,
                      QLabel** downOut) {
        qosLabel(row, name, text, QRect(xLabel[c], 10, xUp[c] - xLabel[c], 20));
        qosArrow(row, up, true, QPoint(xUp[c], 12));
        *upOut = qosLabel(row, upValue, QString(), QRect(xUpValue[c], 10, xDown[c] - xUpValue[c], 20));
        qosArrow(row, down, false, QPoint(xDown[c], 12));
        *downOut = qosLabel(row, downValue, QString(), QRect(xDownValue[c], 10, xEnd[c] - xDownValue[c], 20));
    };

    qosTitleStrip(qosPanel(f.frame, "title_audio", QRect(20, 296, 760, 40)), "lbAudio", QStringLiteral("音频"),
                  nullptr);
    QWidget* audio = qosPanel(f.frame, "widget_audio", QRect(20, 336, 760, 40));
    column(audio, 0, "label_24", QStringLiteral("码率："), "btnUp_3", "lbAudioCodeUp", "btnDown_3", "lbAudioCodeDown",
           &f.lbAudioCodeUp, &f.lbAudioCodeDown);
    // Microphone and speaker have one direction each, so the caption also takes the space of the
    // up arrow, from 281 to 348 in column 1. The figure gets the rest of the column, from 348 to
    // 512.
    qosLabel(audio, "label_27", QStringLiteral("麦克风："), QRect(xLabel[1], 10, xUpValue[1] - xLabel[1], 20));
    f.lbMicDB = qosLabel(audio, "lbMicDB", QString(), QRect(xUpValue[1], 10, xEnd[1] - xUpValue[1], 20));
    qosLabel(audio, "label_29", QStringLiteral("扬声器："), QRect(xLabel[2], 10, xUpValue[2] - xLabel[2], 20));
    f.lbSpeakerDB = qosLabel(audio, "lbSpeakerDB", QString(), QRect(xUpValue[2], 10, xEnd[2] - xUpValue[2], 20));
    qosLine(audio, "line", 260);
    qosLine(audio, "line_2", 500);

    qosTitleStrip(qosPanel(f.frame, "title_video", QRect(20, 388, 760, 40)), "lbVideo", QStringLiteral("视频"),
                  nullptr);
    QWidget* video = qosPanel(f.frame, "widget_video", QRect(20, 428, 760, 40));
    column(video, 0, "label_30", QStringLiteral("分辨率："), "btnUp_4", "lbResUp", "btnDown_4", "lbResDown",
           &f.lbResUp, &f.lbResDown);
    column(video, 1, "label_33", QStringLiteral("帧率："), "btnUp_5", "lbFrameUp", "btnDown_5", "lbFrameDown",
           &f.lbFrameUp, &f.lbFrameDown);
    column(video, 2, "label_35", QStringLiteral("码率:"), "btnUp_6", "lbVideoCodeUp", "btnDown_6", "lbVideoCodeDown",
           &f.lbVideoCodeUp, &f.lbVideoCodeDown);
    qosLine(video, "line_3", 260);
    qosLine(video, "line_4", 500);

    qosLabel(f.frame, "lbShareInfo", QStringLiteral("共享"), QRect(20, 492, 61, 31));
    QWidget* share = qosPanel(f.frame, "widget_share", QRect(20, 530, 760, 40));
    column(share, 0, "label_47", QStringLiteral("分辨率："), "btnUp_7", "lbShareResUp", "btnDown_7", "lbShareResDown",
           &f.lbShareResUp, &f.lbShareResDown);
    column(share, 1, "label_44", QStringLiteral("帧率："), "btnUp_8", "lbShareFrameUp", "btnDown_8",
           "lbShareFrameDown", &f.lbShareFrameUp, &f.lbShareFrameDown);
    column(share, 2, "label_38", QStringLiteral("码率:"), "btnUp_9", "lbShareCodeUp", "btnDown_9", "lbShareCodeDown",
           &f.lbShareCodeUp, &f.lbShareCodeDown);
    qosLine(share, "line_5", 260);
    qosLine(share, "line_6", 500);
}

void DlgQosMonitor::updateInfoOverall()
{
    const stQosStatistic& q = QGlobalData::Instance().m_stQosStatistic;
    m_form.lbCPU_val->setText(QosFigures::cpuValue(q.strCpuClock, q.iCpuCores));
    m_form.lbProcessCpu->setText(QosFigures::percent(q.iCpuSelfUsage));
    m_form.lbOtherCpu->setText(QosFigures::percent(q.iCpuTotalUsage));
    m_form.lbMemory_val->setText(QosFigures::physicalMemory(q.iMemTotal));
    m_form.lbProcessMem->setText(QosFigures::processMemory(q.iMemSelf));
    m_form.lbOtherMem->setText(QosFigures::otherMemory(q.iMemSysUsed, q.iMemSelf));
    m_form.lbNetwork->setText(QosFigures::networkKind(q.stNet.netType));
    m_form.lbNetwork_val->setText(QosFigures::delay(q.stNet.rtt));
    m_form.lbPortUp->setText(QosFigures::kbps(q.stNet.upBandwidth));
    m_form.lbPortDown->setText(QosFigures::kbps(q.stNet.downBandwidth));
    m_form.lbLossUp->setText(QosFigures::percent(q.stNet.upLossRate));
    m_form.lbLossDown->setText(QosFigures::percent(q.stNet.downLossRate));
}

void DlgQosMonitor::setUpLabelsEmpty()
{
    for (QLabel* label : {m_form.lbAudioCodeUp, m_form.lbMicDB, m_form.lbResUp, m_form.lbFrameUp, m_form.lbVideoCodeUp})
        label->setText(kQosEmpty);
}

void DlgQosMonitor::setDownLabelsEmpty()
{
    for (QLabel* label : {m_form.lbAudioCodeDown, m_form.lbSpeakerDB, m_form.lbResDown, m_form.lbFrameDown,
                          m_form.lbVideoCodeDown})
        label->setText(kQosEmpty);
}

// Shows what the local user sends. The reference s makes the zeroing for a closed camera or
// microphone reach the hub as well. Without a local tile the labels keep their last text.
void DlgQosMonitor::updateLocalUpQos()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    if (!local)
        return;
    ZelCloudRTCLocalStatistics& s = QGlobalData::Instance().m_stQosStatistic.stLocalMain;
    const bool bCamera = local->IsOpenCamera();
    // Identity 0, the audience, counts as sending no video even if its camera is reported open.
    if (!bCamera || local->GetIdentity() == 0)
        s.width = s.height = s.frameRate = s.videoBitrate = 0;
    if (local->IsOpenMic()) {
        m_form.lbAudioCodeUp->setText(QosFigures::kbps(s.audioBitrate));
        m_form.lbMicDB->setText(QosFigures::decibel(s.audioLevel));
    } else {
        s.audioBitrate = s.audioLevel = 0;
        m_form.lbAudioCodeUp->setText(kQosEmpty);
        m_form.lbMicDB->setText(kQosEmpty);
    }
    m_form.lbResUp->setText(bCamera ? QosFigures::resolution(s.width, s.height) : kQosEmpty);
    m_form.lbFrameUp->setText(bCamera ? QosFigures::fps(s.frameRate) : kQosEmpty);
    m_form.lbVideoCodeUp->setText(bCamera ? QosFigures::kbps(s.videoBitrate) : kQosEmpty);
    // No frames and no bits mean that nothing is sent, whatever size is recorded: with an open
    // camera, 1280 by 720 and both rates at 0 shows "-" as resolution, while the other two labels
    // keep their zero figures. It has to come after the resolution is set above.
    if (s.frameRate == 0 && s.videoBitrate == 0)
        m_form.lbResUp->setText(kQosEmpty);
}

// Both parameters refer into one entry of mapRemoteByUser, the key and the value that
// updateQosInfo passes. The entry therefore has to outlive the last use of either, and the method
// returns without touching them once it is erased.
void DlgQosMonitor::updateSelUserDownQos(const std::string& strUserId, ZelCloudRTCRemoteStatistics& stats)
{
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* tile = qosRemoteTile(strUserId);
    if (tile && hub.IsVideoCtrlHadDelete(tile, false)) {
        // The reference dies with the entry: nothing reads it afterwards.
        hub.m_stQosStatistic.mapRemoteByUser.erase(strUserId);
        // Has to follow the erase: the selection may refresh the dialog through
        // sigAttendeeItemSelected, and that refresh must no longer find the entry.
        m_pUserSearch->SelectDefaultItem();
        return;
    }
    if (!tile)
        return;
    const bool bCamera = tile->IsOpenCamera();
    const bool bMic = tile->IsOpenMic();
    if (!bCamera)
        qosZeroVideo(stats);
    if (!bMic)
        qosZeroAudio(stats);
    // Clears both kinds for an audience member even when the tile reports open devices. The audio
    // labels below then show zero figures rather than "-", since they go by bMic.
    if (tile->GetIdentity() == 0) {
        qosZeroVideo(stats);
        qosZeroAudio(stats);
    }
    m_form.lbAudioCodeDown->setText(bMic ? QosFigures::kbps(stats.audioBitrate) : kQosEmpty);
    m_form.lbSpeakerDB->setText(bMic ? QosFigures::decibel(stats.audioLevel) : kQosEmpty);
    m_form.lbResDown->setText(bCamera ? QosFigures::resolution(stats.width, stats.height) : kQosEmpty);
    // A size of 0*0 forces the other two to zero texts, even if the entry still holds, say, 15
    // frames per second. With the camera closed the text is "-" instead, so the first branch runs
    // and puts "-" in both.
    if (m_form.lbResDown->text() != QLatin1String("0*0")) {
        m_form.lbFrameDown->setText(bCamera ? QosFigures::fps(stats.frameRate) : kQosEmpty);
        m_form.lbVideoCodeDown->setText(bCamera ? QosFigures::kbps(stats.videoBitrate) : kQosEmpty);
    } else {
        m_form.lbFrameDown->setText(QStringLiteral("0fps"));
        m_form.lbVideoCodeDown->setText(QStringLiteral("0kbps"));
    }
    // Comes last because the test above reads the label's text: putting "-" in place of 0*0 any
    // earlier would send it into the other branch.
    if (stats.frameRate == 0 && stats.videoBitrate == 0)
        m_form.lbResDown->setText(kQosEmpty);
}

// The loudest and the largest stream are picked independently, so the audio figures may belong to
// one user and the video figures to another. The form does not tell whose they are; the debug log
// names the two ids.
void DlgQosMonitor::updateAutoDownQos()
{
    QosFigures::RemoteMap& map = QGlobalData::Instance().m_stQosStatistic.mapRemoteByUser;
    const QosFigures::Pick pick = QosFigures::pick(map, std::string());

    // Emptied first, so that finding no speaker, a silent one or an audience member needs no label
    // code of its own.
    m_form.lbAudioCodeDown->setText(kQosEmpty);
    m_form.lbSpeakerDB->setText(kQosEmpty);
    if (pick.bHasLoudest) {
        const auto it = map.find(pick.strLoudest);
        if (it != map.end() && it->second.audioLevel > 0) {
            CVideoCtrl* tile = qosRemoteTile(it->first);
            // A user without a tile still counts; only a known identity of 0 rules the stream out.
            // The entry is then erased and both labels stay "-" until a later refresh finds
            // another speaker.
            if (!tile || tile->GetIdentity() != 0) {
                m_form.lbAudioCodeDown->setText(QosFigures::kbps(it->second.audioBitrate));
                m_form.lbSpeakerDB->setText(QosFigures::decibel(it->second.audioLevel));
                qDebug().noquote() << "maxAudioUid=" + QString::fromStdString(it->first);
            } else {
                // An audience member does not speak: its figures are stale.
                map.erase(it);
            }
        }
    }

    QString qstrRes = kQosEmpty;
    QString qstrFrame = kQosEmpty;
    QString qstrCode = kQosEmpty;
    if (pick.bHasLargest) {
        // Looked up again: the audio step may have removed the same entry.
        const auto it = map.find(pick.strLargest);
        // Passes over tiny pictures: 10 by 10 gives 100 and fails, 16 by 16 gives 256 and passes.
        // The factors become double first, so that the product cannot overflow an integer type.
        if (it != map.end() && double(it->second.width) * double(it->second.height) > 100.0) {
            CVideoCtrl* tile = qosRemoteTile(it->first);
            if (!tile || tile->GetIdentity() != 0) {
                const ZelCloudRTCRemoteStatistics& s = it->second;
                qstrRes = QosFigures::resolution(s.width, s.height);
                qstrFrame = QosFigures::fps(s.frameRate);
                qstrCode = QosFigures::kbps(s.videoBitrate);
                if (s.frameRate == 0 && s.videoBitrate == 0)
                    qstrRes = kQosEmpty;
                qDebug().noquote() << "maxVideoUid=" + QString::fromStdString(it->first);
            } else {
                map.erase(it);
            }
        }
    }
    m_form.lbResDown->setText(qstrRes);
    const bool bZero = qstrRes == QLatin1String("0*0");
    m_form.lbFrameDown->setText(bZero ? QStringLiteral("0fps") : qstrFrame);
    m_form.lbVideoCodeDown->setText(bZero ? QStringLiteral("0kbps") : qstrCode);
}

// Up and down are judged separately, by whether the local user shares and whether someone else
// does. A direction without a share shows "-", and its figures in the hub are left alone.
void DlgQosMonitor::updateShareQos()
{
    QGlobalData& hub = QGlobalData::Instance();
    const stQosStatistic& q = hub.m_stQosStatistic;
    if (hub.IsSelfShare()) {
        m_form.lbShareResUp->setText(QosFigures::resolution(q.stLocalSub.width, q.stLocalSub.height));
        m_form.lbShareFrameUp->setText(QosFigures::fps(q.stLocalSub.frameRate));
        m_form.lbShareCodeUp->setText(QosFigures::kbps(q.stLocalSub.videoBitrate));
    } else {
        for (QLabel* label : {m_form.lbShareResUp, m_form.lbShareFrameUp, m_form.lbShareCodeUp})
            label->setText(kQosEmpty);
    }
    if (CGlobal::Instance().IsOtherShareScreen()) {
        m_form.lbShareResDown->setText(QosFigures::resolution(q.stRemoteSub.width, q.stRemoteSub.height));
        m_form.lbShareFrameDown->setText(QosFigures::fps(q.stRemoteSub.frameRate));
        m_form.lbShareCodeDown->setText(QosFigures::kbps(q.stRemoteSub.videoBitrate));
    } else {
        for (QLabel* label : {m_form.lbShareResDown, m_form.lbShareFrameDown, m_form.lbShareCodeDown})
            label->setText(kQosEmpty);
    }
}

// Three cases follow from the chosen id. An id found in the remote map shows download figures
// only; an id not found shows upload figures if it is the local user and "-" otherwise; an empty
// id is the default, with the local upload and the automatic remote pick. The overall and share
// figures do not depend on the choice.
void DlgQosMonitor::updateQosInfo()
{
    updateInfoOverall();
    QGlobalData& hub = QGlobalData::Instance();
    const std::string strChosen = m_pUserSearch->GetSelectedPerson().qstrUserId.toStdString();
    QosFigures::RemoteMap& map = hub.m_stQosStatistic.mapRemoteByUser;
    if (!strChosen.empty()) {
        const auto it = map.find(strChosen);
        if (it != map.end()) {
            setUpLabelsEmpty();
            updateSelUserDownQos(it->first, it->second);
        } else {
            CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
            if (local && local->GetUserID() == strChosen)
                updateLocalUpQos();
            else
                setUpLabelsEmpty();
            setDownLabelsEmpty();
        }
    } else {
        updateLocalUpQos();
        // The choice is empty but the label still shows something other than the default, so the
        // selection is put back to the default entry before the automatic figures are shown.
        if (!m_form.lbAttendeeName->text().contains(kQosDefault)) {
            m_pUserSearch->SelectDefaultItem();
            // A filter may have made an attendee the choice: that choice's
            // refresh has run already.
            if (!m_pUserSearch->GetSelectedPerson().qstrUserId.isEmpty())
                return;
        }
        updateAutoDownQos();
    }
    updateShareQos();
}

// The list is updated before the selected person is read, so the name and the device states below
// come from the fresh list.
void DlgQosMonitor::updateAttendeInfo()
{
    m_pUserSearch->UpdateAttendeeList();
    const QosPersonData row = m_pUserSearch->GetSelectedPerson();
    QLabel* name = m_form.lbAttendeeName;
    // Cuts the name to the label's width, so the label may hold a shortened one; comparisons of
    // users go by qstrUserId instead.
    name->setText(QFontMetrics(name->font()).elidedText(row.qstrName, Qt::ElideRight, name->width()));
    if (row.bIsDefault) {
        m_form.btnAudio->hide();
        m_form.btnVideo->hide();
        return;
    }
    m_form.btnAudio->show();
    m_form.btnVideo->show();
    m_form.btnAudio->setStyleSheet(qosStateStyle("audio", row.iAudioState));
    m_form.btnVideo->setStyleSheet(qosStateStyle("camera", row.iCameraState));
}

// A press stores the pointer's global position; a move shifts the window by the step since then
// and stores the new position: from x = 500 to 512 the window goes 12 to the right. Moves need
// buttons(), as button() reports none for them, and the exact comparison pauses the drag while a
// second button is held too.
void DlgQosMonitor::testMove(QMouseEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        s_ptQosDragLast = event->globalPos();
    } else if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        move(pos() + event->globalPos() - s_ptQosDragLast);
        s_ptQosDragLast = event->globalPos();
    }
}

void DlgQosMonitor::on_pushButtonClose_clicked() { close(); }

void DlgQosMonitor::on_btnArrowDown_clicked()
{
    // Below the selector, never over it; its list lines up with the selector.
    QWidget* selector = m_form.wgtAttendeeSelector;
    // In global coordinates, like the screen area passed below, because the list is placed on the
    // screen and not inside this dialog.
    const QRect anchor(selector->mapToGlobal(QPoint(0, 0)), selector->size());
    const QScreen* screen = selector->screen();
    m_pUserSearch->move(PopupPlacement::below(anchor, m_pUserSearch->size(), -16, 4,
                                              screen ? screen->availableGeometry() : QRect()));
    m_pUserSearch->show();
    m_pUserSearch->raise();
    m_pUserSearch->activateWindow();
}

bool DlgQosMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form.labelTips) {
        if (event->type() == QEvent::Leave) {
            m_pTip->hide();
        } else if (event->type() == QEvent::Enter) {
            const QRect rc = m_form.labelTips->geometry();
            // Icon and bubble both have the frame as parent, so no mapping is needed: x = 345 + 16
            // + 8 = 369, centred on y = 262 + 8 = 270.
            m_pTip->move(rc.x() + rc.width() + 8, rc.y() + rc.height() / 2 - m_pTip->height() / 2);
            m_pTip->show();
        }
    } else if ((watched == m_form.wgtAttendeeSelector || watched == m_form.lbAttendeeName)
               && event->type() == QEvent::MouseButtonPress) {
        on_btnArrowDown_clicked();
    }
    return QDialog::eventFilter(watched, event);
}

void DlgQosMonitor::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_iTimerId) {
        QDialog::timerEvent(event);
        return;
    }
    // Runs for a hidden dialog as well, and before updateQosInfo, which depends on the choice and
    // on the name label set here.
    updateAttendeInfo();
    if (isVisible())
        updateQosInfo();
}

// The close button and the end of the meeting both lead to a hide, so one emit here covers them.
void DlgQosMonitor::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit QGlobalData::Instance().sigWBDialogShow(this, false);
}
