#include "MeetingRoom/Share/DlgSelectShareSource.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "QGlobalDataSignals.h"
#include "PlatformOperateMac.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kRoleType = Qt::UserRole;
constexpr int kRoleIndex = Qt::UserRole + 1;
constexpr int kTypeBoardAlso = 7;
}

DlgSelectShareSource::DlgSelectShareSource(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelectShareSource"));
    setWindowTitle(tr("选择共享内容"));
    resize(480, 360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("选择共享内容"), this));
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("listWidgetSources"));
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pCancel = new QPushButton(tr("取消"), this);
    m_pShare = new QPushButton(tr("共享"), this);
    m_pShare->setObjectName(QStringLiteral("pushButtonShare"));
    buttons->addWidget(m_pCancel);
    buttons->addWidget(m_pShare);
    layout->addLayout(buttons);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_pShare, &QPushButton::clicked, this, &DlgSelectShareSource::onShareClicked);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &DlgSelectShareSource::onShareClicked);
}

void DlgSelectShareSource::testMove(QMouseEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        m_ptDrag = event->globalPos();
    } else if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        move(pos() + event->globalPos() - m_ptDrag);
        m_ptDrag = event->globalPos();
    }
}

void DlgSelectShareSource::RefreshSources()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    m_vecScreens = rtc->GetDisplaySourceCollection();
    m_vecWindows = rtc->GetWindowSourceCollection();
    if (m_vecScreens.empty())
        qWarning() << "[APP]share picker: the media library offers no screen";
    m_pList->clear();
    const auto add = [this](const QString& qstrText, int iType, int iIndex) {
        // Names come from other programs: shown as plain list text.
        auto* item = new QListWidgetItem(qstrText, m_pList);
        item->setData(kRoleType, iType);
        item->setData(kRoleIndex, iIndex);
    };
    for (size_t i = 0; i < m_vecScreens.size(); ++i)
        add(tr("屏幕：%1").arg(QString::fromStdString(m_vecScreens[i].name)), TypeScreen, int(i));
    for (size_t i = 0; i < m_vecWindows.size(); ++i)
        add(tr("窗口：%1").arg(QString::fromStdString(m_vecWindows[i].name)), TypeWindow, int(i));
    add(tr("白板"), TypeBoard, 0);
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
}

int DlgSelectShareSource::sourceCount() const { return m_pList->count(); }

bool DlgSelectShareSource::selectSource(int iRow)
{
    if (iRow < 0 || iRow >= m_pList->count())
        return false;
    m_pList->setCurrentRow(iRow);
    return true;
}

const ZelShareSource* DlgSelectShareSource::GetShareScreenInfoPtr() const
{
    return m_bHasScreen ? &m_stScreen : nullptr;
}

void DlgSelectShareSource::onShareClicked()
{
    const QListWidgetItem* item = m_pList->currentItem();
    if (!item) {
        qInfo() << "[APP]share picker: nothing chosen";
        return;
    }
    const int iType = item->data(kRoleType).toInt();
    const int iIndex = item->data(kRoleIndex).toInt();
    m_bHasScreen = false;
    m_bHasWindow = false;
    if (iType == TypeScreen && iIndex >= 0 && size_t(iIndex) < m_vecScreens.size()) {
        m_stScreen = m_vecScreens[size_t(iIndex)];
        m_bHasScreen = true;
    } else if (iType == TypeWindow && iIndex >= 0 && size_t(iIndex) < m_vecWindows.size()) {
        m_stWinInfo.winId = quintptr(m_vecWindows[size_t(iIndex)].window);
        m_stWinInfo.qstrTitle = QString::fromStdString(m_vecWindows[size_t(iIndex)].name);
        m_bHasWindow = true;
    } else if (iType != TypeBoard) {
        qWarning() << "[APP]share picker: the chosen source is gone";
        return;
    }
    m_iChosenType = iType;
    m_iChosenIndex = iIndex;
    hide();
    qInfo() << "[APP]share picker: request type" << iType << "index" << iIndex;
    if (CZelSignalHelper::GetInstance()->RequestShareSource(iType) != 0)
        Toast::showTipMeetingRoom(tr("请求共享接口失败"), nullptr, nullptr, QString(), 3000, true);
}

QRect DlgSelectShareSource::getAppWndRect(int iIndex) const
{
    QRect rc;
    if (iIndex >= 0 && size_t(iIndex) < m_vecWindows.size())
        PlatformOperateMac::Get()->GetMacWindowRect(m_vecWindows[size_t(iIndex)].window, rc);
    return rc;
}

void DlgSelectShareSource::TestShareType()
{
    switch (m_iChosenType) {
    case TypeScreen:
    case TypeWindow:
        emit QGlobalDataSignals::Instance().sigShareSelectConfirm(m_iChosenType, m_iChosenIndex);
        break;
    case TypeBoard:
    case kTypeBoardAlso:
        emit QGlobalDataSignals::Instance().sigShareSelectConfirm(m_iChosenType, 0);
        break;
    default:
        qInfo() << "[APP]share picker: no share type to confirm";
        break;
    }
}
