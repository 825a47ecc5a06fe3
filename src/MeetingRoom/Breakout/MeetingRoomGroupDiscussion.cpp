/*
 * Builds the dialog in code, lets the host pick a group count and one of three ways of allocation,
 * and sends both as one request when the create button is pressed. The constructor lays out the
 * form first, then sets ranges and defaults and puts a title strip on top. Button slots are bound
 * by object name, so the names given in the form are part of the wiring. The group limit can be
 * changed later and alters both the spin box and the tip. Dragging is done by the dialog's own
 * mouse handlers.
 */
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalFunc.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QLabel* formLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

// Radios that share a parent exclude each other, so checking one clears the others without a
// button group.
QRadioButton* formRadio(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    radio->setGeometry(geometry);
    // The style sheet draws the macOS look of the radios for this property.
    radio->setProperty("platform", QStringLiteral("macos"));
    return radio;
}

QString limitTip(int iMaxGroups)
{
    return MeetingRoomGroupDiscussion::tr("本场会议最多支持%1个分组，如需更多请联系企业管理员").arg(iMaxGroups);
}

} // namespace

MeetingRoomGroupDiscussion::MeetingRoomGroupDiscussion(QWidget* parent) : QDialog(parent)
{
    BreakoutResources::init();
    // Must run before the rest of the constructor, which uses the widgets it creates.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 8);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/meetingroomgroupdiscussion.qss"));
    QGlobalFunc::MakeWidgetToCenter(this);
    // Range and start value are set before the signal is connected, so they don't call the slot.
    m_pSpinBoxGroups->setRange(1, 5);
    m_pSpinBoxGroups->setValue(2);
    m_pSpinBoxGroups->setFocusPolicy(Qt::NoFocus);
    lockCountEdit();
    connect(m_pSpinBoxGroups, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MeetingRoomGroupDiscussion::onSpinBoxGroupsValueChange);
    m_pRadioAuto->setChecked(true);
    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->show();
    // The strip is raised above the form's frame, which covers the whole dialog.
    m_pMacTitle->raise();
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            close();
    });
    // The form's own close button stays hidden; button type 0 of the title strip closes the
    // dialog.
    m_pPbClose->hide();
}

void MeetingRoomGroupDiscussion::buildForm()
{
    setObjectName(QStringLiteral("MeetingRoomGroupDiscussionClass"));
    setWindowTitle(tr("分组讨论"));
    setFixedSize(520, 500);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setGeometry(0, 0, 520, 500);
    m_pPbClose = new QPushButton(this);
    m_pPbClose->setObjectName(QStringLiteral("pbClose"));
    m_pPbClose->setFlat(true);
    m_pPbClose->setIconSize(QSize(20, 20));
    m_pPbClose->setGeometry(484, 20, 20, 20);
    QLabel* title = formLabel(this, "lblTitle", tr("分组讨论"), QRect(228, 20, 71, 20));
    title->setAlignment(Qt::AlignCenter);
    formLabel(this, "lblGroups", tr("讨论组个数"), QRect(20, 62, 181, 22));
    m_pSpinBoxGroups = new QSpinBox(this);
    m_pSpinBoxGroups->setObjectName(QStringLiteral("spinBoxGroups"));
    m_pSpinBoxGroups->setGeometry(20, 90, 100, 32);
    m_pLblGroupsToast = formLabel(this, "lblGroupsToast", limitTip(5), QRect(20, 130, 361, 16));
    formLabel(this, "lblMemberGroup", tr("成员分组"), QRect(20, 177, 56, 20));
    m_pRadioAuto = formRadio(this, "radioAuto", tr("自动分组"), QRect(20, 213, 140, 20));
    m_pRadioHandle = formRadio(this, "radioHandle", tr("手动分组"), QRect(20, 245, 120, 20));
    m_pRadioFree = formRadio(this, "radioFree", tr("参会者自由选择"), QRect(20, 277, 160, 20));
    m_pPbCancel = new QPushButton(tr("取消"), this);
    m_pPbCancel->setObjectName(QStringLiteral("pbCancel"));
    m_pPbCancel->setGeometry(174, 446, 80, 34);
    m_pPbSetUp = new QPushButton(tr("创建"), this);
    m_pPbSetUp->setObjectName(QStringLiteral("pbSetUp"));
    m_pPbSetUp->setGeometry(266, 446, 80, 34);
    // Connects slots named on_<object name>_<signal> to the children, so it must come after they
    // are created and named. Renaming a button or its slot alone breaks the link without a compile
    // error.
    QMetaObject::connectSlotsByName(this);
}

// The numbers are the same as the types sent by on_pbSetUp_clicked; keep both in step. Other
// values give nullptr.
QRadioButton* MeetingRoomGroupDiscussion::radio(int iAllocateType) const
{
    switch (iAllocateType) {
    case 0: return m_pRadioAuto;
    case 1: return m_pRadioHandle;
    case 2: return m_pRadioFree;
    default: return nullptr;
    }
}

void MeetingRoomGroupDiscussion::lockCountEdit()
{
    // The count changes by the arrows only.
    if (QLineEdit* edit = m_pSpinBoxGroups->findChild<QLineEdit*>()) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setStyleSheet(QStringLiteral("QLineEdit{color:#FFFFFF;selection-color:#FFFFFF;}"));
    }
}

void MeetingRoomGroupDiscussion::SetMaxGroup(int iMaxGroups)
{
    if (iMaxGroups < 1) {
        qWarning() << "[APP]MeetingRoomGroupDiscussion::SetMaxGroup: a limit of" << iMaxGroups << "is taken as 1";
        iMaxGroups = 1;
    }
    // The spin box pulls its value into the new range: with 5 chosen, a limit of 3 makes it 3. A
    // limit of 0 was raised to 1 above, which leaves 1 as the sole choice.
    m_pSpinBoxGroups->setRange(1, iMaxGroups);
    m_pLblGroupsToast->setText(limitTip(iMaxGroups));
}

// Only sends the request; the dialog is not closed here.
void MeetingRoomGroupDiscussion::on_pbSetUp_clicked()
{
    const int iCount = m_pSpinBoxGroups->value();
    int iType = 0;
    if (m_pRadioAuto->isChecked())
        iType = 0;
    else if (m_pRadioHandle->isChecked())
        iType = 1;
    else if (m_pRadioFree->isChecked())
        iType = 2;
    qInfo() << "[APP]on_pbSetUp_clicked groups:" << iCount << ", type:" << iType;
    CZelSignalHelper::GetInstance()->CreateDiscussionGroup(iCount, iType);
}

void MeetingRoomGroupDiscussion::on_pbCancel_clicked() { close(); }

void MeetingRoomGroupDiscussion::on_pbClose_clicked() { close(); }

void MeetingRoomGroupDiscussion::onSpinBoxGroupsValueChange(int) { lockCountEdit(); }

void MeetingRoomGroupDiscussion::mousePressEvent(QMouseEvent* event)
{
    showNormal();
    raise();
    m_bPressed = true;
    // Kept in screen coordinates, which stay comparable while the dialog itself moves under the
    // pointer.
    m_ptPress = event->globalPos();
}

void MeetingRoomGroupDiscussion::mouseMoveEvent(QMouseEvent* event)
{
    // Left must be the only button held; with a second one down the dialog stays put.
    if (!m_bPressed || event->buttons() != Qt::LeftButton)
        return;
    const QPoint now = event->globalPos();
    // The distance moved is mapped as if it were a point in the dialog, which gives its new top
    // left corner. From (100, 50), a move of 10 right and 5 up leads to (110, 45).
    move(mapToParent(now - m_ptPress));
    m_ptPress = now;
}

void MeetingRoomGroupDiscussion::mouseReleaseEvent(QMouseEvent*)
{
    const MeetingRoomDialog* room = MeetingController::Instance()->GetMeetingRoomDialogPtr();
    // While the meeting room is being resized the pressed flag survives the release; the button
    // test in mouseMoveEvent still prevents a drag without the left button.
    if (room && room->IsMeetingResizing())
        return;
    m_bPressed = false;
}
