#include "MainUI/MainUISettingWgt.h"

#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUISettingAboutFrm.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QLabel>
#include <QStackedWidget>

namespace {
// Left column and header of the window; the pages sit right of and below them.
constexpr int kSettingNavWidth = 184;
constexpr int kSettingHeaderHeight = 28;
} // namespace

MainUISettingWgt::MainUISettingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingWgt"));
    auto* heading = new QLabel(QStringLiteral("设置"), this);
    heading->setObjectName(QStringLiteral("labelSettingTitle"));
    heading->setGeometry(40, 13, 200, 22);
    heading->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:#2B2F37;"));

    m_pAboutStack = new QStackedWidget(this);
    m_pAboutStack->setGeometry(kSettingNavWidth, kSettingHeaderHeight, 672, 574);
    m_pAboutPlain = new MainUISettingAboutFrm(m_pAboutStack);
    m_pAboutNew = new MainUISettingAbout2Wgt(m_pAboutStack);
    m_pAboutStack->addWidget(m_pAboutPlain);
    m_pAboutStack->addWidget(m_pAboutNew);
    m_pAboutInUse = m_pAboutPlain;
    m_pAboutStack->setCurrentWidget(m_pAboutInUse);
    LibraryMessages::subscribe(this, &MainUISettingWgt::onSysUpdateEvent);
}

void MainUISettingWgt::resetStatus() {}

void MainUISettingWgt::myReverseNormalSlot() { qInfo("MainUI Setting Reverse Normal Slot"); }

void MainUISettingWgt::onSysUpdateEvent(int msg, uintptr_t, uintptr_t)
{
    if (msg != WM_GETUPGRADEINFO_SUCCESS)
        return;
    std::string version;
    std::string desc;
    int flag = -1;
    bool fromSetting = false;
    CZelAccountHelper::GetInstance()->GetUpdateInfomation(version, desc, flag, fromSetting);
    RtcHelper::instance()->WriteLog("latest Version:" + version + ",desc:" + desc +
                                    ",updateFlag:" + std::to_string(flag) +
                                    ",FromSettingFlag:" + std::to_string(fromSetting ? 1 : 0));
    const QString latest = QString::fromUtf8(version.data(), int(version.size()));
    const bool bNewVersion = flag != 0 && latest != mainui_NonForcedUpgradeDlg::GetSkipVersion();
    m_pAboutInUse = bNewVersion ? static_cast<QWidget*>(m_pAboutNew) : static_cast<QWidget*>(m_pAboutPlain);
}

void MainUISettingWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pAboutStack->setCurrentWidget(m_pAboutInUse);
}
