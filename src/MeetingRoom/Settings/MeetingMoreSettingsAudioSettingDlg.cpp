/*
 * Lets the user pick the speaker, the microphone, AI noise reduction and the speaking mode, and
 * test both devices with level meters. Device lists come from the RTC helper: each refresh refills
 * a box, finds the stored device in it, switches to the resulting row and saves that row's name
 * and id. A choice in a box takes the same switching path. The two running flags decide whether a
 * test button starts or stops a test and whether incoming level messages reach the meters. Hiding
 * the dialog ends both tests, and showing it refreshes both lists.
 */
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"

#include "Common/AudioProcessing.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

constexpr int kAudioToastMs = 3000;
// A refresh updates a changed flag only when at least this long has passed since the refresh
// before it.
constexpr qint64 kAudioRefreshGapMs = 1001;
constexpr int kAudioMeterSegments = 9;
// Compared with the stored device name to tell the system default from a real device, so it must
// stay equal to the name the device list gives that entry.
const QString kAudioSystemDefault = QStringLiteral("系统默认");
// Left edges of the segments, 34 apart except the last step of 33: 355 + 29 ends at 384, flush
// with the boxes above, which span 84 to 384.
const int kAudioMeterX[kAudioMeterSegments] = {84, 118, 152, 186, 220, 254, 288, 322, 355};

// One clock shared by all instances of the dialog. It is returned by reference so that
// SetRefreshClock can replace it.
std::function<qint64()>& refreshClock()
{
    static std::function<qint64()> fn = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return fn;
}

void audioToast(const QString& qstrText)
{
    Toast::showTipMeetingRoom(qstrText, nullptr, nullptr, QString(), kAudioToastMs, true);
}

const char* audioBool(bool b) { return b ? "true" : "false"; }

// Where the stored device stands in the list: the first entry with its id,
// or a later entry with its id and its name (a real device sharing the
// system default's id). -1 when no entry has the id.
int audioStoredPosition(const std::vector<RtcDeviceRecord>& list, const std::string& id, const QString& name,
                        const char* nameLog, const char* indexLog)
{
    int found = -1;
    bool matched = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id)
            continue;
        const QString qstrEntry = QString::fromStdString(list[i].name);
        const bool sameName = qstrEntry == name;
        // Once an id has matched, only an entry that also has the name may take over. With entries
        // 0 (id A, system default) and 1 (id A, USB), a stored A with USB gives 1, and a stored A
        // with the system default stays at 0.
        if (matched && !sameName)
            continue;
        matched = true;
        found = int(i);
        qInfo().noquote() << nameLog << name << indexLog << found << ", curDevName:" << qstrEntry;
    }
    return found;
}

// A closed microphone stays closed; so does an audience member's, and one
// outside a meeting (before the join, after the end), whatever the local
// record still says.
bool audioKeepMuted()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Without a local record or a meeting ID the answer is muted, so a device switch outside a
    // meeting does not ask for an open microphone.
    if (!local || CGlobal::Instance().m_strCurMeetingID.empty())
        return true;
    // An identity of 0 mutes even when the record says the microphone is open.
    return local->GetIdentity() == 0 || !local->IsOpenMic();
}

} // namespace

MeetingMoreSettingsAudioSettingDlg::MeetingMoreSettingsAudioSettingDlg(QWidget* parent) : PlacedAsShown(parent)
{
    // Must come first: the rest of the constructor uses the widgets made here, and their signals
    // are already connected when it returns.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 4);
    GenerateResources(this, QStringLiteral(":/qss/meetingmoresettingsaudiosettingdlg.qss"));

    m_pBtnCheckSpeaker->setChecked(false);
    m_pBtnCheckMic->setChecked(false);
    LibraryMessages::subscribe(this, &MeetingMoreSettingsAudioSettingDlg::OnMsg);

    for (MeetingRoomCombox* box : {m_pCbxOutput, m_pCbxInput, m_pCbxAi, m_pCbxSpeakMode}) {
        // Mouse events a box leaves unhandled stop there instead of passing to the widgets behind
        // it.
        box->setAttribute(Qt::WA_NoMousePropagation);
        box->setParentWidget(this);
    }
    m_pCbxOutput->setDefaultText(tr("未检测到设备"));
    m_pCbxInput->setDefaultText(tr("未检测到设备"));
    {
        // The box is already connected, and the first item added to an empty box becomes current.
        // Unblocked, the fill would reach AudioProcessing::chooseAi with row 0 and then row 1, as
        // if the user had chosen them.
        const QSignalBlocker block(m_pCbxAi);
        m_pCbxAi->clear();
        m_pCbxAi->addItem(tr("关闭"), 0);
        m_pCbxAi->addItem(tr("开启"), 1);
        m_pCbxAi->setCurrentIndex(1);
    }
    updateCboAINS();

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &MeetingMoreSettingsAudioSettingDlg::onClickMacBtn);
    // The title bar made above has its own close button, handled in onClickMacBtn, so the form's
    // button is not needed.
    m_pBtnClose->hide();
    // Centres the label by its full width: at the form's 520 and the label's 181 its left edge is
    // at 169.
    m_pLblTitle->move((width() - m_pLblTitle->width()) / 2, 16);
    m_pLblTitle->setAlignment(Qt::AlignCenter);

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // Out of the whiteboard's saved picture while it is taken.
    SaveCaptureExclusion::follow(this);
    connect(&hub, &QGlobalDataSignals::sigHadRefreshMicDevices, this,
            &MeetingMoreSettingsAudioSettingDlg::slotHadRefreshMicDevices);
    connect(&hub, &QGlobalDataSignals::sigHadRefreshSpeakDevices, this,
            &MeetingMoreSettingsAudioSettingDlg::slotHadRefreshSpeakDevices);
    connect(&hub, &QGlobalDataSignals::sigShowMainWidget, this, [this](int, const QString&) { close(); });
    InitSpeakMode();
}

MeetingMoreSettingsAudioSettingDlg::~MeetingMoreSettingsAudioSettingDlg() = default;

void MeetingMoreSettingsAudioSettingDlg::SetRefreshClock(std::function<qint64()> fnNow)
{
    // An empty function brings back the system clock, so the stored clock can be called without a
    // check.
    refreshClock() = fnNow ? std::move(fnNow) : [] { return QDateTime::currentMSecsSinceEpoch(); };
}

void MeetingMoreSettingsAudioSettingDlg::buildForm()
{
    setObjectName(QStringLiteral("MeetingMoreSettingsAudioSettingDlg"));
    setWindowTitle(tr("音频设置"));
    resize(520, 402);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pFrame->setAutoFillBackground(true);
    m_pFrame->setGeometry(0, 0, 520, 402);

    auto label = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* lbl = new QLabel(text, m_pFrame);
        lbl->setObjectName(QLatin1String(name));
        lbl->setGeometry(geometry);
        return lbl;
    };
    auto combo = [this](const char* name, const QRect& geometry) {
        auto* box = new MeetingRoomCombox(m_pFrame);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(geometry);
        return box;
    };
    auto button = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* btn = new QPushButton(text, m_pFrame);
        btn->setObjectName(QLatin1String(name));
        btn->setCheckable(true);
        btn->setGeometry(geometry);
        return btn;
    };

    m_pLblTitle = label("lblAudioSetting", tr("音频设置"), QRect(20, 20, 181, 22));
    m_pBtnClose = new QPushButton(m_pFrame);
    m_pBtnClose->setObjectName(QStringLiteral("pbClose"));
    m_pBtnClose->setFlat(true);
    m_pBtnClose->setIcon(QIcon(QStringLiteral(":/Image/close_20x20.svg")));
    m_pBtnClose->setGeometry(480, 20, 20, 20);

    label("lblAudioOutput", tr("音频输出"), QRect(20, 81, 56, 20));
    m_pCbxOutput = combo("cbxAudioOutput", QRect(84, 74, 300, 34));
    m_pBtnCheckSpeaker = button("pbCheckSpeaker", tr("检测扬声器"), QRect(400, 120, 100, 34));
    label("lblOutputLevel", tr("输出级别"), QRect(20, 127, 56, 20));
    label("lblAudioOutput2", tr("音频输入"), QRect(20, 181, 56, 20));
    m_pCbxInput = combo("cbxAudioInput", QRect(84, 174, 300, 34));
    m_pBtnCheckMic = button("pbCheckMicrophone", tr("检测麦克风"), QRect(400, 220, 100, 34));
    label("lblOutputLevel2", tr("输入级别"), QRect(20, 227, 56, 20));
    // Meter 0 is the speaker's row at y 131 and meter 1 the microphone's at y 231; changeVolume
    // and litSegments use the same numbering.
    for (int meter = 0; meter < 2; ++meter)
        for (int i = 0; i < kAudioMeterSegments; ++i) {
            const QByteArray name = "label_grade_" + QByteArray::number(meter) + QByteArray::number(i);
            m_pMeters[meter][i] = label(name.constData(), QString(), QRect(kAudioMeterX[i], meter ? 231 : 131, 29, 12));
        }
    m_pLblAi = label("label_ai", tr("AI降噪"), QRect(20, 286, 50, 21));
    m_pCbxAi = combo("comboBox_ai", QRect(84, 280, 300, 34));
    m_pCbxAi->setMinimumSize(300, 32);
    m_pCbxAi->setIconSize(QSize(12, 6));
    m_pLblSpeakMode = label("label_speakMode", tr("发言模式"), QRect(20, 346, 56, 21));
    m_pCbxSpeakMode = combo("combox_speakMode", QRect(84, 340, 300, 34));
    // Filled before its signal is connected below, so adding the modes does not count as choosing
    // one. Row 0 is the single speaker mode and row 1 the multiple one, the order showEvent relies
    // on.
    m_pCbxSpeakMode->addItem(tr("单人模式"));
    m_pCbxSpeakMode->addItem(tr("多人模式"));

    using Dlg = MeetingMoreSettingsAudioSettingDlg;
    connect(m_pBtnClose, &QPushButton::clicked, this, &Dlg::on_pbClose_clicked);
    connect(m_pBtnCheckSpeaker, &QPushButton::clicked, this, &Dlg::on_pbCheckSpeaker_clicked);
    connect(m_pBtnCheckMic, &QPushButton::clicked, this, &Dlg::on_pbCheckMicrophone_clicked);
    connect(m_pCbxOutput, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Dlg::on_cbxAudioOutput_currentIndexChanged);
    connect(m_pCbxInput, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Dlg::on_cbxAudioInput_currentIndexChanged);
    connect(m_pCbxSpeakMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Dlg::on_combox_speakMode_currentIndexChanged);
    connect(m_pCbxAi, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Dlg::on_comboBox_ai_currentIndexChanged);
}

// Counts what the labels carry now, not a remembered level. An iMeter other than 0 means the
// microphone's meter.
int MeetingMoreSettingsAudioSettingDlg::litSegments(int iMeter) const
{
    int lit = 0;
    for (QLabel* segment : m_pMeters[iMeter == 0 ? 0 : 1])
        if (segment->property("css").toString() == QLatin1String("blue"))
            ++lit;
    return lit;
}

void MeetingMoreSettingsAudioSettingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RefreshSpeakerDevicesInfo();
    RefreshMicDevicesInfo();
    // A running test disables its device box, and hideEvent ends tests without enabling the boxes,
    // so they are made usable again here.
    m_pCbxOutput->setEnabled(true);
    m_pCbxInput->setEnabled(true);
    {
        // Showing the current mode must not run the slot that applies a chosen one.
        const QSignalBlocker block(m_pCbxSpeakMode);
        m_pCbxSpeakMode->setCurrentIndex(CGlobal::Instance().IsAudioEnablePersonal() ? 0 : 1);
    }
    updateCboAINS();
}

void MeetingMoreSettingsAudioSettingDlg::hideEvent(QHideEvent* event)
{
    {
        const QSignalBlocker blockSpeaker(m_pBtnCheckSpeaker);
        const QSignalBlocker blockMic(m_pBtnCheckMic);
        CZelRTCHelper* rtc = RtcHelper::instance();
        // The flags fall before the stop calls, so a level message handled from here on no longer
        // lights a meter.
        m_bSpeakerTestRunning = false;
        m_bMicTestRunning = false;
        m_pBtnCheckSpeaker->setChecked(false);
        m_pBtnCheckMic->setChecked(false);
        rtc->StopMicDeviceTest();
        m_pBtnCheckMic->setText(tr("检测麦克风"));
        // Level -1 clears the whole meter, as no segment index is that low.
        changeVolume(1, -1);
        rtc->StopSpeakerDeviceTest();
        m_pBtnCheckSpeaker->setText(tr("检测扬声器"));
        changeVolume(0, -1);
        // Both boxes are usable again the next time.
        m_pBtnCheckSpeaker->setCheckable(true);
        m_pBtnCheckMic->setCheckable(true);
    }
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
    QDialog::hideEvent(event);
}

void MeetingMoreSettingsAudioSettingDlg::slotHadRefreshMicDevices()
{
    qInfo() << "[APP]slotHadRefreshMicDevices bWidgetVisable:" << audioBool(isVisible());
    // Not limited to a visible dialog: after a device change a hidden one also switches the
    // microphone and saves the result.
    RefreshMicDevicesInfo();
}

void MeetingMoreSettingsAudioSettingDlg::slotHadRefreshSpeakDevices()
{
    qInfo() << "[APP]slotHadRefreshSpeakDevices bWidgetVisable:" << audioBool(isVisible())
            << ",m_bOpenLocalSpeaker:" << audioBool(QGlobalData::Instance().m_bOpenLocalSpeaker);
    RefreshSpeakerDevicesInfo();
}

void MeetingMoreSettingsAudioSettingDlg::RefreshMicDevicesInfo()
{
    CGlobal& settings = CGlobal::Instance();
    // Copied before anything else, because ReStartMicIfNeeded overwrites the stored id and the
    // comparison at the end needs the old one.
    const std::string strPrevId = settings.GetAudioRealInputID();
    const QString qstrPrevName = settings.m_qstrMicName;
    const bool bDefault = qstrPrevName == kAudioSystemDefault;
    int iPos = 0;
    {
        // Unblocked, the first added item would become current and switch the microphone to row 0
        // before the stored device has been looked up.
        const QSignalBlocker block(m_pCbxInput);
        m_pCbxInput->clear();
        // A copy, so the list searched below is the one the box was filled from, even if the
        // helper's own list is rebuilt meanwhile.
        const std::vector<RtcDeviceRecord> list = RtcHelper::instance()->m_vecMicDevices;
        for (const RtcDeviceRecord& entry : list)
            m_pCbxInput->addItem(QString::fromStdString(entry.name), entry.index);
        const int found = audioStoredPosition(list, strPrevId, qstrPrevName, "[APP]preCurMicName:", ",iCurMicIdx:");
        if (!bDefault) {
            // A stored device that is gone gives -1, which becomes row 0, the first entry.
            iPos = qMax(found, 0);
        } else if ((found > 0 || found < 0) && m_bMicTestRunning) {
            // The system default stays at row 0 whatever the search finds. A result other than 0
            // means the first entry no longer has the stored id: if the default was A and the list
            // is now B, A, the search gives 1, and a test still running on A is stopped.
            audioToast(tr("默认设备已改变，检测已停止"));
            stopMicTestAsClick();
        }
        // The row is passed explicitly because the box still stands on the row the fill gave it.
        // Its own selection follows under the blocker, so the switch is not made twice.
        ReStartMicIfNeeded(iPos);
        // With an empty list row 0 does not exist, so the box is left without a selection.
        m_pCbxInput->setCurrentIndex(iPos < m_pCbxInput->count() ? iPos : -1);
    }
    const qint64 now = refreshClock()();
    // The gap is measured from the previous refresh, not from the last one that counted. With
    // refreshes at 5000, 5400 and 7000 ms, the one at 5400 leaves the flag as it was and the one
    // at 7000, 1600 ms later, compares the ids. The first refresh of all only records its time.
    if (m_i64LastMicRefresh != 0 && now - m_i64LastMicRefresh >= kAudioRefreshGapMs)
        m_bMicChanged = settings.GetAudioRealInputID() != strPrevId;
    m_i64LastMicRefresh = now;
}

// Follows the same steps as RefreshMicDevicesInfo, with the speaker's own list, flags and refresh
// time, so a change to the order of steps in one usually belongs in the other.
void MeetingMoreSettingsAudioSettingDlg::RefreshSpeakerDevicesInfo()
{
    CGlobal& settings = CGlobal::Instance();
    const std::string strPrevId = settings.GetAudioRealOutputID();
    const QString qstrPrevName = settings.m_qstrSpeakerName;
    const bool bDefault = qstrPrevName == kAudioSystemDefault;
    int iPos = 0;
    {
        const QSignalBlocker block(m_pCbxOutput);
        m_pCbxOutput->clear();
        const std::vector<RtcDeviceRecord> list = RtcHelper::instance()->m_vecSpeakerDevices;
        for (const RtcDeviceRecord& entry : list)
            m_pCbxOutput->addItem(QString::fromStdString(entry.name), entry.index);
        const int found = audioStoredPosition(list, strPrevId, qstrPrevName, "[APP]preSpeakName:", ",iCurSpeakIdx:");
        if (!bDefault) {
            iPos = qMax(found, 0);
        } else if ((found > 0 || found < 0) && m_bSpeakerTestRunning) {
            // Reached only with the system default stored and a test running, when the first entry
            // no longer has the stored id.
            audioToast(tr("默认设备已改变，检测已停止"));
            stopSpeakerTestAsClick();
        }
        // Switches and saves first, so that the id read for the changed flag below is the new one.
        ReStartSpeakerIfNeeded(iPos);
        m_pCbxOutput->setCurrentIndex(iPos < m_pCbxOutput->count() ? iPos : -1);
    }
    const qint64 now = refreshClock()();
    if (m_i64LastSpeakerRefresh != 0 && now - m_i64LastSpeakerRefresh >= kAudioRefreshGapMs)
        m_bSpeakerChanged = settings.GetAudioRealOutputID() != strPrevId;
    m_i64LastSpeakerRefresh = now;
}

void MeetingMoreSettingsAudioSettingDlg::ReStartMicIfNeeded(int iPos)
{
    // -1 stands for the row selected in the box, as the selection slots use it; a refresh passes
    // its own row.
    if (iPos == -1)
        iPos = m_pCbxInput->currentIndex();
    CZelRTCHelper* rtc = RtcHelper::instance();
    // Box rows and device records share one order, so a row indexes the list directly. An empty
    // box gives -1 and ends here, leaving the settings untouched.
    if (iPos < 0 || size_t(iPos) >= rtc->m_vecMicDevices.size())
        return;
    // The muted state is worked out at the moment of the switch, so changing the device does not
    // open a microphone that should stay closed.
    rtc->RTCReStartMicIfNeeded(iPos, audioKeepMuted());
    // The switch may have rebuilt nothing, but read the entry afresh anyway.
    if (size_t(iPos) >= rtc->m_vecMicDevices.size())
        return;
    const RtcDeviceRecord entry = rtc->m_vecMicDevices[size_t(iPos)];
    CGlobal& settings = CGlobal::Instance();
    // Name and id are saved together because the id alone cannot tell the system default from the
    // real device behind it; audioStoredPosition needs both at the next refresh.
    settings.m_qstrMicName = QString::fromStdString(entry.name);
    settings.SetAudioRealInputID(entry.id);
    settings.SaveLocalAudioInput();
}

void MeetingMoreSettingsAudioSettingDlg::ReStartSpeakerIfNeeded(int iPos)
{
    if (iPos == -1)
        iPos = m_pCbxOutput->currentIndex();
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (iPos < 0 || size_t(iPos) >= rtc->m_vecSpeakerDevices.size())
        return;
    qInfo() << "[APP]MeetingMoreSettingsAudioSettingDlg::ReStartSpeakerIfNeeded cbx_index:" << iPos;
    rtc->ReStartSpeakerIfNeeded(iPos, false);
    // Checked again because the call above may have changed the list; nothing is saved if the row
    // no longer exists.
    if (size_t(iPos) >= rtc->m_vecSpeakerDevices.size())
        return;
    const RtcDeviceRecord entry = rtc->m_vecSpeakerDevices[size_t(iPos)];
    CGlobal& settings = CGlobal::Instance();
    settings.m_qstrSpeakerName = QString::fromStdString(entry.name);
    settings.SetAudioRealOutputID(entry.id);
    settings.SaveLocalAudioOutput();
}

void MeetingMoreSettingsAudioSettingDlg::on_cbxAudioInput_currentIndexChanged(int index)
{
    qInfo() << "Current MIC selection: " << m_pCbxInput->currentText() << ",index:" << index;
    // The index serves only the log; ReStartMicIfNeeded reads the same row from the box.
    ReStartMicIfNeeded(-1);
}

void MeetingMoreSettingsAudioSettingDlg::on_cbxAudioOutput_currentIndexChanged(int index)
{
    qInfo() << "Current speaker selection: " << m_pCbxOutput->currentText() << ",index:" << index;
    ReStartSpeakerIfNeeded(-1);
}

void MeetingMoreSettingsAudioSettingDlg::on_pbCheckMicrophone_clicked(bool checked)
{
    const QSignalBlocker block(m_pBtnCheckSpeaker);
    qInfo() << "[APP]User Click CSettingDlg::OnBnClickedButtonCheckMic checked:" << audioBool(checked);
    // The running flag decides between stop and start, not the button's checked state, so
    // stopMicTestAsClick can use this slot too.
    if (m_bMicTestRunning) {
        m_pBtnCheckMic->setText(tr("检测麦克风"));
        RtcHelper::instance()->StopMicDeviceTest();
        changeVolume(1, -1);
        // Tells the user when no level of the whole test reached the threshold in
        // OnRtcTestMicVolume.
        if (!m_bSoundDetected)
            audioToast(tr("未检测到声音输入"));
        m_bMicTestRunning = false;
        m_pBtnCheckSpeaker->setCheckable(true);
        m_pCbxInput->setEnabled(true);
        return;
    }
    if (CGlobal::Instance().CanOpenMic()) {
        OnOpenMic();
        m_pCbxInput->setEnabled(false);
        return;
    }
    qInfo() << "[APP]没有打开麦克风权限";
    // The answer may come on a thread of the library: it is acted on here,
    // and only while the window is still up, so no test runs unseen.
    QPointer<MeetingMoreSettingsAudioSettingDlg> self(this);
    // The dialog may be destroyed before the answer comes, so the callback holds a guarded pointer
    // and the work is queued to the application object, which outlives the dialog.
    PlatformOperateMac::Get()->GetMicAccess([self](bool granted) {
        QMetaObject::invokeMethod(
            qApp,
            [self, granted] {
                // The running flag is checked because two clicks before an answer make two
                // requests: the first grant starts the test, and the second must not start it
                // again.
                if (!self || !granted || !self->isVisible() || self->m_bMicTestRunning) {
                    qInfo() << "[APP]microphone access answer dropped, granted:" << audioBool(granted);
                    return;
                }
                self->OnOpenMic();
                self->m_pCbxInput->setEnabled(false);
            },
            Qt::QueuedConnection);
    });
}

void MeetingMoreSettingsAudioSettingDlg::OnOpenMic()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->OpenCurrentMicDevice();
    m_pBtnCheckSpeaker->setCheckable(false);
    m_pBtnCheckMic->setText(tr("停止测试"));
    // Both flags are set before the test starts, since OnRtcTestMicVolume drops levels while the
    // first is false and the second must not carry over from an earlier test.
    m_bMicTestRunning = true;
    m_bSoundDetected = false;
    rtc->StartMicDeviceTest();
    IZelDeviceCollection* mics = rtc->GetMicDevicesList();
    // The prompt to speak appears only if there is a microphone and the button is still pressed.
    if (mics && mics->GetCount() >= 1 && m_pBtnCheckMic->isChecked())
        audioToast(tr("请对着麦克风说话"));
}

void MeetingMoreSettingsAudioSettingDlg::on_pbCheckSpeaker_clicked(bool checked)
{
    const QSignalBlocker block(m_pBtnCheckMic);
    qInfo() << "[APP]User Click CSettingDlg::OnBnClickedButtonCheckSpeaker, checked:" << audioBool(checked);
    CZelRTCHelper* rtc = RtcHelper::instance();
    // Works as the microphone's slot does, but a stopped speaker test gives no verdict: whether
    // the sound was heard is left to the user.
    if (m_bSpeakerTestRunning) {
        m_pBtnCheckSpeaker->setText(tr("检测扬声器"));
        changeVolume(0, -1);
        rtc->StopSpeakerDeviceTest();
        m_bSpeakerTestRunning = false;
        m_pBtnCheckMic->setCheckable(true);
        m_pCbxOutput->setEnabled(true);
        return;
    }
    m_pBtnCheckMic->setCheckable(false);
    m_pBtnCheckSpeaker->setText(tr("停止测试"));
    rtc->StartSpeakerDeviceTest(CGlobal::Instance().GetTestSpeakerAudioFile());
    audioToast(tr("如果您无法听到声音，请切换扬声器"));
    m_bSpeakerTestRunning = true;
    // The device cannot be changed in the box while the test plays; the stop branch enables it
    // again.
    m_pCbxOutput->setEnabled(false);
}

// A device change under a running test: stopped as the user's click would.
void MeetingMoreSettingsAudioSettingDlg::stopMicTestAsClick()
{
    // A real click would have released the button before its slot ran. setChecked emits no clicked
    // signal, so the slot is called directly. Call this only while a test is running, or the slot
    // would start one.
    m_pBtnCheckMic->setChecked(false);
    on_pbCheckMicrophone_clicked(false);
}

void MeetingMoreSettingsAudioSettingDlg::stopSpeakerTestAsClick()
{
    m_pBtnCheckSpeaker->setChecked(false);
    on_pbCheckSpeaker_clicked(false);
}

void MeetingMoreSettingsAudioSettingDlg::OnMsg(int msg, uintptr_t wParam, uintptr_t)
{
    if (!isVisible())
        return;
    // Going through the signed type of the same width keeps a negative level negative.
    const int iLevel = int(intptr_t(wParam));
    if (msg == WM_MIC_TEST_VOLUME) {
        OnRtcTestMicVolume(iLevel);
    } else if (msg == WM_SPEAKER_TEST_VOLUME) {
        // The speaker's meter keeps at least one segment lit during a test: levels up to 9 give 0,
        // which lights the first, and 45 gives 4, which lights five.
        if (m_bSpeakerTestRunning)
            changeVolume(0, iLevel <= 0 ? 0 : iLevel / 10);
    }
}

void MeetingMoreSettingsAudioSettingDlg::OnRtcTestMicVolume(int iLevel)
{
    // A level queued before the test stopped says nothing about the next one.
    if (!m_bMicTestRunning)
        return;
    // The toast appears once per test, at the first level of 2 or more.
    if (iLevel >= 2 && !m_bSoundDetected) {
        m_bSoundDetected = true;
        audioToast(tr("已检测到声音输入"));
    }
    // Levels below 10 light nothing, so sound at 2 to 9 is reported as detected while the meter
    // stays dark. Level 10 gives 1 and lights two segments.
    changeVolume(1, iLevel < 10 ? -1 : iLevel / 10);
}

void MeetingMoreSettingsAudioSettingDlg::changeVolume(int iMeter, int iLevel)
{
    for (int i = 0; i < kAudioMeterSegments; ++i) {
        QLabel* segment = m_pMeters[iMeter == 0 ? 0 : 1][i];
        // iLevel is the index of the last lit segment, not a count. Values above 8 light all nine,
        // since the loop ends with the segments.
        if (i <= iLevel)
            GenerateResources::SetNamedQss(segment, QStringLiteral("blue"));
        else
            GenerateResources::ClearNamedQss(segment);
    }
}

void MeetingMoreSettingsAudioSettingDlg::updateCboAINS()
{
    // The speaking mode takes the AI row's place when that row is not offered.
    if (AudioProcessing::showAiRow(m_pLblAi, m_pCbxAi)) {
        // These are the positions from buildForm. They are set again because the AI row may have
        // been absent at an earlier call.
        m_pLblSpeakMode->move(20, 346);
        m_pCbxSpeakMode->move(84, 340);
    } else {
        m_pLblSpeakMode->move(20, 286);
        m_pCbxSpeakMode->move(84, 280);
    }
}

void MeetingMoreSettingsAudioSettingDlg::on_comboBox_ai_currentIndexChanged(int index)
{
    AudioProcessing::chooseAi(index);
}

void MeetingMoreSettingsAudioSettingDlg::on_combox_speakMode_currentIndexChanged(int index)
{
    // Reached by a change the user makes, as the fill in buildForm precedes the connection and
    // showEvent blocks the signal.
    AudioProcessing::chooseSpeakMode(index);
}

void MeetingMoreSettingsAudioSettingDlg::InitSpeakMode() { AudioProcessing::applySpeakMode(); }

void MeetingMoreSettingsAudioSettingDlg::on_pbClose_clicked() { close(); }

void MeetingMoreSettingsAudioSettingDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Other button types are ignored; the maximise and minimise buttons are disabled in the
    // constructor.
    if (iBtnType == 0)
        close();
}

void MeetingMoreSettingsAudioSettingDlg::testMove(QMouseEvent* event)
{
    if (!event)
        return;
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        m_ptDrag = event->globalPos();
    } else if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        // Moves by the step since the last event, then takes the new point as the base. A window
        // at (100, 100) with the pointer going from (500, 300) to (510, 305) lands at (110, 105).
        // Moves with a further button held are ignored.
        move(pos() + event->globalPos() - m_ptDrag);
        m_ptDrag = event->globalPos();
    }
}
