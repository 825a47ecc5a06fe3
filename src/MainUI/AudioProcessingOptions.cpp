/*
 * Carries the audio settings from CGlobal to RtcHelper, at construction and on each configuration
 * update. The Parse methods fetch the configuration text, have AudioSysConfig judge it and store
 * the resulting offers; the apply methods read those offers back, so parsing noise suppression has
 * to come before applying it.
 */
#include "MainUI/AudioProcessingOptions.h"

#include "MainUI/AudioSysConfig.h"

#include "Common/AudioProcessing.h"
#include "Common/RtcHelper.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {

void processingLog(const QStringList& lines)
{
    for (const QString& line : lines)
        qInfo().noquote() << line;
}
} // namespace

AudioProcessingOptions::AudioProcessingOptions(QObject* parent) : QObject(parent)
{
    applyAins();
    applyEnhance();
    ParseAudioEnhance();
    applySpeakMode();
    connect(&CGlobal::Instance(), &CGlobal::sigUpdateSysAudioConfig, this,
            &AudioProcessingOptions::onSysConfigUpdated);
}

bool AudioProcessingOptions::ParseAINS()
{
    CGlobal& settings = CGlobal::Instance();
    const std::string text = settings.GetSysConfigAINS();
    const AudioSysConfig::AinsVerdict v = AudioSysConfig::judgeAins(
        QByteArray::fromStdString(text), settings.GetZelMeetingVerCode().toUtf8());
    processingLog(v.problems);
    // Text that was present but unreadable is judged too, with show false, so it withdraws the
    // offer. Missing text leaves the offer alone.
    if (v.judged)
        settings.SetIsShowAINS(v.show);
    return v.readThrough;
}

bool AudioProcessingOptions::ParseAudioEnhance()
{
    CGlobal& settings = CGlobal::Instance();
    const std::string text = settings.GetSysConfigAudioEnhance();
    const AudioSysConfig::EnhanceVerdict v = AudioSysConfig::judgeAudioEnhance(
        QByteArray::fromStdString(text), settings.GetZelMeetingVerCode().toUtf8(), settings.IsTVVersion());
    processingLog(v.problems);
    if (!v.judged)
        return false;
    settings.SetIsShowAudioEnhance(v.show);
    // Unreadable text still stores the offer above, but the default from the last good reading is
    // kept.
    if (!v.readThrough)
        return false;
    m_iEnhanceDefault = v.defaultValue;
    // The service's default is applied, not stored as the user's choice: a
    // later configuration may change it.
    if (v.show)
        RtcHelper::instance()->EnableSysAudioEnhance(enhanceValue() != 0);
    return true;
}

int AudioProcessingOptions::enhanceValue() const
{
    const CGlobal& settings = CGlobal::Instance();
    // A stored choice wins even when it is 0: with 0 stored and a default of 1, enhancement stays
    // off.
    return settings.HasUserAudioEnhance() ? settings.GetAudioEnhanceValue() : m_iEnhanceDefault;
}

void AudioProcessingOptions::applyAins() const
{
    const CGlobal& settings = CGlobal::Instance();
    RtcHelper::instance()->SetEnableAudioAiNs(settings.IsShowAINS() && settings.IsOpenAINS());
}

void AudioProcessingOptions::applyEnhance() const
{
    if (CGlobal::Instance().IsShowAudioEnhance())
        RtcHelper::instance()->EnableSysAudioEnhance(enhanceValue() != 0);
}

void AudioProcessingOptions::applySpeakMode() const { AudioProcessing::applySpeakMode(); }

void AudioProcessingOptions::onSysConfigUpdated()
{
    // Must precede applyAins, which reads the offer stored here. The enhancement applied next
    // still uses the earlier default; ParseAudioEnhance then applies the new one if it is offered.
    ParseAINS();
    applyAins();
    applyEnhance();
    emit ainsApplied();
    ParseAudioEnhance();
    emit configUpdated();
}
