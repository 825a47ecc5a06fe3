/*
 * Shows the general settings held in CGlobal as rows of switches and writes each click back there.
 * Data flows two ways: updateUI copies settings into the switches, and the clicked slots copy a
 * switch into its setting. The two do not feed each other, because setChecked does not emit
 * clicked. addRow creates the widgets of a row without placing them; layoutRows places them on
 * show, when label sizes can be measured. A device message refreshes the switches while the page
 * is visible.
 */
#include "MainUI/MainUISettingGeneralFrm.h"

#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "MainUI/SettingTipBubble.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QCheckBox>
#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kGeneralLeft = 147;
constexpr int kGeneralRowGap = 56;
// Height of the separator below the first row; each further separator lies one row gap lower, so
// the second is at 86 + 56 = 142.
constexpr int kGeneralFirstLineY = 86;
constexpr int kGeneralLineWidth = 374;
constexpr int kGeneralFirstRefreshMs = 1000;
constexpr int kGeneralSpeakerType = 1;
const char* generalBool(bool b) { return b ? "true" : "false"; }
} // namespace

MainUISettingGeneralFrm::MainUISettingGeneralFrm(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MainUISettingGeneral2"));
    setWindowTitle(QStringLiteral("MainUISettingGeneral2"));
    resize(677, 572);
    setStyleSheet(QStringLiteral("background-color: rgba(255, 25, 51, 0);"));
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frameGeneral"));
    m_pFrame->setGeometry(0, 0, 672, 580);
    m_pFrame->setMinimumSize(672, 580);
    // No box of its own: the page lies on the settings window's ground, as
    // the audio page does.
    m_pFrame->setFrameShape(QFrame::NoFrame);
    m_pTitle = new QLabel(tr("通用"), m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("labelTitle"));
    m_pTitle->move(40, 22);

    // The index of a row carries meaning: the pointers assigned below, the hiding loop, the tip
    // texts and layoutRows all use these numbers. Moving or inserting a row means changing all of
    // them.
    m_rows[0] = addRow("labelVoiceActive", tr("语音激励"), "checkBoxVoiceActive", "lbActivateTip", "lineVoiceActive");
    m_rows[1] = addRow("labelHPMeeting", tr("开启高清视频会议"), "checkBoxHDMeeting", "lbHPMeetingTip", "lineHDMeeting");
    m_rows[2] = addRow("labelPicInPicHide", tr("画中画模式自动隐藏小窗口"), "checkBoxPicInPicHide", nullptr,
                       "linePicInPic");
    m_rows[3] = addRow("labelDualMode", tr("双屏模式"), "checkBoxDoubleScreen", "lbDualModeTip", "lineDualMode");
    m_rows[4] = addRow("labelEndQuestion", tr("每次会议结束后询问使用体验"), "checkBoxFeedBack", nullptr,
                       "lineEndQuestion");
    m_rows[5] = addRow("lbAutoDownloadUpgrade", tr("有更新时自动下载安装包"), "chkAutoDownload", nullptr,
                       "lineAutoDownload");
    m_rows[6] = addRow("labelAutoStart", tr("开机自动启动"), "checkBoxAutoStart", nullptr, "lineAutoStart");
    m_rows[7] = addRow("labelMiniOrExit", tr("关闭程序时将Kestrove会议隐藏在任务栏"), "checkBoxMiniOrExit", nullptr,
                       "lineMiniOrExit");
    m_pNetCheckLabel = new QLabel(tr("网络检测"), m_pFrame);
    m_pNetCheckLabel->setObjectName(QStringLiteral("labelNetCheck"));
    m_pNetCheckLabel->setStyleSheet(QStringLiteral("color:#54565A;\nfont-size:14px;"));
    m_pNetCheckButton = new QPushButton(m_pFrame);
    m_pNetCheckButton->setObjectName(QStringLiteral("pushButtonNetCheck"));
    m_pNetCheckButton->setFocusPolicy(Qt::NoFocus);
    // Second names for the boxes held in m_rows, so slots and accessors need no row numbers. Both
    // point to the same widgets.
    m_pVoiceActive = m_rows[0].box;
    m_pHDMeeting = m_rows[1].box;
    m_pPicInPicHide = m_rows[2].box;
    m_pDoubleScreen = m_rows[3].box;
    m_pFeedBack = m_rows[4].box;
    m_pActivateTip = m_rows[0].tip;
    m_pAutoDownload = m_rows[5].box;
    m_pAutoStart = m_rows[6].box;
    m_pMiniOrExit = m_rows[7].box;
    // Rows this edition does not offer: built, never shown.
    m_rows[4].line->hide();
    // Rows 5 to 7 were built without a tip icon, so label, box and separator are all there is to
    // hide.
    for (int i = 5; i < 8; ++i) {
        m_rows[i].label->hide();
        m_rows[i].box->hide();
        m_rows[i].line->hide();
    }
    m_pNetCheckLabel->hide();
    m_pNetCheckButton->hide();

    using Page = MainUISettingGeneralFrm;
    // Connected to clicked rather than toggled: only the user's action stores a setting. With
    // toggled, each refresh by updateUI and each switch put back after a refusal would run these
    // slots again.
    connect(m_pVoiceActive, &QCheckBox::clicked, this, &Page::on_checkBoxVoiceActive_clicked);
    connect(m_pHDMeeting, &QCheckBox::clicked, this, &Page::on_checkBoxHDMeeting_clicked);
    connect(m_pPicInPicHide, &QCheckBox::clicked, this, &Page::on_checkBoxPicInPicHide_clicked);
    connect(m_pDoubleScreen, &QCheckBox::clicked, this, &Page::on_checkBoxDoubleScreen_clicked);
    connect(m_pFeedBack, &QCheckBox::clicked, this, &Page::on_checkBoxFeedBack_clicked);
    connect(m_pAutoStart, &QCheckBox::clicked, this, &Page::on_checkBoxAutoStart_clicked);
    connect(m_pMiniOrExit, &QCheckBox::clicked, this, &Page::on_checkBoxMiniOrExit_clicked);
    connect(m_pAutoDownload, &QCheckBox::clicked, this, &Page::on_chkAutoDownload_clicked);
    connect(m_pNetCheckButton, &QPushButton::clicked, this, &Page::requestNetCheck);

    LibraryMessages::subscribe(this, &Page::on_middleLayerPostMsg);
    // One refresh a second after construction, even if the page has not been shown by then. The
    // page is the timer's context, so nothing fires once it is destroyed.
    QTimer::singleShot(kGeneralFirstRefreshMs, this, &Page::updateUI);
    GenerateResources(this, QStringLiteral(":/qss/mainuisettinggeneral.qss"));

    // Only rows 0, 1 and 3 were given a tip name, so only they have an icon to watch; the tip
    // pointer of the other rows is null.
    m_pTips = new SettingTipBubble(m_pFrame, this);
    m_pTips->watch(m_rows[0].tip, tr("开启语音激励后，发言方的窗口将优先显示"));
    m_pTips->watch(m_rows[1].tip, tr("开启后将支持1080P视频，对设备性能要求较高"));
    m_pTips->watch(m_rows[3].tip, tr("开启后，视频布局和屏幕共享可分别显示在两个屏幕中"));
    // A QLabel has no clicked signal, so its mouse press is picked up in eventFilter.
    m_pNetCheckLabel->installEventFilter(this);
}

MainUISettingGeneralFrm::~MainUISettingGeneralFrm() = default;

// Creates the widgets of one row as children of m_pFrame, which owns them; the returned Row only
// holds pointers. A null tipName leaves row.tip null, and code that walks the rows has to test for
// that, as layoutRows does.
MainUISettingGeneralFrm::Row MainUISettingGeneralFrm::addRow(const char* labelName, const QString& text,
                                                             const char* boxName, const char* tipName,
                                                             const char* lineName)
{
    Row row;
    row.label = new QLabel(text, m_pFrame);
    row.label->setObjectName(QLatin1String(labelName));
    row.label->setStyleSheet(QStringLiteral("color:#54565A;\nfont-size:14px;"));
    row.box = new QCheckBox(m_pFrame);
    row.box->setObjectName(QLatin1String(boxName));
    row.box->setFocusPolicy(Qt::NoFocus);
    row.box->setMinimumSize(48, 24);
    row.box->resize(48, 24);
    if (tipName) {
        row.tip = new QLabel(m_pFrame);
        row.tip->setObjectName(QLatin1String(tipName));
        // A dynamic property lets a style sheet address the tip icons as a group instead of by
        // object name.
        row.tip->setProperty("tipIcon", true);
        row.tip->resize(16, 16);
    }
    row.line = new QFrame(m_pFrame);
    row.line->setObjectName(QLatin1String(lineName));
    row.line->setFrameShape(QFrame::HLine);
    row.line->setFrameShadow(QFrame::Plain);
    row.line->setMinimumSize(kGeneralLineWidth, 1);
    row.line->resize(kGeneralLineWidth, 1);
    row.line->setStyleSheet(QStringLiteral(" background:#F0F0F0; \n\tcolor:#F0F0F0"));
    return row;
}

void MainUISettingGeneralFrm::layoutRows()
{
    // Starts one gap above the first separator, at 86 - 56 = 30, because the loop adds the gap
    // before it places a line. Row 0 then lies between 30 and 86, row 4 between 254 and 310, and
    // the hidden row 5 ends at 366.
    int lineY = kGeneralFirstLineY - kGeneralRowGap;
    // The shown rows, then automatic download; the network check goes below
    // it. Automatic start and the close behaviour keep their place.
    for (int i = 0; i < 6; ++i) {
        const Row& row = m_rows[i];
        const int above = lineY;
        lineY += kGeneralRowGap;
        // Has to come before the tip is placed: the icon stands 4 px after the text, at 147 +
        // label width + 4, and that width depends on text and font.
        row.label->adjustSize();
        row.label->move(kGeneralLeft, above + 18);
        if (row.tip)
            row.tip->move(row.label->width() + 151, above + 20);
        // Right-aligned with the separator's right end.
        row.box->move(kGeneralLeft + kGeneralLineWidth - row.box->width(), above + 16);
        row.line->move(kGeneralLeft, lineY);
    }
    m_pNetCheckLabel->adjustSize();
    m_pNetCheckLabel->move(kGeneralLeft, lineY + 18);
    // Uses the position the loop has just given the automatic download box, so it must stay after
    // the loop. Both right edges then meet at x = 147 + 374 = 521.
    m_pNetCheckButton->move(m_pAutoDownload->x() + m_pAutoDownload->width() - m_pNetCheckButton->width(), lineY + 20);
}

// Settings may have changed while the page was hidden, and device messages are ignored during that
// time, so the switches are read again on each show.
void MainUISettingGeneralFrm::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    layoutRows();
    onSwitchDualMode();
    updateUI();
}

void MainUISettingGeneralFrm::updateUI()
{
    CGlobal& settings = CGlobal::Instance();
    bool voice = settings.IsOpenVoiceActivate();
    // Without a speaker the switch only appears off; the setting in CGlobal is left as it is. A
    // stored true therefore shows again at the first refresh that finds an entry in the device
    // list.
    if (RtcHelper::instance()->m_vecSpeakerDevices.empty()) {
        qInfo() << "There is no speaker device,auto close voice activation!";
        voice = false;
    }
    m_pVoiceActive->setChecked(voice);
    m_pHDMeeting->setChecked(settings.IsEnable1080());
    m_pPicInPicHide->setChecked(settings.IsPicInPicHide());
    m_pDoubleScreen->setChecked(settings.IsDoubleScreenMode());
    m_pFeedBack->setChecked(settings.m_bFeedBackEnable);
    m_pAutoStart->setChecked(settings.m_bAutoStartup);
    // The stored flag means "exit on close", the switch "hide instead".
    m_pMiniOrExit->setChecked(!settings.m_bCloseExitApp);
    m_pAutoDownload->setChecked(settings.IsOpenAutoDownloadUpgrade());
}

void MainUISettingGeneralFrm::onSwitchDualMode()
{
    qInfo() << "[APP]MainUISettingGeneralFrm::onSwitchDualMode";
    m_pDoubleScreen->setChecked(CGlobal::Instance().IsDoubleScreenMode());
}

void MainUISettingGeneralFrm::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t)
{
    // The message number must be checked before wParam is used, since only for this message is it
    // read as a pointer to a device record. A hidden page can skip the refresh because showEvent
    // makes up for it.
    if (msg != WM_DEVICE_CHANGE || !isVisible())
        return;
    const auto* change = reinterpret_cast<const ZelDeviceChangeInfo*>(wParam);
    if (!change) {
        qWarning() << "[APP]MainUISettingGeneralFrm: device change without a record, ignored";
        return;
    }
    // Of the matching device type, only states below 2 lead to a refresh.
    if (change->device_type == kGeneralSpeakerType && change->state < 2)
        updateUI();
}

bool MainUISettingGeneralFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pNetCheckLabel && event->type() == QEvent::MouseButtonPress)
        requestNetCheck();
    // The press is noted but not consumed: the base class returns false and the label still
    // receives the event.
    return QFrame::eventFilter(watched, event);
}

// Reached from the button and from a press on the label. The page runs no check itself; it sends
// out the request with itself and the cursor position.
void MainUISettingGeneralFrm::requestNetCheck()
{
    emit QGlobalDataSignals::Instance().sigNetCheck(this, QCursor::pos());
}

void MainUISettingGeneralFrm::refusal(const QString& text)
{
    Toast::showTipNew(this, text, Toast::POS_CENTER, 0, 0, QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
}

void MainUISettingGeneralFrm::on_checkBoxVoiceActive_clicked(bool checked)
{
    qInfo() << "[APP]MainUISettingGeneralFrm::on_checkBoxVoiceActive_clicked bChecked:" << generalBool(checked);
    // Tested whatever the new state is, so without a speaker neither direction changes the stored
    // choice.
    if (RtcHelper::instance()->m_vecSpeakerDevices.empty()) {
        refusal(tr("打开失败，请接入扬声器后重试"));
        // The box has already flipped by the time clicked arrives, so a refusal has to put it
        // back.
        m_pVoiceActive->setChecked(false);
        return;
    }
    CGlobal& settings = CGlobal::Instance();
    settings.SetOpenVoiceActivate(checked);
    settings.SaveLocalGeneralVoiceActivate();
}

void MainUISettingGeneralFrm::on_checkBoxHDMeeting_clicked(bool checked)
{
    qInfo() << "[APP]MainUISettingGeneralFrm::on_checkBoxHDMeeting_clicked checked:" << generalBool(checked);
    CGlobal::Instance().SetEnable1080(checked);
    // SetLocalRes takes no argument, so the new choice must be in CGlobal before this call.
    RtcHelper::instance()->SetLocalRes();
}

void MainUISettingGeneralFrm::on_checkBoxPicInPicHide_clicked(bool checked)
{
    CGlobal::Instance().SetPicInPicHide(checked);
}

void MainUISettingGeneralFrm::on_checkBoxDoubleScreen_clicked(bool checked)
{
    qInfo() << "[APP]checked:" << generalBool(checked);
    // Only switching on needs a second display. Switching off goes through even after that display
    // has been unplugged.
    if (checked && !ExtendScreenManager::GetInstance()->IsHasDulScreen()) {
        refusal(tr("未检测到扩展屏设备"));
        m_pDoubleScreen->setChecked(false);
        return;
    }
    CGlobal& settings = CGlobal::Instance();
    settings.SetDoubleScreenMode(checked);
    settings.SaveLocalDoubleScreenMode();
}

void MainUISettingGeneralFrm::on_checkBoxFeedBack_clicked(bool checked)
{
    qInfo() << "[APP]MainUISettingGeneralFrm::on_checkBoxFeedBack_clicked checked:" << generalBool(checked);
    CGlobal::Instance().SetFeedBackEnable(checked);
}

void MainUISettingGeneralFrm::on_checkBoxAutoStart_clicked(bool checked)
{
    qInfo() << "[APP]MainUISettingGeneralFrm::on_checkBoxAutoStart_clicked checked:" << generalBool(checked);
    CGlobal& settings = CGlobal::Instance();
    settings.SetAutoStartup(checked);
    settings.SaveLocalGeneralAutoStartup();
}

void MainUISettingGeneralFrm::on_checkBoxMiniOrExit_clicked(bool checked)
{
    qInfo() << "[APP]MainUISettingGeneralFrm::on_checkBoxMiniOrExit_clicked checked:" << generalBool(checked);
    // Negated like the read in updateUI: a ticked box means hide, so false is passed for exit.
    CGlobal::Instance().SetMiniOrExit(!checked);
}

void MainUISettingGeneralFrm::on_chkAutoDownload_clicked(bool checked)
{
    qInfo() << "[APP]on_chkAutoDownload_clicked bChecked:" << generalBool(checked);
    CGlobal& settings = CGlobal::Instance();
    // Set first, then save: the save call takes no value and relies on what CGlobal holds.
    settings.SetOpenAutoDownloadUpgrade(checked);
    settings.SaveLocalGeneralAutoDownloadUpgrade();
}
