// The host tab of the meeting settings: join range, mute mode, notices,
// sharing, self-unmute, cameras, minutes, watermark, screenshot ban and the
// meeting password. Each control sends one request; the meeting's broadcast
// then reaches the refresh operations through the room. Refreshes move the
// controls with their signals blocked, so they never send anything.
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/MessageTip.h"
#include "MeetingRoom/Settings/MeetingPasswordRule.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

// Index of the last notice item, the one that notifies nobody. It must follow the order in which
// initHostPage adds the items.
constexpr int kNoticeNobody = 3;
// Exclusive upper bound for a receiver that refreshMeetTips may use as an item index.
constexpr int kNoticeItems = 4;
// Distance between two rows of the host tab before scaling; setShowSaveContent passes each
// resulting y through RealSize.
constexpr int kRowStep = 48;
// The y of the first row that depends on the role, one step below the camera switch at 261.
constexpr int kFirstLowerRowY = 309;
// Character limit of the password field itself, kept far wider than a password so that a paste
// reaches the validator whole.
constexpr int kPasteRoom = 256;

// The stored watermark and screenshot ban are written together with this customer ID of the
// logged-in user.
std::string settingsCustomerId() { return CZelAccountHelper::GetInstance()->GetLoginUserCustomerID(); }

// The mute-mode item of the meeting's quiet mode: 2 above six (item 1), 1 on
// entry (item 0), anything else no mute (item 2).
int quietModeItem(int iMode) { return iMode == 2 ? 1 : iMode == 1 ? 0 : 2; }

// The blocker holds back every signal of the box until the function returns, so no state handler
// runs. A caller that also keeps the value in a member has to update that member itself.
void setCheckedQuietly(QCheckBox* box, bool bOn)
{
    const QSignalBlocker block(box);
    box->setChecked(bOn);
}

// Same blocking for a drop-down. The items must already exist, since an index outside the list
// leaves nothing selected.
void setIndexQuietly(QComboBox* combo, int index)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

} // namespace

// Gates what is stored as the user's own preference for later: being host or administrator is not
// enough, the user must also have created the meeting. Requests to the meeting itself do not
// depend on it.
bool MeetingMoreSettingsBasicSettingDlg::isCreatingHost() const
{
    return isHostOrAdmin() && CZelSignalHelper::GetInstance()->IsCreater();
}

// Fills the host tab from the meeting's state without sending anything. It creates the validator
// that applyPasswordLimit dereferences and the tip that eventFilter moves, so it has to run before
// applyPasswordLimit.
void MeetingMoreSettingsBasicSettingDlg::initHostPage()
{
    Form& f = m_form;
    m_pWatermarkTip = new MessageTip(tr("开启此功能，将同步开启会议水印"), f.page_2, MessageTips_Normal);
    m_pWatermarkTip->setArrowsPosition(12);
    m_pWatermarkTip->hide();
    f.labelForbidScreenShotTip->installEventFilter(this);

    {
        // The first addItem on an empty drop-down selects item 0 and would announce it as a
        // change. The blockers end with this scope, once the lists are complete.
        const QSignalBlocker b1(f.cbxEnterRange), b2(f.cbxQuietMode), b3(f.cbxIOMeetingTips);
        f.cbxEnterRange->addItem(tr("所有人"));
        f.cbxEnterRange->addItem(tr("组织内成员"));
        f.cbxQuietMode->addItem(tr("加入会议自动静音"));
        f.cbxQuietMode->addItem(tr("超过6人后自动静音"));
        f.cbxQuietMode->addItem(tr("不静音"));
        f.cbxIOMeetingTips->addItem(tr("主持人和管理员"));
        f.cbxIOMeetingTips->addItem(tr("主持人"));
        f.cbxIOMeetingTips->addItem(tr("管理员"));
        f.cbxIOMeetingTips->addItem(tr("不通知"));
    }
    // Needs the two range items added above, otherwise index 1 could not be selected.
    refreshJoinMeetRange();

    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const std::string strPwd = signal->GetMeetingPwd();
    {
        // Keeps the text handler from restyling the save button while the field is only being
        // filled.
        const QSignalBlocker block(f.lePassword);
        f.lePassword->setText(QString::fromUtf8(strPwd.data(), int(strPwd.size())));
    }
    m_bRemoveAudioMute = signal->IsRemoveAudioMute();
    m_bShareScreenDirectly = signal->IsShareScreenDirectly();
    m_bNeedPwd = signal->IsNeedPwd();
    setCheckedQuietly(f.ckxAllowUnmute, m_bRemoveAudioMute);
    setCheckedQuietly(f.ckxShareDesktop, m_bShareScreenDirectly);
    setCheckedQuietly(f.ckxNeedPasswod, m_bNeedPwd);
    // The need-password flag wins over the text: if the meeting asks for no password, a text read
    // above is dropped again and the row stays hidden.
    if (!m_bNeedPwd) {
        const QSignalBlocker block(f.lePassword);
        f.lePassword->clear();
        showPasswordRow(false);
    }

    // An empty limit string only gives the validator a starting length; applyPasswordLimit
    // replaces it with the configured one. The dialog is its parent and deletes it.
    m_pPasswordValidator = new MeetingPasswordValidator(MeetingPasswordRule::maxLength(QString()), this);
    f.lePassword->setValidator(m_pPasswordValidator);
    // Turns off the native focus ring that macOS draws around a line edit.
    f.lePassword->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The meeting's own value, never a default sent to it.
    setCheckedQuietly(f.ckxAllowOpenCamera, signal->IsAllowOpenLocalCamera());
}

// Reads the limit afresh on each call and applies it to the validator and the placeholder text
// together, so the hint and the accepted length come from the same string.
void MeetingMoreSettingsBasicSettingDlg::applyPasswordLimit()
{
    const QString qstrLimit = CGlobal::Instance().GetSignalSysCfgPwdLimit();
    QLineEdit* edit = m_form.lePassword;
    // The validator keeps the field to the limit: a field limit of its own
    // would cut a pasted text before its digits are picked out.
    m_pPasswordValidator->setMaxLength(MeetingPasswordRule::maxLength(qstrLimit));
    edit->setMaxLength(kPasteRoom);
    edit->setPlaceholderText(MeetingPasswordRule::placeholder(qstrLimit));
    // The palette is a copy: it has to be set back on the field for the new placeholder colour to
    // show, and its other colours stay as they were.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText, Qt::darkGray);
    edit->setPalette(palette);
}

// Covers the field and its save button only. The caption and the switch stay, so the password can
// be turned on again.
void MeetingMoreSettingsBasicSettingDlg::showPasswordRow(bool bShow)
{
    m_form.lePassword->setVisible(bShow);
    m_form.pbModify->setVisible(bShow);
}

// The order matters at the end: refreshForbiddenScrShot looks at the watermark switch to decide
// whether to turn the watermark on and ask the meeting for it. The switch must hold the stored
// value by then, or a needless request could go out.
void MeetingMoreSettingsBasicSettingDlg::refreshHostPageOnShow()
{
    refreshQuietMode();
    refreshAllowOpenCamera();
    // The settings' watermark: its state handler keeps the creator's choice.
    m_form.checkBoxShareWatermark->setChecked(CGlobal::Instance().GetShareWatermark());
    refreshForbiddenScrShot();
}

// ---- refreshes ----------------------------------------------------------------------

void MeetingMoreSettingsBasicSettingDlg::refreshQuietMode()
{
    // The raw mode is not an item index: mode 1 selects item 0, mode 2 selects item 1 and 0
    // selects item 2.
    const int iMode = CZelSignalHelper::GetInstance()->GetQuietModeIndex();
    qInfo() << "cbxQuietModeIndex:" << iMode;
    setIndexQuietly(m_form.cbxQuietMode, quietModeItem(iMode));
    // This is the choice on_cbxQuietMode_currentIndexChanged returns to when the meeting does not
    // allow a change, so it has to follow each refresh.
    m_iLastQuietModeIndex = m_form.cbxQuietMode->currentIndex();
}

// Scope 1 selects the organisation item; any other value falls back to everyone, and one that is
// neither 0 nor 1 is logged. The drop-down itself stays silent, yet for the creating host the
// index is still passed on through sigSaveMeetingRange.
void MeetingMoreSettingsBasicSettingDlg::refreshJoinMeetRange()
{
    const int iScope = CZelSignalHelper::GetInstance()->GetMeetingScope();
    if (iScope != 0 && iScope != 1)
        qInfo() << "set_meeting_scope=" << iScope;
    const int index = iScope == 1 ? 1 : 0;
    setIndexQuietly(m_form.cbxEnterRange, index);
    if (isCreatingHost())
        emit QGlobalDataSignals::Instance().sigSaveMeetingRange(index);
}

// The not-remind flag is checked first and overrides the receiver. With flag 0, receiver 2 selects
// the administrators; with flag 1, the same receiver 2 selects item 3, nobody. A receiver outside
// 0 to 3 leaves the drop-down as it was.
void MeetingMoreSettingsBasicSettingDlg::refreshMeetTips()
{
    const CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const int iReceiver = signal->iRemindReceiver;
    const int iNotRemind = signal->iNotMeetingRemind;
    qInfo() << "[APP]iRemindReceiver:" << iReceiver << ",iNotMeetingRemind:" << iNotRemind;
    if (iNotRemind != 0)
        setIndexQuietly(m_form.cbxIOMeetingTips, kNoticeNobody);
    else if (iReceiver >= 0 && iReceiver < kNoticeItems)
        setIndexQuietly(m_form.cbxIOMeetingTips, iReceiver);
    else
        qInfo() << "[APP]refreshMeetTips: unknown receiver" << iReceiver << "ignored";
}

// Updates the member along with the switch, because the blocked switch does not run the handler
// that otherwise sets it.
void MeetingMoreSettingsBasicSettingDlg::refreshShareMode()
{
    m_bShareScreenDirectly = CZelSignalHelper::GetInstance()->IsShareScreenDirectly();
    setCheckedQuietly(m_form.ckxShareDesktop, m_bShareScreenDirectly);
}

// Only the value 1 counts as allowed; any other answer shows the switch off.
void MeetingMoreSettingsBasicSettingDlg::refreshRemoveAudioMute()
{
    const int iState = CZelSignalHelper::GetInstance()->GetAllowSelfUnmute();
    qInfo() << "[APP]refreshRemoveAudioMute removeAudioMute:" << iState;
    m_bRemoveAudioMute = iState == 1;
    setCheckedQuietly(m_form.ckxAllowUnmute, m_bRemoveAudioMute);
}

void MeetingMoreSettingsBasicSettingDlg::refreshAllowOpenCamera()
{
    setCheckedQuietly(m_form.ckxAllowOpenCamera, CZelSignalHelper::GetInstance()->IsAllowOpenLocalCamera());
}

// Whether a password exists is judged by the text alone, not by the need-password flag: a
// non-empty text turns the switch on and shows the row, an empty one does the reverse.
void MeetingMoreSettingsBasicSettingDlg::refreshPassWord()
{
    const std::string strPwd = CZelSignalHelper::GetInstance()->GetMeetingPwd();
    Form& f = m_form;
    if (!strPwd.empty()) {
        m_bNeedPwd = true;
        setCheckedQuietly(f.ckxNeedPasswod, true);
        // Shown as the meeting has it, also one this field's rule would not take.
        f.lePassword->setText(QString::fromUtf8(strPwd.data(), int(strPwd.size())));
        showPasswordRow(true);
        return;
    }
    m_bNeedPwd = false;
    // The quiet uncheck below does not run the switch's handler, so this flag outlives the call.
    // It is cleared the next time that handler runs and turns the password on or finds the switch
    // hidden.
    m_bSuppressPwdCancelNotice = true;
    setCheckedQuietly(f.ckxNeedPasswod, false);
    showPasswordRow(false);
}

// Mirrors the stored ban and keeps the pair consistent: while the ban is on, the watermark is
// checked and its switch locked; without the ban it can be changed again.
void MeetingMoreSettingsBasicSettingDlg::refreshForbiddenScrShot()
{
    Form& f = m_form;
    const bool bBan = CGlobal::Instance().GetForbidScreenShot();
    setCheckedQuietly(f.checkBoxForbidScreenShot, bBan);
    // The ban goes with the watermark: a host turns it on when the meeting
    // lacks it; nobody else may ask the meeting for it.
    if (bBan && !f.checkBoxShareWatermark->isChecked()) {
        // Signals stay on here, so the state handler can store the creator's watermark. Qt does
        // not emit clicked for setChecked, which is why the request to the meeting is made by a
        // direct call below.
        f.checkBoxShareWatermark->setChecked(true);
        if (isHostOrAdmin())
            on_checkBoxShareWatermark_clicked(true);
    }
    f.checkBoxShareWatermark->setEnabled(!bBan);
}

// ---- handlers ------------------------------------------------------------------------

void MeetingMoreSettingsBasicSettingDlg::on_cbxEnterRange_currentIndexChanged(int index)
{
    // A hidden control cannot have been changed by the user. This keeps changes made by code while
    // another tab is open from becoming requests.
    if (!m_form.cbxEnterRange->isVisible())
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // The request returns 0 on success. A failure leaves before the signal below, so a range the
    // meeting did not take is not passed on for saving.
    if (index == 1 && signal->SetMeetingOrganizationJoinRange() != 0) {
        roomToast(tr("设置允许组织内成员入会失败"));
        return;
    }
    if (index == 0 && signal->SetMeetingAllJoinRange() != 0) {
        roomToast(tr("设置允许所有人入会失败"));
        return;
    }
    if (isCreatingHost())
        emit QGlobalDataSignals::Instance().sigSaveMeetingRange(index);
}

// Asks the meeting first whether the mute mode may change, then sends the request that matches the
// item, and finally stores the mode for a creating host.
void MeetingMoreSettingsBasicSettingDlg::on_cbxQuietMode_currentIndexChanged(int index)
{
    if (!m_form.cbxQuietMode->isVisible())
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (!signal->CanChangeMuteMode()) {
        // The next choice asks the meeting again.
        roomToast(tr("当前会议暂不允许修改静音模式"));
        // Goes back quietly: with signals on, restoring the old item would enter this handler
        // again and repeat the toast.
        setIndexQuietly(m_form.cbxQuietMode, m_iLastQuietModeIndex);
        return;
    }
    m_iLastQuietModeIndex = index;
    // The reverse of quietModeItem: item 0 becomes mode 1, item 1 becomes mode 2 and item 2 keeps
    // 0. Change both mappings together, or a choice would come back as a different item.
    int iMode = 0;
    if (index == 0) {
        signal->OpenMuteMeeting();
        iMode = 1;
    } else if (index == 1) {
        signal->Open6ParicipantsMuteMeeting();
        iMode = 2;
    } else {
        signal->CloseMuteMeeting();
    }
    if (isCreatingHost()) {
        CGlobal& settings = CGlobal::Instance();
        settings.SetLocalMeetingMute(iMode);
        settings.SaveLocalMeetingMute();
    }
}

void MeetingMoreSettingsBasicSettingDlg::on_cbxIOMeetingTips_currentIndexChanged(int index)
{
    // An index of -1 means no item is selected and must not be sent as a receiver.
    if (!m_form.cbxIOMeetingTips->isVisible() || index < 0)
        return;
    CZelSignalHelper::GetInstance()->setTipsMeeting(index);
    if (!isCreatingHost())
        return;
    CGlobal& settings = CGlobal::Instance();
    // Stored as two values, the reverse of refreshMeetTips. Item 1 gives receiver 1 with flag 0.
    // Items 2 and 3 both give receiver 2, and only the flag, 0 or 1, tells administrators from
    // nobody. Hence the flag is reset first, and saving comes after both are set.
    int iReceiver = index;
    settings.SetLocalMeetingNotRemind(0);
    if (index >= kNoticeNobody) {
        settings.SetLocalMeetingNotRemind(1);
        iReceiver = 2;
    }
    settings.SetRemindReceiver(iReceiver);
    settings.SaveLocalMeetingTips();
}

// The member and the creator's stored preference change only after the meeting answers 0; on
// failure the user gets a toast that names the direction which failed.
void MeetingMoreSettingsBasicSettingDlg::on_ckxShareDesktop_stateChanged(int state)
{
    if (!m_form.ckxShareDesktop->isVisible())
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const bool bOn = state == Qt::Checked;
    if ((bOn ? signal->OpenScnShareMeeting() : signal->CloseScnShareMeeting()) != 0) {
        roomToast(bOn ? tr("打开允许所有人共享桌面失败") : tr("关闭允许所有人共享桌面失败"));
        return;
    }
    m_bShareScreenDirectly = bOn;
    if (isCreatingHost()) {
        CGlobal& settings = CGlobal::Instance();
        settings.SetLocalMeetingShareDesktop(bOn ? 1 : 0);
        settings.SaveLocalMeetingShareDesktop();
    }
}

// Works like the share switch: the request goes first, and the member and the creator's stored
// value follow only on success.
void MeetingMoreSettingsBasicSettingDlg::on_ckxAllowUnmute_stateChanged(int state)
{
    if (!m_form.ckxAllowUnmute->isVisible())
        return;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const bool bOn = state == Qt::Checked;
    // 0 is success; any other answer is the meeting's refusal.
    if ((bOn ? signal->OpenAudioMuteMeeting() : signal->CloseAudioMuteMeeting()) != 0) {
        roomToast(bOn ? tr("打开允许参会者自己解除静音失败") : tr("关闭允许参会者自己解除静音失败"));
        return;
    }
    m_bRemoveAudioMute = bOn;
    if (isCreatingHost())
        CGlobal::Instance().SaveLocalMeetingAllowCancelMute(bOn);
}

void MeetingMoreSettingsBasicSettingDlg::on_ckxAllowOpenCamera_stateChanged(int state)
{
    // Guarded by the role instead of visibility, so a hidden switch changed with its signals on
    // would still send. refreshAllowOpenCamera therefore has to move it quietly.
    if (!isHostOrAdmin())
        return;
    qInfo() << "[APP]on_ckxAllowOpenCamera_stateChanged:" << state << ",iRole:" << m_iRole;
    if (state == Qt::Checked)
        CZelSignalHelper::GetInstance()->OpenAllowOpenCamera(true);
    else if (state == Qt::Unchecked)
        CZelSignalHelper::GetInstance()->OpenAllowOpenCamera(false);
}

// The new check state is ignored. The direction comes from the stored minutes flag: if minutes are
// on, they are closed, otherwise they are opened.
void MeetingMoreSettingsBasicSettingDlg::on_ckxNeedSaveContent_stateChanged(int)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    CGlobal& settings = CGlobal::Instance();
    if (settings.IsCurrentEnableMeetingMinutes()) {
        // The flag changes only when the meeting answers 0, so after a failure the next toggle
        // tries the same direction again.
        if (signal->CloseMeetingMinutes() == 0)
            settings.SetCurrentEnableMeetingMinutes(false);
        else
            roomToast(tr("关闭保存发言到会议纪要失败"));
        return;
    }
    if (signal->GetUseMeetingMinutes() == 2) {
        // The meeting does not take minutes now: nothing to ask, the switch
        // shows that the minutes stay off.
        qInfo() << "[APP]on_ckxNeedSaveContent_stateChanged: minutes not in use";
        setCheckedQuietly(m_form.ckxNeedSaveContent, false);
        return;
    }
    if (signal->OpenMeetingMinutes() == 0)
        settings.SetCurrentEnableMeetingMinutes(true);
    else
        roomToast(tr("打开保存发言到会议纪要失败"));
}

// Sends the request only. Since clicked comes from the user and not from setChecked, code that
// turns the watermark on and wants the meeting to know calls this directly, as the screenshot ban
// does.
void MeetingMoreSettingsBasicSettingDlg::on_checkBoxShareWatermark_clicked(bool checked)
{
    qInfo() << "[APP]on_checkBoxShareWatermark_clicked, checked:" << checked;
    CZelSignalHelper::GetInstance()->OpenShareWatermark(checked);
}

// The storing half of the pair: it also runs when code changes the switch, but sends nothing to
// the meeting. For anyone but the creating host it does nothing.
void MeetingMoreSettingsBasicSettingDlg::on_checkBoxShareWatermark_stateChanged(int state)
{
    if (isCreatingHost())
        CGlobal::Instance().SetShareWatermark(state == Qt::Checked, settingsCustomerId());
}

// Turning the ban on brings the watermark with it and locks that switch. Turning it off only
// unlocks the watermark, which stays checked until the user changes it.
void MeetingMoreSettingsBasicSettingDlg::on_checkBoxForbidScreenShot_clicked(bool checked)
{
    qInfo() << "[APP]on_checkBoxForbidScreenShot_clicked, checked:" << checked;
    Form& f = m_form;
    CGlobal& settings = CGlobal::Instance();
    if (checked) {
        if (!f.checkBoxShareWatermark->isChecked()) {
            // setChecked leads to storing through the state handler, and the direct call after it
            // sends the request. An already checked watermark skips both, so no second request
            // goes out.
            f.checkBoxShareWatermark->setChecked(true);
            on_checkBoxShareWatermark_clicked(true);
        }
        f.checkBoxShareWatermark->setEnabled(false);
    } else {
        f.checkBoxShareWatermark->setEnabled(true);
    }
    // Only the creating host's choice is stored, while the request below is sent for each click.
    if (isCreatingHost())
        settings.SetForbidScreenShot(checked, settingsCustomerId());
    CZelSignalHelper::GetInstance()->OpenForbidScreenShot(checked);
}

// Turning the switch on only prepares a password: it shows the row with a random proposal and
// sends nothing until on_pbModify_clicked. Turning it off deletes the meeting's password at once.
void MeetingMoreSettingsBasicSettingDlg::on_ckxNeedPasswod_stateChanged(int state)
{
    Form& f = m_form;
    if (!f.ckxNeedPasswod->isVisible()) {
        // A change while hidden is not the user's, so it sends nothing and just uses up the
        // pending suppression of the notice.
        m_bSuppressPwdCancelNotice = false;
        return;
    }
    if (state == Qt::Checked) {
        m_bNeedPwd = true;
        showPasswordRow(true);
        const QString qstrLimit = CGlobal::Instance().GetSignalSysCfgPwdLimit();
        // The proposal is as long as the configured limit allows.
        f.lePassword->setText(QGlobalFunc::GetRandomPassword(MeetingPasswordRule::maxLength(qstrLimit)));
        // Called directly because setText emits textChanged only when the text differs; this way
        // the save button is set in either case.
        on_lePassword_textChanged(f.lePassword->text());
        m_bSuppressPwdCancelNotice = false;
        return;
    }
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // On failure everything below is skipped: the row, the text and m_bNeedPwd keep describing a
    // meeting that still has its password.
    if (signal->DeletePasswordMeeting() != 0) {
        roomToast(tr("关闭会议密码失败"));
        return;
    }
    showPasswordRow(false);
    {
        // Clearing quietly keeps the text handler from running for a row that has just been
        // hidden.
        const QSignalBlocker block(f.lePassword);
        f.lePassword->clear();
    }
    signal->SetMeetingPwd(std::string());
    // The start password is the creator's own: nobody else's is touched.
    if (isCreatingHost())
        CGlobal::Instance().SaveLocalStartPwd(QString());
    m_bNeedPwd = false;
    // The notice is skipped once if refreshPassWord left the flag set; the flag is reset
    // afterwards so that a later cancellation is announced.
    if (!m_bSuppressPwdCancelNotice)
        roomToast(tr("已取消入会密码"));
    m_bSuppressPwdCancelNotice = false;
}

// Judges the length only; the full rule is checked on saving. When enabled, the button takes the
// named style in the new skin and drops any named style in the old one, which also removes the
// grey set by the other branch.
void MeetingMoreSettingsBasicSettingDlg::on_lePassword_textChanged(const QString& text)
{
    QPushButton* save = m_form.pbModify;
    if (MeetingPasswordRule::saveEnabled(text.size())) {
        save->setEnabled(true);
        if (QGlobalFunc::m_bIsNewSkin)
            GenerateResources::SetNamedQss(save, QStringLiteral("zelchat"));
        else
            GenerateResources::ClearNamedQss(save);
    } else {
        save->setEnabled(false);
        GenerateResources::SetNamedQss(save, QStringLiteral("statusGrey"));
    }
}

void MeetingMoreSettingsBasicSettingDlg::on_pbModify_clicked()
{
    if (!m_form.pbModify->isVisible())
        return;
    const QString qstrText = m_form.lePassword->text();
    // An empty string means the password is acceptable; otherwise the text is the reason, shown as
    // it is.
    const QString qstrRefusal = MeetingPasswordRule::saveRefusal(qstrText, CGlobal::Instance().GetSignalSysCfgPwdLimit());
    if (!qstrRefusal.isEmpty()) {
        roomToast(qstrRefusal);
        return;
    }
    // The creator's start password is stored only after the meeting has accepted the change, so
    // the two do not drift apart on a network failure.
    if (CZelSignalHelper::GetInstance()->ModifyPasswordMeeting(qstrText.toStdString()) != 0) {
        roomToast(tr("修改会议密码失败，请检查网络"));
        return;
    }
    if (isCreatingHost())
        CGlobal::Instance().SaveLocalStartPwd(qstrText);
}

// ---- layout and the tip ----------------------------------------------------------------

void MeetingMoreSettingsBasicSettingDlg::setShowSaveContent(int iRole, bool bShow)
{
    // Lays the rows out from top to bottom with a running y, so a row that is left out lets the
    // following ones move up. It goes by the role passed in, not by m_iRole.
    Form& f = m_form;
    f.lblSaveContent->setVisible(bShow);
    f.ckxNeedSaveContent->setVisible(bShow);
    const bool bCreator = CZelSignalHelper::GetInstance()->IsCreater();
    qInfo() << "[APP]setShowSaveContent bCreator:" << bCreator << ",iRole:" << iRole;

    // All y values in this function are unscaled and are converted at the moment of moving; adding
    // to an already scaled value would mix the two.
    const auto R = [](int v) { return QGlobalFunc::RealSize(v); };
    // Places the four parts of the ban around one row position. For y 405 the label goes to 396,
    // the icon to 398, the explanation to 418 and the switch to 406, before scaling. The icon's x
    // follows the label's actual width, so a translated text does not run under it.
    const auto placeBan = [&](int y) {
        f.labelForbidScreenShot->move(f.labelForbidScreenShot->x(), R(y - 9));
        f.labelForbidScreenShotTip->move(f.labelForbidScreenShot->x() + f.labelForbidScreenShot->width() - 2, R(y - 7));
        f.labelForbidScreenShotInfo->move(f.labelForbidScreenShotInfo->x(), R(y + 13));
        f.checkBoxForbidScreenShot->move(f.checkBoxForbidScreenShot->x(), R(y + 1));
    };
    const auto showBan = [&](bool bOn) {
        // The casts give the list one common element type, which the compiler cannot deduce from
        // QLabel and QCheckBox pointers.
        for (QWidget* w : {static_cast<QWidget*>(f.labelForbidScreenShot), static_cast<QWidget*>(f.labelForbidScreenShotTip),
                           static_cast<QWidget*>(f.labelForbidScreenShotInfo),
                           static_cast<QWidget*>(f.checkBoxForbidScreenShot)})
            w->setVisible(bOn);
    };
    const bool bPrivate = CGlobal::Instance().m_iSessionCloudType == 2;
    int y = kFirstLowerRowY;
    // Layout without the minutes row, which is hidden here whatever bShow said. A host or
    // administrator gets the watermark at 309, the ban at 357 and the password at 405; with
    // bPrivate set, other roles get no ban and the password moves up to 357.
    if (iRole == 2 || (iRole == 1 && !bCreator) || bPrivate) {
        f.lblSaveContent->hide();
        f.ckxNeedSaveContent->hide();
        f.labelShareWatermark->move(f.labelShareWatermark->x(), R(y));
        f.checkBoxShareWatermark->move(f.checkBoxShareWatermark->x(), R(y));
        y += kRowStep;
        if (iRole == 1 || iRole == 2) {
            showBan(true);
            placeBan(y);
            y += kRowStep;
        } else {
            showBan(false);
        }
    } else if (iRole == 1) {
        // Only a host who created the meeting gets here. The minutes row is shown even if bShow
        // was false, and the rows fall at 309, 357, 405 and 453.
        f.lblSaveContent->show();
        f.ckxNeedSaveContent->show();
        f.lblSaveContent->move(f.lblSaveContent->x(), R(y));
        f.ckxNeedSaveContent->move(f.ckxNeedSaveContent->x(), R(y));
        y += kRowStep;
        f.labelShareWatermark->move(f.labelShareWatermark->x(), R(y));
        f.checkBoxShareWatermark->move(f.checkBoxShareWatermark->x(), R(y));
        y += kRowStep;
        showBan(true);
        placeBan(y);
        y += kRowStep;
    } else {
        // For the remaining roles no row is moved; only the visibility set from bShow at the top
        // has taken effect.
        return;
    }
    // The password row takes whatever y is left, with its field 32 below: 453 and 485 in the full
    // layout, 405 and 437 without the minutes.
    f.lblPassword->move(f.lblPassword->x(), R(y));
    f.ckxNeedPasswod->move(f.ckxNeedPasswod->x(), R(y));
    f.lePassword->move(f.lblPassword->x(), R(y + 32));
    f.pbModify->move(192, R(y + 32));
}

// Shows the watermark tip while the pointer is over the small icon. Events are only observed: each
// one still goes on to the base class, so the icon handles them as usual.
bool MeetingMoreSettingsBasicSettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form.labelForbidScreenShotTip && m_pWatermarkTip) {
        const QLabel* icon = m_form.labelForbidScreenShotTip;
        if (event->type() == QEvent::Enter) {
            // Centres the tip on the icon and shifts it right by 12. With the icon at x 114 and 16
            // wide, a tip 200 wide lands at 114 + 8 - 100 + 12 = 34. Both are children of the same
            // page, so the icon's coordinates need no mapping.
            const int x = icon->x() + icon->width() / 2 - m_pWatermarkTip->width() / 2 + 12;
            m_pWatermarkTip->move(x, icon->y() - m_pWatermarkTip->height());
            m_pWatermarkTip->show();
            // The tip lies over other widgets of the page and would otherwise be drawn beneath
            // those created later.
            m_pWatermarkTip->raise();
        } else if (event->type() == QEvent::Leave) {
            m_pWatermarkTip->hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}
