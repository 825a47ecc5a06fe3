#include "MainUI/MainUISettingWgt.h"

#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUISettingAboutFrm.h"
#include "MainUI/MainUISettingGeneralFrm.h"
#include "MainUI/MainUISettingStorageWgt.h"
#include "MainUI/MainUISettingVideoWgt.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "ZelMeetingDLL.h"

#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {
// Left column and header of the window; the pages sit right of and below them.
constexpr int kSettingNavWidth = 184;
constexpr int kSettingHeaderHeight = 28;
constexpr int kSettingNavTop = 40;
constexpr int kSettingNavRow = 51;
} // namespace

MainUISettingWgt::MainUISettingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingWgt"));
    auto* heading = new QLabel(QStringLiteral("设置"), this);
    heading->setObjectName(QStringLiteral("labelSettingTitle"));
    heading->setGeometry(40, 13, 140, 22);
    heading->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:#2B2F37;"));

    m_pNav = new QButtonGroup(this);
    m_pNav->setExclusive(true);
    int y = kSettingNavTop;
    addNavItem(NavGeneral, tr("通用"), y);
    addNavItem(NavAudio, tr("音频"), y += kSettingNavRow);
    addNavItem(NavVideo, tr("视频"), y += kSettingNavRow);
    addNavItem(NavStorage, tr("存储"), y += kSettingNavRow);
    addNavItem(NavAbout, tr("关于"), y += kSettingNavRow);

    m_pPages = new QStackedWidget(this);
    m_pPages->setGeometry(kSettingNavWidth, kSettingHeaderHeight, 672, 574);
    m_pGeneral = new MainUISettingGeneralFrm(m_pPages);
    m_pAudio = new MainUi_Setting_AudioWgt(m_pPages);
    m_pVideo = new MainUISettingVideoWgt(m_pPages);
    m_pStorage = new MainUISettingStorageWgt(m_pPages);
    m_pAboutPlain = new MainUISettingAboutFrm(m_pPages);
    m_pAboutNew = new MainUISettingAbout2Wgt(m_pPages);
    for (QWidget* page : {static_cast<QWidget*>(m_pGeneral), static_cast<QWidget*>(m_pStorage),
                          static_cast<QWidget*>(m_pVideo), static_cast<QWidget*>(m_pAudio),
                          static_cast<QWidget*>(m_pAboutPlain), static_cast<QWidget*>(m_pAboutNew)})
        m_pPages->addWidget(page);
    m_pAboutInUse = m_pAboutPlain;
    connect(m_pNav, &QButtonGroup::idClicked, this, &MainUISettingWgt::mySlotWhichItemSelect);
    navButton(NavGeneral)->setChecked(true);
    m_pPages->setCurrentWidget(m_pGeneral);
    LibraryMessages::subscribe(this, &MainUISettingWgt::onSysUpdateEvent);
}

void MainUISettingWgt::addNavItem(int id, const QString& text, int y)
{
    auto* item = new QPushButton(text, this);
    item->setObjectName(QStringLiteral("navItem%1").arg(id));
    item->setCheckable(true);
    item->setFlat(true);
    item->setGeometry(0, y, kSettingNavWidth, 42);
    item->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding-left:55px;font-size:14px;color:#2B2F37;"
                                       "border:none;background:#F7F7FA;}"
                                       "QPushButton:checked{background:#EDEDF2;}"));
    m_pNav->addButton(item, id);
}

QPushButton* MainUISettingWgt::navButton(int id) const { return qobject_cast<QPushButton*>(m_pNav->button(id)); }

QWidget* MainUISettingWgt::currentPage() const { return m_pPages->currentWidget(); }

void MainUISettingWgt::mySlotWhichItemSelect(int id)
{
    switch (id) {
    case NavAudio:
        m_pPages->setCurrentWidget(m_pAudio);
        break;
    case NavVideo:
        m_pPages->setCurrentWidget(m_pVideo);
        break;
    case NavStorage:
        m_pPages->setCurrentWidget(m_pStorage);
        break;
    case NavAbout:
        m_pPages->setCurrentWidget(m_pAboutInUse);
        break;
    default:
        m_pPages->setCurrentWidget(m_pGeneral);
        break;
    }
}

void MainUISettingWgt::resetStatus()
{
    QPushButton* general = navButton(NavGeneral);
    if (general->isChecked())
        return;
    general->setChecked(true);
    mySlotWhichItemSelect(NavGeneral);
}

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

// Leaving the settings (another main-window page, hidden or minimised)
// ends the camera preview; switching pages inside does not.
void MainUISettingWgt::hideEvent(QHideEvent* event)
{
    m_pVideo->StopPreview();
    QWidget::hideEvent(event);
}
