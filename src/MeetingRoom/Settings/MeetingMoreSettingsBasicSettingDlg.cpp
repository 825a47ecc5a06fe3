// The meeting settings dialog: construction, the frame with its tabs, role
// handling, dragging, show and hide, and the general tab.
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/MessageTip.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Settings/MeetingPasswordRule.h"
#include "MeetingRoom/Settings/MeetingSettingsResources.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "PlatformOperateMac.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelSignalHelper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

namespace {
constexpr int kUnderlineY = 49;
// The tab ids serve as indexes here, as button ids in the tab group and as page numbers of the
// stacked widget, so a new or reordered tab has to keep all three in step. The unscaled values go
// through RealSize in moveUnderline.
constexpr int kUnderlineX[] = {37, 142, 247};
constexpr int kGeneralToastMs = 3000;
} // namespace

// The order matters: buildForm creates the controls, connectControls wires them, and only then are
// stored values loaded. A load that changes a check box therefore already runs its stateChanged
// slot, while slots wired to clicked stay silent. setRole runs before the tab group exists, so it
// works on the buttons directly.
MeetingMoreSettingsBasicSettingDlg::MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent)
    : PlacedAsShown(parent), m_iRole(iRole)
{
    MeetingSettingsResources::init();
    // The kind first: window flags changed after the style sheet restyle the whole dialog.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("会议设置"), {}, 4);
    GenerateResources(this, QStringLiteral(":/qss/meetingmoresettingsbasicsettingdlg.qss"));
    buildForm();
    connectControls();

    m_form.line->resize(32, 2);
    moveUnderline(kUnderlineX[TabGeneral]);

    initHostPage();
    m_form.ckxVoiceStimulation->setChecked(CGlobal::Instance().IsOpenVoiceActivate());

    setRole(iRole);
    InitV2SubtitleUI();

    m_bSuppressPwdCancelNotice = false;
    applyPasswordLimit();

    m_pTabGroup = new QButtonGroup(this);
    m_pTabGroup->setExclusive(true);
    m_pTabGroup->addButton(m_form.pushButtonBasicSetting, TabGeneral);
    m_pTabGroup->addButton(m_form.pushButtonAdvanceSetting, TabHost);
    m_pTabGroup->addButton(m_form.pushButtonV2Subtitle, TabSubtitle);
    connect(m_pTabGroup, &QButtonGroup::idClicked, this,
            &MeetingMoreSettingsBasicSettingDlg::btnSettingGroupClicked);
    // setChecked does not raise idClicked, so btnSettingGroupClicked is not run here; the page is
    // set on the next line and the underline was placed earlier.
    m_form.pushButtonBasicSetting->setChecked(true);
    m_form.stackedWidget->setCurrentIndex(TabGeneral);

    const bool bHidePip = CGlobal::Instance().IsPicInPicHide();
    m_form.checkBoxPip->setChecked(bHidePip);
    // Pushed explicitly because setChecked emits stateChanged only on a real change: if the box
    // already had the stored value, on_checkBoxPip_stateChanged would not run and the video helper
    // would not hear of it.
    QtVideoHelper::SetShowPicInPic(!bHidePip);

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this,
            [this](int iBtnType, QPushButton*) { onClickMacBtn(iBtnType); });
    // The title strip's close button takes over from this one; both end in close().
    m_form.pbClose->hide();

    connectHub();
    setConfigInfo();
    connect(ExtendScreenManager::GetInstance(), &ExtendScreenManager::sgScreenChanged, this,
            &MeetingMoreSettingsBasicSettingDlg::slHideOrShowDualScreenInterface);
    // Built when first opened: laid out for the screens before it shows.
    slHideOrShowDualScreenInterface();
}

MeetingMoreSettingsBasicSettingDlg::~MeetingMoreSettingsBasicSettingDlg() = default;

// The choice between clicked and stateChanged is deliberate in effect: clicked reports the user
// alone, stateChanged also reports setChecked calls made by this class or by the hub. Swapping one
// for the other changes which updates get stored or passed on.
void MeetingMoreSettingsBasicSettingDlg::connectControls()
{
    const Form& f = m_form;
    using Self = MeetingMoreSettingsBasicSettingDlg;
    connect(f.pbClose, &QPushButton::clicked, this, &QDialog::close);
    // With clicked, setConfigInfo can show the box as off when there is no speaker without
    // overwriting the stored preference.
    connect(f.ckxVoiceStimulation, &QCheckBox::clicked, this, &Self::on_ckxVoiceStimulation_clicked);
    // A user's click runs both slots, stateChanged first: the new state is stored, then
    // slotCheckState applies or refuses it. On a refusal its setChecked(false) raises stateChanged
    // again, so the stored value goes from true back to false.
    connect(f.checkBoxDoubleScreen, &QCheckBox::clicked, this, &Self::slotCheckState);
    connect(f.checkBoxDoubleScreen, &QCheckBox::stateChanged, this, &Self::on_checkBoxDoubleScreen_stateChanged);
    connect(f.checkBoxPip, &QCheckBox::stateChanged, this, &Self::on_checkBoxPip_stateChanged);
    connect(f.checkBoxHDVideo, &QCheckBox::stateChanged, this, &Self::on_checkBoxHDVideo_stateChanged);

    // This signal also fires on changes made in code, including the first item added to an empty
    // box, so these slots can run without the user touching anything.
    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(f.cbxEnterRange, indexChanged, this, &Self::on_cbxEnterRange_currentIndexChanged);
    connect(f.cbxQuietMode, indexChanged, this, &Self::on_cbxQuietMode_currentIndexChanged);
    connect(f.cbxIOMeetingTips, indexChanged, this, &Self::on_cbxIOMeetingTips_currentIndexChanged);
    connect(f.ckxShareDesktop, &QCheckBox::stateChanged, this, &Self::on_ckxShareDesktop_stateChanged);
    connect(f.ckxAllowUnmute, &QCheckBox::stateChanged, this, &Self::on_ckxAllowUnmute_stateChanged);
    connect(f.ckxAllowOpenCamera, &QCheckBox::stateChanged, this, &Self::on_ckxAllowOpenCamera_stateChanged);
    connect(f.ckxNeedSaveContent, &QCheckBox::stateChanged, this, &Self::on_ckxNeedSaveContent_stateChanged);
    connect(f.checkBoxShareWatermark, &QCheckBox::clicked, this, &Self::on_checkBoxShareWatermark_clicked);
    connect(f.checkBoxShareWatermark, &QCheckBox::stateChanged, this, &Self::on_checkBoxShareWatermark_stateChanged);
    connect(f.checkBoxForbidScreenShot, &QCheckBox::clicked, this, &Self::on_checkBoxForbidScreenShot_clicked);
    connect(f.ckxNeedPasswod, &QCheckBox::stateChanged, this, &Self::on_ckxNeedPasswod_stateChanged);
    connect(f.lePassword, &QLineEdit::textChanged, this, &Self::on_lePassword_textChanged);
    connect(f.pbModify, &QPushButton::clicked, this, &Self::on_pbModify_clicked);

    connect(f.combox_fontSize, indexChanged, this, &Self::on_combox_fontSize_currentIndexChanged);
    connect(f.combox_showPos, indexChanged, this, &Self::on_combox_showPos_currentIndexChanged);
    connect(f.combox_srcLanguage, indexChanged, this, &Self::on_combox_srcLanguage_currentIndexChanged);
    connect(f.combox_showScreen, indexChanged, this, &Self::on_combox_showScreen_currentIndexChanged);
    connect(f.checkbox_showDulLang, &QCheckBox::stateChanged, this, &Self::on_checkbox_showDulLang_stateChanged);
}

void MeetingMoreSettingsBasicSettingDlg::connectHub()
{
    using Self = MeetingMoreSettingsBasicSettingDlg;
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigWBBtnPressSave, this, [this](QWidget*) { onWhiteboardSave(true); });
    connect(&hub, &QGlobalDataSignals::sigWBBtnPressSaveEnd, this, [this] { onWhiteboardSave(false); });
    // Only the box follows the hub here. setChecked raises stateChanged, which stores the mode,
    // but not clicked, so slotCheckState does not run and sigWBDulScreenChange is not sent out in
    // reply.
    connect(&hub, &QGlobalDataSignals::sigSwitchDualMode, this,
            [this](bool bOpen) { m_form.checkBoxDoubleScreen->setChecked(bOpen); });
    connect(&hub, &QGlobalDataSignals::sigShowMainWidget, this, [this](int, const QString&) { close(); });
    connect(&hub, &QGlobalDataSignals::sigClickSubtitleItemBtn, this, &Self::onClickSubtitleItemBtn);
    connect(&hub, &QGlobalDataSignals::sigOpenV2Subtitle, this, [this](bool bOpen, bool) { onOpenV2Subtitle(bOpen); });
    connect(&hub, &QGlobalDataSignals::sigOpenShareWatermark, this,
            [this](bool bOn) { m_form.checkBoxShareWatermark->setChecked(bOn); });
    // The room stored the meeting's ban before telling: the tab re-reads it,
    // which also locks or frees the watermark switch.
    connect(&hub, &QGlobalDataSignals::sigOpenForbidScreenShot, this, [this](bool) { refreshForbiddenScrShot(); });
}

void MeetingMoreSettingsBasicSettingDlg::onWhiteboardSave(bool bSaving)
{
    if (isVisible())
        GetCGWndIDByQWidgetPtr(this, bSaving, false);
}

void MeetingMoreSettingsBasicSettingDlg::onClickMacBtn(int iBtnType)
{
    // Type 0 is the close button; other types are ignored.
    if (iBtnType == 0)
        close();
}

// ---- tabs and roles ----------------------------------------------------------------

void MeetingMoreSettingsBasicSettingDlg::moveUnderline(int x)
{
    m_form.line->move(QGlobalFunc::RealSize(x), QGlobalFunc::RealSize(kUnderlineY));
}

// Runs on user clicks only. Code that changes the tab has to move the page, the checked button and
// the underline itself, as setRole does.
void MeetingMoreSettingsBasicSettingDlg::btnSettingGroupClicked(int id)
{
    switch (id) {
    case TabGeneral:
        m_form.lePassword->clearFocus();
        m_form.stackedWidget->setCurrentIndex(TabGeneral);
        moveUnderline(kUnderlineX[TabGeneral]);
        break;
    case TabHost:
        m_form.stackedWidget->setCurrentIndex(TabHost);
        moveUnderline(kUnderlineX[TabHost]);
        break;
    // isHidden is true only after an explicit hide, so the test holds even while the dialog itself
    // is not on screen. With the host tab the underline goes to 247, without it to 142.
    case TabSubtitle:
        m_form.stackedWidget->setCurrentIndex(TabSubtitle);
        // Without the host tab the subtitle button stands in its place.
        moveUnderline(m_form.pushButtonAdvanceSetting->isHidden() ? kUnderlineX[TabHost] : kUnderlineX[TabSubtitle]);
        break;
    default:
        break;
    }
}

// May be called again whenever the role changes. It shows or hides the host tab, shifts the
// subtitle button to match, leaves the host page if it is no longer allowed, and then refreshes
// the host controls for any role.
void MeetingMoreSettingsBasicSettingDlg::setRole(int iRole)
{
    m_iRole = iRole;
    Form& f = m_form;
    // The original x is taken once, before the first move; a negative value means not taken yet.
    // Read again after a demotion, it would give the host button's x, and a later promotion would
    // put the subtitle button on top of the host tab.
    if (m_iSubtitleTabX < 0)
        m_iSubtitleTabX = f.pushButtonV2Subtitle->x();
    // Role 0 (no local record yet) is no host: the tab is for hosts and administrators.
    if (iRole == 0)
        qInfo() << "[APP]MeetingMoreSettingsBasicSettingDlg::setRole: the local role is not known yet";
    if (!isHostOrAdmin()) {
        f.pushButtonAdvanceSetting->setEnabled(false);
        f.pushButtonAdvanceSetting->hide();
        f.pushButtonV2Subtitle->move(f.pushButtonAdvanceSetting->x(), f.pushButtonBasicSetting->y());
        // The host page must not stay open once its button is gone. No idClicked comes from code,
        // so page, buttons and underline are all set back to the general tab by hand.
        if (f.stackedWidget->currentIndex() == TabHost) {
            f.stackedWidget->setCurrentIndex(TabGeneral);
            f.pushButtonAdvanceSetting->setChecked(false);
            f.pushButtonBasicSetting->setChecked(true);
            moveUnderline(kUnderlineX[TabGeneral]);
        }
    } else {
        f.pushButtonAdvanceSetting->setEnabled(true);
        f.pushButtonAdvanceSetting->show();
        f.pushButtonV2Subtitle->move(m_iSubtitleTabX, f.pushButtonBasicSetting->y());
    }

    refreshQuietMode();
    refreshShareMode();
    refreshMeetTips();
    refreshRemoveAudioMute();
    refreshPassWord();

    // Both conditions must hold: a role of 1 or 2, and the local user being the creator. Everyone
    // else gets the option switched off through setShowSaveContent.
    if (iRole >= 1 && iRole <= 2 && CZelSignalHelper::GetInstance()->IsCreater()) {
        setShowSaveContent(iRole, true);
        // Without the blocker, loading the current state would reach
        // on_ckxNeedSaveContent_stateChanged as if the user had changed it.
        const QSignalBlocker block(f.ckxNeedSaveContent);
        f.ckxNeedSaveContent->setChecked(CGlobal::Instance().IsCurrentEnableMeetingMinutes());
    } else {
        setShowSaveContent(iRole, false);
    }
}

// ---- drag, show, hide ------------------------------------------------------------------

void MeetingMoreSettingsBasicSettingDlg::testMove(QMouseEvent* event)
{
    if (!event)
        return;
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        m_ptDrag = event->globalPos();
    } else if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        // Moves by the step since the last event. With the window at (100, 80), a press at (500,
        // 300) and a move to (510, 305) give (110, 85); the drag point then becomes (510, 305),
        // otherwise the next event would add the same step again.
        move(pos() + event->globalPos() - m_ptDrag);
        m_ptDrag = event->globalPos();
    }
}

void MeetingMoreSettingsBasicSettingDlg::showEvent(QShowEvent* event)
{
    refreshHostPageOnShow();
    // Asked at each show, since the dialog outlives a single showing and the right may have
    // changed in between.
    m_form.pushButtonV2Subtitle->setVisible(CZelSignalHelper::GetInstance()->IsMeetingTranslationRight());
    InitV2SubtitleUI();
    QDialog::showEvent(event);
}

void MeetingMoreSettingsBasicSettingDlg::hideEvent(QHideEvent* event)
{
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
    // Subtitle changes are collected while the dialog is open and saved once on hiding. Clearing
    // the flag means a further hide without changes saves nothing.
    if (m_bSubtitleChanged) {
        m_bSubtitleChanged = false;
        CGlobalSubtitleData::SaveSubtitleConfig();
    }
    QDialog::hideEvent(event);
}

// ---- general tab -------------------------------------------------------------------------

namespace {
bool hasSpeaker() { return !RtcHelper::instance()->m_vecSpeakerDevices.empty(); }
} // namespace

void MeetingMoreSettingsBasicSettingDlg::setConfigInfo()
{
    CGlobal& settings = CGlobal::Instance();
    // Without a speaker the box only looks off; the stored preference stays and is shown again
    // when this runs with a device present.
    if (!hasSpeaker()) {
        m_form.ckxVoiceStimulation->setChecked(false);
        qInfo() << "There is no speaker device,auto close voice activation!";
    } else {
        m_form.ckxVoiceStimulation->setChecked(settings.IsOpenVoiceActivate());
    }
    // If this changes a box, its stateChanged slot runs: the double screen mode is stored again,
    // and the HD box reapplies the local resolution.
    m_form.checkBoxDoubleScreen->setChecked(ExtendScreenManager::GetInstance()->GetUserDualMode());
    m_form.checkBoxHDVideo->setChecked(settings.IsEnable1080());
    if (settings.IsZelChatMeeting())
        m_form.checkBoxDoubleScreen->setEnabled(false);
}

void MeetingMoreSettingsBasicSettingDlg::on_ckxVoiceStimulation_clicked(bool checked)
{
    qInfo() << "[APP] checked:" << checked;
    // Checked before anything is stored, so a refused click leaves the preference as it was. Qt
    // has already flipped the box by now, hence the reset below, which raises no second clicked.
    if (!hasSpeaker()) {
        Toast::showTipNew(this, tr("打开失败，请接入扬声器后重试"), Toast::POS_CENTER, 0, 0,
                          QStringLiteral(":/Image/video/tishi_2x.png"), kGeneralToastMs);
        m_form.ckxVoiceStimulation->setChecked(false);
        return;
    }
    CGlobal& settings = CGlobal::Instance();
    settings.SetOpenVoiceActivate(checked);
    settings.SaveLocalGeneralVoiceActivate();
}

void MeetingMoreSettingsBasicSettingDlg::slotCheckState(bool checked)
{
    qInfo() << "[APP]MeetingMoreSettingsBasicSettingDlg::slotCheckState bChecked:" << checked;
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    // Only switching on needs a second screen; switching off goes through even after the screen
    // was unplugged.
    if (checked && !screens->IsHasDulScreen()) {
        roomToast(tr("未检测到扩展屏设备"));
        m_form.checkBoxDoubleScreen->setChecked(false);
        return;
    }
    m_form.checkBoxDoubleScreen->setChecked(checked);
    // Set before the signal, because directly connected slots run inside the emit and would
    // otherwise find the old mode in the manager.
    screens->SetUserDualMode(checked);
    emit QGlobalDataSignals::Instance().sigWBDulScreenChange();
    showNormal();
    raise();
}

void MeetingMoreSettingsBasicSettingDlg::on_checkBoxDoubleScreen_stateChanged(int state)
{
    CGlobal& settings = CGlobal::Instance();
    settings.SetDoubleScreenMode(state == Qt::Checked);
    settings.SaveLocalDoubleScreenMode();
}

void MeetingMoreSettingsBasicSettingDlg::on_checkBoxPip_stateChanged(int state)
{
    // The box means "hide", so the video helper gets the opposite value: checked stores true and
    // passes false.
    CGlobal::Instance().SetPicInPicHide(state == Qt::Checked);
    QtVideoHelper::SetShowPicInPic(state != Qt::Checked);
}

void MeetingMoreSettingsBasicSettingDlg::on_checkBoxHDVideo_stateChanged(int state)
{
    CGlobal::Instance().SetEnable1080(state == Qt::Checked);
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->SetLocalRes();
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // The preview is started again only if the local camera is already open, so changing the
    // resolution does not switch on a camera the user left off. There may be no local video
    // control yet.
    if (local && local->IsOpenCamera())
        rtc->StartLocalPreviewEx(CRTCRenderCallback::GetInstPtr(), local->GetIdentity() != 0, true);
}

void MeetingMoreSettingsBasicSettingDlg::slHideOrShowDualScreenInterface()
{
    Form& f = m_form;
    // Measured once, while the rows are still in their built positions; after a move the gap
    // between the two labels would be wrong. Negative means not measured.
    if (m_iDualRowDistance < 0)
        m_iDualRowDistance = f.lblPip->y() - f.lblDoubleScreen->y();
    const bool bDual = ExtendScreenManager::GetInstance()->IsHasDulScreen();
    f.lblDoubleScreen->setVisible(bDual);
    f.lblDoubleScreenInfo->setVisible(bDual);
    f.checkBoxDoubleScreen->setVisible(bDual);
    // The rows below close the gap left by the hidden one. With a distance of 44, for example, the
    // picture-in-picture box goes from 118 to 74 and the HD label from 154 to 110. Positions are
    // computed from fixed values, so repeated screen changes do not add up.
    const int d = bDual ? 0 : m_iDualRowDistance;
    f.lblPip->move(f.lblPip->x(), (bDual ? 120 : 118) - d);
    f.checkBoxPip->move(f.checkBoxPip->x(), 118 - d);
    f.lblHDVideo->move(f.lblHDVideo->x(), 154 - d);
    f.lblHDVideoInfo->move(f.lblHDVideoInfo->x(), 174 - d);
    f.checkBoxHDVideo->move(f.checkBoxHDVideo->x(), 162 - d);
}
