#include "MainUI/MainUiMeetingWgt.h"

#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiControlAssistant.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"

#include "QGlobalData.h"

#include <QButtonGroup>
#include <QResizeEvent>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>

namespace {
struct Item {
    uint id;
    const char* text;
    int y;
};
// The schedule form (3) and screen sharing (4) come with their own pages.
constexpr Item kItems[] = {{0, "我的会议", 40}, {1, "加入会议", 91}, {2, "发起会议", 142}, {5, "会控助手", 193}};
} // namespace

MainUiMeetingWgt::MainUiMeetingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiMeetingWgt"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("frame_left"));
    left->setMinimumSize(184, 600);
    left->setFixedWidth(184);
    left->setStyleSheet(QStringLiteral(
        "#frame_left{border:0px;background:rgb(247,247,250);}"
        "QPushButton{border:none;text-align:left;padding-left:55px;font-size:14px;color:#2B2F37;"
        "background:transparent;}"
        "QPushButton:checked{background:#E6EEFF;color:#5998FF;border-right:4px solid #5998FF;}"));
    layout->addWidget(left);

    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_pStack);

    m_pItems = new QButtonGroup(this);
    m_pItems->setExclusive(true);
    for (const Item& item : kItems) {
        auto* button = new QPushButton(QString::fromUtf8(item.text), left);
        button->setObjectName(QStringLiteral("SelectButton%1").arg(item.id));
        button->setCheckable(true);
        button->setGeometry(0, item.y, 184, 42);
        button->setFocusPolicy(Qt::NoFocus);
        m_pItems->addButton(button, int(item.id));
    }
    connect(m_pItems, &QButtonGroup::idClicked, this,
            [this](int id) { mySlotWhichItemSelect(uint(id)); });

    m_pManagerFrm = new MainUiMyMeetingManagerFrm;
    m_pJoinWgt = new MainUIMeetingJoinWgt;
    m_pStartWgt = new MainUIMeetingStartWgt;
    m_pAssistant = new MainUiControlAssistant;
    m_pStack->addWidget(m_pManagerFrm);
    m_pStack->addWidget(m_pJoinWgt);
    m_pStack->addWidget(m_pStartWgt);
    m_pStack->addWidget(m_pAssistant);

    connect(m_pJoinWgt, &MainUIMeetingJoinWgt::showGrayWindow, this, &MainUiMeetingWgt::showGrayWindow);
    connect(m_pJoinWgt, &MainUIMeetingJoinWgt::hideGrayWindow, this, &MainUiMeetingWgt::hideGrayWindow);
    connect(m_pManagerFrm, &MainUiMyMeetingManagerFrm::showGrayWindow, this, &MainUiMeetingWgt::showGrayWindow);
    connect(m_pManagerFrm, &MainUiMyMeetingManagerFrm::hideGrayWindow, this, &MainUiMeetingWgt::hideGrayWindow);
    connect(m_pJoinWgt, &MainUIMeetingJoinWgt::MainuiMeetingJoinSignal, this, &MainUiMeetingWgt::slotJoinEvent);
    connect(m_pManagerFrm, &MainUiMyMeetingManagerFrm::JoinedMeeting, this, &MainUiMeetingWgt::slotJoinEvent);

    mySlotWhichItemSelect(0);
}

QWidget* MainUiMeetingWgt::pageOf(uint item) const
{
    switch (item) {
    case 0: return m_pManagerFrm;
    case 1: return m_pJoinWgt;
    case 2: return m_pStartWgt;
    case 5: return m_pAssistant;
    default: return nullptr;
    }
}

void MainUiMeetingWgt::mySlotWhichItemSelect(uint item)
{
    QWidget* page = pageOf(item);
    if (!page) {
        qWarning() << "[APP]MainUiMeetingWgt::mySlotWhichItemSelect no page for item" << item;
        return;
    }
    m_uCurrentItem = item;
    if (QAbstractButton* button = m_pItems->button(int(item)))
        button->setChecked(true);
    if (item == 1)
        m_pJoinWgt->InitControl();
    m_pStack->setCurrentWidget(page);
}

void MainUiMeetingWgt::ResetStatus()
{
    mySlotWhichItemSelect(0);
    m_pManagerFrm->ResetStatus(false);
}

void MainUiMeetingWgt::InitMeetingManagerFrm() { m_pManagerFrm->IninFrame(); }

void MainUiMeetingWgt::slotJoinEvent(int msg, uintptr_t param)
{
    emit MainUiMeetingSignal(msg, uint(param));
}

void MainUiMeetingWgt::resizeEvent(QResizeEvent* event)
{
    // Taken from the page's own height, so repeated resizes never shrink it.
    const int iStackHeight = event->size().height() - 15;
    qInfo() << "[APP]MainUiMeetingWgt::resizeEvent, iStackHeight:" << iStackHeight;
    if (iStackHeight > 0)
        m_pStack->setFixedHeight(iStackHeight);
    QWidget::resizeEvent(event);
}

void MainUiMeetingWgt::showEvent(QShowEvent* event)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (!hub.m_bGetContactListTag) {
        emit hub.sigSDKThreadReqGetContactList();
        hub.m_bGetContactListTag = true;
    }
    QWidget::showEvent(event);
    raise();
}
