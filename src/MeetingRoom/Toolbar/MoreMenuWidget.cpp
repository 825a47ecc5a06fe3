#include "MeetingRoom/Toolbar/MoreMenuWidget.h"

#include "MeetingRoom/Toolbar/MoreMenuItem.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "ZelMeetingDLL.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

MoreMenuWidget::MoreMenuWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MoreMenuWidget"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 12, 0, 12);
    m_pLayout->setSpacing(0);
    m_pMute = addItem("toolButtonMute", &MoreMenuWidget::sigMenuOpenMicClicked);
    m_pCamera = addItem("toolButtonCloseCarmera", &MoreMenuWidget::sigMenuCloseCameraClicked);
    m_pSendMessage = addItem("toolButtonSendMessage", &MoreMenuWidget::sigMenuSendMessageClicked);
    m_pTransferHost = addItem("toolButtonTransferModerator", &MoreMenuWidget::sigMenuTransferHostClicked);
    m_pSetAdmin = addItem("toolButtonSetAdminstrator", &MoreMenuWidget::sigMenuSetAdministratorClicked);
    m_pIdentity = addItem("toolButtonIdentity", &MoreMenuWidget::sigIdentityClicked);
    m_pRename = addItem("toolButtonRename", &MoreMenuWidget::sigMenuRenameClicked);
    m_pAllLook = addItem("toolButtonAllLookAtHim", &MoreMenuWidget::sigMenuAllLookAtHimClicked);
    m_pLockLook = addItem("toolButtonLockLookAtHim", &MoreMenuWidget::sigMenuLockLookAtHimClicked);
    m_pKickOut = addItem("toolButtonExitMeeting", &MoreMenuWidget::sigMenuKickOutAtteneeClicked, true);
    m_pSendMessage->setText(tr("发消息"));
    m_pTransferHost->setText(tr("转让主持人"));
    m_pSetAdmin->setText(tr("设为管理员"));
    m_pRename->setText(tr("改名"));
    m_pKickOut->setText(tr("请出会议"));
    hide();
}

QToolButton* MoreMenuWidget::addItem(const char* pszName, void (MoreMenuWidget::*signal)(MORE_MENU_CONTACT_INFO&),
                                     bool bExitStyle)
{
    auto* item = new MoreMenuItem(this);
    item->setObjectName(QString::fromLatin1(pszName));
    item->SetButtonParam(QString(), QString(), bExitStyle);
    item->setFixedSize(kWidth, kItemHeight);
    item->setToolButtonStyle(Qt::ToolButtonTextOnly);
    item->hide();
    m_pLayout->addWidget(item);
    connect(item, &QToolButton::clicked, this, [this, item, signal] {
        onItemClicked(item);
        emit(this->*signal)(m_info);
        hide();
    });
    return item;
}

void MoreMenuWidget::onItemClicked(QToolButton* pItem)
{
    // The microphone and camera items hand over the wished state.
    if (pItem == m_pMute)
        m_info.bMic = !m_info.bMic;
    else if (pItem == m_pCamera)
        m_info.bCamera = !m_info.bCamera;
}

void MoreMenuWidget::setCurrentContactAndStatus(MORE_MENU_CONTACT_INFO& info)
{
    m_info = info;
    updateMenu();
}

void MoreMenuWidget::updateMenu()
{
    const MORE_MENU_CONTACT_INFO& r = m_info;
    const bool bOther = !r.bSelf;
    const bool bManager = r.iLocalRole <= 2;
    const bool bMicRow = bManager || r.bSelf;
    m_pMute->setVisible(bMicRow);
    if (r.bMic)
        m_pMute->setText(tr("静音"));
    else if (bOther)
        m_pMute->setText(tr("邀请发言"));
    else
        m_pMute->setText(r.bSelfMayUnmute ? tr("取消静音") : tr("申请发言"));
    // The camera row belongs to the same header: nobody else's camera for an attendee.
    m_pCamera->setVisible(bMicRow && (r.iIdentity == 1 || r.bSelf));
    m_pCamera->setText(r.bCamera ? tr("关闭摄像头") : tr("打开摄像头"));
    m_pSendMessage->setVisible(bOther);
    m_pTransferHost->setVisible(r.iLocalRole == 1 && bOther);
    m_pSetAdmin->setVisible(r.iLocalRole == 1 && bOther && r.iTargetRole == 3
                          && CGlobal::Instance().IsDiscussNotRunning());
    m_pIdentity->setVisible(r.bIdentityChangeable && bOther && bManager && r.iTargetRole == 3 && m_bHasViewer);
    m_pIdentity->setText(r.iIdentity == 0 ? tr("设为嘉宾") : tr("设为观众"));
    m_pRename->setVisible(r.iLocalRole != 3 || r.bSelf);
    const bool bCameraShown = r.bCamera && !QtVideoHelper::IsUserShare() && !CGlobal::Instance().IsOtherShareBoard()
                              && r.iIdentity == 1;
    m_pAllLook->setVisible(bManager && (r.bAllLook || bCameraShown));
    m_pAllLook->setText(r.bAllLook ? tr("取消全员看TA") : tr("全员看TA"));
    m_pLockLook->setVisible(!r.bFocusOnly && (r.bLockLook || bCameraShown));
    m_pLockLook->setText(r.bLockLook ? tr("取消锁定看TA") : tr("锁定看TA"));
    m_pKickOut->setVisible(bOther && bManager && r.iLocalRole < r.iTargetRole);
    const int iShown = visibleItems().size();
    setFixedSize(kWidth, 24 + kItemHeight * iShown);
}

QStringList MoreMenuWidget::visibleItems() const
{
    QStringList out;
    for (QToolButton* item : findChildren<QToolButton*>())
        if (!item->isHidden())
            out << item->text();
    return out;
}

QToolButton* MoreMenuWidget::itemByText(const QString& qstrText) const
{
    for (QToolButton* item : findChildren<QToolButton*>())
        if (!item->isHidden() && item->text() == qstrText)
            return item;
    return nullptr;
}

void MoreMenuWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit sigMoreMenuHide(m_info);
}

bool MoreMenuWidget::event(QEvent* event)
{
    // Losing the focus hides the menu.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hide();
    return QWidget::event(event);
}
