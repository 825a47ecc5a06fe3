/*
 * Builds a fixed-size panel of caption and value labels, whose value labels are then overwritten
 * by the setters. SetCompany() also keeps the trimmed name, and SetCapacity() reads it to choose
 * its wording. Closing runs along one path: the title strip clicks a hidden button, the button
 * hides the panel, and hideEvent() lifts the grey layer that showEvent() asked the main window
 * for.
 */
#include "MainUI/MainUi_Setting_MeetingRoom_RoomWgt2.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "MainUI/MainUiDlg.h"
#include "QGlobalFunc.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// The parent owns the label, so callers may drop the returned pointer, as the caption labels do.
// Plain text format shows markup characters in a value literally.
QLabel* rightsPanelLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}
} // namespace

MainUi_Setting_MeetingRoom_RoomWgt2::MainUi_Setting_MeetingRoom_RoomWgt2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUi_Setting_MeetingRoom_RoomWgt2"));
    // The flags name no window type, so with a parent the panel stays a child widget inside it.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 282);
    setMinimumSize(400, 100);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 400, 282);
    rightsPanelLabel(frame, "label", tr("账号权益"), QRect(40, 40, 320, 24));
    rightsPanelLabel(frame, "layout2_label_org", tr("所属组织："), QRect(40, 92, 110, 20));
    m_pOrg = rightsPanelLabel(frame, "labelOrgText", QString(), QRect(150, 92, 210, 20));
    rightsPanelLabel(frame, "layout2_label_volume", tr("会议容量："), QRect(40, 132, 110, 20));
    m_pVolume = rightsPanelLabel(frame, "labelVolumeText", tr("300方(共享组织容量)"), QRect(150, 132, 210, 20));
    rightsPanelLabel(frame, "layout2_label_time", tr("单次会议时长："), QRect(40, 172, 110, 20));
    m_pTime = rightsPanelLabel(frame, "labelTimeText", tr("不限制"), QRect(150, 172, 210, 20));
    rightsPanelLabel(frame, "layout2_label_date", tr("有效期："), QRect(40, 212, 110, 20));
    m_pDate = rightsPanelLabel(frame, "labelDateText", tr("2025年12月31日 12时30分"), QRect(150, 212, 210, 20));
    m_pClose = new QPushButton(frame);
    m_pClose->setObjectName(QStringLiteral("pushButtonClose"));
    // Never visible, but click() still works on a hidden button as long as it is enabled.
    m_pClose->hide();
    connect(m_pClose, &QPushButton::clicked, this, &QWidget::hide);
    GenerateResources(this, QStringLiteral(":/qss/mainui_setting_meetingroomwgt2.qss"));

    m_pTitle = new WidgetMacTitle(this);
    m_pTitle->enableMax(false);
    m_pTitle->enableMin(false);
    m_pTitle->move(0, 0);
    m_pTitle->show();
    m_pTitle->raise();
    connect(m_pTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            m_pClose->click();
    });
}

void MainUi_Setting_MeetingRoom_RoomWgt2::SetCompany(QString& company)
{
    m_qstrCompany = company.trimmed();
    // The placeholder goes only into the label. m_qstrCompany stays empty, which is what
    // SetCapacity() tests.
    const QString shown = m_qstrCompany.isEmpty() ? tr("无") : m_qstrCompany;
    m_pOrg->setText(GetDisplayShortStr(shown, m_pOrg->width(), m_pOrg->font()));
}

void MainUi_Setting_MeetingRoom_RoomWgt2::SetCapacity(int capacity)
{
    // With an organisation, 300 gives "300方（共享组织容量）", without one "300方". A later SetCompany()
    // does not rewrite this text.
    m_pVolume->setText(m_qstrCompany.isEmpty() ? tr("%1方").arg(capacity) : tr("%1方（共享组织容量）").arg(capacity));
}

void MainUi_Setting_MeetingRoom_RoomWgt2::SetExpired(QString& expired) { m_pDate->setText(expired); }

void MainUi_Setting_MeetingRoom_RoomWgt2::SetSingleDuration(int minutes)
{
    // Only -1 is special: 45 gives "45分钟" and 0 gives "0分钟".
    m_pTime->setText(minutes == -1 ? tr("不限制") : QString::number(minutes) + tr("分钟"));
}

QString MainUi_Setting_MeetingRoom_RoomWgt2::orgText() const { return m_pOrg->text(); }
QString MainUi_Setting_MeetingRoom_RoomWgt2::capacityText() const { return m_pVolume->text(); }
QString MainUi_Setting_MeetingRoom_RoomWgt2::durationText() const { return m_pTime->text(); }
QString MainUi_Setting_MeetingRoom_RoomWgt2::expiredText() const { return m_pDate->text(); }

void MainUi_Setting_MeetingRoom_RoomWgt2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Under any other parent the cast gives null and nothing is greyed. raise() follows the
    // greying call so that the panel ends up above its siblings.
    if (auto* main = qobject_cast<MainUiDlg*>(parentWidget())) {
        main->mainUiGrayWindow();
        raise();
    }
}

void MainUi_Setting_MeetingRoom_RoomWgt2::hideEvent(QHideEvent* event)
{
    // Qt also sends hide events to visible children when their parent is hidden, so this runs then
    // too.
    if (auto* main = qobject_cast<MainUiDlg*>(parentWidget()))
        main->mainUiDisableGrayWindow();
    QWidget::hideEvent(event);
}

void MainUi_Setting_MeetingRoom_RoomWgt2::mousePressEvent(QMouseEvent* event)
{
    raise();
    QWidget::mousePressEvent(event);
}
