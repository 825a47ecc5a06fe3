/*
 * Builds the options dialog in code and holds the choices twice: in the controls themselves and in
 * a snapshot. Reading the settings looks at the controls, saving copies them into the snapshot,
 * and cancelling writes the snapshot back before the dialog hides. Confirming hides the dialog but
 * leaves the snapshot alone, so the caller has to save it. Both ways out emit sigHideGrayWidget.
 * Ticking a box drives the controls that depend on it through slots, some connected explicitly and
 * some by object name.
 */
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionSetting.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"
#include "PlatformOperateMac.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

QCheckBox* optionBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setFocusPolicy(Qt::NoFocus);
    box->setProperty("platform", QStringLiteral("macos"));
    return box;
}

QLabel* optionLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QPushButton* optionButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The spin boxes change by their arrows only.
void lockSpinEdit(QSpinBox* spin)
{
    // The line edit is an internal child of QSpinBox, so it has to be looked up; if none is found,
    // nothing is changed.
    if (QLineEdit* edit = spin->findChild<QLineEdit*>()) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setStyleSheet(QStringLiteral("QLineEdit{color:#FFFFFF;selection-color:#FFFFFF;}"));
    }
}

} // namespace

MeetingRoomGroupDiscussionSetting::MeetingRoomGroupDiscussionSetting(QWidget* parent) : QDialog(parent)
{
    BreakoutResources::init();
    setObjectName(QStringLiteral("MeetingRoomGroupDiscussionSettingClass"));
    setFixedSize(440, 364);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 440, 364);
    m_pPbClose = optionButton(this, "pbClose", QString(), QRect(404, 20, 20, 20));
    m_pPbClose->setFlat(true);
    m_pPbClose->setIconSize(QSize(20, 20));
    auto* title = optionLabel(this, "lblTitle", tr("分组讨论设置"), QRect(170, 20, 100, 20));
    title->setAlignment(Qt::AlignCenter);
    m_pCbxChosen = optionBox(this, "cbxChosen", tr("允许参会者选择讨论组"), QRect(20, 64, 211, 20));
    m_pCbxAutoDistribute =
        optionBox(this, "cbxAutoDistribute", tr("自动将分配的参会者移至讨论组中"), QRect(20, 100, 241, 20));
    m_pCbxReturn = optionBox(this, "cbxReturn", tr("允许参会者选择随时返回主会场"), QRect(20, 136, 241, 20));
    m_pCbxReturn->setChecked(true);
    m_pCbxCloseTime = optionBox(this, "cbxCloseTime", QString(), QRect(20, 172, 71, 16));
    m_pSpinBoxGroupTime = new QSpinBox(this);
    m_pSpinBoxGroupTime->setObjectName(QStringLiteral("spinBoxGroupTime"));
    m_pSpinBoxGroupTime->setGeometry(44, 166, 68, 28);
    m_pSpinBoxGroupTime->setRange(1, 999);
    m_pSpinBoxGroupTime->setValue(30);
    optionLabel(this, "lblCloseTime", tr("分钟后自动结束分组讨论"), QRect(118, 170, 151, 20));
    m_pCbxTimeOut = optionBox(this, "cbxTimeOut", tr("时间到了提醒我"), QRect(44, 210, 171, 20));
    // Matches the unticked timed end; state_cbxTimeOut enables the reminder once that box is
    // ticked.
    m_pCbxTimeOut->setEnabled(false);
    m_pCbxCountdown = optionBox(this, "cbxCountdown", tr("分组讨论结束时，倒计时"), QRect(20, 248, 172, 20));
    m_pSpinBoxCountdown = new QSpinBox(this);
    m_pSpinBoxCountdown->setObjectName(QStringLiteral("spinBoxCountdown"));
    m_pSpinBoxCountdown->setGeometry(194, 244, 64, 28);
    m_pSpinBoxCountdown->setRange(15, 120);
    // The value is set before valueChanged is connected, so the step that suits 60 has to be given
    // by hand here.
    m_pSpinBoxCountdown->setSingleStep(30);
    m_pSpinBoxCountdown->setValue(60);
    optionLabel(this, "lblCountdown", tr("秒后成员自动返回主会场"), QRect(266, 248, 171, 20));
    m_pPbCancel = optionButton(this, "pbCancel", tr("取消"), QRect(135, 310, 80, 34));
    m_pPbOk = optionButton(this, "pbOk", tr("确定"), QRect(227, 310, 80, 34));

    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("分组设置"), Qt::WindowStaysOnTopHint, 8);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/meetingroomgroupdiscussionsetting.qss"));

    // Read-only until their box is ticked; the arrows work when it is.
    m_pSpinBoxGroupTime->setReadOnly(true);
    m_pSpinBoxCountdown->setReadOnly(true);
    m_pSpinBoxCountdown->setFocusPolicy(Qt::NoFocus);
    lockSpinEdit(m_pSpinBoxGroupTime);
    lockSpinEdit(m_pSpinBoxCountdown);
    connect(m_pSpinBoxGroupTime, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MeetingRoomGroupDiscussionSetting::onSpinBoxGroupTimeValueChange);
    connect(m_pSpinBoxCountdown, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MeetingRoomGroupDiscussionSetting::onSpinBoxCountdownValueChange);
    // A change of this box reaches two slots: this one for the reminder, and
    // on_cbxCloseTime_stateChanged for the spin box, connected by name below.
    connect(m_pCbxCloseTime, &QCheckBox::stateChanged, this, &MeetingRoomGroupDiscussionSetting::state_cbxTimeOut);
    connect(m_pPbOk, &QPushButton::clicked, this, &MeetingRoomGroupDiscussionSetting::accept);
    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->show();
    m_pMacTitle->raise();
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            cancel();
    });
    m_pPbClose->hide();
    // Connects the on_<object name>_<signal> slots, so it must come after the children have their
    // object names. Renaming cbxCloseTime, cbxCountdown, pbCancel or pbClose without its slot
    // would cut that connection while the code still compiles.
    QMetaObject::connectSlotsByName(this);
    PlatformOperateMac::ShowMostTop(this);
    // A first snapshot of the defaults, so that cancelling before anything was saved goes back to
    // free return ticked and the other boxes unticked.
    m_stSnapshot = GetSettingInfo();
}

// Finds the six option boxes by object name; any other name gives nullptr, which the caller has to
// check.
QCheckBox* MeetingRoomGroupDiscussionSetting::checkBox(const QString& qstrObjectName) const
{
    for (QCheckBox* box :
         {m_pCbxChosen, m_pCbxAutoDistribute, m_pCbxReturn, m_pCbxCloseTime, m_pCbxTimeOut, m_pCbxCountdown})
        if (box->objectName() == qstrObjectName)
            return box;
    return nullptr;
}

DiscussionSettingInfo MeetingRoomGroupDiscussionSetting::GetSettingInfo() const
{
    DiscussionSettingInfo info;
    info.iAllowChoose = m_pCbxChosen->isChecked() ? 1 : 0;
    info.iAutoJoin = m_pCbxAutoDistribute->isChecked() ? 1 : 0;
    info.iFreeReturn = m_pCbxReturn->isChecked() ? 1 : 0;
    // With the timed end unticked, iMinutes and iRemind keep their default 0, even though the spin
    // box may still show 30.
    if (m_pCbxCloseTime->isChecked()) {
        info.iMinutes = m_pSpinBoxGroupTime->value();
        info.iRemind = m_pCbxTimeOut->isChecked() ? 1 : 0;
    }
    // 0 stands for no countdown and cannot clash with a real value, as the spin box starts at 15.
    info.iCountdown = m_pCbxCountdown->isChecked() ? m_pSpinBoxCountdown->value() : 0;
    return info;
}

// accept does not call this. Unless the caller does so after a confirmation, a later cancel goes
// back to the older snapshot.
DiscussionSettingInfo MeetingRoomGroupDiscussionSetting::SaveSettingInfo()
{
    m_stSnapshot = GetSettingInfo();
    return m_stSnapshot;
}

void MeetingRoomGroupDiscussionSetting::UpdateSettingStatus()
{
    const DiscussionSettingInfo& s = m_stSnapshot;
    m_pCbxChosen->setChecked(s.iAllowChoose != 0);
    m_pCbxAutoDistribute->setChecked(s.iAutoJoin != 0);
    m_pCbxReturn->setChecked(s.iFreeReturn != 0);
    if (s.iMinutes != 0) {
        m_pCbxCloseTime->setChecked(true);
        m_pSpinBoxGroupTime->setValue(s.iMinutes);
        m_pCbxTimeOut->setChecked(s.iRemind != 0);
    } else {
        // Unticking also clears and disables the reminder through state_cbxTimeOut. The spin box
        // keeps its last number, which GetSettingInfo ignores while the box is unticked.
        m_pCbxCloseTime->setChecked(false);
    }
    if (s.iCountdown == 0) {
        m_pCbxCountdown->setChecked(false);
    } else {
        m_pCbxCountdown->setChecked(true);
        // Values outside 15 to 120 are clamped by the spin box, and a changed value also adjusts
        // the arrow step through onSpinBoxCountdownValueChange.
        m_pSpinBoxCountdown->setValue(s.iCountdown);
    }
}

void MeetingRoomGroupDiscussionSetting::SetAllowChoose(bool bChecked)
{
    m_pCbxChosen->setChecked(bChecked);
    // The box is locked whichever value is passed; UpdateAllowChoose unlocks it and leaves the
    // tick as it is.
    m_pCbxChosen->setEnabled(false);
}

void MeetingRoomGroupDiscussionSetting::UpdateAllowChoose() { m_pCbxChosen->setEnabled(true); }

// Runs on changes of the timed-end box, not of the reminder box it controls.
void MeetingRoomGroupDiscussionSetting::state_cbxTimeOut(int)
{
    if (m_pCbxCloseTime->isChecked()) {
        m_pCbxTimeOut->setEnabled(true);
        return;
    }
    m_pCbxTimeOut->setEnabled(false);
    // Clearing the tick keeps a reminder from standing without a timed end, and ticking the timed
    // end again starts with the reminder off.
    m_pCbxTimeOut->setChecked(false);
}

void MeetingRoomGroupDiscussionSetting::on_cbxCloseTime_stateChanged(int)
{
    // A read-only QSpinBox does not step, so this is what turns the arrows on and off with the
    // box.
    m_pSpinBoxGroupTime->setReadOnly(!m_pCbxCloseTime->isChecked());
}

void MeetingRoomGroupDiscussionSetting::on_cbxCountdown_stateChanged(int)
{
    m_pSpinBoxCountdown->setReadOnly(!m_pCbxCountdown->isChecked());
}

// The lock is laid again after each change because setReadOnly(false) on the spin box reaches its
// line edit too.
void MeetingRoomGroupDiscussionSetting::onSpinBoxGroupTimeValueChange(int) { lockSpinEdit(m_pSpinBoxGroupTime); }

void MeetingRoomGroupDiscussionSetting::onSpinBoxCountdownValueChange(int iValue)
{
    // The arrows walk through 15, 30, 60, 90 and 120.
    m_pSpinBoxCountdown->setSingleStep(iValue < 30 ? 15 : 30);
    lockSpinEdit(m_pSpinBoxCountdown);
}

// The base class version is not called, so QDialog's accepted signal is not emitted; listeners
// have sigHideGrayWidget instead.
void MeetingRoomGroupDiscussionSetting::accept()
{
    hide();
    emit sigHideGrayWidget();
}

// QDialog calls this for the Escape key and when a visible dialog is closed, so those also restore
// the snapshot.
void MeetingRoomGroupDiscussionSetting::reject() { cancel(); }

void MeetingRoomGroupDiscussionSetting::cancel()
{
    // Restored before hiding, so the controls already hold the snapshot when the dialog is next
    // shown.
    UpdateSettingStatus();
    hide();
    emit sigHideGrayWidget();
}

void MeetingRoomGroupDiscussionSetting::on_pbCancel_clicked() { cancel(); }

void MeetingRoomGroupDiscussionSetting::on_pbClose_clicked() { cancel(); }
