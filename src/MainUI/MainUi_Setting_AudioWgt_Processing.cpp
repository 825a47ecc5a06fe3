// The Audio page's processing rows: AI noise suppression and output
// enhancement as the service's system configuration offers them, the
// speaking mode, and the tip icons beside the three rows.
#include "MainUI/AudioSysConfig.h"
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
// Spacing used by placeRow: below an anchor at y 100 that is 20 px high, the label lands at y 154
// and its box at y 148.
constexpr int kProcessingRowGap = 34;
constexpr int kProcessingBoxAbove = 6;

void processingLog(const QStringList& lines)
{
    for (const QString& line : lines)
        qInfo().noquote() << line;
}

// The row's label 34 px below the anchor's bottom edge, its box beside it.
void placeRow(QLabel* label, QWidget* box, const QWidget* anchor, const QWidget* boxColumn)
{
    label->move(anchor->x(), anchor->y() + anchor->height() + kProcessingRowGap);
    box->move(boxColumn->x(), label->y() - kProcessingBoxAbove);
}
} // namespace

// Fills both boxes and places the two rows for the first time. The microphone box, the level label
// and the row labels must exist by now, since the placing reads their positions and heights.
void MainUi_Setting_AudioWgt::buildProcessingRows()
{
    {
        // Adding the first item to an empty combo box selects it, which counts as an index change.
        // The blockers keep that and the setCurrentIndex calls from reaching the change slots,
        // where they would pass for the user's choice.
        const QSignalBlocker blockAi(m_pAi);
        const QSignalBlocker blockEnhance(m_pEnhance);
        m_pAi->addItem(tr("关闭"), 0);
        m_pAi->addItem(tr("开启"), 1);
        m_pAi->setCurrentIndex(1);
        updateCboAINS();
        m_pEnhance->addItem(tr("关闭"), 0);
        m_pEnhance->addItem(tr("开启"), 1);
        m_pEnhance->setCurrentIndex(1);
        ParseAudioEnhance();
    }
}

// Only a judged verdict changes the show flag; a text that can't be judged leaves the earlier
// answer standing. The return value tells something else, whether the text was read through.
bool MainUi_Setting_AudioWgt::ParseAINS()
{
    CGlobal& settings = CGlobal::Instance();
    const std::string text = settings.GetSysConfigAINS();
    const AudioSysConfig::AinsVerdict v = AudioSysConfig::judgeAins(
        QByteArray::fromStdString(text), settings.GetZelMeetingVerCode().toUtf8());
    processingLog(v.problems);
    if (v.judged)
        settings.SetIsShowAINS(v.show);
    return v.readThrough;
}

// Works in stages: an unjudged text changes nothing, a judged one sets whether the row is offered,
// and only one also read through replaces m_iEnhanceDefault and can reach the media helper.
bool MainUi_Setting_AudioWgt::ParseAudioEnhance()
{
    CGlobal& settings = CGlobal::Instance();
    const std::string text = settings.GetSysConfigAudioEnhance();
    const AudioSysConfig::EnhanceVerdict v = AudioSysConfig::judgeAudioEnhance(
        QByteArray::fromStdString(text), settings.GetZelMeetingVerCode().toUtf8(), settings.IsTVVersion());
    processingLog(v.problems);
    if (!v.judged)
        return false;
    settings.SetIsShowAudioEnhance(v.show);
    if (!v.readThrough)
        return false;
    m_iEnhanceDefault = v.defaultValue;
    // The service's default is applied, not stored as the user's choice: a
    // later configuration may change it.
    if (v.show)
        RtcHelper::instance()->EnableSysAudioEnhance(enhanceValue() != 0);
    return true;
}

int MainUi_Setting_AudioWgt::enhanceValue() const
{
    const CGlobal& settings = CGlobal::Instance();
    return settings.HasUserAudioEnhance() ? settings.GetAudioEnhanceValue() : m_iEnhanceDefault;
}

void MainUi_Setting_AudioWgt::slotUpdateSysAudioConfig()
{
    ParseAINS();
    updateCboAINS();
    ParseAudioEnhance();
    // No tip icon beside a row that went (or without one that came).
    if (m_pTipIcons[0])
        ReposTip();
}

// Shows or folds the AI row, then goes on to the enhancement row in both cases, because that row
// hangs below the AI label or, with it hidden, below the input level label.
void MainUi_Setting_AudioWgt::updateCboAINS()
{
    if (AudioProcessing::showAiRow(m_pAiLabel, m_pAi)) {
        m_pAi->setFixedHeight(m_pMics->height());
        m_pAiLabel->setFixedHeight(m_pAudioInput->height());
        placeRow(m_pAiLabel, m_pAi, m_pInputLevel, m_pMics);
    } else {
        m_pAiLabel->setFixedHeight(0);
        m_pAi->setFixedHeight(0);
    }
    updateCboAudioEnhance();
}

void MainUi_Setting_AudioWgt::updateCboAudioEnhance()
{
    if (!CGlobal::Instance().IsShowAudioEnhance()) {
        m_pEnhance->hide();
        m_pEnhanceLabel->hide();
        return;
    }
    m_pEnhance->show();
    m_pEnhanceLabel->show();
    const int value = enhanceValue();
    {
        // The value may be the service's default. Unblocked, the change could run
        // on_comboBox_ae_currentIndexChanged and store that default as the user's choice.
        const QSignalBlocker block(m_pEnhance);
        m_pEnhance->setCurrentIndex(value == 1 ? 1 : 0);
    }
    RtcHelper::instance()->EnableSysAudioEnhance(value != 0);
    const QWidget* anchor = m_pAiLabel->isHidden() ? m_pInputLevel : m_pAiLabel;
    placeRow(m_pEnhanceLabel, m_pEnhance, anchor, m_pMics);
}

void MainUi_Setting_AudioWgt::InitSpeakMode() { AudioProcessing::applySpeakMode(); }

// Places the last row under the lowest one still shown, so the AI and enhancement rows must be
// settled first. With enhancement hidden and AI shown, the anchor is the AI label.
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
    // An index of -1 means no selection. Then, or while the row isn't offered, nothing is stored
    // or switched.
    if (index < 0 || !settings.IsShowAudioEnhance())
        return;
    settings.SetIsOpenAudioEnhance(index != 0);
    RtcHelper::instance()->EnableSysAudioEnhance(index != 0);
}

// Builds the icons on the first call and only moves, shows or hides them later. One loop fills all
// three pointers, so testing the first is enough.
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
        // The label takes its text's width before the icon is set beside it: at x 40 and 80 px
        // wide, the icon goes to x 124.
        if (label->height() > 0)
            label->adjustSize();
        icon->move(label->x() + label->width() + 4, label->y() + 2);
        icon->setVisible(!label->isHidden());
        if (!label->isHidden())
            icon->raise();
    }
}
