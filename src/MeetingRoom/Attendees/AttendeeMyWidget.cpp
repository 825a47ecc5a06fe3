#include "MeetingRoom/Attendees/AttendeeMyWidget.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kDeviceButton = 20;
} // namespace

AttendeeMyWidget::AttendeeMyWidget(CVideoCtrl* pVideoCtrl, QWidget* parent)
    : QWidget(parent), m_pVideoCtrl(pVideoCtrl), m_strUserID(pVideoCtrl->GetUserID())
{
    setObjectName(QStringLiteral("AttendeeMyWidget"));
    setFixedHeight(40);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 0, 8, 0);
    m_pName = new QLabel(this);
    m_pName->setObjectName(QStringLiteral("labelName"));
    m_pRole = new QLabel(this);
    m_pRole->setObjectName(QStringLiteral("labelRole"));
    m_pHand = new QLabel(QStringLiteral("✋"), this);
    m_pHand->setObjectName(QStringLiteral("labelHand"));
    m_pBtnMic = new QPushButton(this);
    m_pBtnMic->setObjectName(QStringLiteral("pushButtonMic"));
    m_pBtnCamera = new QPushButton(this);
    m_pBtnCamera->setObjectName(QStringLiteral("pushButtonCamera"));
    for (QPushButton* button : {m_pBtnMic, m_pBtnCamera}) {
        button->setFlat(true);
        button->setFixedSize(kDeviceButton, kDeviceButton);
        button->setIconSize(QSize(kDeviceButton, kDeviceButton));
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_pBtnMore = new QPushButton(tr("更多"), this);
    m_pBtnMore->setObjectName(QStringLiteral("pushButtonMore"));
    line->addWidget(m_pName);
    line->addWidget(m_pRole);
    line->addWidget(m_pHand);
    line->addStretch();
    line->addWidget(m_pBtnMic);
    line->addWidget(m_pBtnCamera);
    line->addWidget(m_pBtnMore);
    // A record may be gone before the list is rebuilt: each press looks it up.
    connect(m_pBtnMic, &QPushButton::clicked, this, [this] {
        if (CVideoCtrl* live = liveRecord())
            emit QGlobalData::Instance().sigClickAttendeeMic(live, !live->IsOpenMic());
    });
    connect(m_pBtnCamera, &QPushButton::clicked, this, [this] {
        if (CVideoCtrl* live = liveRecord())
            emit QGlobalData::Instance().sigClickAttendeeCamera(live, !live->IsOpenCamera());
    });
    connect(m_pBtnMore, &QPushButton::clicked, this, [this] {
        if (CVideoCtrl* live = liveRecord())
            emit QGlobalData::Instance().sigClickAttendeeMore(live);
    });
    refresh();
}

void AttendeeMyWidget::refresh()
{
    m_pName->setText(m_pVideoCtrl->GetNickName());
    const int iRole = m_pVideoCtrl->GetRole();
    m_pRole->setText(iRole == 1 ? tr("主持人") : iRole == 2 ? tr("管理员") : QString());
    m_pHand->setVisible(m_pVideoCtrl->m_bHandUp);

    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const bool bSelf = local == m_pVideoCtrl;
    const bool bManager = local && local->IsAdminOrHost();
    // A host or administrator sees no devices on an audience row; everybody
    // else sees their state, and acts only on the own row.
    const bool bDevices = !bManager || m_pVideoCtrl->GetIdentity() == 1;
    const bool bActs = bManager || bSelf;
    m_pBtnMic->setVisible(bDevices);
    m_pBtnCamera->setVisible(bDevices);
    const QString prefix = ImagePath() + QStringLiteral("VideoSvg/");
    const bool bHasMic = m_pVideoCtrl->IsHasMic();
    const bool bMicOn = m_pVideoCtrl->IsOpenMic();
    setDeviceButton(m_pBtnMic,
                    prefix + (!bHasMic ? QStringLiteral("tool_button_audionone.svg")
                              : bMicOn ? QStringLiteral("tool_button_audioon2.svg")
                                       : QStringLiteral("tool_button_audiooff2.svg")),
                    bActs && bHasMic, bMicOn ? tr("静音") : tr("解除静音"));
    const bool bHasCamera = m_pVideoCtrl->IsHasCamera();
    const bool bCameraOn = m_pVideoCtrl->IsOpenCamera();
    setDeviceButton(m_pBtnCamera,
                    prefix + (!bHasCamera ? QStringLiteral("tool_button_cameranone.svg")
                              : bCameraOn ? QStringLiteral("tool_button_cameraon.svg")
                                          : QStringLiteral("tool_button_cameraoff.svg")),
                    bActs && bHasCamera, bCameraOn ? tr("关闭视频") : tr("开启视频"));
}

void AttendeeMyWidget::setDeviceButton(QPushButton* pButton, const QString& qstrIcon, bool bActs,
                                       const QString& qstrAction)
{
    // The rows are rebuilt often: each picture is rendered once.
    static QHash<QString, QImage> s_cache;
    auto it = s_cache.find(qstrIcon);
    if (it == s_cache.end()) {
        QImage rendered;
        QGlobalFunc::GetSvgImage(qstrIcon, kDeviceButton, kDeviceButton, rendered);
        it = s_cache.insert(qstrIcon, rendered);
    }
    const QPixmap pix = QPixmap::fromImage(it.value());
    QIcon icon;
    // A state the user cannot change is shown as it is, not greyed.
    icon.addPixmap(pix, QIcon::Normal);
    icon.addPixmap(pix, QIcon::Disabled);
    pButton->setIcon(icon);
    pButton->setEnabled(bActs);
    // Only what the user may do is offered.
    pButton->setToolTip(bActs ? qstrAction : QString());
}

void AttendeeMyWidget::testPressAttendeeButton(const QPoint& pt)
{
    for (QPushButton* button : {m_pBtnMic, m_pBtnCamera, m_pBtnMore})
        if (button->geometry().contains(pt)) {
            button->click();
            return;
        }
}

QString AttendeeMyWidget::nameText() const { return m_pName->text(); }
QString AttendeeMyWidget::roleText() const { return m_pRole->text(); }
bool AttendeeMyWidget::handShown() const { return !m_pHand->isHidden(); }

CVideoCtrl* AttendeeMyWidget::liveRecord() const
{
    CVideoCtrl* live = QGlobalData::Instance().GetVideoCtrPtrByUserID(m_strUserID);
    if (live != m_pVideoCtrl) {
        qInfo() << "[APP]AttendeeMyWidget: the attendee left, userID:" << QString::fromStdString(m_strUserID);
        return nullptr;
    }
    return live;
}
