/*
 * Runs the audio settings page, where a speaker and a microphone are picked and tried out against
 * two nine-segment level meters. Device lists come from CZelRTCHelper, and each choice is
 * restarted there and then saved through CGlobal. One refresh routine and one restart routine
 * serve both halves, driven by a table of member pointers. Test levels arrive as library messages
 * and end up in changeVolume. The two tests exclude each other: starting one first stops the
 * other, and a device box stays locked while its own test runs. Refreshes and levels are ignored
 * while the page is hidden, so showing it reloads the lists.
 */
#include "MainUI/MainUi_Setting_AudioWgt.h"

#include "MainUI/AudioProcessingOptions.h"

#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/WindowKind.h"
#include "MainUI/SettingTipBubble.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
constexpr int kAudioPageSegments = 9;
constexpr int kAudioPageToastMs = 3000;
// A saved device name equal to this text means the page follows row 0 of the list instead of one
// particular device. It is deliberately not passed through tr(), so the comparison with the saved
// name does not depend on the interface language.
const QString kAudioPageDefaultName = QStringLiteral("系统默认");
// litSegments recognises a lit segment by comparing its style sheet with this exact text, so
// segments must be styled through these two constants only.
const QString kAudioPageLit = QStringLiteral("background: #5998FF;");
const QString kAudioPageUnlit = QStringLiteral("background: #E0E0E0;");
const char* audioPageBool(bool b) { return b ? "true" : "false"; }

// The look of the option lists: a plain list view in a frameless pop-up.
void audioPageListLook(ComboBoxListForMainUi* box)
{
    // The view has to be set first: the box moves it into its pop-up container, and only then does
    // window() return the pop-up that is to be made frameless.
    box->setView(new QListView(box));
    QWidget* popup = box->view()->window();
    WindowKind::setUp(popup, WindowKind::Kind::Popup, QString());
    box->setAttribute(Qt::WA_NoMousePropagation);
}

// Where the stored device stands: the first entry with its id, or a later
// one with its id and its name (a real device sharing the default's id).
int audioPageStoredPosition(const std::vector<RtcDeviceRecord>& list, const std::string& id, const QString& name,
                            const char* what)
{
    // Stays -1 when no entry has the id. Example: with id "a" stored under the name "USB" and a
    // list of a/"Default", b/"HDMI", a/"USB", row 0 is taken first, row 1 is skipped, and row 2
    // replaces row 0 because its name matches as well. Without a name match the first row with the
    // id is kept.
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id)
            continue;
        const QString entry = QString::fromUtf8(list[i].name.data(), int(list[i].name.size()));
        if (found < 0 || entry == name) {
            found = int(i);
            qInfo().noquote() << what << name << ",position:" << found << ",curDevName:" << entry;
        }
        if (entry == name)
            break;
    }
    return found;
}
} // namespace

// Without options from the caller the page creates its own object as a child, so Qt deletes it
// together with the page. Options passed in keep the owner they have.
MainUi_Setting_AudioWgt::MainUi_Setting_AudioWgt(QWidget* parent, AudioProcessingOptions* options)
    : QWidget(parent), m_pOptions(options ? options : new AudioProcessingOptions(this))
{
    // Has to come first, since everything below uses the widgets it creates.
    buildForm();
    GenerateResources(this, QStringLiteral(":/qss/mainui_setting_audiowgt.qss"));
    m_pTips = new SettingTipBubble(nullptr, this);
    for (ComboBoxListForMainUi* box : {m_pSpeakers, m_pMics, m_pAi, m_pEnhance})
        audioPageListLook(box);
    m_pSpeakers->setmainuiDefaultText(tr("未检测到设备"));
    m_pMics->setmainuiDefaultText(tr("未检测到设备"));

    buildProcessingRows();
    m_bVoiceDetected = false;
    m_pSpeakerTest->setChecked(false);
    m_pMicTest->setChecked(false);

    using Page = MainUi_Setting_AudioWgt;
    LibraryMessages::subscribe(this, &Page::OnMsg);
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigHadRefreshMicDevices, this, &Page::slotHadRefreshMicDevices);
    connect(&hub, &QGlobalDataSignals::sigHadRefreshSpeakDevices, this, &Page::slotHadRefreshSpeakDevices);
    connect(m_pOptions, &AudioProcessingOptions::ainsApplied, this, &Page::slotUpdateSysAudioConfig);
    connect(m_pOptions, &AudioProcessingOptions::configUpdated, this, [this] {
        // No tip icon beside a row that went (or without one that came).
        if (m_pTipIcons[0])
            ReposTip();
    });
    connect(&hub, &QGlobalDataSignals::sigRtcErrAudio, this, &Page::onAudioError);
}

MainUi_Setting_AudioWgt::~MainUi_Setting_AudioWgt() = default;

void MainUi_Setting_AudioWgt::buildForm()
{
    setObjectName(QStringLiteral("MainUi_Setting_AudioWgt"));
    resize(672, 600);
    setMinimumSize(672, 600);
    setAutoFillBackground(true);
    auto label = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* lbl = new QLabel(text, this);
        lbl->setObjectName(QLatin1String(name));
        lbl->setGeometry(geometry);
        return lbl;
    };
    auto combo = [this](const char* name, const QRect& geometry) {
        auto* box = new ComboBoxListForMainUi(this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(geometry);
        return box;
    };
    auto button = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* btn = new QPushButton(text, this);
        btn->setObjectName(QLatin1String(name));
        btn->setCheckable(true);
        btn->setGeometry(geometry);
        return btn;
    };
    label("labelMainUiSettingAudio", tr("音频"), QRect(40, 22, 161, 22));
    label("label_2", tr("音频输出"), QRect(40, 75, 91, 20));
    m_pSpeakers = combo("comboBox_speaker", QRect(149, 68, 341, 34));
    m_pSpeakers->addItem(tr("（内置扬声器）"));
    m_pSpeakerTest = button("chkSpeakerPushButton", tr("检测扬声器"), QRect(510, 68, 120, 34));
    label("label_3", tr("输出级别"), QRect(40, 121, 91, 20));
    m_pAudioInput = label("label_audioInput", tr("音频输入"), QRect(40, 175, 91, 20));
    m_pMics = combo("comboBox_mic", QRect(149, 168, 341, 34));
    m_pMics->addItem(tr("（内置麦克风）"));
    m_pMicTest = button("chkMicrophonePushButton", tr("检测麦克风"), QRect(510, 168, 120, 34));
    m_pInputLevel = label("label_inputLevel", tr("输入级别"), QRect(40, 221, 91, 20));
    // Meter 0 belongs to the speaker and meter 1 to the microphone. Segments are 31 wide and 38
    // apart: segment 3 starts at 149 + 114 = 263 and the last, segment 8, at 453.
    for (int meter = 0; meter < 2; ++meter)
        for (int i = 0; i < kAudioPageSegments; ++i) {
            const QByteArray name = "label_grade_" + QByteArray::number(meter) + QByteArray::number(i);
            QLabel* segment = label(name.constData(), QString(), QRect(149 + 38 * i, meter ? 222 : 122, 31, 18));
            segment->setStyleSheet(kAudioPageUnlit);
            m_pMeters[meter][i] = segment;
        }
    m_pAiLabel = label("label_ai", tr("AI降噪"), QRect(40, 275, 91, 20));
    m_pAi = combo("comboBox_ai", QRect(149, 269, 320, 34));
    m_pEnhanceLabel = label("label_ae", tr("音频输出增强"), QRect(40, 329, 91, 20));
    m_pEnhance = combo("comboBox_ae", QRect(149, 323, 320, 34));
    m_pSpeakModeLabel = label("label_speakMode", tr("发言模式"), QRect(40, 383, 91, 20));
    m_pSpeakMode = combo("comboBox_speakMode", QRect(149, 377, 320, 34));
    for (ComboBoxListForMainUi* box : {m_pAi, m_pEnhance, m_pSpeakMode}) {
        box->setFixedWidth(320);
        box->setMinimumHeight(32);
    }
    m_pSpeakMode->addItem(tr("单人模式"));
    m_pSpeakMode->addItem(tr("多人模式"));
    m_pSpeakMode->setCurrentIndex(0);

    using Page = MainUi_Setting_AudioWgt;
    // Connected only after the placeholder entries are in. Adding the first item to an empty box
    // changes its index from -1 to 0, which would otherwise run the slot and restart and save a
    // device while the page is still being built.
    connect(m_pSpeakers, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Page::on_comboBox_speaker_currentIndexChanged);
    connect(m_pMics, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Page::on_comboBox_mic_currentIndexChanged);
    connect(m_pSpeakerTest, &QPushButton::clicked, this, &Page::on_chkSpeakerPushButton_clicked);
    connect(m_pMicTest, &QPushButton::clicked, this, &Page::on_chkMicrophonePushButton_clicked);
    connect(m_pAi, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Page::on_comboBox_ai_currentIndexChanged);
    connect(m_pEnhance, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Page::on_comboBox_ae_currentIndexChanged);
    connect(m_pSpeakMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Page::on_comboBox_speakMode_currentIndexChanged);
}

void MainUi_Setting_AudioWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The refresh signals are dropped while the page is hidden, so both lists are read again here.
    // This also restarts the chosen devices and saves them, as refreshDevices does.
    RefreshSpeakerDevicesInfo();
    RefreshMicDevicesInfo();
    updateCboAINS();
    updateCboAudioEnhance();
    updateSpeakMode();
    ReposTip();
}

// Both tests stop without their click handling, so no toast comes.
void MainUi_Setting_AudioWgt::hideEvent(QHideEvent* event)
{
    // setChecked does not emit clicked, so everything the click handlers would do on stopping,
    // apart from the toast, is repeated here by hand.
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->StopMicDeviceTest();
    m_pMicTest->setChecked(false);
    m_pMicTest->setText(tr("检测麦克风"));
    changeVolume(1, -1);
    rtc->StopSpeakerDeviceTest();
    m_pSpeakerTest->setChecked(false);
    m_pSpeakerTest->setText(tr("检测扬声器"));
    changeVolume(0, -1);
    // A running test locks its box, and the handlers that unlock it are bypassed here. Without
    // these two lines a box would still be locked when the page is shown again.
    m_pSpeakers->setEnabled(true);
    m_pMics->setEnabled(true);
    QWidget::hideEvent(event);
}

void MainUi_Setting_AudioWgt::OnMsg(int msg, uintptr_t wParam, uintptr_t)
{
    if (!isVisible())
        return;
    // Goes through the signed type of pointer width so that a negative level stays negative
    // instead of becoming a huge number.
    const int level = int(intptr_t(wParam));
    if (msg == WM_SPEAKER_TEST_VOLUME) {
        // A level that arrives after the test was stopped must not light the meter again.
        if (m_pSpeakerTest->isChecked())
            changeVolume(0, level <= 0 ? 0 : level / 10);
    } else if (msg == WM_MIC_TEST_VOLUME) {
        OnRtcTestMicVolume(level);
    }
}

void MainUi_Setting_AudioWgt::slotHadRefreshMicDevices()
{
    if (isVisible())
        RefreshMicDevicesInfo();
}

void MainUi_Setting_AudioWgt::slotHadRefreshSpeakDevices()
{
    if (isVisible())
        RefreshSpeakerDevicesInfo();
}

void MainUi_Setting_AudioWgt::on_comboBox_speaker_currentIndexChanged(int index)
{
    qInfo() << "[APP]on_comboBox_speaker_currentIndexChanged index:" << index;
    // Passing -1 makes restartDevice read the row from the box, which already holds the new index
    // when this signal comes. An emptied box gives -1 there too, and nothing is restarted.
    ReStartSpeakerIfNeeded(-1);
}

void MainUi_Setting_AudioWgt::on_comboBox_mic_currentIndexChanged(int index)
{
    qInfo() << "[APP]on_comboBox_mic_currentIndexChanged index:" << index;
    ReStartMicIfNeeded(-1);
}

// What the speaker and the microphone halves of the page differ in.
struct MainUi_Setting_AudioWgt::DeviceSide {
    // These are pointers to members, not to objects: the first three are applied to the page, the
    // next two to CZelRTCHelper and the rest to CGlobal. The device list is therefore looked up
    // afresh at each use.
    ComboBoxListForMainUi* MainUi_Setting_AudioWgt::*box;
    QPushButton* MainUi_Setting_AudioWgt::*testButton;
    void (MainUi_Setting_AudioWgt::*stopTest)(bool);
    std::vector<RtcDeviceRecord> CZelRTCHelper::*devices;
    void (CZelRTCHelper::*restart)(int, bool);
    QString CGlobal::*storedName;
    std::string (CGlobal::*storedId)() const;
    void (CGlobal::*setStoredId)(const std::string&);
    void (CGlobal::*save)();
    const char* logLine;
};

// Both tables are filled by position, so a field added to or moved in DeviceSide needs the same
// change here and in kMicSide. Speaker and microphone members with the same type could be swapped
// without a compile error.
const MainUi_Setting_AudioWgt::DeviceSide MainUi_Setting_AudioWgt::kSpeakerSide{
    &MainUi_Setting_AudioWgt::m_pSpeakers,
    &MainUi_Setting_AudioWgt::m_pSpeakerTest,
    &MainUi_Setting_AudioWgt::on_chkSpeakerPushButton_clicked,
    &CZelRTCHelper::m_vecSpeakerDevices,
    &CZelRTCHelper::ReStartSpeakerIfNeeded,
    &CGlobal::m_qstrSpeakerName,
    &CGlobal::GetAudioRealOutputID,
    &CGlobal::SetAudioRealOutputID,
    &CGlobal::SaveLocalAudioOutput,
    "[APP]preSpeakName:",
};

const MainUi_Setting_AudioWgt::DeviceSide MainUi_Setting_AudioWgt::kMicSide{
    &MainUi_Setting_AudioWgt::m_pMics,
    &MainUi_Setting_AudioWgt::m_pMicTest,
    &MainUi_Setting_AudioWgt::on_chkMicrophonePushButton_clicked,
    &CZelRTCHelper::m_vecMicDevices,
    &CZelRTCHelper::RTCReStartMicIfNeeded,
    &CGlobal::m_qstrMicName,
    &CGlobal::GetAudioRealInputID,
    &CGlobal::SetAudioRealInputID,
    &CGlobal::SaveLocalAudioInput,
    "[APP]preCurMicName:",
};

void MainUi_Setting_AudioWgt::RefreshSpeakerDevicesInfo() { refreshDevices(kSpeakerSide); }

void MainUi_Setting_AudioWgt::RefreshMicDevicesInfo() { refreshDevices(kMicSide); }

void MainUi_Setting_AudioWgt::ReStartSpeakerIfNeeded(int index) { restartDevice(kSpeakerSide, index); }

void MainUi_Setting_AudioWgt::ReStartMicIfNeeded(int index) { restartDevice(kMicSide, index); }

void MainUi_Setting_AudioWgt::refreshDevices(const DeviceSide& side)
{
    CGlobal& settings = CGlobal::Instance();
    ComboBoxListForMainUi* box = this->*side.box;
    QPushButton* test = this->*side.testButton;
    // Name and id are copied before anything else because restartDevice, further down, overwrites
    // both with the device it starts.
    const QString storedName = settings.*side.storedName;
    const std::string storedId = (settings.*side.storedId)();
    const bool followsDefault = storedName == kAudioPageDefaultName;
    // Clearing and refilling the box changes its index. With signals on, each change would restart
    // a device and save it over the user's choice.
    const QSignalBlocker block(box);
    box->clear();
    // A copy, so the loop and the search work on one state of the list whatever happens to the
    // helper's own vector. Rows are added in the vector's order, which restartDevice relies on
    // when it uses a row as an index into that vector.
    const std::vector<RtcDeviceRecord> list = RtcHelper::instance()->*side.devices;
    for (const RtcDeviceRecord& entry : list)
        box->addItem(QString::fromUtf8(entry.name.data(), int(entry.name.size())), entry.index);
    const int found = audioPageStoredPosition(list, storedId, storedName, side.logLine);
    // A particular device keeps its row: found at 2, row 2 is used. If it is gone, found is -1 and
    // row 0 is started and saved as the new choice. When the default is followed the row is 0 in
    // any case, and a stored id no longer at row 0 means the default has changed, which ends a
    // running test.
    int row = 0;
    if (!followsDefault) {
        row = found < 0 ? 0 : found;
    } else if (found != 0 && test->isChecked()) {
        Toast::showTipMeetingRoom(tr("默认设备已改变，检测已停止"), nullptr, nullptr, QString(), kAudioPageToastMs, true);
        // The button is unchecked before the handler is called directly, because setChecked alone
        // would not run it. The handler resets the caption, the meter and the lock on the box.
        test->setChecked(false);
        (this->*side.stopTest)(false);
    }
    restartDevice(side, row);
    // An empty list leaves nothing selected. Signals are still blocked, so the device just started
    // is not restarted a second time.
    box->setCurrentIndex(row < box->count() ? row : -1);
}

// Restarts the device in the given row, or in the box's current row for a negative index, and then
// saves its name and id. Nothing happens for a row outside the list, which covers an empty list
// asked for row 0.
void MainUi_Setting_AudioWgt::restartDevice(const DeviceSide& side, int index)
{
    if (index < 0)
        index = (this->*side.box)->currentIndex();
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (index < 0 || size_t(index) >= (rtc->*side.devices).size())
        return;
    (rtc->*side.restart)(index, true);
    // Checked again because the list is read anew after the restart call and may have become
    // shorter. The name and id saved are those the row has now.
    if (size_t(index) >= (rtc->*side.devices).size())
        return;
    const RtcDeviceRecord entry = (rtc->*side.devices)[size_t(index)];
    CGlobal& settings = CGlobal::Instance();
    settings.*side.storedName = QString::fromUtf8(entry.name.data(), int(entry.name.size()));
    (settings.*side.setStoredId)(entry.id);
    (settings.*side.save)();
}

void MainUi_Setting_AudioWgt::changeVolume(int meter, int level)
{
    // Lights the segments from 0 up to and including level, so level 3 lights four and level 8 or
    // more lights all nine. Levels 0 and -1 light none; the stopping code passes -1 to clear the
    // meter.
    for (int i = 0; i < kAudioPageSegments; ++i)
        m_pMeters[meter == 0 ? 0 : 1][i]->setStyleSheet(level != 0 && i <= level ? kAudioPageLit : kAudioPageUnlit);
}

int MainUi_Setting_AudioWgt::litSegments(int meter) const
{
    int lit = 0;
    for (QLabel* segment : m_pMeters[meter == 0 ? 0 : 1])
        if (segment->styleSheet() == kAudioPageLit)
            ++lit;
    return lit;
}

void MainUi_Setting_AudioWgt::testToast(const QString& text)
{
    Toast::showTipNew(this, text, Toast::POS_BOTTOM, -140, -240, QStringLiteral(":/Image/video/tishi_2x.png"),
                      kAudioPageToastMs);
}

void MainUi_Setting_AudioWgt::on_chkSpeakerPushButton_clicked(bool checked)
{
    qInfo() << "[APP]on_chkSpeakerPushButton_clicked checked:" << audioPageBool(checked);
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (checked) {
        // Only one test may run. The microphone's button is unchecked first, then its handler is
        // called for the cleanup; its stop branch does not touch the speaker, so the two handlers
        // cannot call each other endlessly.
        if (m_pMicTest->isChecked()) {
            m_pMicTest->setChecked(false);
            on_chkMicrophonePushButton_clicked(false);
        }
        m_pSpeakerTest->setText(tr("停止测试"));
        rtc->StartSpeakerDeviceTest(CGlobal::Instance().GetTestSpeakerAudioFile());
        testToast(tr("如果您无法听到声音，请切换扬声器"));
    } else {
        m_pSpeakerTest->setText(tr("检测扬声器"));
        changeVolume(0, -1);
        rtc->StopSpeakerDeviceTest();
    }
    // The device cannot be switched during its own test, and stopping opens the box again.
    m_pSpeakers->setEnabled(!checked);
}

void MainUi_Setting_AudioWgt::on_chkMicrophonePushButton_clicked(bool checked)
{
    qInfo() << "[APP]on_chkMicrophonePushButton_clicked checked:" << audioPageBool(checked);
    // Without permission the test does not start yet: the system is asked and the handler returns
    // with the button still checked. That checked state is what the answer later looks at, so a
    // second click meanwhile takes the stop branch and the late answer is dropped.
    if (checked && !CGlobal::Instance().CanOpenMic()) {
        qInfo() << "[APP]没有打开麦克风权限";
        // The answer may come on a thread of the library: it is acted on
        // here, only while the page is up and the user still wants the test.
        QPointer<MainUi_Setting_AudioWgt> self(this);
        PlatformOperateMac::Get()->GetMicAccess([self](bool granted) {
            // Queued to the application object, so the answer runs on its thread whichever thread
            // delivers it. The QPointer is tested there and is null if the page has been destroyed
            // by then.
            QMetaObject::invokeMethod(
                qApp,
                [self, granted] {
                    if (!self || !self->isVisible() || !self->m_pMicTest->isChecked()) {
                        qInfo() << "[APP]microphone access answer dropped, granted:" << audioPageBool(granted);
                        return;
                    }
                    if (!granted) {
                        self->m_pMicTest->setChecked(false);
                        self->m_pMicTest->setText(tr("检测麦克风"));
                        return;
                    }
                    // Does what the normal path below does after a click: starts the test and
                    // locks the box.
                    self->OnOpenMic();
                    self->m_pMics->setEnabled(false);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    if (checked) {
        OnOpenMic();
    } else {
        m_pMicTest->setText(tr("检测麦克风"));
        RtcHelper::instance()->StopMicDeviceTest();
        changeVolume(1, -1);
        // The flag is cleared when a test starts and set by the first level of 2 or more, so this
        // toast comes only if the whole test stayed below that.
        if (!m_bVoiceDetected)
            testToast(tr("未检测到声音输入"));
    }
    m_pMics->setEnabled(!checked);
}

void MainUi_Setting_AudioWgt::OnOpenMic()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->OpenCurrentMicDevice();
    // The counterpart of the check in the speaker handler: a running speaker test is ended before
    // the microphone test begins.
    if (m_pSpeakerTest->isChecked()) {
        m_pSpeakerTest->setChecked(false);
        on_chkSpeakerPushButton_clicked(false);
    }
    m_pMicTest->setText(tr("停止测试"));
    // Cleared before the test starts, so that a level delivered right away counts for this test
    // and not for the one before.
    m_bVoiceDetected = false;
    rtc->StartMicDeviceTest();
    IZelDeviceCollection* mics = rtc->GetMicDevicesList();
    // The request to speak is shown only if a microphone is listed and the button is still checked
    // after the start call.
    if (mics && mics->GetCount() > 0 && m_pMicTest->isChecked())
        testToast(tr("请对着麦克风说话"));
}

void MainUi_Setting_AudioWgt::OnRtcTestMicVolume(int level)
{
    m_iMicVolume = level;
    // The toast comes once per test, at the first level of 2 or more. The meter uses tenths, so
    // levels 2 to 9 count as voice while no segment lights; level 25 gives 2 and lights three.
    if (level >= 2 && !m_bVoiceDetected) {
        m_bVoiceDetected = true;
        testToast(tr("已检测到声音输入"));
    }
    if (m_pMicTest->isChecked())
        changeVolume(1, level / 10);
}

void MainUi_Setting_AudioWgt::onAudioError()
{
    // Resets the microphone half directly rather than through its click handler, so an error is
    // not followed by the toast about missing sound. A speaker test is left running.
    RtcHelper::instance()->StopMicDeviceTest();
    m_pMicTest->setChecked(false);
    m_pMicTest->setText(tr("检测麦克风"));
    changeVolume(1, -1);
    m_pMics->setEnabled(true);
}
