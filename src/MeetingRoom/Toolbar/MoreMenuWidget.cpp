/*
 * Shows a popup of actions on one attendee and reports the chosen one. The constructor builds the
 * rows once; setCurrentContactAndStatus then copies a record into m_info, and updateMenu hides the
 * rows, stacks the permitted ones from the top and fits the window to them. A click runs the row's
 * slot, which sends m_info by reference through emitAndHide and closes the menu, and closing emits
 * sigMoreMenuHide with the same record. Layout and signals share that one copy, so a flag changed
 * for a signal stays changed until the next record is set.
 */
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Component/MenuCloser.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "MeetingRoom/Toolbar/MoreMenuItem.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>

#include <algorithm>

namespace {

constexpr int kMargin = 12;         // above the first row and below the last
constexpr int kRowWidth = 152;
constexpr QSize kRowMaximum(1000, 50);

// pszName: one of SkinImages.
QString menuIcon(const char* pszName)
{
    return ImagePath() + QLatin1String(pszName);
}

} // namespace

MoreMenuWidget::MoreMenuWidget(QWidget* parent) : QWidget(parent)
{
    MeetingRoomResources::init();
    setObjectName(QStringLiteral("MoreMenuWidget"));
    // The kind first: menu flags changed after the style sheet restyle the whole menu.
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("更多"), Qt::WindowStaysOnTopHint, 4);
    GenerateResources().LoadQss(this, QStringLiteral(":/qss/moremenuwidget.qss"));
    resize(kRowWidth, 382);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_pContainer = new QWidget(this);
    m_pContainer->setObjectName(QStringLiteral("widget"));
    // Its style sheet's ground and edge are painted.
    m_pContainer->setAttribute(Qt::WA_StyledBackground);
    grid->addWidget(m_pContainer, 0, 0);

    m_pMute = addRow("toolButtonMute", &MoreMenuWidget::on_toolButtonMute_clicked);
    m_pCamera = addRow("toolButtonCloseCarmera", &MoreMenuWidget::on_toolButtonCloseCarmera_clicked);
    m_pLine = new QFrame(m_pContainer);
    m_pLine->setObjectName(QStringLiteral("line"));
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setFrameShadow(QFrame::Sunken);
    m_pLine->setGeometry(5, 0, 140, 1);
    m_pSendMessage = addRow("toolButtonSendMessage", &MoreMenuWidget::on_toolButtonSendMessage_clicked, {148, 20});
    m_pTransferHost = addRow("toolButtonTransferModerator", &MoreMenuWidget::on_toolButtonTransferModerator_clicked);
    m_pSetAdmin = addRow("toolButtonSetAdminstrator", &MoreMenuWidget::on_toolButtonSetAdminstrator_clicked);
    m_pIdentity = addRow("toolButtonIdentity", &MoreMenuWidget::on_toolButtonIdentity_clicked, {0, 20});
    m_pRename = addRow("toolButtonRename", &MoreMenuWidget::on_toolButtonRename_clicked);
    m_pAllLook = addRow("toolButtonAllLookAtHim", &MoreMenuWidget::on_toolButtonAllLookAtHim_clicked, {129, 20});
    m_pLockLook = addRow("toolButtonLockLookAtHim", &MoreMenuWidget::on_toolButtonLockLookAtHim_clicked);
    m_pKickOut = addRow("toolButtonExitMeeting", &MoreMenuWidget::on_toolButtonExitMeeting_clicked);
    // Must be filled before updateMenu runs. A list row left out of it would not be hidden between
    // two layouts, nor found by visibleItems and itemByText.
    m_vecRows = {m_pSendMessage, m_pTransferHost, m_pSetAdmin, m_pIdentity,
                 m_pRename,      m_pAllLook,      m_pLockLook, m_pKickOut};

    // Starting texts and icons. updateMenu later rewrites the identity, all-look and lock-look
    // texts to fit the record; the microphone and camera rows get theirs there alone.
    m_pSendMessage->SetButtonParam(menuIcon(SkinImages::kMenuChat), tr("发消息"), false);
    m_pTransferHost->SetButtonParam(menuIcon(SkinImages::kMenuHost), tr("转让主持人"), false);
    m_pSetAdmin->SetButtonParam(menuIcon(SkinImages::kMenuAdmin), tr("设为管理员"), false);
    m_pIdentity->SetButtonParam(menuIcon(SkinImages::kMenuGuest), tr("设为嘉宾"), false);
    m_pRename->SetButtonParam(menuIcon(SkinImages::kMenuModifyName), tr("改名"), false);
    m_pAllLook->SetButtonParam(menuIcon(SkinImages::kMenuLockAll), tr("全员看TA"), false);
    m_pLockLook->SetButtonParam(menuIcon(SkinImages::kMenuLookLock), tr("锁定看TA"), false);
    m_pKickOut->SetButtonParam(menuIcon(SkinImages::kMenuKickout), tr("请出会议"), true);
    // Lays out the default record, a plain attendee looking at another: only the message row fits,
    // so the height becomes 12 + 35 + 12 = 59 instead of the 382 set above.
    updateMenu();
    m_pLine->hide();
    hide();
}

// The container owns the row. The size given here is the one the row keeps, since place only moves
// it, and updateMenu relies on that height when it stacks the camera under the microphone.
MoreMenuItem* MoreMenuWidget::addRow(const char* pszName, void (MoreMenuWidget::*slot)(), QSize minimum)
{
    auto* row = new MoreMenuItem(m_pContainer);
    row->setObjectName(QString::fromLatin1(pszName));
    row->setMinimumSize(minimum);
    row->setMaximumSize(kRowMaximum);
    row->resize(kRowWidth, kItemHeight);
    connect(row, &MoreMenuItem::clicked, this, slot);
    return row;
}

void MoreMenuWidget::setCurrentContactAndStatus(MORE_MENU_CONTACT_INFO& info)
{
    // A copy, so the flags flipped by a click do not touch the caller's record.
    m_info = info;
    updateMenu();
}

// A row that is not shown returns y unchanged, so the next one closes the gap. It is not hidden
// here: the caller must have hidden it before.
int MoreMenuWidget::place(MoreMenuItem* pRow, bool bShow, int y)
{
    if (!bShow)
        return y;
    pRow->move(0, y);
    pRow->show();
    return y + kItemHeight;
}

void MoreMenuWidget::updateMenu()
{
    const MORE_MENU_CONTACT_INFO& r = m_info;
    // Everything is hidden first because place only ever shows rows; a row of the previous
    // attendee would otherwise stay.
    m_pMute->hide();
    m_pCamera->hide();
    m_pLine->hide();
    for (MoreMenuItem* row : m_vecRows)
        row->hide();

    // Header: the microphone, and the camera of a guest or of the local user.
    int iHeader = 0;
    // iHeader is the height the header rows take, without the margin. The microphone ends at 12 +
    // 35 = 47, giving 35; with the camera below it the end is 82, giving 70. A plain attendee
    // looking at somebody else gets no header and keeps 0.
    if (r.iLocalRole < 3 || r.bIsSelf) {
        iHeader = place(m_pMute, true, kMargin) - kMargin;
        if (r.iIdentity == 1 || r.bIsSelf)
            iHeader = place(m_pCamera, true, m_pMute->y() + m_pMute->height()) - kMargin;
    }

    const bool bManager = r.iLocalRole <= 2;
    // Starting a look needs an open camera, a guest (1) and neither of the two share checks true.
    // A look already on bypasses this below, so that it can still be cancelled after the camera
    // closes.
    const bool bCameraShown =
        r.bOpenCamera && !QtVideoHelper::IsUserShare() && !CGlobal::Instance().IsOtherShareBoard() && r.iIdentity == 1;
    m_pAllLook->setText(r.bAllLook ? tr("取消全员看TA") : tr("全员看TA"));
    m_pLockLook->setText(r.bLockLook ? tr("取消锁定看TA") : tr("锁定看TA"));
    // Offered to a host or administrator for another plain attendee, and only while the meeting
    // has audience members. An identity other than 0 or 1 gets no row, as there is no opposite to
    // switch to.
    const bool bIdentityRow = r.bIdentityChangeable && !r.bIsSelf && bManager && r.iRole == 3 && m_bHasViewer
                              && (r.iIdentity == 0 || r.iIdentity == 1);
    if (bIdentityRow)
        m_pIdentity->SetButtonParam(menuIcon(r.iIdentity == 0 ? SkinImages::kMenuGuest : SkinImages::kMenuAudience),
                                    r.iIdentity == 0 ? tr("设为嘉宾") : tr("设为观众"), false);

    int y = kMargin + iHeader;
    y = place(m_pSendMessage, !r.bIsSelf, y);
    y = place(m_pTransferHost, r.iLocalRole == 1 && !r.bIsSelf, y);
    // Role 3 only, so somebody who is an administrator already is not offered it.
    y = place(m_pSetAdmin,
              r.iLocalRole == 1 && r.iRole == 3 && !r.bIsSelf && CGlobal::Instance().IsDiscussNotRunning(), y);
    y = place(m_pIdentity, bIdentityRow, y);
    y = place(m_pRename, r.iLocalRole != 3 || r.bIsSelf, y);
    y = place(m_pAllLook, bManager && (r.bAllLook || bCameraShown), y);
    // bFocusOnly takes this row away even while a lock is on.
    y = place(m_pLockLook, !r.bFocusOnly && (r.bLockLook || bCameraShown), y);
    // A smaller number ranks higher, and only a lower rank can be put out: an administrator (2)
    // may remove an attendee (3), but not another administrator (2) or the host (1).
    y = place(m_pKickOut, !r.bIsSelf && bManager && r.iLocalRole < r.iRole, y);

    // The text names the action, not the state. With the microphone closed, another attendee is
    // invited to speak, while the local user either unmutes or has to ask, as CanOpenLocalMic
    // tells.
    if (r.bOpenMic)
        m_pMute->SetButtonParam(menuIcon(SkinImages::kMenuAudioOn), tr("静音"), false);
    else if (!r.bIsSelf)
        m_pMute->SetButtonParam(menuIcon(SkinImages::kMenuAudioOff), tr("邀请发言"), false);
    else
        m_pMute->SetButtonParam(menuIcon(SkinImages::kMenuAudioOff),
                                CZelSignalHelper::GetInstance()->CanOpenLocalMic() ? tr("取消静音") : tr("申请发言"),
                                false);
    if (r.bOpenCamera)
        m_pCamera->SetButtonParam(menuIcon(SkinImages::kMenuCameraOpen), tr("关闭摄像头"), false);
    else
        m_pCamera->SetButtonParam(menuIcon(SkinImages::kMenuCameraClose), tr("打开摄像头"), false);

    // y is now the end of the last row. A host with all ten rows shown gets 12 + 10 * 35 = 362,
    // and 374 with the lower margin.
    const int iHeight = y + kMargin;
    setFixedSize(kWidth, iHeight);
    m_pContainer->setFixedSize(kWidth, iHeight);
    m_pContainer->move(0, 0);
    m_pContainer->show();
    m_pContainer->raise();
}

QStringList MoreMenuWidget::visibleItems() const
{
    QVector<MoreMenuItem*> shown;
    // isHidden looks at the row's own flag, so the answer also holds while the menu itself is
    // closed; isVisible would then be false for every row.
    for (MoreMenuItem* row : {m_pMute, m_pCamera})
        if (!row->isHidden())
            shown << row;
    for (MoreMenuItem* row : m_vecRows)
        if (!row->isHidden())
            shown << row;
    // Ordered by position, so the result follows the layout rather than the order of the members.
    std::stable_sort(shown.begin(), shown.end(), [](MoreMenuItem* a, MoreMenuItem* b) { return a->y() < b->y(); });
    QStringList out;
    for (MoreMenuItem* row : shown)
        out << row->text();
    return out;
}

MoreMenuItem* MoreMenuWidget::itemByText(const QString& qstrText) const
{
    for (MoreMenuItem* row : {m_pMute, m_pCamera})
        if (!row->isHidden() && row->text() == qstrText)
            return row;
    for (MoreMenuItem* row : m_vecRows)
        if (!row->isHidden() && row->text() == qstrText)
            return row;
    return nullptr;
}

void MoreMenuWidget::emitAndHide(void (MoreMenuWidget::*signal)(MORE_MENU_CONTACT_INFO&))
{
    // The action's signal goes out before the hide, so directly connected receivers get it ahead
    // of sigMoreMenuHide. They get m_info itself, and a change they make to it is seen by the hide
    // signal too.
    emit(this->*signal)(m_info);
    hide();
}

void MoreMenuWidget::on_toolButtonMute_clicked()
{
    // Flipped before the signal, so the record carries the wished state: an open microphone goes
    // out as false. The flip stays in m_info until the next record is set.
    m_info.bOpenMic = !m_info.bOpenMic;
    emitAndHide(&MoreMenuWidget::sigMenuOpenMicClicked);
}

void MoreMenuWidget::on_toolButtonCloseCarmera_clicked()
{
    qInfo() << "[APP]on_toolButtonCloseCarmera_clicked";
    m_info.bOpenCamera = !m_info.bOpenCamera;
    emitAndHide(&MoreMenuWidget::sigMenuCloseCameraClicked);
}

void MoreMenuWidget::on_toolButtonSendMessage_clicked()
{
    qInfo() << "[APP]on_toolButtonSendMessage_clicked";
    emitAndHide(&MoreMenuWidget::sigMenuSendMessageClicked);
}

void MoreMenuWidget::on_toolButtonTransferModerator_clicked()
{
    qInfo() << "[APP]on_toolButtonTransferModerator_clicked";
    emitAndHide(&MoreMenuWidget::sigMenuTransferHostClicked);
}

void MoreMenuWidget::on_toolButtonSetAdminstrator_clicked()
{
    qInfo() << "[APP]on_toolButtonSetAdminstrator_clicked";
    emitAndHide(&MoreMenuWidget::sigMenuSetAdministratorClicked);
}

// iIdentity goes out as it is, not as wished: 0 means that an audience member is to become a
// guest.
void MoreMenuWidget::on_toolButtonIdentity_clicked() { emitAndHide(&MoreMenuWidget::sigIdentityClicked); }

void MoreMenuWidget::on_toolButtonRename_clicked()
{
    qInfo() << "[APP]on_toolButtonRename_clicked";
    emitAndHide(&MoreMenuWidget::sigMenuRenameClicked);
}

void MoreMenuWidget::on_toolButtonAllLookAtHim_clicked()
{
    // Unlike the microphone and camera flags, bAllLook is not flipped: true here means the look is
    // on and the user chose to cancel it.
    qInfo() << "[APP]on_toolButtonAllLookAtHim_clicked";
    emitAndHide(&MoreMenuWidget::sigMenuAllLookAtHimClicked);
}

void MoreMenuWidget::on_toolButtonLockLookAtHim_clicked()
{
    // bLockLook likewise goes out with its present value.
    qInfo() << "[APP]on_toolButtonLockLookAtHim_clicked";
    emitAndHide(&MoreMenuWidget::sigMenuLockLookAtHimClicked);
}

void MoreMenuWidget::on_toolButtonExitMeeting_clicked()
{
    qInfo() << "[APP]on_toolButtonExitMeeting_clicked";
    emitAndHide(&MoreMenuWidget::sigMenuKickOutAtteneeClicked);
}

void MoreMenuWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Other losses of focus leave the menu open.
    if (MenuCloser::focusWasTaken())
        hide();
}

void MoreMenuWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Reached however the menu is closed, by a row, by lost focus or from outside, so receivers
    // cannot take it for a cancelled choice.
    emit sigMoreMenuHide(m_info);
}
