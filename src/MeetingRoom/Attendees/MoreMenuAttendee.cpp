/*
 * Builds a small pop-up of three text buttons and carries out their commands. The two camera
 * commands go straight to the signalling helper and report by toast, while taking back the host
 * role is left to RetrieveHost. Whatever the outcome, each handler ends by hiding the menu, which
 * stays built for its next opening.
 */
#include "MeetingRoom/Attendees/MoreMenuAttendee.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Attendees/RetrieveHost.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {
// Shared by the window set-up and paintEvent, so that the window's shape and its painted ground
// have the same corners.
constexpr int kRadius = 4;
} // namespace

MoreMenuAttendee::MoreMenuAttendee(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MoreMenuAttendee"));
    resize(161, 142);
    // The flag keeps the menu from taking the keyboard focus from the window it opens over.
    WindowKind::setUp(this, WindowKind::Kind::Popup, QStringLiteral("参会者操作"), Qt::WindowDoesNotAcceptFocus, kRadius);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(5, 5, 5, 5);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_pFrame);
    // The skin is read once, at construction, for the frame and the buttons; the ground in
    // paintEvent asks for its colour at each paint.
    m_pFrame->setStyleSheet(QGlobalFunc::m_bIsNewSkin
                                ? QStringLiteral("border:0px solid #E0E0E0;border-radius:4px;background:#FFFFFF;")
                                : QStringLiteral("border:0px solid #E0E0E0;border-radius:4px;"));
    const QString buttonQss =
        QStringLiteral("QToolButton{font-family:%1;font-size:14px;color:%2;background:transparent;border:0px;"
                       "border-radius:0px;}QToolButton:hover{background:%3;border-radius:0px;}")
            .arg(GenerateResources::GetFontFamily(), GenerateResources::GetFontColorLight(),
                 QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#30BFBFBF") : QStringLiteral("#4B4F58"));
    // Buttons are placed by hand, not by the layout: 151 px is the window's 161 less the two
    // margins of 5. At a step of 40 px, rows of 31 leave gaps of 9, and the last one ends at 121.
    const auto makeButton = [this, &buttonQss](const char* name, const QString& text, int y) {
        auto* button = new QToolButton(m_pFrame);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setGeometry(0, y, 151, 31);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setStyleSheet(buttonQss);
        return button;
    };
    m_pBtnAllOpenCamera = makeButton("toolButtonAllOpenCamera", tr("全部开启摄像头"), 10);
    m_pBtnAllCloseCamera = makeButton("toolButtonAllCloseCamera", tr("全部关闭摄像头"), 50);
    m_pBtnRetrieveHost = makeButton("toolButtonRetrieveHost", tr("收回主持人"), 90);
    connect(m_pBtnAllOpenCamera, &QToolButton::clicked, this, &MoreMenuAttendee::on_toolButtonAllOpenCamera_clicked);
    connect(m_pBtnAllCloseCamera, &QToolButton::clicked, this,
            &MoreMenuAttendee::on_toolButtonAllCloseCamera_clicked);
    connect(m_pBtnRetrieveHost, &QToolButton::clicked, this, &MoreMenuAttendee::on_toolButtonRetrieveHost_clicked);
}

void MoreMenuAttendee::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(GenerateResources::GetPopDlgBkColor()));
    // The whole window: an opaque one shows its ground where it leaves
    // pixels unpainted.
    painter.drawRoundedRect(rect(), kRadius, kRadius);
}

void MoreMenuAttendee::on_toolButtonAllOpenCamera_clicked()
{
    // 0 means that the request went out; the toast speaks of the sending alone, not of cameras
    // that have been turned on.
    const int iResult = CZelSignalHelper::GetInstance()->OpenAllCamera(true);
    Toast::showTipMeetingRoom(iResult == 0 ? tr("已发送全员开启摄像头请求") : tr("发送全员开启摄像头请求失败"));
    hide();
}

void MoreMenuAttendee::on_toolButtonAllCloseCamera_clicked()
{
    // The same call with false asks for cameras off, and its result is read the same way.
    const int iResult = CZelSignalHelper::GetInstance()->OpenAllCamera(false);
    Toast::showTipMeetingRoom(iResult == 0 ? tr("已发送全员关闭摄像头请求") : tr("发送全员关闭摄像头请求失败"));
    hide();
}

void MoreMenuAttendee::on_toolButtonRetrieveHost_clicked()
{
    RetrieveHost::ask();
    hide();
}
