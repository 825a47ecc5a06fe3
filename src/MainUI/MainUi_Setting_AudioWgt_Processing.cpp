// The Audio page's processing rows: AI noise suppression and output
// enhancement as the service's system configuration offers them, the
// speaking mode, and the tip icons beside the three rows.
#include "MainUI/AudioProcessingOptions.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "MainUI/SettingTipBubble.h"

#include "Common/AudioProcessing.h"
#include "Common/RtcHelper.h"
#include "Component/ComboBoxListForMainUi.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QLabel>
#include <QSignalBlocker>

namespace {
constexpr int kProcessingRowGap = 34;
constexpr int kProcessingBoxAbove = 6;

// The row's label 34 px below the anchor's bottom edge, its box beside it.
void placeRow(QLabel* label, QWidget* box, const QWidget* anchor, const QWidget* boxColumn)
{
    label->move(anchor->x(), anchor->y() + anchor->height() + kProcessingRowGap);
    box->move(boxColumn->x(), label->y() - kProcessingBoxAbove);
}
} // namespace

void MainUi_Setting_AudioWgt::buildProcessingRows()
{
    const QSignalBlocker blockAi(m_pAi);
    const QSignalBlocker blockEnhance(m_pEnhance);
    m_pAi->addItem(tr("关闭"), 0);
    m_pAi->addItem(tr("开启"), 1);
    m_pAi->setCurrentIndex(1);
    m_pEnhance->addItem(tr("关闭"), 0);
    m_pEnhance->addItem(tr("开启"), 1);
    m_pEnhance->setCurrentIndex(1);
    showAinsRow();
    showEnhanceRow();
}

void MainUi_Setting_AudioWgt::slotUpdateSysAudioConfig()
{
    // The options have read and applied the configuration.
    showAinsRow();
    showEnhanceRow();
}

void MainUi_Setting_AudioWgt::updateCboAINS()
{
    showAinsRow();
    m_pOptions->applyAins();
    updateCboAudioEnhance();
}

void MainUi_Setting_AudioWgt::showAinsRow()
{
    CGlobal& settings = CGlobal::Instance();
    if (settings.IsShowAINS()) {
        m_pAiLabel->show();
        m_pAi->show();
        m_pAi->setFixedHeight(m_pMics->height());
        m_pAiLabel->setFixedHeight(m_pAudioInput->height());
        const QSignalBlocker block(m_pAi);
        m_pAi->setCurrentIndex(settings.IsOpenAINS() ? 1 : 0);
        placeRow(m_pAiLabel, m_pAi, m_pInputLevel, m_pMics);
    } else {
        m_pAiLabel->hide();
        m_pAi->hide();
        m_pAiLabel->setFixedHeight(0);
        m_pAi->setFixedHeight(0);
    }
}

void MainUi_Setting_AudioWgt::updateCboAudioEnhance()
{
    showEnhanceRow();
    m_pOptions->applyEnhance();
}

void MainUi_Setting_AudioWgt::showEnhanceRow()
{
    if (!CGlobal::Instance().IsShowAudioEnhance()) {
        m_pEnhance->hide();
        m_pEnhanceLabel->hide();
        return;
    }
    m_pEnhance->show();
    m_pEnhanceLabel->show();
    {
        const QSignalBlocker block(m_pEnhance);
        m_pEnhance->setCurrentIndex(m_pOptions->enhanceValue() == 1 ? 1 : 0);
    }
    const QWidget* anchor = m_pAiLabel->isHidden() ? m_pInputLevel : m_pAiLabel;
    placeRow(m_pEnhanceLabel, m_pEnhance, anchor, m_pMics);
}

void MainUi_Setting_AudioWgt::updateSpeakMode()
{
    m_pSpeakMode->setCurrentIndex(CGlobal::Instance().IsAudioEnablePersonal() ? 0 : 1);
    const QWidget* anchor = !m_pEnhanceLabel->isHidden() ? m_pEnhanceLabel
                            : !m_pAiLabel->isHidden()    ? m_pAiLabel
                                                         : m_pInputLevel;
    placeRow(m_pSpeakModeLabel, m_pSpeakMode, anchor, m_pMics);
    m_pSpeakModeLabel->show();
    m_pSpeakMode->show();
}

void MainUi_Setting_AudioWgt::on_comboBox_speakMode_currentIndexChanged(int index)
{
    AudioProcessing::chooseSpeakMode(index);
}

void MainUi_Setting_AudioWgt::on_comboBox_ai_currentIndexChanged(int index) { AudioProcessing::chooseAi(index); }

// The user's choice is stored as such and goes before the service's default.
void MainUi_Setting_AudioWgt::on_comboBox_ae_currentIndexChanged(int index)
{
    qInfo() << "[APP]on_comboBox_ae_currentIndexChanged index:" << index;
    CGlobal& settings = CGlobal::Instance();
    if (index < 0 || !settings.IsShowAudioEnhance())
        return;
    settings.SetIsOpenAudioEnhance(index != 0);
    RtcHelper::instance()->EnableSysAudioEnhance(index != 0);
}

void MainUi_Setting_AudioWgt::ReposTip()
{
    QLabel* labels[3] = {m_pAiLabel, m_pEnhanceLabel, m_pSpeakModeLabel};
    if (!m_pTipIcons[0]) {
        const QString texts[3] = {tr("开启后，通过算法降低环境噪音"), tr("开启后，当会场音频较低时会优化输出音频效果"),
                                  tr("本端一人发言请选单人模式，多人发言选多人模式")};
        for (int i = 0; i < 3; ++i) {
            auto* icon = new QLabel(this);
            icon->setObjectName(labels[i]->objectName() + QStringLiteral("_tip"));
            icon->setStyleSheet(QStringLiteral("QLabel{image: url(:/Image/mainUiSvg/AppointTips.svg);}"));
            icon->resize(16, 16);
            m_pTips->watch(icon, texts[i]);
            m_pTipIcons[i] = icon;
        }
    }
    for (int i = 0; i < 3; ++i) {
        QLabel* label = labels[i];
        QLabel* icon = m_pTipIcons[i];
        if (label->height() > 0)
            label->adjustSize();
        icon->move(label->x() + label->width() + 4, label->y() + 2);
        icon->setVisible(!label->isHidden());
        if (!label->isHidden())
            icon->raise();
    }
}
