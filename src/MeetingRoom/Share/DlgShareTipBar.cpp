#include "MeetingRoom/Share/DlgShareTipBar.h"

#include "HubFont.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kWindowShare = 2;
constexpr int kBoardShare = 3;
constexpr int kIconSize = 16;
} // namespace

DlgShareTipBar::DlgShareTipBar(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("DlgShareTipBar"));
    setStyleSheet(QStringLiteral(
        "#DlgShareTipBar { background: #37B93C; }"
        "QLabel { color: #FFFFFF; }"
        "QPushButton { color: #FFFFFF; background: rgba(0, 0, 0, 60); border: none; border-radius: 4px;"
        " padding: 2px 8px; }"
        "QPushButton:hover { background: rgba(0, 0, 0, 100); }"));

    m_pLabelTip = new QLabel(this);
    m_pLabelTip->setFont(MakeDefaultFont(14));
    m_pBtnEndShare = new QPushButton(tr("结束共享"), this);
    m_pBtnEndShare->setFont(MakeDefaultFont(14));
    m_pBtnEndShare->setIcon(QIcon(ImagePath() + QStringLiteral("VideoSvg/shareTool_endshare.svg")));
    m_pBtnEndShare->setIconSize(QSize(kIconSize, kIconSize));
    m_pBtnEndShare->setCursor(Qt::PointingHandCursor);
    m_pBtnEndShare->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 4, 4, 4);
    layout->setSpacing(12);
    layout->addWidget(m_pLabelTip);
    layout->addWidget(m_pBtnEndShare);
    hide();

    connect(this, &DlgShareTipBar::sigShowShareTipBar, this, &DlgShareTipBar::onShowShareTipBar);
    connect(m_pBtnEndShare, &QPushButton::clicked, this, &DlgShareTipBar::onEndShareClicked);
}

DlgShareTipBar* DlgShareTipBar::GetInstance(QWidget* parent)
{
    static DlgShareTipBar* s_pInst = nullptr;
    if (!s_pInst)
        s_pInst = new DlgShareTipBar(parent);
    return s_pInst;
}

QString DlgShareTipBar::tipText() const { return m_pLabelTip->text(); }

QString DlgShareTipBar::TipTextFor(int iShareStatus)
{
    if (iShareStatus == kWindowShare)
        return tr("您正在共享窗口");
    if (iShareStatus == kBoardShare)
        return tr("您正在共享白板");
    return tr("您正在共享屏幕");
}

void DlgShareTipBar::onShowShareTipBar(bool bShow)
{
    const bool bSelfShare = QGlobalData::Instance().IsSelfShare();
    qInfo() << "[APP]sigShowShareTipBar, bShow:" << bShow << ",bSelfShare:" << bSelfShare;
    // Another attendee's share has no end of the user's own.
    if (!bShow || !bSelfShare) {
        hide();
        return;
    }
    m_pLabelTip->setText(TipTextFor(ShareManager::GetInstance()->GetShareStatus()));
    adjustSize();
    const QRect screen = ExtendScreenManager::GetInstance()->GetDlgRoomSouldInScreen();
    const QRect available = QGlobalData::GetCurAvailableRect(this);
    move(screen.left() + (screen.width() - width()) / 2, available.isValid() ? available.top() : screen.top());
    show();
    raise();
}

void DlgShareTipBar::onEndShareClicked()
{
    qInfo() << "[APP]share tip: end share clicked";
    emit DlgShareToolBar::GetInstance(nullptr)->sigShareToolEndShare();
}
